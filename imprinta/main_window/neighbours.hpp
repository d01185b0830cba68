// The handlers of the other Imprinta subsystems that the main window binds or calls at
// start-up. Each declaration moves into the header of the folder named beside it
// (imprinta/production/production.hpp, imprinta/text_rows/text_rows.hpp,
// imprinta/page_template/page_template.hpp, imprinta/settings/settings.hpp), which will own
// it; this header then only includes those. Handlers take the State and change what their
// subsystem's contract says; the window passes no Tk event to them.
#pragma once

#include <string>

#include "imprinta/production/production.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"

namespace imprinta {

// ---- imprinta/production (list reading and PDF production): production.hpp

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
// Rasterises page 1 of filename_maket at `dpi` into data\maket_p.png: maketXmm, maketYmm and the
// print button's state. Throws when the template cannot be rasterised.
void refresh_maket_img(State& state, int dpi);
// Left click of the template cancel icon: no template, section 2 cleared and written, icon gone.
void delete_selected_maket(State& state);
// Redraws the sheet preview from the window's state; both arguments are accepted, not used.
void refresh_sample(State& state, const std::string& font_name, const std::string& font_path);
// Opens the modal font and colour dialog of text block `number` (1 to 9).
void font_window(State& state, int number);
// Command of checkbutton_max_variable: longest values, then the preview.
void checkbutton_max_variable_changed(State& state);

}  // namespace imprinta::page_template
