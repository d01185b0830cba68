// The settings handlers of the window, thin over the rules of settings.hpp.
#pragma once

#include <string>

#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"

namespace imprinta::settings {

// Makes the default document settings_all and writes it to file_settings (font_list no longer
// shares its records); a failed write is shown in an "Ошибка" box.
void create_settings_file(State& state);
// Builds the document from the widgets, makes it settings_all (also maketXmm, maketYmm and
// modify_time_csv) and writes it to `file_settings`. Throws tk::UserError when the list file's
// time cannot be read (nothing changed) or the file cannot be written (settings_all is new).
void read_and_save_all_settings(State& state, const std::string& file_settings);
// Reads `file_settings` and loads it into the widgets. The working file, when damaged, is kept
// aside under the first free of "settings-i.isf.bad", "settings-i.isf.bad-2", … and the defaults are loaded, with an "Ошибка" box; any other
// file that cannot be used throws tk::UserError before anything changes.
void read_and_load_all_settings(State& state, const std::string& file_settings);
// Left click of icon_save: the present settings into a user file "*.isf" (needs a list).
void save_settings_in_user_file(State& state);
// Left click of icon_load: a user file into the window, then copied to "settings-i.isf".
void load_settings_from_user_file(State& state);
// Left click of icon_reset: after the question, the default document into the file and window.
void reset_settings(State& state);

}  // namespace imprinta::settings
