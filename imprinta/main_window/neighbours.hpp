// The handlers of the other Imprinta subsystems that the main window binds or calls at
// start-up. Each declaration moves into the header of the folder named beside it
// (imprinta/production/production.hpp, imprinta/text_rows/text_rows.hpp,
// imprinta/page_template/page_template.hpp, imprinta/settings/settings.hpp), which will own
// it; this header then only includes those. Handlers take the State and change what their
// subsystem's contract says; the window passes no Tk event to them.
#pragma once

#include <string>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/state.hpp"

namespace imprinta {

// ---- imprinta/production (list reading and PDF production)

// Command of load_csv_button: the list dialog, then read_csv of the chosen list.
void choose_csv_file(State& state);
// Command of print_btn: mode "print", then the production run print_pdf("print").
void print_it(State& state);

}  // namespace imprinta

namespace imprinta::text_rows {

// Puts the four column headers of a text-row section into `frame` at grid row `row`.
void create_designations(State& state, const tk::Widget& frame, int row);
// Moves a fixed text by 1 mm through list_fixed_position_tab[num] ("up", "down", "left",
// "right"), then refreshes the preview.
void move_fixed_string(State& state, int num, const std::string& move_side);
// Selection handlers of fixed_align_combobox_1 … _4: alignment code, X entry lock, preview.
void fixed_align_combobox_1_changed(State& state);
void fixed_align_combobox_2_changed(State& state);
void fixed_align_combobox_3_changed(State& state);
void fixed_align_combobox_4_changed(State& state);

}  // namespace imprinta::text_rows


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
