// The option enabling rules, the one-step moves and the number swap as plain values.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cifron/options/rules.hpp"

namespace {

using cifron::options::option_rules;
using cifron::options::RuleInputs;
using cifron::options::RuleOutcome;
using cifron::options::RuleTrigger;
using T = RuleTrigger;

// Grouping and crop switches ask for a refresh in this mode and not in the other. Rows that name
// no mode get this one from inputs().
constexpr const char* kWhole = "Отображать весь лист";
// Smart numbering and series still ask for a refresh in this view, so the mode alone does not
// decide it.
constexpr const char* kTemplateOnly = "Отображать только макет";

// A condensed form of an outcome: each of "counts", "type", "group", "crop", "copy", "series"
// is "-" (not touched), "on" or "off"; a forced value follows as "=<text>".
struct Expect {
  const char* counts;
  const char* type;
  const char* group;
  const char* crop;
  const char* copy;
  const char* series;
  // Plain yes or no, with no "not touched" state: whether the outcome asks for the preview to be
  // redrawn.
  bool refresh;
};

// State and forced value are rendered independently. A value forced without a state change would
// read "-=нет", so it cannot pass for "-" or "off=нет" in a table row.
std::string shown(const std::optional<bool>& normal, const std::optional<std::string>& forced = std::nullopt) {
  std::string text = normal ? (*normal ? "on" : "off") : "-";
  if (forced) text += "=" + *forced;
  return text;
}

// Both counts share one state but have separate texts. If just one of them is forced, the other
// shows as "?", so "off=1x?" fails against the expected "off=1x1" instead of hiding the half-done
// reset.
std::string counts_of(const RuleOutcome& out) {
  std::string text = shown(out.counts_normal);
  if (out.countX || out.countY)
    text.append("=").append(out.countX.value_or("?")).append("x").append(out.countY.value_or("?"));
  return text;
}

struct Row {
  const char* what;
  RuleInputs in;
  Expect expect;
};

// The parameter order differs from the field order of RuleInputs: mode stands before copy and
// series here, but last in the aggregate. All three are passed as text, so a mix-up would still
// compile. A row that sets copy or series has to name the mode too.
RuleInputs inputs(T trigger, const char* duplicat, bool chosen, const char* x, const char* y, const char* group,
                  const char* crop, const char* mode = kWhole, const char* copy = "да", const char* series = "да") {
  return {trigger, duplicat, chosen, x, y, group, crop, copy, series, mode};
}

// Each part of the outcome is compared in its condensed form, and the checks are EXPECT rather
// than ASSERT, so a failing row reports all its differences at once. Rows checked here must hold
// readable counts, because stop has to be false.
void check(const Row& row) {
  const RuleOutcome out = option_rules(row.in);
  EXPECT_FALSE(out.stop) << row.what;
  EXPECT_EQ(counts_of(out), row.expect.counts) << row.what;
  EXPECT_EQ(shown(out.type_numeration_normal), row.expect.type) << row.what;
  EXPECT_EQ(shown(out.group_normal, out.group_vopros), row.expect.group) << row.what;
  EXPECT_EQ(shown(out.crop_normal, out.crop_vopros), row.expect.crop) << row.what;
  EXPECT_EQ(shown(out.number_copy_normal, out.number_copy), row.expect.copy) << row.what;
  EXPECT_EQ(shown(out.seriya_normal), row.expect.series) << row.what;
  EXPECT_EQ(out.refresh, row.expect.refresh) << row.what;
}

// The first table of the rules, row by row, with the edge cases of its triggers.
TEST(OptionRules, CopiesGroupingCropAndSmartNumbering) {
  // With a template, the product of the counts decides when the pointer leaves them: 3 x 2 = 6
  // opens grouping and locks crop at нет, 1 x 1 does the reverse, and 0 x 5 = 0 locks both.
  // Grouping already at да does not keep crop open then; switching grouping on does. The product
  // of the two ten-digit counts is about 10^20, beyond 64 bits, and must still count as several.
  const Row rows[] = {
      {"several per sheet on: counts and smart numbering editable, texts kept",
       inputs(T::duplicat_switched, "да", false, "1", "1", "нет", "нет"),
       {"on", "on", "-", "-", "-", "-", true}},
      {"several per sheet on with a template: grouping and crop keep their state",
       inputs(T::duplicat_switched, "да", true, "1", "1", "нет", "да"),
       {"on", "on", "-", "-", "-", "-", true}},
      {"several per sheet off, no template, counts 3 and 2, grouping да",
       inputs(T::duplicat_switched, "нет", false, "3", "2", "да", "да"),
       {"off=1x1", "off", "off=нет", "off=нет", "-", "-", true}},
      {"several per sheet off with a template: crop available, value kept",
       inputs(T::duplicat_switched, "нет", true, "3", "2", "да", "да"),
       {"off=1x1", "off", "off=нет", "on", "-", "-", true}},
      {"pointer leaves a count: n > 1 with a template",
       inputs(T::counts_left, "да", true, "3", "2", "нет", "да"),
       {"-", "-", "on", "off=нет", "-", "-", false}},
      {"n > 1 with grouping already да: crop still нет and locked",
       inputs(T::counts_left, "да", true, "2", "1", "да", "да"),
       {"-", "-", "on", "off=нет", "-", "-", false}},
      {"n = 1 with a template: crop available, grouping нет and locked",
       inputs(T::counts_left, "да", true, "1", "1", "да", "да"),
       {"-", "-", "off=нет", "on", "-", "-", false}},
      {"counts 0 and 5 with a template",
       inputs(T::counts_left, "да", true, "0", "5", "да", "да"),
       {"-", "-", "off=нет", "off=нет", "-", "-", false}},
      {"any counts without a template",
       inputs(T::counts_left, "да", false, "3", "2", "да", "да"),
       {"-", "-", "off=нет", "off=нет", "-", "-", false}},
      {"n = 1 without a template",
       inputs(T::counts_left, "да", false, "1", "1", "нет", "нет"),
       {"-", "-", "off=нет", "off=нет", "-", "-", false}},
      {"counts too large to multiply are still several",
       inputs(T::counts_left, "да", true, "9999999999", "9999999999", "нет", "да"),
       {"-", "-", "on", "off=нет", "-", "-", false}},
      {"grouping switched on with a template, whole sheet",
       inputs(T::group_switched, "да", true, "3", "2", "да", "нет"),
       {"-", "-", "-", "on", "-", "-", true}},
      {"grouping switched on with a template, template view: no refresh",
       inputs(T::group_switched, "да", true, "3", "2", "да", "нет", kTemplateOnly),
       {"-", "-", "-", "on", "-", "-", false}},
      {"grouping switched off",
       inputs(T::group_switched, "да", true, "3", "2", "нет", "да"),
       {"-", "-", "-", "off=нет", "-", "-", true}},
      {"grouping да without a template",
       inputs(T::group_switched, "да", false, "3", "2", "да", "да", kTemplateOnly),
       {"-", "-", "-", "off=нет", "-", "-", false}},
      {"crop marks switched, whole sheet",
       inputs(T::crop_switched, "да", true, "1", "1", "нет", "да"),
       {"-", "-", "-", "-", "-", "-", true}},
      {"crop marks switched, template view",
       inputs(T::crop_switched, "да", true, "1", "1", "нет", "да", kTemplateOnly),
       {"-", "-", "-", "-", "-", "-", false}},
      {"smart numbering switched",
       inputs(T::type_numeration_switched, "да", true, "2", "2", "нет", "нет", kTemplateOnly),
       {"-", "-", "-", "-", "-", "-", true}},
  };
  for (const Row& row : rows) check(row);
}

// The second table: repeats and series.
TEST(OptionRules, RepeatsAndSeries) {
  // Each switch touches its own field and nothing else. A repeat switch asks for no refresh even
  // in the whole-sheet view, whereas a series switch asks for one even in the template view.
  // Turning repeats off also forces the count to 1, while series texts stay as typed.
  const Row rows[] = {
      {"repeat on: count available, kept",
       inputs(T::number_copy_switched, "да", true, "1", "1", "нет", "нет", kWhole, "да"),
       {"-", "-", "-", "-", "on", "-", false}},
      {"repeat off: count 1, locked, no refresh",
       inputs(T::number_copy_switched, "да", true, "1", "1", "нет", "нет", kWhole, "нет"),
       {"-", "-", "-", "-", "off=1", "-", false}},
      {"series on",
       inputs(T::seriya_switched, "да", true, "1", "1", "нет", "нет", kTemplateOnly, "нет", "да"),
       {"-", "-", "-", "-", "-", "on", true}},
      {"series off: locked, texts kept, refreshed",
       inputs(T::seriya_switched, "да", true, "1", "1", "нет", "нет", kTemplateOnly, "нет", "нет"),
       {"-", "-", "-", "-", "-", "off", true}},
  };
  for (const Row& row : rows) check(row);
}

// Template choice and removal, the copy-count move, and the counts nobody can read.
TEST(OptionRules, TemplateChoiceRemovalAndCountMoves) {
  // Choosing a template moves crop alone. The first row holds counts 3 and 2, yet crop opens,
  // because with several per sheet at нет the counts do not matter. At да, 3 x 2 opens crop if
  // grouped and locks it if not. A moved count follows the same rule as a count the pointer
  // leaves.
  const Row rows[] = {
      {"choice with one copy a sheet: crop available, value kept",
       inputs(T::template_chosen, "нет", true, "3", "2", "нет", "да"),
       {"-", "-", "-", "on", "-", "-", false}},
      {"choice with counts 1 x 1",
       inputs(T::template_chosen, "да", true, "1", "1", "нет", "да"),
       {"-", "-", "-", "on", "-", "-", false}},
      {"choice with 3 x 2 grouped copies",
       inputs(T::template_chosen, "да", true, "3", "2", "да", "да"),
       {"-", "-", "-", "on", "-", "-", false}},
      {"choice with 3 x 2 copies in cells: crop нет, locked",
       inputs(T::template_chosen, "да", true, "3", "2", "нет", "да"),
       {"-", "-", "-", "off=нет", "-", "-", false}},
      {"removal: grouping and crop нет, locked",
       inputs(T::template_removed, "да", false, "3", "2", "да", "да"),
       {"-", "-", "off=нет", "off=нет", "-", "-", false}},
      {"copies across raised from 1 to 2: the count rule runs",
       inputs(T::count_moved, "да", true, "2", "1", "нет", "да"),
       {"-", "-", "on", "off=нет", "-", "-", false}},
      {"copies lowered to 1 x 1",
       inputs(T::count_moved, "да", true, "1", "1", "да", "нет"),
       {"-", "-", "off=нет", "on", "-", "-", false}},
  };
  for (const Row& row : rows) check(row);

  // One unreadable count is enough to stop, whichever side it is on, and "2.5" is unreadable
  // because counts are whole numbers. These cases cannot go through check(), which expects stop to
  // be false. The first element spells out std::pair so that the list has a type to deduce; the
  // others convert to it.
  for (const auto& [x, y] : {std::pair{"", "2"}, {"3", ""}, {"a", "1"}, {"2.5", "1"}}) {
    for (T trigger : {T::counts_left, T::count_moved}) {
      const RuleOutcome out = option_rules(inputs(trigger, "да", true, x, y, "да", "да"));
      EXPECT_TRUE(out.stop) << x << " " << y;
      EXPECT_FALSE(out.refresh);
    }
  }
}

// Down and right add one, up and left subtract one. The stop at zero looks at the value before the
// step, so 0.5 moves left to -0.5, and -0.5 then stays. A negative value can still grow: -3 goes
// down to -2. Text with a point is stepped as floating point, hence "5." gives "6.0" and 1.1 - 1
// keeps its binary rounding error.
TEST(PositionMoves, StepsKeepTheKindOfNumberAndStopAtZero) {
  struct Case {
    const char* text;
    const char* side;
    // No value means the text could not be stepped. A move stopped at zero gives the original text
    // back instead, so "00" stays "00" and is not rewritten as "0".
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"20", "down", "21"},
      {"20.5", "right", "21.5"},
      {"5.", "down", "6.0"},
      {"007", "right", "8"},
      {"1.1", "up", "0.10000000000000009"},
      {"0.5", "left", "-0.5"},
      {"-0.5", "up", "-0.5"},
      {"0", "up", "0"},
      {"00", "left", "00"},
      {"0.0", "up", "0.0"},
      {"-3", "up", "-3"},
      {"-3", "down", "-2"},
      {"12", "up", "11"},
      {"1", "up", "0"},
      {"3", "down", "4"},
      {"9223372036854775807", "down", std::nullopt},  // no larger whole number to write
      {"", "down", std::nullopt},
      {"", "up", std::nullopt},
      {"abc", "down", std::nullopt},
      {"1.2.3", "right", std::nullopt},
      {".", "down", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cifron::options::stepped_text(c.text, c.side), c.result) << c.text << " " << c.side;
  }
}

// The last number is read as a whole number before one is added, so "0050" gives "51" without its
// zeros. An empty text has no successor, and neither has 9223372036854775807, the largest signed
// 64-bit value, where adding one would overflow.
TEST(NumberSwap, LastNumberPlusOne) {
  EXPECT_EQ(cifron::options::swapped_first_number("50"), "51");
  EXPECT_EQ(cifron::options::swapped_first_number("0050"), "51");
  EXPECT_EQ(cifron::options::swapped_first_number("0"), "1");
  EXPECT_EQ(cifron::options::swapped_first_number(""), std::nullopt);
  EXPECT_EQ(cifron::options::swapped_first_number("9223372036854775807"), std::nullopt);
}

}  // namespace
