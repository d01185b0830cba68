// The text rows of Imprinta: the four fixed rows (text blocks 1 to 4) and the up to five
// variable rows (text blocks 5 to 9): the rows' rules as plain values and functions. The widget
// side on the window's State (window_handlers.hpp) reads them, calls them and writes what they
// return into the widgets.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imprinta::text_rows {

// ---------------------------------------------------------------- alignment

inline constexpr std::string_view kAlignFreeWord = "Произвольное";
inline constexpr std::string_view kAlignCentredWord = "По центру";
// The values of every alignment combo box, in their order (index 0 free, index 1 centred).
inline const std::vector<std::string> kAlignWords = {std::string(kAlignFreeWord), std::string(kAlignCentredWord)};

enum class Alignment { free, centred };

// Exactly "По центру" is centred; every other word ("Произвольное", a misspelt or empty one) is free.
Alignment alignment_from_word(std::string_view word);
// "Произвольное" or "По центру".
std::string alignment_word(Alignment alignment);
// The PDF writer's cell alignment: "L" for free, "C" for centred.
std::string alignment_code(Alignment alignment);
// Combo box index: 0 for free, 1 for centred.
int alignment_index(Alignment alignment);

// Everything a row shows once an alignment is applied to it.
struct RowAlignment {
  Alignment alignment;
  int combobox_index;   // index to select in the row's combo box
  std::string code;     // fixed_align_n / var_align_k
  std::string x_state;  // Tk state of the X entry: "normal" or "disabled"
  std::string x_text;   // what the X entry (and its text variable) reads afterwards
};

// The row's state when `word` is applied to a row whose X entry reads `x_text`: when it is
// built, loaded or picked. A centred row always reads X "0" (written while the entry is still
// enabled, then disabled), since the writer centres between X and the right page edge; a free
// row keeps its X text and is editable.
RowAlignment apply_alignment(std::string_view word, std::string_view x_text);

// ---------------------------------------------------------------- position arrows

enum class MoveSide { up, down, left, right };

// "up", "down", "left", "right"; nullopt for any other word.
std::optional<MoveSide> move_side_from_word(std::string_view word);
std::string move_side_word(MoveSide side);
// Up and down move the Y entry, left and right the X entry.
bool moves_y(MoveSide side);

// The text an arrow writes back into its entry, or nullopt when `entry_text` reads as no number
// (nothing is written then, and the preview is not refreshed). A text with a point is a decimal
// number, any other a whole number; down/right add 1, up/left subtract 1 while the value is
// above 0 and never take it below 0; the result is written as "8", "13.5", "6.0",
// "1.2999999999999998". A whole number whose step would leave the 64-bit range reads as no number.
std::optional<std::string> step_position_text(std::string_view entry_text, MoveSide side);

// ---------------------------------------------------------------- position sequences

inline constexpr int kFixedRows = 4;
inline constexpr int kMaxVariableRows = 5;

enum class RowKind { fixed, variable };

// The index of row `row`'s Y entry (2·row − 1) and X entry (2·row) in its position sequence.
int y_index(int row);
int x_index(int row);
// The index an arrow of row `row` passes to move_fixed_string / move_variable_string.
int position_index(int row, MoveSide side);

// Which entry an index of a position sequence holding `rows` rows addresses.
struct PositionSlot {
  int row;    // 1-based row number
  bool is_x;  // the X entry (otherwise the Y entry)
};
// nullopt for index 0 (an invalid handle, so that rows count from 1) and for an index beyond
// the sequence.
std::optional<PositionSlot> position_slot(int index, int rows);
// The length of a position sequence holding `rows` rows: item 0 and two entries a row.
int position_tab_size(int rows);

// ---------------------------------------------------------------- variable zone

// Rows built for a list of `columns` columns: the first five columns get a row each.
int variable_row_count(int columns);

// What a build of the variable zone for a newly read list does. The old section frame is always
// destroyed with every widget on it; the separator under the section lies outside that frame.
struct VariableZonePlan {
  int rows = 0;                        // rows 1..rows are made anew on the new frame
  bool draw_separator = false;         // make line_variable: only when none exists, so there is exactly one
  bool warn_too_many_columns = false;  // more than five columns: the user is warned, five rows are built
  std::vector<int> dropped_rows;       // rows of the previous build that are not rebuilt: their widget
                                       // handles must be cleared, their widgets died with the old frame
  int position_tab_size = 1;           // list_variable_position_tab is replaced by the title and the
                                       // entries of rows 1..rows; it never keeps an entry of the old frame
};
// `previous_rows` rows exist before the build (0 before the first list); `separator_exists`
// tells whether line_variable is on screen.
VariableZonePlan plan_variable_zone(int columns, int previous_rows, bool separator_exists);

// ---------------------------------------------------------------- row layout and texts

// One arrow label of a row: it shares the grid cell of the entry it moves.
struct ArrowLayout {
  std::string glyph;  // "↑", "↓", "←", "→"
  MoveSide side;
  int index;   // argument of the move routine
  int column;  // 3 for the Y entry's cell, 4 for the X entry's
  int width;   // characters
  int padx_left;
  int padx_right;
  std::string sticky;  // "w" or "e"
  std::string hint;
};
// The four arrows of a row in the order "↑", "↓", "←", "→" (label names …_1 to …_4).
std::array<ArrowLayout, 4> row_arrows(RowKind kind, int row);

// What differs between the variable rows (k = 1 to 5).
struct VariableRowLayout {
  int row;
  int text_block;     // k + 4
  int grid_row;       // k
  int combobox_padx;  // 10 in row 1, 5 otherwise
  int y_entry_pady;   // 0 in row 1, 5 otherwise
};
VariableRowLayout variable_row_layout(int row);

// What differs between the fixed rows (n = 1 to 4).
struct FixedRowLayout {
  int row;
  std::string label;      // "Первый\nповторяемый\nтекст: " …
  int text_grid_row;      // 3n − 2: row label and text box
  int controls_grid_row;  // 3n: combo box, entries, arrows, font button
  int text_width;         // characters
  int text_height;        // lines
  int text_columnspan;
  int text_padx;
  int text_pady;
  std::string text_sticky;  // "w" in row 1, "" (centred) otherwise
  std::string y_default;    // "10", "20", "30", "40"
};
FixedRowLayout fixed_row_layout(int row);

// A column header of a text section (create_designations): font ("Arial", 10, "bold"),
// sticky "we", padx 10, at the section's header row (2 fixed, 0 variable).
struct Designation {
  int column;
  std::string text;
  int width;
};
std::array<Designation, 4> designations();

// Hint of the fixed-text section's numeral, with the section number it is built with (3).
std::string fixed_section_hint(int section);
// Hint of the variable-text section's numeral ("Раздел 5 …").
std::string variable_section_hint();
// Hint of the position icon of the fixed-text section.
inline constexpr std::string_view kPositionIconHint =
    "Нажмите на эту иконку, чтобы обновить превью.\n\nВ повторяемом и переменном текстах - X и Y - это координаты "
    "начала первой строчки текста (на иконке это место отмечено зеленой точкой).";

// The colour mark beside every font button: two blanks and U+25A0.
inline constexpr std::string_view kColorMarkText = "  ■";

}  // namespace imprinta::text_rows
