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


namespace page_template {
void page_size_changed(State& state) { pending(state, "page_size_changed"); }
void page_orientation_vopros_changed(State& state) { pending(state, "page_orientation_vopros_changed"); }
void checkbutton_maket_changed(State& state) { pending(state, "checkbutton_maket_changed"); }
void choose_maket_file(State& state) { pending(state, "choose_maket_file"); }
void refresh_maket_img(State& state, int) { pending(state, "refresh_maket_img"); }
void delete_selected_maket(State& state) { pending(state, "delete_selected_maket"); }
void refresh_sample(State& state, const std::string&, const std::string&) { pending(state, "refresh_sample"); }
void font_window(State& state, int) { pending(state, "font_window"); }
void checkbutton_max_variable_changed(State& state) { pending(state, "checkbutton_max_variable_changed"); }
}  // namespace page_template

}  // namespace imprinta
