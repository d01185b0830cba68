// The list and print handlers over the window (they run on the GUI thread, inside Tk event
// handlers).
#pragma once

#include <string>

#include "imprinta/production/production.hpp"
#include "imprinta/state.hpp"

namespace imprinta {

// Command of load_csv_button: the list dialog behind the loading screen; a chosen list is read
// first, and only a readable one becomes filename_csv (with the settings document saved to
// "settings-i.isf" beforehand when a list was already in use) and is shown as read_csv shows
// it. An unreadable list or a failed save is told in an "Ошибка" box and changes nothing.
void choose_csv_file(State& state);
// Reads the list file `filename_csv` into the list state and the window: csv_lb, list_csv,
// modify_time_csv (and [4][7] of settings_all for a document of this version or newer),
// total_people, a new variable_parametr_frame with its rows (text_rows::create_variable_zone)
// and column titles, the warning for more than five columns, print_btn enabled, the longest
// values when the option is on, mode "sample" and the preview. frame_loading is destroyed on
// every way out. Throws toolkit::UserError naming the file when it cannot be read, decoded or has
// no header line; nothing has changed then. A failed preview is told in a box; the list stays.
void read_csv(State& state, const std::string& filename_csv);
// The longest value of each of the header's columns (at most five) into the variable rows'
// max_variable; first_line_csv and total_variable_parametrs then describe the record split last.
void search_max_variable(State& state);
// Command of print_btn: mode "print", the template check, the loading screen, the result-file
// check, the list read again when its file changed, the settings saved to file_settings, the
// run into pdf/Imprinted.pdf, the "Инфо" box and the result opened. Every failure is told in
// an "Ошибка" box, with the loading screen removed and no partial result.
void print_it(State& state);

// Command of checkbutton_max_variable: longest values of the list, then the preview.
void checkbutton_max_variable_changed(State& state);

}  // namespace imprinta
