// The rules of Cifron's main window that need no display: window size, letter validator,
// crop-mark availability, hot-key table.
#include <gtest/gtest.h>

#include <string>

#include "cifron/composition/composition.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/hotkeys.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace {

// The match is on exactly 1920: one pixel less drops to 1000x700 but stays zoomed, while one pixel
// more gives 1920x1080 without zoom.
TEST(CifronWindowSize, ScreenWidthAloneDecides) {
  struct Case {
    int screen_width, width, height;
    bool zoomed;
    const char* line;
  };
  const Case cases[] = {
      {1920, 1900, 1002, true, "Используется экран c разрешением FullHD"},
      {1919, 1000, 700, true, "Используется экран c разрешением меньше чем FullHD"},
      {1921, 1920, 1080, false, "Используется экран c разрешением более чем FullHD"},
  };
  for (const auto& c : cases) {
    const auto geometry = toolkit::window_geometry(c.screen_width);
    EXPECT_EQ(geometry.width, c.width) << c.screen_width;
    EXPECT_EQ(geometry.height, c.height) << c.screen_width;
    EXPECT_EQ(geometry.zoomed, c.zoomed) << c.screen_width;
    EXPECT_EQ(geometry.console_line, c.line) << c.screen_width;
  }
}

TEST(SeriesLetters, EmptyOrLettersOfAnyAlphabet) {
  // Cyrillic letters take two bytes each in UTF-8, so a byte-by-byte ASCII test would reject them.
  // An empty string passes too.
  for (const char* good : {"", "АА", "Ab", "серияZ", "Ёё"}) EXPECT_TRUE(toolkit::validate_en_letter(good)) << good;
  // The last two are malformed UTF-8: 0xff can never occur in it, and 0xd0 opens a two-byte
  // character whose second byte is absent, so a good first letter does not save the string.
  for (const char* bad : {"A1", "A B", "A-", "1", " ", "А.", "\xff", "A\xd0"}) {
    EXPECT_FALSE(toolkit::validate_en_letter(bad)) << bad;
  }
}

TEST(CropMarks, AvailableOnlyWithATemplateAndOneCopyOrGroupedCopies) {
  struct Case {
    const char* maket;
    const char* duplicat;
    long long x, y;
    const char* group;
    bool available;
  };
  // With a template, the answer is false only when duplicat is "да", the counts are not 1 by 1 and
  // group is not "да". Thus 2 by 3 passes when grouped, and 2 by 1 fails ungrouped. The 0 by 5 row
  // rules out a shortcut such as x * y <= 1, since its product is 0 yet it must fail.
  const Case cases[] = {
      {"НЕ ВЫБРАН", "нет", 1, 1, "нет", false},  // no template: never
      {"НЕ ВЫБРАН", "да", 2, 2, "да", false},   {"НЕ ВЫБРАН", "да", 1, 1, "нет", false},
      {"/m/a.pdf", "нет", 1, 1, "нет", true},  // one number a page
      {"/m/a.pdf", "нет", 3, 2, "нет", true},  // counts ignored while the option is off
      {"/m/a.pdf", "", 3, 2, "", true},        // not loaded yet: not "да"
      {"/m/a.pdf", "да", 1, 1, "нет", true},   // one copy a sheet
      {"/m/a.pdf", "да", 2, 1, "нет", false},  // copies in cells
      {"/m/a.pdf", "да", 1, 3, "", false},      {"/m/a.pdf", "да", 2, 3, "да", true},  // grouped block
      {"/m/a.pdf", "да", 0, 5, "нет", false},
  };
  for (const auto& c : cases) {
    // The function takes a flag, not the template name, so the placeholder text is compared here;
    // std::string makes that a comparison of contents, not pointers.
    EXPECT_EQ(
        cifron::composition::crop_marks_available(std::string(c.maket) != "НЕ ВЫБРАН", c.duplicat, c.x, c.y, c.group),
        c.available)
        << c.maket << " " << c.duplicat << " " << c.x << "x" << c.y << " " << c.group;
  }
}

TEST(HotKeys, CtrlMovesTheNumberAltTheSeries) {
  struct Case {
    const char* combination;
    int num;
    const char* side;
  };
  // Rows are matched by index, so reordering the table fails the test even if its contents are
  // unchanged.
  const Case expected[] = {{"ctrl+up", 6, "up"},       {"ctrl+down", 6, "down"}, {"ctrl+left", 5, "left"},
                           {"ctrl+right", 5, "right"}, {"alt+left", 2, "left"},  {"alt+right", 2, "right"},
                           {"alt+up", 3, "up"},        {"alt+down", 3, "down"}};
  // A fatal check, because the loop below would read past the end of a shorter kHotKeys.
  ASSERT_EQ(platform::kHotKeys.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(platform::kHotKeys[i].combination, expected[i].combination);
    EXPECT_EQ(platform::kHotKeys[i].num, expected[i].num) << expected[i].combination;
    EXPECT_STREQ(platform::kHotKeys[i].move_side, expected[i].side) << expected[i].combination;
  }
}

}  // namespace
