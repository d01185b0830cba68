// The text rows' rules: alignment states, the arrow step, the position sequences' index rule
// and the plan of a variable-zone build.
#include "imprinta/text_rows/text_rows.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tr = imprinta::text_rows;

namespace {

// ---------------------------------------------------------------- arrow step

struct StepCase {
  // Raw entry text before the step, with whatever blanks, sign or leading zeros were typed.
  std::string text;
  tr::MoveSide side;
  std::optional<std::string> expected;  // nullopt: nothing written, no refresh
};

// Test names show the case, not a dump of its bytes.
void PrintTo(const StepCase& c, std::ostream* out) {
  *out << "'" << c.text << "' " << tr::move_side_word(c.side) << " -> " << c.expected.value_or("nothing");
}

// An empty fixture that only carries the parameter. The three instantiations below feed the same
// test body, so a new group of texts needs another instantiation and no new test.
class ArrowStep : public testing::TestWithParam<StepCase> {};

// Two optionals are compared here, so a case that expects nothing fails as soon as any text comes
// back, even an empty one.
TEST_P(ArrowStep, WritesThePythonTextOfTheSteppedValue) {
  const StepCase& c = GetParam();
  EXPECT_EQ(tr::step_position_text(c.text, c.side), c.expected) << "'" << c.text << "' " << tr::move_side_word(c.side);
}

using S = tr::MoveSide;
// Default-constructed and therefore empty. It stands for no result at all, which is not the same
// as an empty string as result.
const std::optional<std::string> kNothing;

// Texts without a point step as whole numbers: up and left subtract 1, down and right add 1. A
// value at or below 0 is never lowered, so "0" up stays "0" and "-3" left stays "-3", while "-3"
// right gives "-2". The result is written anew, which drops blanks, a plus sign and leading zeros:
// "007" down gives "8". The largest signed 64-bit value has no step down, since the sum would
// overflow, but it can still step up.
INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, ArrowStep,
    testing::Values(StepCase{"12", S::up, "11"}, StepCase{"12", S::down, "13"}, StepCase{"12", S::left, "11"},
                    StepCase{"12", S::right, "13"}, StepCase{"1", S::up, "0"}, StepCase{"0", S::up, "0"},
                    StepCase{"0", S::left, "0"}, StepCase{"-3", S::left, "-3"}, StepCase{"-3", S::right, "-2"},
                    StepCase{"007", S::down, "8"}, StepCase{"007", S::up, "6"}, StepCase{"000", S::up, "0"},
                    StepCase{"+5", S::right, "6"}, StepCase{" 12 ", S::up, "11"}, StepCase{"-0", S::down, "1"},
                    StepCase{"9223372036854775806", S::down, "9223372036854775807"},
                    StepCase{"9223372036854775807", S::down, kNothing},
                    StepCase{"9223372036854775807", S::up, "9223372036854775806"}));

// A point in the text makes it a decimal, and the result keeps a point: "12.0" down gives "13.0",
// "5." right gives "6.0". The result is not rounded for display, so "2.3" up gives
// 1.2999999999999998, the plain double result of 2.3 - 1. Negative values, "-0.0" included, come
// back unchanged from an upward step.
INSTANTIATE_TEST_SUITE_P(DecimalNumbers, ArrowStep,
                         testing::Values(StepCase{"12.5", S::down, "13.5"}, StepCase{"12.5", S::left, "11.5"},
                                         StepCase{"12.0", S::down, "13.0"}, StepCase{"1.0", S::up, "0.0"},
                                         StepCase{"0.0", S::up, "0.0"}, StepCase{"-0.0", S::up, "-0.0"},
                                         StepCase{"5.", S::right, "6.0"}, StepCase{".5", S::down, "1.5"},
                                         StepCase{"1.50", S::down, "2.5"}, StepCase{"2.3", S::up, "1.2999999999999998"},
                                         StepCase{"1.5e3", S::down, "1501.0"}, StepCase{"-2.5", S::down, "-1.5"},
                                         StepCase{"-2.5", S::up, "-2.5"}, StepCase{" 3.25 ", S::right, "4.25"},
                                         // Between 0 and 1 mm an upward or leftward step stops at the page edge.
                                         StepCase{"0.5", S::up, "0.0"}, StepCase{"0.5", S::left, "0.0"},
                                         StepCase{"0.5", S::down, "1.5"}));

