// The settings handlers of the window that save, thin over the rules of settings.hpp. The load
// into the window (main_window/settings_load.hpp) reads the list too, so it stands above the
// list's handlers, which save through these.
#pragma once

#include <string>

#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"

namespace imprinta::settings {

// Makes the default document settings_all and writes it to file_settings (font_list no longer
// shares its records); a failed write is shown in an "Ошибка" box.
void create_settings_file(State& state);
// Builds the document from the widgets, makes it settings_all (also maketXmm, maketYmm and
// modify_time_csv) and writes it to `file_settings`. Throws toolkit::UserError when the list file's
// time cannot be read (nothing changed) or the file cannot be written (settings_all is new).
void read_and_save_all_settings(State& state, const std::string& file_settings);
// Left click of icon_save: the present settings into a user file "*.isf" (needs a list).
void save_settings_in_user_file(State& state);
// The variable rows that exist now: the header's columns, at most five, and only rows whose
// widgets are there.
int built_variable_rows(State& state);

// Puts file_settings back to the working file on every way out of a user save or load.
struct WorkingFileAgain {
  State& state;
  ~WorkingFileAgain() { state.file_settings = std::string(kWorkingFile); }
};

}  // namespace imprinta::settings
