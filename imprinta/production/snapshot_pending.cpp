// TEMPORARY. A stand-in for production_snapshot until the page and preview side brings its
// own (imprinta/production/snapshot.cpp); it reads the same widgets so that the print runs
// meanwhile. Delete this file when snapshot.cpp arrives (the linker reports the duplicate).
#include <string>

#include "imprinta/production/production.hpp"
#include "imprinta/state.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta {
namespace {

// A text variable of a row whose widgets were never made reads as the given default.
std::string var_text(State& state, const tk::Var& var, const std::string& fallback) {
  return state.interp.var_exists(var.name()) ? var.get() : fallback;
}

}  // namespace

ProductionInput production_snapshot(State& state, const std::string& mode) {
  ProductionInput input;
  input.mode = mode;
  input.page_sizeX = state.page_sizeX_tf.call("get");
  input.page_sizeY = state.page_sizeY_tf.call("get");
  for (int n = 1; n <= 4; ++n) {
    FixedRowRefs row = state.fixed_row(n);
    BlockInput& block = input.blocks[static_cast<std::size_t>(n - 1)];
    block.text = row.text_box.text.call("get", {"1.0", "end"});
    block.align = row.align;
    block.x_mm = var_text(state, row.tabX_mm, "0");
    block.y_mm = var_text(state, row.tabY_mm, "");
  }
  for (int k = 1; k <= kMaxVariableColumns; ++k) {
    VariableRowRefs row = state.variable_row(k);
    BlockInput& block = input.blocks[static_cast<std::size_t>(k + 3)];
    block.align = row.align;
    block.x_mm = var_text(state, row.tabX_mm, "0");
    block.y_mm = var_text(state, row.tabY_mm, "50");
    input.max_variable[static_cast<std::size_t>(k - 1)] = row.max_variable;
  }
  for (int n = 1; n <= 9; ++n) input.font_list[static_cast<std::size_t>(n - 1)] = block_font(*state.font_list[n]);
  input.list_csv = state.list_csv;
  input.total_people = state.total_people;
  input.filename_maket = state.filename_maket;
  input.maket_vopros = tk::to_int(state.maket_vopros.get()) != 0;
  input.maketXmm = state.maketXmm;
  input.maketYmm = state.maketYmm;
  input.max_variable_enabled = tk::to_int(state.checkbutton_max_variable_enabled.get()) != 0;
  input.version = state.version;
  return input;
}

}  // namespace imprinta
