// What the rows of the two text sections show and where: arrows, headers, labels and hints.
#include <stdexcept>
#include <string>

#include "imprinta/text_rows/text_rows.hpp"

namespace imprinta::text_rows {

namespace {

// Supplies the grid places, sizes, default values and Russian wording of the fixed and variable
// text rows as plain values, without touching a widget. The functions that take a row check it
// against the limit of its kind first and throw std::out_of_range before anything is computed.
// Arrow indices come from y_index and x_index, so they follow the same order as the position
// sequences.
void check_row(RowKind kind, int row) {
  const int rows = kind == RowKind::fixed ? kFixedRows : kMaxVariableRows;
  if (row < 1 || row > rows) throw std::out_of_range("text row " + std::to_string(row));
}

}  // namespace

std::array<ArrowLayout, 4> row_arrows(RowKind kind, int row) {
  check_row(kind, row);
  // Only the first variable row says how far "↑" moves.
  const std::string up_hint =
      kind == RowKind::variable && row == 1 ? "Сдвинуть текст вверх на 1 мм." : "Сдвинуть текст вверх.";
  // Both arrows of an axis carry the same index, so only the side tells them apart: in row 2, "↑"
  // and "↓" hold 3, "←" and "→" hold 4. Opposite sticky edges keep the pair apart in the one cell.
  return {{
      {"↑", MoveSide::up, y_index(row), 3, 3, 5, 0, "w", up_hint},
      {"↓", MoveSide::down, y_index(row), 3, 1, 1, 17, "e", "Сдвинуть текст вниз на 1 мм."},
      {"←", MoveSide::left, x_index(row), 4, 3, 6, 0, "w", "Сдвинуть текст влево на 1 мм."},
      {"→", MoveSide::right, x_index(row), 4, 1, 1, 17, "e", "Сдвинуть текст вправо на 1 мм."},
  }};
}

VariableRowLayout variable_row_layout(int row) {
  check_row(RowKind::variable, row);
  const bool first = row == 1;
  return {row, row + 4, row, first ? 10 : 5, first ? 0 : 5};
}

FixedRowLayout fixed_row_layout(int row) {
  check_row(RowKind::fixed, row);
  // Indexed with row - 1, which stays within the array only because check_row has already run.
  static const std::array<const char*, 4> ordinals = {"Первый", "Второй", "Третий", "Четвертый"};
  FixedRowLayout layout;
  layout.row = row;
  layout.label.append(ordinals[row - 1]).append("\nповторяемый\nтекст: ");
  // Each fixed row takes three grid rows: row 2 puts its text at 4 and its controls at 6, and row
  // 3 starts at 7.
  layout.text_grid_row = 3 * row - 2;
  layout.controls_grid_row = 3 * row;
  const bool first = row == 1;
  layout.text_width = first ? 45 : 50;
  layout.text_height = first ? 5 : 1;
  layout.text_columnspan = first ? 4 : 5;
  layout.text_padx = first ? 34 : 10;
  layout.text_pady = first ? 10 : 5;
  if (first) layout.text_sticky.push_back('w');  // the other boxes are centred in their cells
  layout.y_default = std::to_string(10 * row);
  return layout;
}

// Columns 3 and 4 must match those in row_arrows, or the Y and X headers would stand over the
// wrong entries.
std::array<Designation, 4> designations() {
  return {{
      {2, "Выравнивание", 13},
      {3, "Отступ по Y, мм", 13},
      {4, "Отступ по X, мм", 13},
      {5, "Шрифт", 15},
  }};
}

std::string fixed_section_hint(int section) {
  return "Раздел " + std::to_string(section) +
         " \nПОСТОЯННЫЙ ТЕКСТ \n\nВ этом разделе вы можете написать текст, который будет отображен, без изменений, на "
         "всех листах.\n\nПрограмма может работать максимум с 4-мя блоками текста, которые можно расположить в разные "
         "места, независимо друг от друга и по-разному отформатировать (изменить цвет, размер и т.п.).";
}

std::string variable_section_hint() {
  return "Раздел " + std::to_string(5) +
         " \nПЕРЕМЕННЫЙ ТЕКСТ \n\nВ этом разделе вы можете настроить вид и положение переменного текста.";
}

}  // namespace imprinta::text_rows
