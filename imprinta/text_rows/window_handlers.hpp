// The widget side of the text rows on the window's State: it reads the rules of text_rows.hpp,
// calls them and writes what they return into the widgets.
#pragma once

#include <string>
#include <string_view>

#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta::text_rows {

// Puts the four column headers of a text-row section into `frame` at grid row `row` (2 for the
// fixed section, 0 for the variable one). Changes nothing else.
void create_designations(State& state, const tk::Widget& frame, int row);

// Builds section 5 on the new, empty variable_parametr_frame: the separator line_variable on
// frame_main when none is there (so there is exactly one), the numeral "5" with its hint, the
// headers, and one row for each of the first five list columns (total_variable_parametrs),
// filled from settings_all[5] and font_list. Replaces list_variable_position_tab, clears the
// handles of the rows of an earlier build that are not rebuilt, sets font_width and font_slant
// from the stored font records, and sets variable_zone "on". Refreshes no preview.
void create_variable_zone(State& state);

// Applies the alignment `word` to the row of text block `text_block` (1 to 9): its combo box
// selection, its code (fixed_align_n / var_align_k) and its X entry, which reads "0" and is
// disabled when the row is centred and is editable with its text kept otherwise. A row whose
// widgets do not exist is left alone. Refreshes no preview.
void set_row_alignment(State& state, int text_block, std::string_view word);

// Selection handlers of the alignment combo boxes: the row takes the word it shows
// (set_row_alignment), mode becomes "sample", then the preview is refreshed once.
void fixed_align_combobox_1_changed(State& state);
void fixed_align_combobox_2_changed(State& state);
void fixed_align_combobox_3_changed(State& state);
void fixed_align_combobox_4_changed(State& state);
void variable_align_combobox_1_changed(State& state);
void variable_align_combobox_2_changed(State& state);
void variable_align_combobox_3_changed(State& state);
void variable_align_combobox_4_changed(State& state);
void variable_align_combobox_5_changed(State& state);

// Moves a fixed text by 1 mm: steps the number in the entry list_fixed_position_tab[num]
// (move_side "up", "down", "left", "right") through the entry itself, so that a disabled
// entry keeps its text, then refreshes the preview once. A text that reads as no number, an
// unknown side word or an index outside the sequence changes nothing and refreshes nothing.
void move_fixed_string(State& state, int num, const std::string& move_side);
// The same over list_variable_position_tab.
void move_variable_string(State& state, int num, const std::string& move_side);

}  // namespace imprinta::text_rows
