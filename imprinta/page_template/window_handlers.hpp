// The window's handlers of the page, template, preview and font dialog: each reads the widgets
// of State, calls the rules of page_template.hpp and writes what they return. Each runs on the
// GUI thread. A failure the user must see is a toolkit::UserError, shown in an "Ошибка" box by the
// callback boundary, after the previous state has been put back.
#pragma once

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/state.hpp"

namespace imprinta::page_template {

// Selection handler of page_size_combobox: preview title, preset or editable size entries, preview.
void page_size_changed(State& state);
// Selection handler of page_orientation_combobox: picture, width/height swap when they contradict
// the choice (unreadable entries are left alone), entries locked under "А4"/"А3", preview.
void page_orientation_vopros_changed(State& state);

// Command of checkbutton_maket: refreshes the preview when a template is chosen.
void checkbutton_maket_changed(State& state);
// Command of maket_btn: the template dialog under the loading screen, the raster, settings
// section 2 in memory and in file_settings, the cancel icon, the print button by the list rule,
// the preview. A cancelled dialog keeps the template held before; a template that cannot be
// rasterised puts back the template, label and sizes held before and throws toolkit::UserError.
void choose_maket_file(State& state);
// Rasterises page 1 of filename_maket at `dpi` into data\maket_p.png (temporary file and rename):
// maketXmm and maketYmm from the page's size at `dpi` (the picture itself is made smaller for a
// page too large for it), then the print button by the list rule. Throws toolkit::UserError
// (template_failure_message) when the template cannot be rasterised; nothing is changed then.
void refresh_maket_img(State& state, int dpi);
// Left click of the template cancel icon: no template ("НЕ ВЫБРАН" three times, 0, 0), the
// print-template option off, section 2 cleared in memory and in file_settings, icon gone, preview.
void delete_selected_maket(State& state);

// Opens the modal font dialog "Шрифт" of text block `number` (1 to 9) over the block's
// font_record (old_font_list becomes a copy of it, font_path its file); returns once it is
// built. Its edits change the record at once, "ОК" confirms it into the block's font button and
// colour mark, its close button puts the copy back. While one dialog is open no other opens.
void font_window(State& state, int number);
// Shows `text` ("16, Arial") on the font button of `text_block` (set its font first): a text
// longer than the button is shortened with "…", clear of the colour mark inside the button's
// right end, and the button's hint then gives it whole.
void show_font_button_text(State& state, int text_block, const std::string& text);
// The dialog's font pick: items 0 and 4 of block `number`'s record, font_name and font_path
// from fonts_map, then the preview; an empty or unknown name changes nothing. A font whose file
// is no longer a regular file is refused (toolkit::UserError), the combo box showing the record's font.
void on_font_selected(State& state, int number);

}  // namespace imprinta::page_template
