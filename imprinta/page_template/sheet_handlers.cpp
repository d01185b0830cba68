// The handlers of option section 1: the sheet size and the orientation choices.
#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace imprinta::page_template {

namespace {

// Turns a change in either combo box into new entry texts, entry states and a fresh preview. Both
// handlers read the widgets, let a toolkit rule decide from those plain values, and apply its
// pick: a sheet to write, if it holds one, and whether the entries may be edited. The preview
// refresh comes last, because the sheet size is read back from the entries.
Orientation chosen_orientation(State& state) {
  return orientation_from_word(state.page_orientation_combobox.call("get"));
}

}  // namespace

void page_size_changed(State& state) {
  const std::string size = state.page_size_combobox.call("get");
  state.title_sample_lb.configure({{"-text", preview_title(size)}});
  const SizePick pick = size_pick(size, chosen_orientation(state));
  const std::vector<tk::Widget> all = {state.page_sizeX_lb, state.page_sizeX_tf, state.page_sizeY_lb,
                                       state.page_sizeY_tf};
  // A pick without a sheet leaves the numbers already in the entries.
  if (pick.write_sheet) {
    toolkit::write_number(state.page_sizeX_tf, pick.write_sheet->width);
    toolkit::write_number(state.page_sizeY_tf, pick.write_sheet->height);
  }
  toolkit::set_state(all, pick.entries_enabled ? "normal" : "disabled");
  state.mode = "sample";
  preview::refresh_sample(state);
}

void page_orientation_vopros_changed(State& state) {
  toolkit::replace_paper_size_ico(state.shared, state.page_size_frame, state.page_orientation_combobox);
  const OrientationPick pick = orientation_pick(state.page_size_combobox.call("get"), chosen_orientation(state),
                                                state.page_sizeX_tf.call("get"), state.page_sizeY_tf.call("get"));
  if (pick.write_sheet) {
    toolkit::write_number(state.page_sizeX_tf, pick.write_sheet->width);
    toolkit::write_number(state.page_sizeY_tf, pick.write_sheet->height);
  }
  // This handler only disables: when the pick allows editing, the entries stay in whatever state
  // they had, and the two labels are not touched.
  if (!pick.entries_enabled) toolkit::set_state({state.page_sizeX_tf, state.page_sizeY_tf}, "disabled");
  state.mode = "sample";
  preview::refresh_sample(state);
}

}  // namespace imprinta::page_template
