// Stand-ins of the option handlers until the options subsystem lands: each writes its call as
// one console line and changes nothing. The template choice marks the GUI thread busy, as the
// real one does while its dialog and raster run.
#include "cifron/options/options.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::options {

void checkbutton_maket_changed(State& state) { stand_in_line(state.console, "checkbutton_maket_changed"); }

void choose_maket_file(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "choose_maket_file");
}

void delete_selected_maket(State& state) { stand_in_line(state.console, "delete_selected_maket"); }

void rotate_number(State& state) { stand_in_line(state.console, "rotate_number"); }

void check_total_duplicat_XY(State& state) { stand_in_line(state.console, "check_total_duplicat_XY"); }

void checkbutton_duplicat_changed(State& state) { stand_in_line(state.console, "checkbutton_duplicat_changed"); }

void checkbutton_type_numeration_changed(State& state) { stand_in_line(state.console, "checkbutton_type_numeration_changed"); }

void checkbutton_group_changed(State& state) { stand_in_line(state.console, "checkbutton_group_changed"); }

void checkbutton_number_copy_vopros_changed(State& state) { stand_in_line(state.console, "checkbutton_number_copy_vopros_changed"); }

void checkbutton_seriya_vopros_changed(State& state) { stand_in_line(state.console, "checkbutton_seriya_vopros_changed"); }

void checkbutton_crop_vopros_changed(State& state) { stand_in_line(state.console, "checkbutton_crop_vopros_changed"); }

void move_variable_string(State& state, int num, const std::string& move_side) {
  stand_in_line(state.console, "move_variable_string", num, move_side);
}

}  // namespace cifron::options
