// The settings document into the window: the load's plans applied to the widgets, with the
// questions, the template raster and the list read the load leaves to the window between its
// stages; and the icon handlers that load (a user file, the reset). The load reads the list
// through the list's handlers, which save the settings themselves: so it stands here, above both.
#pragma once

#include <string>

#include "imprinta/state.hpp"

namespace imprinta::settings {

// Reads `file_settings` and loads it into the widgets. The working file, when damaged, is kept
// aside under the first free of "settings-i.isf.bad", "settings-i.isf.bad-2", … and the defaults are loaded, with an
// "Ошибка" box; any other file that cannot be used throws toolkit::UserError before anything changes.
void read_and_load_all_settings(State& state, const std::string& file_settings);
// Left click of icon_load: a user file into the window, then copied to "settings-i.isf".
void load_settings_from_user_file(State& state);
// Left click of icon_reset: after the question, the default document into the file and window.
void reset_settings(State& state);

}  // namespace imprinta::settings
