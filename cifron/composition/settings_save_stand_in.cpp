// Stand-in of the settings save until the settings window side offers it: writes its call as
// one console line and changes nothing.
#include "cifron/composition/settings_save.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::settings {

void read_and_save_all_settings(State& state, const std::string& file_settings) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "read_and_save_all_settings", file_settings);
}

}  // namespace cifron::settings
