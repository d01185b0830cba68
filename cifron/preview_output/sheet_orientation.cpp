// The orientation picture of the sheet section and the orientation check of every preview
// refresh: a custom sheet takes its orientation from its width and height. It lives with the
// refresh that runs it first; the sheet options redraw the picture through it too.
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/sheet.hpp"
#include "toolkit/ui/icons.hpp"

namespace cifron::preview_output {

void redraw_orientation_picture(State& state) {
  toolkit::replace_paper_size_ico(state.shared, state.page_size_frame, state.page_orientation_combobox);
  // The holder follows the canvas that now stands in the section: the old one is gone.
  state.icon_page_size_frame.canvas = state.shared.icon_page_size.canvas;
  state.icon_page_size_frame.picture = state.shared.icon_page_size.picture;
}

void check_orientation_paper(State& state) {
  const std::string size = state.page_size_combobox.call("get");
  state.console << size << std::endl;
  if (size != toolkit::kSizeCustom) return;
  // An emptied entry gives no orientation: the box and the picture stay as they are, and the
  // refresh says on its own why it cannot draw the sheet.
  const std::optional<toolkit::Orientation> orientation =
      toolkit::checked_orientation(size, state.page_sizeX_tf.call("get"), state.page_sizeY_tf.call("get"));
  if (!orientation) return;
  state.console << (*orientation == toolkit::Orientation::landscape ? "Ширина бумаги больше высоты"
                                                                    : "Высота бумаги больше ширины")
                << std::endl;
  // `current` runs no selection handler, so page_orientation stays the user's choice.
  state.page_orientation_combobox.call("current", {std::to_string(toolkit::orientation_index(*orientation))});
  redraw_orientation_picture(state);
  state.console << "Поменял ориентацию листа" << std::endl;
}

}  // namespace cifron::preview_output
