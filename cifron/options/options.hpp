// What the main window binds of the page, template and numbering options: the commands of the
// check boxes, buttons and comboboxes of the eight option sections, the moves of the arrow labels
// and hot keys. Every handler runs on the GUI thread; the click or key event they receive from
// Tk is not used, so they take none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cifron/options/rules.hpp"
#include "cifron/state.hpp"

namespace cifron::options {

// ---- template and font (sections 1 and 2)
// Command of checkbutton_maket: with a template chosen, enables the preview mode and refreshes.
void checkbutton_maket_changed(State& state);
// Command of maket_btn: asks for a template PDF behind the loading screen and shows it.
void choose_maket_file(State& state);
// Click of the template cancel icon: back to no template, with the options that need one locked.
void delete_selected_maket(State& state);
// <<ComboboxSelected>> of font_name_combobox: takes the chosen font and refreshes.
void on_font_selected(State& state);
// Click of font_color_canvas: asks for a colour, shows and keeps it, refreshes.
void choose_color(State& state);
// ---- number (section 4)
// Click of the rotate icon: the end number plus one becomes the first number.
void rotate_number(State& state);
// ---- series, copies per sheet and repeats (sections 3, 5, 6)
// <Leave> of the across and down entries: settles grouping and crop marks by the counts, at
// once unless another handler or a box is under way (then as soon as it has ended).
void check_total_duplicat_XY(State& state);
// How long the counts must stay unchanged before the count rule follows a change: a count typed
// digit by digit is settled by its last value, not by each digit on the way ("1" on the way to
// "12" would switch grouping off).
inline constexpr int kCountRuleDelayMs = 300;
// Gives the two count entries their text variables and makes the count rule follow every
// change of their texts (typed, pasted, moved, written by a load or by another rule): it runs
// from the event loop once the counts have settled and no handler or box is under way, and only
// when the counts differ from those it last ran on.
void watch_copy_counts(State& state);
// After a settings load: the count rule settles the loaded counts once the load has ended, as
// the pointer leaving an entry would, except that a stored crop-mark choice over grouped copies
// with a template stays (grouping already "да" offers the marks).
void copy_counts_loaded(State& state);
void checkbutton_duplicat_changed(State& state);
void checkbutton_type_numeration_changed(State& state);
void checkbutton_group_changed(State& state);
void checkbutton_number_copy_vopros_changed(State& state);
void checkbutton_seriya_vopros_changed(State& state);
// ---- sheet, extra settings and preview (sections 7, 8, preview area)
void page_size_changed(State& state);
void page_orientation_vopros_changed(State& state);
void checkbutton_crop_vopros_changed(State& state);
void checkbutton_mode_preview_changed(State& state);
// <Return> of the across and down entries: a refresh only in the whole-sheet view.
void check_mode(State& state);
// ---- moves
// Steps entry `num` (1 to 9) of list_variable_position_tab by 1 towards `move_side` ("down" and
// "right" add, "up" and "left" subtract while above 0) and refreshes, except for index 9.
void move_variable_string(State& state, int num, const std::string& move_side);
// move_variable_string without its refresh, for moves whose result is drawn once for several
// (held hot keys); true when the move asks for a refresh.
bool step_variable_string(State& state, int num, const std::string& move_side);

}  // namespace cifron::options
