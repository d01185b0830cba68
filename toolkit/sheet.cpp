// Sheet sizes, orientation and the rules that keep the entries and the orientation choice agreeing.
#include "toolkit/sheet.hpp"

#include "toolkit/text/pytext.hpp"

namespace toolkit {

Orientation orientation_from_word(std::string_view word) {
  return word == kLandscapeWord ? Orientation::landscape : Orientation::portrait;
}

std::string orientation_word(Orientation orientation) {
  return std::string(orientation == Orientation::landscape ? kLandscapeWord : kPortraitWord);
}

int orientation_index(Orientation orientation) { return orientation == Orientation::landscape ? 1 : 0; }

std::string orientation_code(Orientation orientation) { return orientation == Orientation::landscape ? "L" : "P"; }

std::optional<SheetMm> preset_sheet(std::string_view size, Orientation orientation) {
  // Only the portrait sides are tabulated; landscape swaps them at the end, so "А3" in landscape
  // gives 420 × 297.
  SheetMm portrait{};
  if (size == kSizeA4) {
    portrait = {210, 297};
  } else if (size == kSizeA3) {
    portrait = {297, 420};
  } else {
    // size_pick and orientation_pick take this empty result as the sign that the entries are
    // editable, so an unknown size text behaves there like "Свой размер".
    return std::nullopt;
  }
  if (orientation == Orientation::landscape) return SheetMm{portrait.height, portrait.width};
  return portrait;
}

namespace {

std::optional<int> read_mm(std::string_view text) {
  const std::optional<long long> value = text::parse_int(text);
  // A sheet of 0 mm, or one beyond what a page can be, is no sheet.
  if (!value || *value <= 0 || *value > 1'000'000) return std::nullopt;
  // The range check above has to come first: it keeps the value within 1 to 1,000,000, so
  // narrowing long long to int loses nothing.
  return static_cast<int>(*value);
}

}  // namespace

std::optional<SheetMm> read_sheet(std::string_view width_text, std::string_view height_text) {
  const std::optional<int> width = read_mm(width_text);
  const std::optional<int> height = read_mm(height_text);
  // One unreadable side discards the other too, so callers never get half a sheet.
  if (!width || !height) return std::nullopt;
  return SheetMm{*width, *height};
}

Orientation orientation_of(const SheetMm& sheet) {
  return sheet.width > sheet.height ? Orientation::landscape : Orientation::portrait;
}

SizePick size_pick(std::string_view size, Orientation orientation) {
  const std::optional<SheetMm> preset = preset_sheet(size, orientation);
  return {!preset.has_value(), preset};
}

OrientationPick orientation_pick(std::string_view size, Orientation picked, std::string_view width_text,
                                 std::string_view height_text) {
  // The entries' state is settled before the texts are read, so the early return for unreadable
  // entries still carries it.
  OrientationPick pick{std::nullopt, !preset_sheet(size, picked).has_value()};
  const std::optional<SheetMm> sheet = read_sheet(width_text, height_text);
  if (!sheet) return pick;
  // Both comparisons are strict, so a square sheet fits either choice. With 210 × 297 and
  // landscape picked the result is 297 × 210; picking landscape again then changes nothing.
  // orientation_of would not do here, as it counts a square as portrait.
  const bool contradicts = (sheet->width > sheet->height && picked == Orientation::portrait) ||
                           (sheet->width < sheet->height && picked == Orientation::landscape);
  if (contradicts) pick.write_sheet = SheetMm{sheet->height, sheet->width};
  return pick;
}

std::optional<Orientation> checked_orientation(std::string_view size, std::string_view width_text,
                                               std::string_view height_text) {
  // This compares the word itself rather than asking preset_sheet, so an unknown size text gets no
  // check.
  if (size != kSizeCustom) return std::nullopt;
  const std::optional<SheetMm> sheet = read_sheet(width_text, height_text);
  if (!sheet) return std::nullopt;
  return orientation_of(*sheet);
}

std::string preview_title(std::string_view size) { return "Превью листа (" + std::string(size) + ")"; }

}  // namespace toolkit
