// The entry reading the production run and the template-only preview share: digits only, the
// bounds of a whole number, decimals with a point, the wording each caller brings, and the
// colour's three parts.
#include "cifron/composition/entry_reading.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "toolkit/base/errors.hpp"

namespace cc = cifron::composition;

namespace {

// Four distinct marks, so that a swapped part shows in the refusal texts below: the first opens
// the message for an empty entry, the second the one for a bad value, the third joins on the
// request and the fourth ends it.
constexpr cc::EntryWording kWording{"Пусто: ", "Есть: ", " / ", "!"};

// Gives the message of the UserError, or an empty text when the value is accepted. The default
// bounds are 0 to 99, so 100 is the first value too large.
std::string refusal(const std::string& value, long long least = 0, long long most = 99) {
  try {
    cc::entry_whole(kWording, "Поле", value, "Наберите", least, most);
  } catch (const toolkit::UserError& error) {
    return error.what();
  }
  return "";
}

}  // namespace

TEST(EntryReading, DigitsAreAsciiOnlyAndAtMostEighteen) {
  EXPECT_EQ(cc::entry_digits("007"), 7);
  EXPECT_EQ(cc::entry_digits("999999999999999999"), 999999999999999999LL);
  // Refused for its nineteen digits, although the number itself would still fit in a long long.
  EXPECT_EQ(cc::entry_digits("1000000000000000000"), std::nullopt);
  EXPECT_EQ(cc::entry_digits(""), std::nullopt);
  EXPECT_EQ(cc::entry_digits("-1"), std::nullopt);
  EXPECT_EQ(cc::entry_digits("1 2"), std::nullopt);
  EXPECT_EQ(cc::entry_digits("\xd9\xa3"), std::nullopt);  // an Arabic-Indic three
}

TEST(EntryReading, AWholeNumberOutsideItsBoundsIsRefusedInTheCallersWords) {
  // The upper bound is part of the range: 5 passes with bounds 1 to 5.
  EXPECT_EQ(cc::entry_whole(kWording, "Поле", "5", "Наберите", 1, 5), 5);
  EXPECT_EQ(refusal("", 1), "Пусто: «Поле». / Наберите!");
  EXPECT_EQ(refusal("0", 1), "Есть: «Поле» записано «0». / Наберите!");
  EXPECT_EQ(refusal("100"), "Есть: «Поле» записано «100». / Наберите!");
  EXPECT_EQ(refusal("12"), "");
}

TEST(EntryReading, DecimalsTakeAPointAndRefuseTheRest) {
  EXPECT_DOUBLE_EQ(cc::entry_decimal(kWording, "Поле", "2.5", "Наберите"), 2.5);
  EXPECT_THROW(cc::entry_decimal(kWording, "Поле", "2,5", "Наберите"), toolkit::UserError);
  EXPECT_THROW(cc::entry_decimal(kWording, "Поле", "inf", "Наберите"), toolkit::UserError);
  EXPECT_THROW(cc::entry_decimal(kWording, "Поле", "", "Наберите"), toolkit::UserError);
}

TEST(EntryReading, ColourPartsAreTruncatedAndBelow256) {
  // 12.9 becomes 12, where rounding would give 13; 255 is the largest part taken.
  EXPECT_EQ(cc::colour_parts("(12.9, 0, 255)"), (std::array<int, 3>{12, 0, 255}));
  // Doubled brackets are read like single ones.
  EXPECT_EQ(cc::colour_parts("((1,2,3))"), (std::array<int, 3>{1, 2, 3}));
  EXPECT_EQ(cc::colour_parts("(1, 2, 256)"), std::nullopt);
  EXPECT_EQ(cc::colour_parts("(1, -2, 3)"), std::nullopt);
  EXPECT_EQ(cc::colour_parts("(1, 2)"), std::nullopt);
  EXPECT_EQ(cc::colour_parts(""), std::nullopt);
  EXPECT_EQ(cc::colour_parts("()"), std::nullopt);
}
