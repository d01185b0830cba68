// The production run's input read from the window at the moment the run starts.
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/production.hpp"
#include "imprinta/state.hpp"

namespace imprinta {
namespace {

// An entry's or a text box's text; empty when the widget is not there (a row not built).
std::string entry_text(const tk::Widget& entry) { return entry.exists() ? entry.call("get") : std::string(); }

std::string text_box_text(const tk::Widget& text) {
  return text.exists() ? text.call("get", {"1.0", "end"}) : std::string();
}

// A check box's variable; `fallback` while it has not been set.
bool flag(const tk::Var& var, bool fallback) {
  try {
    return tk::to_int(var.get(), fallback ? 1 : 0) != 0;
  } catch (const tk::TclError&) {
    return fallback;
  }
}

}  // namespace

ProductionInput production_snapshot(State& state, const std::string& mode) {
  ProductionInput input;
  input.mode = mode;
  input.page_sizeX = entry_text(state.page_sizeX_tf);
  input.page_sizeY = entry_text(state.page_sizeY_tf);

  for (int n = 1; n <= 4; ++n) {
    const FixedRow& row = state.fixed_row(n);
    BlockInput& block = input.blocks[static_cast<std::size_t>(n - 1)];
    block.text = text_box_text(row.text_box.text);
    block.align = row.align;
    block.x_mm = entry_text(row.tabX_tf);
    block.y_mm = entry_text(row.tabY_tf);
  }
  for (int k = 1; k <= kMaxVariableColumns; ++k) {
    const VariableRow& row = state.variable_row(k);
    BlockInput& block = input.blocks[static_cast<std::size_t>(k + 3)];
    block.text.clear();
    block.align = row.align;
    block.x_mm = entry_text(row.tabX_tf);
    block.y_mm = entry_text(row.tabY_tf);
  }
  for (int n = 1; n <= 9; ++n) {
    const FontRecord& record = state.font_list[n];
    input.font_list[static_cast<std::size_t>(n - 1)] = record ? block_font(*record) : block_font(nlohmann::json());
  }

  input.list_csv = state.list_csv;
  input.total_people = state.total_people;
  input.filename_maket = state.filename_maket;
  input.maket_vopros = flag(state.maket_vopros, false);
  input.maketXmm = state.maketXmm;
  input.maketYmm = state.maketYmm;
  input.max_variable_enabled = flag(state.checkbutton_max_variable_enabled, true);
  for (int k = 1; k <= kMaxVariableColumns; ++k) {
    input.max_variable[static_cast<std::size_t>(k - 1)] = state.variable_row(k).max_variable;
  }
  input.version = state.version;
  return input;
}

}  // namespace imprinta
