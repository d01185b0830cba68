// The handlers of the other Imprinta subsystems that the main window binds or calls at
// start-up. Each declaration moves into the header of the folder named beside it
// (imprinta/production/production.hpp, imprinta/text_rows/text_rows.hpp,
// imprinta/page_template/page_template.hpp, imprinta/settings/settings.hpp), which will own
// it; this header then only includes those. Handlers take the State and change what their
// subsystem's contract says; the window passes no Tk event to them.
#pragma once

#include <string>

#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"

namespace imprinta {

// ---- imprinta/production (list reading and PDF production)

// Command of load_csv_button: the list dialog, then read_csv of the chosen list.
void choose_csv_file(State& state);
// Command of print_btn: mode "print", then the production run print_pdf("print").
void print_it(State& state);

}  // namespace imprinta

namespace imprinta::page_template {

// Selection handler of page_size_combobox: preview title, size entries, preview.
void page_size_changed(State& state);
// Selection handler of page_orientation_combobox: picture, width/height swap, preview.
void page_orientation_vopros_changed(State& state);
// Command of checkbutton_maket: refreshes the preview when a template is chosen.
void checkbutton_maket_changed(State& state);
// Command of maket_btn: the template dialog, raster, settings section 2, cancel icon, preview.
void choose_maket_file(State& state);
// Redraws the sheet preview from the window's state; both arguments are accepted, not used.
void refresh_sample(State& state, const std::string& font_name, const std::string& font_path);
// Opens the modal font and colour dialog of text block `number` (1 to 9).
void font_window(State& state, int number);
// Command of checkbutton_max_variable: longest values, then the preview.
void checkbutton_max_variable_changed(State& state);

}  // namespace imprinta::page_template

namespace imprinta::settings {

// Writes the default settings document to "settings-i.isf".
void create_settings_file(State& state);
// Loads the settings document `file_settings` into the widgets.
void read_and_load_all_settings(State& state, const std::string& file_settings);
// Left click of icon_save: saves the settings into a user file "*.isf".
void save_settings_in_user_file(State& state);
// Left click of icon_load: loads the settings from a user file "*.isf".
void load_settings_from_user_file(State& state);
// Left click of icon_reset: resets the settings to the defaults.
void reset_settings(State& state);

}  // namespace imprinta::settings
