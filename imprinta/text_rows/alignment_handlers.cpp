// The alignment combo boxes of the nine text rows: what a row shows once a word is applied to
// it, and the selection handlers that apply the picked word and refresh the preview.
#include <string>

#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"

namespace imprinta::text_rows {

namespace {

struct AlignmentWidgets {
  tk::Widget& combobox;
  tk::Widget& x_entry;
  std::string& code;
};

AlignmentWidgets alignment_widgets(State& state, int text_block) {
  if (text_block <= kFixedRows) {
    FixedRow& row = state.fixed_row(text_block);
    return {row.align_combobox, row.tabX_tf, row.align};
  }
  VariableRow& row = state.variable_row(text_block - kFixedRows);
  return {row.align_combobox, row.tabX_tf, row.align};
}

bool usable(const tk::Widget& widget) { return widget.valid() && widget.exists(); }

void alignment_picked(State& state, int text_block) {
  const AlignmentWidgets row = alignment_widgets(state, text_block);
  if (!usable(row.combobox)) return;
  set_row_alignment(state, text_block, row.combobox.call("get"));
  state.mode = "sample";
  preview::refresh_sample(state);
}

}  // namespace

void set_row_alignment(State& state, int text_block, std::string_view word) {
  const AlignmentWidgets row = alignment_widgets(state, text_block);
  if (!usable(row.combobox) || !usable(row.x_entry)) return;
  const RowAlignment shown = apply_alignment(word, row.x_entry.call("get"));
  row.combobox.call("current", {std::to_string(shown.combobox_index)});
  // A disabled entry ignores deletions and insertions: the centred "0" goes in while the
  // entry still takes it. A free row keeps whatever X it shows.
  row.x_entry.configure({{"-state", "normal"}});
  if (shown.alignment == Alignment::centred) {
    row.x_entry.call("delete", {"0", "end"});
    row.x_entry.call("insert", {"0", shown.x_text});
  }
  row.x_entry.configure({{"-state", shown.x_state}});
  row.code = shown.code;
}

void fixed_align_combobox_1_changed(State& state) { alignment_picked(state, 1); }
void fixed_align_combobox_2_changed(State& state) { alignment_picked(state, 2); }
void fixed_align_combobox_3_changed(State& state) { alignment_picked(state, 3); }
void fixed_align_combobox_4_changed(State& state) { alignment_picked(state, 4); }
void variable_align_combobox_1_changed(State& state) { alignment_picked(state, 5); }
void variable_align_combobox_2_changed(State& state) { alignment_picked(state, 6); }
void variable_align_combobox_3_changed(State& state) { alignment_picked(state, 7); }
void variable_align_combobox_4_changed(State& state) { alignment_picked(state, 8); }
void variable_align_combobox_5_changed(State& state) { alignment_picked(state, 9); }

}  // namespace imprinta::text_rows
