// The sheet section's two choices: the size (preset or custom) and the orientation, which keep
// the width and height entries in line with them.
#include <vector>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/sheet.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace cifron::options {

void page_size_changed(State& state) {
  const std::string size = state.page_size_combobox.call("get");
  state.title_sample_lb.configure({{"-text", toolkit::preview_title(size)}});
  const toolkit::SizePick pick =
      toolkit::size_pick(size, toolkit::orientation_from_word(state.page_orientation_combobox.call("get")));
  if (pick.write_sheet) {
    toolkit::write_number(state.page_sizeX_tf, pick.write_sheet->width);
    toolkit::write_number(state.page_sizeY_tf, pick.write_sheet->height);
  }
  toolkit::set_state({state.page_sizeX_lb, state.page_sizeX_tf, state.page_sizeY_lb, state.page_sizeY_tf},
                     pick.entries_enabled ? "normal" : "disabled");
  wiring::refresh_whole_sheet_view(state);
}

void page_orientation_vopros_changed(State& state) {
  const std::string width = state.page_sizeX_tf.call("get");
  const std::string height = state.page_sizeY_tf.call("get");
  const std::string word = state.page_orientation_combobox.call("get");
  state.console << width << std::endl << height << std::endl << word << std::endl;
  const toolkit::Orientation picked = toolkit::orientation_from_word(word);
  // Entries without a whole positive number are left as they are; the rest still follows the
  // choice, so that the picture agrees with the box.
  const toolkit::OrientationPick pick =
      toolkit::orientation_pick(state.page_size_combobox.call("get"), picked, width, height);
  if (pick.write_sheet) {
    toolkit::write_number(state.page_sizeX_tf, pick.write_sheet->width);
    toolkit::write_number(state.page_sizeY_tf, pick.write_sheet->height);
  }
  if (!pick.entries_enabled) toolkit::set_state({state.page_sizeX_tf, state.page_sizeY_tf}, "disabled");
  state.page_orientation = toolkit::orientation_code(picked);
  state.console << "Ориентация листа: " << state.page_orientation << std::endl
                << "Ширина листа: " << state.page_sizeX_tf.call("get") << std::endl
                << "Высота листа: " << state.page_sizeY_tf.call("get") << std::endl;
  preview_output::redraw_orientation_picture(state);
  wiring::refresh_whole_sheet_view(state);
}

}  // namespace cifron::options
