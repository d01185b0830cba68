// TEMPORARY. Placeholders for the handlers of the neighbouring subsystems declared in
// neighbours.hpp, so that the window builds and runs before those subsystems land. Each one
// only writes a console line; it does none of the handler's work. Whoever implements a
// handler in its own folder deletes its placeholder here (the linker reports the duplicate);
// the file goes when the last one is gone.
#include <ostream>

#include "imprinta/main_window/neighbours.hpp"

namespace imprinta {
namespace {
void pending(State& state, const char* name) {
  state.console << "[временно] " << name << ": обработчик ещё не подключён" << std::endl;
}
}  // namespace

void choose_csv_file(State& state) { pending(state, "choose_csv_file"); }
void print_it(State& state) { pending(state, "print_it"); }

namespace text_rows {
void create_designations(State& state, const tk::Widget&, int) { pending(state, "create_designations"); }
void move_fixed_string(State& state, int, const std::string&) { pending(state, "move_fixed_string"); }
void fixed_align_combobox_1_changed(State& state) { pending(state, "fixed_align_combobox_1_changed"); }
void fixed_align_combobox_2_changed(State& state) { pending(state, "fixed_align_combobox_2_changed"); }
void fixed_align_combobox_3_changed(State& state) { pending(state, "fixed_align_combobox_3_changed"); }
void fixed_align_combobox_4_changed(State& state) { pending(state, "fixed_align_combobox_4_changed"); }
}  // namespace text_rows

namespace settings {
void create_settings_file(State& state) { pending(state, "create_settings_file"); }
void read_and_load_all_settings(State& state, const std::string&) { pending(state, "read_and_load_all_settings"); }
void save_settings_in_user_file(State& state) { pending(state, "save_settings_in_user_file"); }
void load_settings_from_user_file(State& state) { pending(state, "load_settings_from_user_file"); }
void reset_settings(State& state) { pending(state, "reset_settings"); }
}  // namespace settings

}  // namespace imprinta