// An exponent alone does not make a decimal: "1e3" has no point and is refused, although "1.5e3"
// is accepted above. A point does not rescue "inf." either, and "1e999." is too large for a finite
// double, so neither yields a text.
INSTANTIATE_TEST_SUITE_P(TextsThatReadAsNoNumber, ArrowStep,
                         testing::Values(StepCase{"", S::down, kNothing}, StepCase{" ", S::up, kNothing},
                                         StepCase{"-", S::down, kNothing}, StepCase{"12,5", S::down, kNothing},
                                         StepCase{"1e3", S::down, kNothing}, StepCase{"inf", S::down, kNothing},
                                         StepCase{"nan", S::up, kNothing}, StepCase{"inf.", S::down, kNothing},
                                         StepCase{"abc", S::right, kNothing}, StepCase{"1.2.3", S::down, kNothing},
                                         StepCase{".", S::down, kNothing}, StepCase{"12a", S::left, kNothing},
                                         StepCase{"1e999.", S::down, kNothing}));

TEST(MoveSide, WordsAndAxes) {
  // Each side must survive the trip to its word and back, which catches a word that is spelled
  // differently in the two directions.
  for (const tr::MoveSide side : {S::up, S::down, S::left, S::right})
    EXPECT_EQ(tr::move_side_from_word(tr::move_side_word(side)), side);
  // The match is case-sensitive, and an unknown word gives no side instead of falling back to a
  // default one.
  EXPECT_EQ(tr::move_side_from_word("Up"), std::nullopt);
  EXPECT_EQ(tr::move_side_from_word(""), std::nullopt);
  // Up and down act on the Y entry, left and right on the X entry. The sequence index of an arrow
  // depends on this split.
  EXPECT_TRUE(tr::moves_y(S::up));
  EXPECT_TRUE(tr::moves_y(S::down));
  EXPECT_FALSE(tr::moves_y(S::left));
  EXPECT_FALSE(tr::moves_y(S::right));
}

// ---------------------------------------------------------------- alignment

