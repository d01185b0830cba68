// The rules behind Cifron's sheet, preview-mode and colour handlers, without a display: the
// size and orientation picks, the orientation check of a custom sheet, the titles the mode
// switch writes and the colour texts of the chooser.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cifron/options/rules.hpp"
#include "cifron/program_values.hpp"
#include "toolkit/colour.hpp"
#include "toolkit/sheet.hpp"

namespace {

using toolkit::Orientation;
using toolkit::SheetMm;

// An empty expected sheet means the pick leaves both entries as they stand, which is how an own
// size keeps its numbers. The orientation turns a preset: А4 is 210 x 297 as portrait and 297 x
// 210 as landscape. Names are matched exactly, so the Latin look-alike in the last row is handled
// as an own size.
TEST(CifronSheetRules, SizePickWritesThePresetAndLocksOrKeepsTheNumbersForAnOwnSize) {
  const struct {
    const char* size;
    Orientation orientation;
    std::optional<SheetMm> written;
    bool enabled;
  } cases[] = {
      {"А4", Orientation::portrait, SheetMm{210, 297}, false},
      {"А4", Orientation::landscape, SheetMm{297, 210}, false},
      {"А3", Orientation::portrait, SheetMm{297, 420}, false},
      {"А3", Orientation::landscape, SheetMm{420, 297}, false},
      {"Свой размер", Orientation::portrait, std::nullopt, true},
      {"Свой размер", Orientation::landscape, std::nullopt, true},
      {"A4", Orientation::portrait, std::nullopt, true},  // Latin A: no preset
  };
  for (const auto& c : cases) {
    const toolkit::SizePick pick = toolkit::size_pick(c.size, c.orientation);
    EXPECT_EQ(pick.write_sheet, c.written) << c.size;
    EXPECT_EQ(pick.entries_enabled, c.enabled) << c.size;
  }
}

// Width and height are compared as numbers. As text, "1000" sorts before "500" and "90" after
// "100", so a text comparison would miss the swap in the third row and make a wrong one in the
// fourth. A preset with emptied entries gets nothing written either: its own numbers do not fill
// the gap.
TEST(CifronSheetRules, OrientationPickSwapsOnlyNumbersThatContradictTheChoice) {
  const struct {
    const char* size;
    const char* word;
    const char* width;
    const char* height;
    std::optional<SheetMm> written;
    bool enabled;
  } cases[] = {
      {"А4", "Альбомная", "210", "297", SheetMm{297, 210}, false},
      {"А4", "Портретная", "210", "297", std::nullopt, false},
      {"Свой размер", "Портретная", "1000", "500", SheetMm{500, 1000}, true},  // whole numbers, not texts
      {"Свой размер", "Портретная", "90", "100", std::nullopt, true},
      {"Свой размер", "Портретная", "0297", "210", SheetMm{210, 297}, true},  // leading zeros go
      {"Свой размер", "Альбомная", "300", "300", std::nullopt, true},         // equal: never swapped
      {"Свой размер", "Альбомная", "500", "1000", SheetMm{1000, 500}, true},
      {"Свой размер", "Альбомная", "", "297", std::nullopt, true},  // an emptied entry: nothing
      {"А3", "Альбомная", "", "", std::nullopt, false},
      {"Свой размер", "Портретная", "0", "5", std::nullopt, true},
  };
  for (const auto& c : cases) {
    const toolkit::OrientationPick pick =
        toolkit::orientation_pick(c.size, toolkit::orientation_from_word(c.word), c.width, c.height);
    EXPECT_EQ(pick.write_sheet, c.written) << c.size << " " << c.word << " " << c.width << "x" << c.height;
    EXPECT_EQ(pick.entries_enabled, c.enabled) << c.size;
  }
  EXPECT_EQ(toolkit::orientation_code(toolkit::orientation_from_word("Альбомная")), "L");
  EXPECT_EQ(toolkit::orientation_code(toolkit::orientation_from_word("Портретная")), "P");
}

// No value means the orientation box is left alone, as for a preset or when either number is
// missing. A square sheet counts as portrait, so 400 x 400 turned to landscape goes back at the
// next check, although the pick itself swaps nothing.
TEST(CifronSheetRules, TheCheckGivesAnOwnSheetTheOrientationOfItsNumbers) {
  const struct {
    const char* size;
    const char* width;
    const char* height;
    std::optional<Orientation> orientation;
  } cases[] = {
      {"Свой размер", "1000", "500", Orientation::landscape},
      {"Свой размер", "90", "100", Orientation::portrait},
      {"Свой размер", "400", "400", Orientation::portrait},
      {"Свой размер", "0420", "297", Orientation::landscape},
      {"Свой размер", "", "100", std::nullopt},
      {"Свой размер", "100", "", std::nullopt},
      {"А4", "297", "210", std::nullopt},
      {"А3", "100", "90", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::checked_orientation(c.size, c.width, c.height), c.orientation)
        << c.size << " " << c.width << "x" << c.height;
  }
}

// The mode passed in is the one being turned to. The template title uses the two millimetre values
// and ignores the sheet name; the sheet title does the reverse.
TEST(CifronPreviewMode, TheSwitchWritesTheTitleOfTheViewItTurnsTo) {
  EXPECT_EQ(cifron::options::template_preview_title(210, 297), "Превью макета (210x297 мм)");
  EXPECT_EQ(cifron::options::mode_switch_title(cifron::kModeTemplateOnly, 90, 50, "А3"), "Превью макета (90x50 мм)");
  EXPECT_EQ(cifron::options::mode_switch_title(cifron::kModeTemplateOnly, 0, 0, "А4"), "Превью макета (0x0 мм)");
  EXPECT_EQ(cifron::options::mode_switch_title(cifron::kModeWholeSheet, 90, 50, "Свой размер"),
            "Превью листа (Свой размер)");
  EXPECT_EQ(cifron::options::mode_switch_title(cifron::kModeWholeSheet, 90, 50, ""), "Превью листа ()");
}

// Two readers of different strictness are held apart here. parse_hex_color wants # and six hex
// digits in either case, so it refuses "#f00", while rgb_text also takes shorter and longer Tk
// forms and answers unreadable text with an empty string.
TEST(CifronColours, TheChoosersTextBecomesTheTextThePdfSideReads) {
  const struct {
    const char* chosen;
    std::optional<toolkit::RgbColor> color;
  } chooser[] = {
      {"#ff0000", toolkit::RgbColor{255, 0, 0}},
      {"#00FF80", toolkit::RgbColor{0, 255, 128}},
      {"", std::nullopt},  // cancelled
      {"#f00", std::nullopt},
      {"red", std::nullopt},
      {"#ff00000", std::nullopt},
      {"#+f0000", std::nullopt},
  };
  // The "#+f0000" row matters because number parsers that accept a sign would read "+f" as 15.
  for (const auto& c : chooser) EXPECT_EQ(toolkit::parse_hex_color(c.chosen), c.color) << c.chosen;
  EXPECT_EQ(toolkit::rgb_text(toolkit::RgbColor{255, 0, 0}), "(255, 0, 0)");
  EXPECT_EQ(toolkit::rgb_text("#ff0000"), "(255, 0, 0)");
  // the forms Tk takes, as the settings documents may hold them
  EXPECT_EQ(toolkit::rgb_text("#f80"), "(255, 136, 0)");
  // Four digits a channel come down to eight bits: ffff gives 255 and 8000 gives 128. A single
  // digit is doubled instead, so the 8 in "#f80" is 0x88, or 136.
  EXPECT_EQ(toolkit::rgb_text("#ffff80000000"), "(255, 128, 0)");
  EXPECT_EQ(toolkit::rgb_text("#"), "");
  EXPECT_EQ(toolkit::rgb_text("#fffff"), "");
  EXPECT_EQ(toolkit::hex_text({255, 0, 128}), "#ff0080");
}

}  // namespace
