// What the main window calls of the settings document: the default document, its load into the
// widgets, their save, and the three icons of the icon column. Every call runs on the GUI thread.
#pragma once

#include <string>

#include "cifron/state.hpp"

namespace cifron::settings {

// Writes the default document to state.file_settings (start-up, when the file is missing).
void create_settings_file(State& state);
// Reads the document at `file` into settings_all and every option widget and value; runs no
// box's command and no preview refresh. The working file, damaged or missing, gives way to the
// defaults with an "Ошибка" box; another file that cannot be read throws toolkit::UserError naming
// it, before anything changes.
void read_and_load_all_settings(State& state, const std::string& file);
// Writes the option widgets' values to `file_settings` and makes them settings_all. Throws
// toolkit::UserError when the write fails.
void read_and_save_all_settings(State& state, const std::string& file_settings);
// Click of icon_reset: after a yes, writes and loads the default document.
void reset_settings(State& state);
// Click of icon_save: writes the current settings to a file the user names.
void save_settings_in_user_file(State& state);
// Click of icon_load: loads a file the user chooses and makes it the working document.
void load_settings_from_user_file(State& state);

}  // namespace cifron::settings
