// The settings save the end of a print calls. The settings window side declares and builds it
// with the rest of its handlers; until it offers it, this declaration and its stand-in
// (settings_save_stand_in.cpp) hold its place, and both go when it lands.
#pragma once

#include <string>

#include "cifron/state.hpp"

namespace cifron::settings {

// Writes the settings document built from the widgets to `file_settings`.
void read_and_save_all_settings(State& state, const std::string& file_settings);

}  // namespace cifron::settings
