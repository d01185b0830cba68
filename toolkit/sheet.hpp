// The sheet sizes and orientations of both programs' page sections, and the rules that keep the
// width and height entries and the orientation choice agreeing, as plain values and functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr std::string_view kSizeA4 = "А4";  // Cyrillic А
inline constexpr std::string_view kSizeA3 = "А3";  // Cyrillic А
inline constexpr std::string_view kSizeCustom = "Свой размер";
inline constexpr std::string_view kPortraitWord = "Портретная";  // combo box index 0
inline constexpr std::string_view kLandscapeWord = "Альбомная";  // combo box index 1

enum class Orientation { portrait, landscape };

// "Альбомная" is landscape, every other word portrait.
Orientation orientation_from_word(std::string_view word);
std::string orientation_word(Orientation orientation);
int orientation_index(Orientation orientation);
// "P" or "L", the orientation code of the writer.
std::string orientation_code(Orientation orientation);

// A sheet in whole millimetres.
struct SheetMm {
  int width;
  int height;
  bool operator==(const SheetMm&) const = default;
};

// The preset of "А4" (210 × 297) or "А3" (297 × 420) in an orientation; nullopt for
// "Свой размер" and any other text.
std::optional<SheetMm> preset_sheet(std::string_view size, Orientation orientation);

// The sheet that the width and height entries hold: both whole positive numbers, else nullopt
// (an empty or zero entry changes nothing and raises nothing).
std::optional<SheetMm> read_sheet(std::string_view width_text, std::string_view height_text);

// Wider than high is landscape; higher or square is portrait.
Orientation orientation_of(const SheetMm& sheet);

// What a pick in the size combo box does to the width and height entries.
struct SizePick {
  bool entries_enabled;                // entries and their labels: editable only for "Свой размер"
  std::optional<SheetMm> write_sheet;  // the preset to write (while enabled), nullopt: keep the numbers
};
SizePick size_pick(std::string_view size, Orientation orientation);

// What a pick in the orientation combo box does to the entries: the numbers are swapped
// only when they contradict the new choice (equal numbers never); under "А4" and "А3" the
// entries stay disabled. Unreadable entries are left alone.
struct OrientationPick {
  std::optional<SheetMm> write_sheet;  // the swapped numbers to write (entries enabled while writing)
  bool entries_enabled;                // the entries' state afterwards
};
OrientationPick orientation_pick(std::string_view size, Orientation picked, std::string_view width_text,
                                 std::string_view height_text);

// The orientation check run before every preview: under "Свой размер" the orientation that the
// entries' numbers give; nullopt under "А4"/"А3" and when an entry holds no positive whole
// number (nothing is changed then).
std::optional<Orientation> checked_orientation(std::string_view size, std::string_view width_text,
                                               std::string_view height_text);

// "Превью листа (" + size + ")".
std::string preview_title(std::string_view size);

}  // namespace toolkit