struct AlignCase {
  std::string word;
  // Text in the X entry before the word is applied; only a free row keeps it.
  std::string x_before;
  // Position of the shown word in kAlignWords, which need not be the word given: any unknown word
  // is shown as index 0.
  int index;
  std::string code;
  // Value for the entry's Tk state: "disabled" when centred, "normal" when free.
  std::string x_state;
  std::string x_after;
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as AlignCase.
void PrintTo(const AlignCase& c, std::ostream* out) {
  *out << "'" << c.word << "' over X '" << c.x_before << "' -> " << c.code << " X '" << c.x_after << "' " << c.x_state;
}

// The plain tests further down reuse this suite name without this fixture. That works because the
// parameterized cases are registered with their prefix, as Words/Alignment.
class Alignment : public testing::TestWithParam<AlignCase> {};

// One call has to deliver the combo box index, the code, the entry state and the X text together,
// so that a row cannot show one alignment and hold the code of another.
TEST_P(Alignment, ComboboxCodeAndXEntryAgree) {
  const AlignCase& c = GetParam();
  const tr::RowAlignment state = tr::apply_alignment(c.word, c.x_before);
  EXPECT_EQ(state.combobox_index, c.index);
  EXPECT_EQ(state.code, c.code);
  EXPECT_EQ(state.x_state, c.x_state);
  EXPECT_EQ(state.x_text, c.x_after);
  // The word the combo box shows at that index names the same alignment again.
  EXPECT_EQ(tr::alignment_from_word(tr::kAlignWords.at(static_cast<std::size_t>(state.combobox_index))),
            state.alignment);
}

// Words that do not match exactly are not rejected: a lower-case letter, a trailing blank, an
// empty word and even the code "C" all give a free row with its X kept.
INSTANTIATE_TEST_SUITE_P(
    Words, Alignment,
    testing::Values(
        // A centred row reads X "0" whatever it held: built from a stored 12, picked over a typed 25.
        AlignCase{"По центру", "25", 1, "C", "disabled", "0"}, AlignCase{"По центру", "12", 1, "C", "disabled", "0"},
        AlignCase{"По центру", "0", 1, "C", "disabled", "0"}, AlignCase{"По центру", "", 1, "C", "disabled", "0"},
        // A free row keeps its X text, also an empty one or 0 left by an earlier centring.
        AlignCase{"Произвольное", "25", 0, "L", "normal", "25"},
        AlignCase{"Произвольное", "12.5", 0, "L", "normal", "12.5"},
        AlignCase{"Произвольное", "0", 0, "L", "normal", "0"}, AlignCase{"Произвольное", "", 0, "L", "normal", ""},
        // Only the exact word centres.
        AlignCase{"по центру", "7", 0, "L", "normal", "7"}, AlignCase{"По центру ", "7", 0, "L", "normal", "7"},
        AlignCase{"", "7", 0, "L", "normal", "7"}, AlignCase{"C", "7", 0, "L", "normal", "7"}));

// Pins the order of the word list together with the indexes. The combo box index is a position in
// that list, so swapping the words alone would make a row show the wrong alignment.
TEST(Alignment, WordsCodesAndIndexesBelongTogether) {
  EXPECT_EQ(tr::kAlignWords, (std::vector<std::string>{"Произвольное", "По центру"}));
  EXPECT_EQ(tr::alignment_word(tr::Alignment::centred), "По центру");
  EXPECT_EQ(tr::alignment_word(tr::Alignment::free), "Произвольное");
  EXPECT_EQ(tr::alignment_code(tr::Alignment::centred), "C");
  EXPECT_EQ(tr::alignment_code(tr::Alignment::free), "L");
  EXPECT_EQ(tr::alignment_index(tr::Alignment::free), 0);
  EXPECT_EQ(tr::alignment_index(tr::Alignment::centred), 1);
}

// The first result's X text is the second call's input, as it is when the entry itself holds the
// value. Centring has already replaced "25" by "0", so nothing is left to restore.
TEST(Alignment, PickingCentredThenFreeDoesNotBringTheOldXBack) {
  const tr::RowAlignment centred = tr::apply_alignment("По центру", "25");
  const tr::RowAlignment free = tr::apply_alignment("Произвольное", centred.x_text);
  EXPECT_EQ(free.x_text, "0");
  EXPECT_EQ(free.x_state, "normal");
  EXPECT_EQ(free.code, "L");
}

// ---------------------------------------------------------------- position sequences

TEST(PositionTab, EveryArrowAddressesItsOwnRowAndAxis) {
  for (const tr::RowKind kind : {tr::RowKind::fixed, tr::RowKind::variable}) {
    // The two kinds have different row limits, and the limit also bounds the valid indexes of
    // position_slot.
    const int rows = kind == tr::RowKind::fixed ? tr::kFixedRows : tr::kMaxVariableRows;
    for (int row = 1; row <= rows; ++row) {
      for (const tr::ArrowLayout& arrow : tr::row_arrows(kind, row)) {
        // Checks both directions: the index made from row and side must lead back to that row and
        // axis. Row 2 with the right arrow gives index 4, which is read back as row 2, X.
        EXPECT_EQ(arrow.index, tr::position_index(row, arrow.side));
        const std::optional<tr::PositionSlot> slot = tr::position_slot(arrow.index, rows);
        // Has to be an assertion that stops the test, because the slot is dereferenced right after
        // it.
        ASSERT_TRUE(slot) << arrow.glyph << " of row " << row;
        EXPECT_EQ(slot->row, row);
        EXPECT_EQ(slot->is_x, !tr::moves_y(arrow.side)) << arrow.glyph;
        EXPECT_EQ(arrow.column, slot->is_x ? 4 : 3) << "an arrow stands in its entry's cell";
      }
    }
  }
}

// The expected slot is empty where the index addresses no entry of a sequence with that many rows.
struct SlotCase {
  int index;
  int rows;
  std::optional<std::pair<int, bool>> slot;  // (row, is_x)
};

TEST(PositionTab, IndexRule) {
  // Odd indexes are Y entries and even ones X entries, with row = (index + 1) / 2 in whole
  // numbers; valid indexes run from 1 to 2 * rows. So 7 is the Y of row 4 when there are 4 rows,
  // but lies past the end, 6, when there are 3. Index 0 and negative ones address nothing.
  const std::vector<SlotCase> cases = {
      {0, 4, std::nullopt}, {1, 4, {{1, false}}}, {2, 4, {{1, true}}},   {3, 4, {{2, false}}},  {7, 4, {{4, false}}},
      {8, 4, {{4, true}}},  {9, 4, std::nullopt}, {10, 5, {{5, true}}},  {11, 5, std::nullopt}, {7, 3, std::nullopt},
      {6, 3, {{3, true}}},  {1, 0, std::nullopt}, {-1, 5, std::nullopt},
  };
  for (const SlotCase& c : cases) {
    const std::optional<tr::PositionSlot> slot = tr::position_slot(c.index, c.rows);
    // Stops the test on a mismatch, so that below a filled slot guarantees a filled expectation as
    // well.
    ASSERT_EQ(slot.has_value(), c.slot.has_value()) << c.index << " of " << c.rows << " rows";
    if (slot) {
      EXPECT_EQ(slot->row, c.slot->first) << c.index;
      EXPECT_EQ(slot->is_x, c.slot->second) << c.index;
    }
  }
  // Two entries per row plus the unused place 0: 2 * 4 + 1 = 9 for the fixed rows.
  EXPECT_EQ(tr::position_tab_size(tr::kFixedRows), 9);
  EXPECT_EQ(tr::position_tab_size(1), 3);
  EXPECT_EQ(tr::position_tab_size(3), 7);
  EXPECT_EQ(tr::position_tab_size(5), 11);
}

// A worked row: Y sits at 2 * 3 - 1 = 5 and X at 2 * 3 = 6. The two arrows of an axis share one
// index and differ only in side.
TEST(PositionTab, RowThreeOfTheVariableZone) {
  const auto arrows = tr::row_arrows(tr::RowKind::variable, 3);
  EXPECT_EQ(arrows[0].glyph, "↑");
  EXPECT_EQ(arrows[0].index, 5);
  EXPECT_EQ(arrows[1].glyph, "↓");
  EXPECT_EQ(arrows[1].index, 5);
  EXPECT_EQ(arrows[1].side, S::down);
  EXPECT_EQ(arrows[2].glyph, "←");
  EXPECT_EQ(arrows[2].index, 6);
  EXPECT_EQ(arrows[3].glyph, "→");
  EXPECT_EQ(arrows[3].index, 6);
  EXPECT_EQ(arrows[3].side, S::right);
  // Text blocks are numbered through both zones, so variable row 3 follows the four fixed rows as
  // block 3 + 4 = 7.
  EXPECT_EQ(tr::variable_row_layout(3).text_block, 7);
}

// ---------------------------------------------------------------- variable zone

struct ZoneCase {
  int columns;
  // Rows of the build before this one; it decides which handles have to be dropped.
  int previous_rows;
  // Whether the separator line is really there, not what a flag says about it.
  bool separator_exists;
  int rows;
  bool draw_separator;
  bool warn;
  // Row numbers in ascending order; the vector comparison checks the order too.
  std::vector<int> dropped;
  int tab_size;
};

void PrintTo(const ZoneCase& c, std::ostream* out) {
  *out << c.columns << " columns after " << c.previous_rows << " rows" << (c.separator_exists ? " with separator" : "")
       << " -> " << c.rows << " rows";
}

class VariableZone : public testing::TestWithParam<ZoneCase> {};

TEST_P(VariableZone, Plan) {
  const ZoneCase& c = GetParam();
  // The plan is computed from three plain values, so its rules can be checked here without a
  // window.
  const tr::VariableZonePlan plan = tr::plan_variable_zone(c.columns, c.previous_rows, c.separator_exists);
  EXPECT_EQ(plan.rows, c.rows);
  EXPECT_EQ(plan.draw_separator, c.draw_separator);
  EXPECT_EQ(plan.warn_too_many_columns, c.warn);
  EXPECT_EQ(plan.dropped_rows, c.dropped);
  EXPECT_EQ(plan.position_tab_size, c.tab_size);
}

// Rows are the column count capped at 5, and the warning comes only above 5: 5 columns pass
// silently, 6 warn. Dropped rows run from the first one no longer built up to the earlier count,
// itself capped at 5, so 2 columns after 7 rows drop 3, 4 and 5. The separator depends only on its
// own existence and is drawn even for a list without columns.
INSTANTIATE_TEST_SUITE_P(
    Lists, VariableZone,
    testing::Values(ZoneCase{0, 0, false, 0, true, false, {}, 1}, ZoneCase{1, 0, false, 1, true, false, {}, 3},
                    ZoneCase{3, 1, true, 3, false, false, {}, 7}, ZoneCase{5, 3, true, 5, false, false, {}, 11},
                    ZoneCase{6, 5, true, 5, false, true, {}, 11}, ZoneCase{7, 0, false, 5, true, true, {}, 11},
                    ZoneCase{2, 5, true, 2, false, false, {3, 4, 5}, 5},
                    ZoneCase{0, 3, true, 0, false, false, {1, 2, 3}, 1},
                    ZoneCase{2, 7, false, 2, true, false, {3, 4, 5}, 5}));

// Lists of 1, 3, 7 and then 2 columns, followed as the widget side follows the plans: no row
// handle survives its frame, and there is one separator all along.
TEST(VariableZone, ListsOfOneThreeSevenThenTwoColumns) {
  int separators = 0;
  int frame = 0;                      // the frame generation a row's widgets were made on
  // Six places so that row numbers 1 to 5 index directly; place 0 stays unused.
  std::vector<int> row_frame(6, -1);  // -1: no handle
  int rows = 0;
  for (const int columns : {1, 3, 7, 2}) {
    ++frame;  // the old frame is destroyed, a new one made
    // Here rows still holds the count from the preceding pass; it is replaced only after the plan
    // has been followed.
    const tr::VariableZonePlan plan = tr::plan_variable_zone(columns, rows, separators > 0);
    // On the last pass, 2 columns after 5 rows, rows 3 to 5 lose their handles here and rows 1 and
    // 2 get frame 4 in the next loop. Without the drop, rows 3 to 5 would still point to frame 3.
    for (const int dropped : plan.dropped_rows) row_frame.at(static_cast<std::size_t>(dropped)) = -1;
    for (int row = 1; row <= plan.rows; ++row) row_frame.at(static_cast<std::size_t>(row)) = frame;
    if (plan.draw_separator) ++separators;
    rows = plan.rows;

    EXPECT_EQ(separators, 1) << columns << " columns";
    EXPECT_EQ(plan.position_tab_size, 2 * rows + 1);
    for (int row = 1; row <= 5; ++row) {
      const int made_on = row_frame.at(static_cast<std::size_t>(row));
      EXPECT_TRUE(made_on == -1 || made_on == frame) << "row " << row << " after " << columns << " columns";
      // Stricter than the check before it: a row has a handle on the current frame exactly when
      // the plan builds that row.
      EXPECT_EQ(made_on == frame, row <= rows) << "row " << row << " after " << columns << " columns";
    }
  }
  EXPECT_EQ(rows, 2);
}

// ---------------------------------------------------------------- layout and texts

TEST(RowTexts, UpArrowHintsAndRowLayouts) {
  // Of the first-place arrows checked here, only the one in variable row 1 names the distance. The
  // hints of the other three arrows name it for both kinds of row.
  EXPECT_EQ(tr::row_arrows(tr::RowKind::variable, 1)[0].hint, "Сдвинуть текст вверх на 1 мм.");
  EXPECT_EQ(tr::row_arrows(tr::RowKind::variable, 2)[0].hint, "Сдвинуть текст вверх.");
  EXPECT_EQ(tr::row_arrows(tr::RowKind::variable, 3)[0].hint, "Сдвинуть текст вверх.");
  EXPECT_EQ(tr::row_arrows(tr::RowKind::fixed, 1)[0].hint, "Сдвинуть текст вверх.");
  for (const tr::RowKind kind : {tr::RowKind::fixed, tr::RowKind::variable}) {
    const auto arrows = tr::row_arrows(kind, 1);
    EXPECT_EQ(arrows[1].hint, "Сдвинуть текст вниз на 1 мм.");
    EXPECT_EQ(arrows[2].hint, "Сдвинуть текст влево на 1 мм.");
    EXPECT_EQ(arrows[3].hint, "Сдвинуть текст вправо на 1 мм.");
  }

  // The first variable row has its own padding, 10 beside the combo box and 0 around the Y entry,
  // where the later rows use 5 for both.
  const tr::VariableRowLayout first = tr::variable_row_layout(1);
  EXPECT_EQ(first.combobox_padx, 10);
  EXPECT_EQ(first.y_entry_pady, 0);
  for (int row = 2; row <= 5; ++row) {
    const tr::VariableRowLayout layout = tr::variable_row_layout(row);
    EXPECT_EQ(layout.combobox_padx, 5);
    EXPECT_EQ(layout.y_entry_pady, 5);
    EXPECT_EQ(layout.text_block, row + 4);
    EXPECT_EQ(layout.grid_row, row);
  }

  const std::vector<std::string> y_defaults = {"10", "20", "30", "40"};
  const std::vector<std::string> labels = {"Первый\nповторяемый\nтекст: ", "Второй\nповторяемый\nтекст: ",
                                           "Третий\nповторяемый\nтекст: ", "Четвертый\nповторяемый\nтекст: "};
  for (int row = 1; row <= 4; ++row) {
    const tr::FixedRowLayout layout = tr::fixed_row_layout(row);
    EXPECT_EQ(layout.label, labels[static_cast<std::size_t>(row - 1)]);
    EXPECT_EQ(layout.y_default, y_defaults[static_cast<std::size_t>(row - 1)]);
    // Each fixed block takes three grid rows, with the text in the first and the controls in the
    // third: block 1 uses 1 and 3, block 4 uses 10 and 12.
    EXPECT_EQ(layout.text_grid_row, 3 * row - 2);
    EXPECT_EQ(layout.controls_grid_row, 3 * row);
  }
  // Row numbers start at 1 and end at 4 for fixed and 5 for variable rows. A number just outside
  // throws instead of being clamped to the nearest row.
  EXPECT_THROW(tr::fixed_row_layout(5), std::out_of_range);
  EXPECT_THROW(tr::variable_row_layout(0), std::out_of_range);
  EXPECT_THROW(tr::row_arrows(tr::RowKind::variable, 6), std::out_of_range);
}

TEST(RowTexts, HeadersAndSectionHints) {
  const auto headers = tr::designations();
  EXPECT_EQ(headers[0].text, "Выравнивание");
  EXPECT_EQ(headers[1].text, "Отступ по Y, мм");
  EXPECT_EQ(headers[2].text, "Отступ по X, мм");
  EXPECT_EQ(headers[3].text, "Шрифт");
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // Headers start in grid column 2. With Y in column 3 and X in column 4, they stand over the
    // cells that the arrows use.
    EXPECT_EQ(headers[i].column, static_cast<int>(i) + 2);
    EXPECT_EQ(headers[i].width, i == 3 ? 15 : 13);
  }
  EXPECT_EQ(tr::variable_section_hint(),
            "Раздел 5 \nПЕРЕМЕННЫЙ ТЕКСТ \n\nВ этом разделе вы можете настроить вид и положение переменного текста.");
  const std::string fixed = tr::fixed_section_hint(3);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; it
  // also proves that the section number was filled in.
  EXPECT_EQ(fixed.rfind("Раздел 3 \nПОСТОЯННЫЙ ТЕКСТ \n\n", 0), 0u) << fixed;
  EXPECT_NE(fixed.find("максимум с 4-мя блоками текста"), std::string::npos);
}

}  // namespace
