// Stand-ins of the settings document's window calls until the settings subsystem lands: each
// writes its call as one console line and changes nothing.
#include "cifron/settings/window_handlers.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::settings {

void create_settings_file(State& state) { stand_in_line(state.console, "create_settings_file"); }

void read_and_load_all_settings(State& state, const std::string& file) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "read_and_load_all_settings", file);
}

void reset_settings(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "reset_settings");
}

void save_settings_in_user_file(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "save_settings_in_user_file");
}

void load_settings_from_user_file(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "load_settings_from_user_file");
}

}  // namespace cifron::settings
