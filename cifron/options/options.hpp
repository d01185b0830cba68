// What the main window binds of the page, template and numbering options: the commands of the
// check boxes, buttons and comboboxes of the eight option sections, the moves of the arrow labels
// and hot keys. Every handler runs on the GUI thread; the click or key event they receive from
// Tk is not used, so they take none.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
// First step of every preview refresh: with a custom sheet size, brings the orientation choice
// and its picture in line with the width and height entries.
void check_orientation_paper(State& state);
// ---- moves
// Steps entry `num` (1 to 9) of list_variable_position_tab by 1 towards `move_side` ("down" and
// "right" add, "up" and "left" subtract while above 0) and refreshes, except for index 9.
void move_variable_string(State& state, int num, const std::string& move_side);
// move_variable_string without its refresh, for moves whose result is drawn once for several
// (held hot keys); true when the move asks for a refresh.
bool step_variable_string(State& state, int num, const std::string& move_side);

// ---- the enabling rules as plain values
// What set a rule off: a check box command, the pointer leaving a copy-count entry, a move of
// a copy count by its arrows (so that crop marks never stay on over copies in cells), and the
// template choice and removal.
enum class RuleTrigger {
  duplicat_switched,
  counts_left,
  count_moved,
  counts_loaded,
  group_switched,
  crop_switched,
  type_numeration_switched,
  number_copy_switched,
  seriya_switched,
  template_chosen,
  template_removed,
};

// The option values a rule reads, as the widgets hold them.
struct RuleInputs {
  RuleTrigger trigger = RuleTrigger::counts_left;
  std::string duplicat_vopros;  // several copies per sheet, "да" or "нет"
  bool template_chosen = false;
  std::string countX, countY;  // texts of total_duplicat_onX_tf and total_duplicat_onY_tf
  std::string group_vopros, crop_vopros, number_copy_vopros, seriya_vopros;
  std::string mode_preview;
};

// What the wiring does with the widgets. An unset availability leaves those widgets as they
// are; a forced text is written before its widgets are locked.
struct RuleOutcome {
  bool stop = false;                      // unreadable counts: nothing changes
  std::optional<bool> counts_normal;      // the two count entries with their labels
  std::optional<bool> type_numeration_normal;
  std::optional<bool> group_normal;       // lb_group and checkbutton_group
  std::optional<bool> crop_normal;        // lb_crop and checkbutton_crop
  std::optional<bool> number_copy_normal; // number_copy_lb and number_copy_tf
  std::optional<bool> seriya_normal;      // the six series widgets
  std::optional<std::string> countX, countY, group_vopros, crop_vopros, number_copy;
  bool refresh = false;
};

RuleOutcome option_rules(const RuleInputs& in);

// ---- a move and the swap as plain values
// The entry text after one step towards `move_side`; nullopt when `text` reads as no number
// (the move then changes nothing and refreshes nothing). A value that may not be lowered comes
// back as its own text.
std::optional<std::string> stepped_text(std::string_view text, std::string_view move_side);
// The first number the swap writes for the last-number text; nullopt when it is no whole number.
std::optional<std::string> swapped_first_number(std::string_view end_number);

// ---- seam of the template choice
// The raster the choice runs (preview_output::refresh_maket_img by default); it throws with the
// cause when the file cannot be read. Returns the one set before; an empty function restores
// the default.
using TemplateRaster = std::function<void(State& state, int dpi)>;
TemplateRaster set_template_raster(TemplateRaster raster);

// ---- plain helpers of the page and preview handlers
// "Превью макета (210x297 мм)": the template-only title that the preview-mode switch writes
// before its refresh (the refresh writes its own form afterwards).
std::string template_preview_title(int maketXmm, int maketYmm);
// The title the preview-mode switch writes: the template form in "Отображать только макет",
// else "Превью листа (" + the size box's text + ")".
std::string mode_switch_title(std::string_view mode_preview, int maketXmm, int maketYmm, std::string_view page_size);

}  // namespace cifron::options
