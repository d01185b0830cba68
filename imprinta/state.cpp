/*
 * Builds the program's shared state and gives access to it by text block number, where 1 to 4 are
 * fixed blocks and 5 to 9 variable ones. The constructor ties the Tcl variables to the
 * interpreter, and the row accessors turn numbers from 1 into checked positions from 0. Font
 * records live both in font_list and in the settings document. adopt_font_records copies them from
 * the document to the list, and settings_with_font_list puts them back into a copy for saving. The
 * font_list_shared flag links the two: the list overrides the document only while it is set.
 */
#include "imprinta/state.hpp"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "imprinta/main_window/toolkit_layout.hpp"

namespace imprinta {

// Each call allocates a new record, so blocks filled from here can be changed independently of one
// another.
FontRecord default_font_record() {
  return std::make_shared<nlohmann::json>(
      nlohmann::json::array({"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"}));
}

FontList::FontList() {
  for (auto& record : records) record = default_font_record();
}

FontRecord& FontList::operator[](int text_block) {
  if (text_block < 1 || text_block > 9) throw std::out_of_range("font_list: text_block " + std::to_string(text_block));
  return records[static_cast<std::size_t>(text_block - 1)];
}

// The const covers the pointer only; the JSON record it points to can still be changed through it.
const FontRecord& FontList::operator[](int text_block) const {
  if (text_block < 1 || text_block > 9) throw std::out_of_range("font_list: text_block " + std::to_string(text_block));
  return records[static_cast<std::size_t>(text_block - 1)];
}

std::string about_text(const std::string& version) {
  return "Импринтор " + version +
         " Программа для персонализации дипломов, грамот, сертификатов и прочего. \n\n"
         "Программа поддерживает до 5 групп переменного текста и до 4-х блоков постоянного (неизменного) текста. "
         "Для переменного текста предварительно надо создать список в формате CSV (разделитель запятая) с помощью "
         "программы Microsoft Excel или аналогичной. \n\n"
         "Печать итогового результата происходит в файл PDF. В дальнейшем можно отпечатать полученный результат на "
         "уже отпечатанной продукции, либо в процессе настройки программы можно выбрать файл макета необходимой "
         "продукции и программа автоматически сгенерирует конечный результат с этим макетом на всех листах. \n\n"
         "Каждую группу переменных можно отформатировать так, как вам надо и расположить в нужном месте.\n\n"
         "Программа создана \nв 2023 году.";
}

// The console is kept by reference and its address goes into shared, so the stream must outlive
// this object.
State::State(tk::Interp& interp_in, tk::Dialogs& dialogs_in, std::ostream& console_in)
    : interp(interp_in), dialogs(dialogs_in), console(console_in) {
  shared.layout = toolkit_layout();
  shared.console = &console;
  // Composed once from the value version has at this moment; a later change of version does not
  // reach this text.
  about = about_text(version);
  // Bound Tcl variables carry the documented names; they are set when their widgets are made.
  maket_vopros = tk::Var(interp, "maket_vopros");
  checkbutton_max_variable_enabled = tk::Var(interp, "checkbutton_max_variable_enabled");
  for (int n = 1; n <= 4; ++n) {
    auto& row = fixed_row(n);
    row.tabY_mm = tk::Var(interp, "fixed_tabY_mm_" + std::to_string(n));
    row.tabX_mm = tk::Var(interp, "fixed_tabX_mm_" + std::to_string(n));
  }
  for (int k = 1; k <= 5; ++k) {
    auto& row = variable_row(k);
    row.tabX_mm = tk::Var(interp, "variable_tabX_mm_" + std::to_string(k));
    row.tabY_mm = tk::Var(interp, "variable_tabY_mm_" + std::to_string(k));
  }
}

namespace {
// Marked noreturn so that the accessors below can end with this call and need no return value
// after it.
[[noreturn]] void bad_index(const char* what, int index) {
  throw std::out_of_range(std::string(what) + ": " + std::to_string(index));
}
}  // namespace

FixedRow& State::fixed_row(int n) {
  if (n < 1 || n > static_cast<int>(fixed_rows.size())) bad_index("fixed row", n);
  return fixed_rows[static_cast<std::size_t>(n - 1)];
}

VariableRow& State::variable_row(int k) {
  if (k < 1 || k > static_cast<int>(variable_rows.size())) bad_index("variable row", k);
  return variable_rows[static_cast<std::size_t>(k - 1)];
}

// The block number selects the group first and then the row within it: block 3 is fixed row 3, and
// block 7 is variable row 3. The two accessors that follow use the same mapping.
tk::Widget& State::font_button(int text_block) {
  if (text_block >= 1 && text_block <= 4) return fixed_row(text_block).font_button;
  if (text_block >= 5 && text_block <= 9) return variable_row(text_block - 4).font_button;
  bad_index("font_button", text_block);
}

tk::Widget& State::color_label(int text_block) {
  if (text_block >= 1 && text_block <= 4) return fixed_row(text_block).color_label;
  if (text_block >= 5 && text_block <= 9) return variable_row(text_block - 4).color_label;
  bad_index("color_label", text_block);
}

std::string& State::align_code(int text_block) {
  if (text_block >= 1 && text_block <= 4) return fixed_row(text_block).align;
  if (text_block >= 5 && text_block <= 9) return variable_row(text_block - 4).align;
  bad_index("align_code", text_block);
}

namespace {

// The block row of text block n in settings_all ([3][n] or [5][n-4]), or nullptr when missing.
template <typename Json>
Json* block_row(Json& settings_all, int text_block) {
  // Block 7 gives section 5 and row 3, block 4 gives section 3 and row 4. The row is not lowered
  // by one, so position 0 of a section is never taken for a block.
  const std::size_t section = text_block <= 4 ? 3 : 5;
  const std::size_t row =
      text_block <= 4 ? static_cast<std::size_t>(text_block) : static_cast<std::size_t>(text_block - 4);
  // Every level is tested for being an array and long enough before it is indexed, because a const
  // JSON array must not be read past its end and a mutable one would grow.
  if (!settings_all.is_array() || settings_all.size() <= section) return nullptr;
  auto& rows = settings_all[section];
  if (!rows.is_array() || rows.size() <= row) return nullptr;
  auto& block = rows[row];
  // Both callers use element 4, the font record, so a shorter row counts as missing.
  if (!block.is_array() || block.size() <= 4) return nullptr;
  return &block;
}

}  // namespace

void adopt_font_records(State& state) {
  for (int n = 1; n <= 9; ++n) {
    if (const auto* block = block_row(std::as_const(state.settings_all), n)) {
      // A fresh record replaces the pointer, so whoever still holds the old record does not see
      // the new values. A block with no row in the document keeps its present record.
      state.font_list[n] = std::make_shared<nlohmann::json>((*block)[4]);
    }
  }
  state.font_list_shared = true;
}

// Works on a copy, so settings_all keeps its own font values. With the flag set, a changed font of
// block 2 lands in [3][2][4] of the result; a block without a row is skipped and none is created
// for it.
nlohmann::json settings_with_font_list(const State& state) {
  nlohmann::json document = state.settings_all;
  if (!state.font_list_shared) return document;
  for (int n = 1; n <= 9; ++n) {
    if (auto* block = block_row(document, n)) (*block)[4] = *state.font_list[n];
  }
  return document;
}

}  // namespace imprinta
