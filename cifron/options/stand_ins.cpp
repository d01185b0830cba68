// Stand-ins of the option handlers until the options subsystem lands: each writes its call as
// one console line and changes nothing. The template choice marks the GUI thread busy, as the
// real one does while its dialog and raster run.
#include "cifron/options/options.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::options {

void on_font_selected(State& state) { stand_in_line(state.console, "on_font_selected"); }

void choose_color(State& state) { stand_in_line(state.console, "choose_color"); }

void page_size_changed(State& state) { stand_in_line(state.console, "page_size_changed"); }

void page_orientation_vopros_changed(State& state) { stand_in_line(state.console, "page_orientation_vopros_changed"); }

void checkbutton_mode_preview_changed(State& state) { stand_in_line(state.console, "checkbutton_mode_preview_changed"); }

void check_mode(State& state) { stand_in_line(state.console, "check_mode"); }

void check_orientation_paper(State& state) { stand_in_line(state.console, "check_orientation_paper"); }

}  // namespace cifron::options
