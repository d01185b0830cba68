// Option sections 5 (several copies per sheet), 6 (repeats) and 3 (series).
#include "cifron/composition/captions.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/options/options.hpp"
#include "toolkit/ui/entry_checks.hpp"

namespace cifron::window_parts {

namespace {

// The check box of a yes/no option, gridded.
tk::Widget yes_no(const tk::Widget& frame, const std::string& name, const tk::Var& var, std::function<void()> command,
                  int row, int column, const std::string& pady) {
  tk::Widget box = yes_no_box(frame, name, var, std::move(command));
  box.grid({{"-row", std::to_string(row)}, {"-column", std::to_string(column)}, {"-pady", pady}});
  return box;
}

// Places an entry that has been made already and returns the same handle, so a caller can make,
// grid and store it in one statement. The grid call has no -sticky, so the entry sits in the
// centre of its cell, between the arrows that share it.
tk::Widget entry_at(const tk::Widget& entry, int row, int column) {
  entry.grid({{"-row", std::to_string(row)}, {"-column", std::to_string(column)}, {"-pady", "5"}});
  return entry;
}

}  // namespace

// Must run after build_number_rows, since digits_entry passes on the validator stored there in
// state.vcmd_digits, and after build_picture_holders, since holder_picture reads the name of the
// holder's frame. The handlers keep a reference to state, so state must outlive these widgets.
void build_copies_and_repeat_sections(State& state) {
  // section 5
  const tk::Widget& d = state.duplicat_frame;
  numeral(state, d, 5, texts::kSection5Hint, {{"-row", "1"}, {"-column", "2"}, {"-rowspan", "3"}, {"-sticky", "nw"}},
          false);
  state.duplicat_vopros_lb = label(d, "duplicat_vopros_lb", "На листе более одной квитанции  ", {{"-width", "55"}});
  state.duplicat_vopros_lb.grid({{"-row", "1"}, {"-column", "3"}, {"-pady", "0"}});
  state.total_duplicat_onX_lb =
      label(d, "total_duplicat_onX_lb", std::string(composition::kCopiesAcrossCaption) + ":  ", {}, true);
  state.total_duplicat_onX_lb.grid({{"-row", "2"}, {"-column", "3"}});
  // An arrow's side is the word handed to move_variable_string, not the way its glyph points: here
  // the left arrow with the "fewer" hint sends "up" for entry 7 and its partner sends "down". Both
  // share row 2, column 4 with the entry: one hugs the west edge, the other the east edge, with
  // 110 pixels of padding before it and 1 after.
  arrow(state, d, "←", 7, "up", texts::kAcrossFewerHint, 2, 4, true, "0 0");
  state.total_duplicat_onX_tf = entry_at(digits_entry(state, d, "total_duplicat_onX_tf", {{"-width", "12"}}), 2, 4);
  // <Leave> fires when the pointer leaves the entry, not when the keyboard focus does. Both count
  // entries run the same check.
  state.total_duplicat_onX_tf.bind("<Leave>", [&state](const tk::Event&) { options::check_total_duplicat_XY(state); });
  arrow(state, d, "→", 7, "down", texts::kAcrossMoreHint, 2, 4, false, "110 1");
  state.total_duplicat_onY_lb =
      label(d, "total_duplicat_onY_lb", std::string(composition::kCopiesDownCaption) + ":  ", {}, true);
  state.total_duplicat_onY_lb.grid({{"-row", "3"}, {"-column", "3"}});
  arrow(state, d, "↓", 8, "up", texts::kDownFewerHint, 3, 4, true, "0 0");
  state.total_duplicat_onY_tf = entry_at(digits_entry(state, d, "total_duplicat_onY_tf", {{"-width", "12"}}), 3, 4);
  state.total_duplicat_onY_tf.bind("<Leave>", [&state](const tk::Event&) { options::check_total_duplicat_XY(state); });
  arrow(state, d, "↑", 8, "down", texts::kDownMoreHint, 3, 4, false, "110 1");
  options::watch_copy_counts(state);
  holder_picture(state.icon_duplicat_XY_frame, d, "data\\duplicat_XY.png", 57, 72, false);
  // The canvas is in the holder only once holder_picture has run, so the grid call comes second.
  // It spans rows 1 to 3, beside the question and the two counts.
  state.icon_duplicat_XY_frame.canvas.grid(
      {{"-row", "1"}, {"-column", "5"}, {"-rowspan", "3"}, {"-padx", "10"}, {"-sticky", "e"}});
  // The box stands in row 1 but is made after the entries of rows 2 and 3, so Tab reaches it after
  // them.
  state.enabled_checkbutton = yes_no(
      d, "enabled_checkbutton", state.duplicat_vopros, [&state] { options::checkbutton_duplicat_changed(state); }, 1, 4,
      "0");
  state.lb_type_numeration = label(d, "lb_type_numeration", "Умная нумерация (в подбор)", {{"-width", "40"}});
  state.lb_type_numeration.grid({{"-row", "5"}, {"-column", "3"}, {"-pady", "0"}});
  state.checkbutton_type_numeration = yes_no(
      d, "checkbutton_type_numeration", state.type_numeration_vopros,
      [&state] { options::checkbutton_type_numeration_changed(state); }, 5, 4, "0");
  // Ticks the box at the start; the text must equal the -onvalue that yes_no_box gives. Setting
  // the variable does not run the box's command, so checkbutton_type_numeration_changed is not
  // called here.
  state.type_numeration_vopros.set("да");
  bind_hint(state, state.checkbutton_type_numeration, texts::kTypeNumerationHint);
  state.lb_group = label(d, "lb_group", "Квитанции сгруппированы бок о бок", {{"-width", "40"}});
  state.lb_group.grid({{"-row", "6"}, {"-column", "3"}, {"-pady", "0"}});
  state.checkbutton_group = yes_no(
      d, "checkbutton_group", state.group_vopros, [&state] { options::checkbutton_group_changed(state); }, 6, 4, "0");
  bind_hint(state, state.checkbutton_group, texts::kGroupHint);

  // section 6: its grid starts one column further left
  const tk::Widget& c = state.number_copy_frame;
  numeral(state, c, 6, texts::kSection6Hint, {{"-row", "0"}, {"-column", "1"}, {"-rowspan", "2"}, {"-sticky", "nw"}},
          false);
  label(c, "number_copy_vopros_lb", "Повторять один и тот же номер несколько раз  ", {{"-width", "55"}})
      .grid({{"-row", "0"}, {"-column", "2"}, {"-pady", "0"}});
  state.number_copy_lb = label(c, "number_copy_lb", std::string(composition::kNumberCopyCaption) + ": ", {}, true);
  state.number_copy_lb.grid({{"-row", "1"}, {"-column", "2"}, {"-pady", "5"}});
  arrow(state, c, "↓", 9, "up", texts::kCopiesFewerHint, 1, 3, true, "0 0");
  state.number_copy_tf = entry_at(digits_entry(state, c, "number_copy_tf", {{"-width", "12"}}), 1, 3);
  arrow(state, c, "↑", 9, "down", texts::kCopiesMoreHint, 1, 3, false, "110 1");
  holder_picture(state.icon_number_copy_frame, c, "data\\number_copy.png", 60, 66, false);
  state.icon_number_copy_frame.canvas.grid(
      {{"-row", "0"}, {"-column", "5"}, {"-rowspan", "2"}, {"-padx", "10"}, {"-sticky", "e"}});
  // Made last, as in section 5, so Tab reaches the entry of row 1 before this box of row 0.
  state.enabled_checkbutton2 = yes_no(
      c, "enabled_checkbutton2", state.number_copy_vopros,
      [&state] { options::checkbutton_number_copy_vopros_changed(state); }, 0, 3, "0");
}

// Needs state.vcmd_alphabet from build_number_rows. The check box of this section is left to
// build_series_check_box, which start_up calls after build_page_section, so Tab passes the page
// section before it reaches that box.
void build_series_section(State& state) {
  const tk::Widget& s = state.seriya_frame;
  numeral(state, s, 3, texts::kSection3Hint, {{"-row", "1"}, {"-column", "2"}, {"-rowspan", "2"}, {"-sticky", "nw"}},
          true);
  state.seriya_name_lb = label(s, "seriya_name_lb", "Буквенная СЕРИЯ:  ", {{"-width", "55"}}, true);
  state.seriya_name_lb.grid({{"-row", "2"}, {"-column", "3"}, {"-sticky", "w"}});
  state.seriya_name_tf =
      entry_at(tk::make("entry", s, "seriya_name_tf",
                        {{"-width", "12"}, {"-validate", "key"}, {"-validatecommand", state.vcmd_alphabet}}),
               2, 4);
  state.seriya_posX_mm_lb =
      label(s, "seriya_posX_mm_lb", std::string(composition::kSeriesPosXCaption) + ":  ", {}, true);
  state.seriya_posX_mm_lb.grid({{"-row", "3"}, {"-column", "3"}});
  arrow(state, s, "←", 2, "left", texts::series_arrow_hint("влево"), 3, 4, true, "0 0");
  // The entry and seriya_posX_mm share one text: typing changes the variable, and setting the
  // variable changes what is shown. No key validator is set here; the float check is bound
  // separately below.
  state.seriya_posX_mm_tf = entry_at(
      tk::make("entry", s, "seriya_posX_mm_tf", {{"-width", "12"}, {"-textvariable", state.seriya_posX_mm.name()}}), 3,
      4);
  toolkit::bind_check_float(state.dialogs, state.seriya_posX_mm_tf);
  arrow(state, s, "→", 2, "right", texts::series_arrow_hint("вправо"), 3, 4, false, "110 1");
  state.seriya_posY_mm_lb =
      label(s, "seriya_posY_mm_lb", std::string(composition::kSeriesPosYCaption) + ":  ", {}, true);
  state.seriya_posY_mm_lb.grid({{"-row", "4"}, {"-column", "3"}});
  // In this section the sides agree with the glyphs: entry 2 moves left and right, entry 3 up and
  // down.
  arrow(state, s, "↑", 3, "up", texts::series_arrow_hint("вверх"), 4, 4, true, "0 0");
  state.seriya_posY_mm_tf = entry_at(
      tk::make("entry", s, "seriya_posY_mm_tf", {{"-width", "12"}, {"-textvariable", state.seriya_posY_mm.name()}}), 4,
      4);
  toolkit::bind_check_float(state.dialogs, state.seriya_posY_mm_tf);
  arrow(state, s, "↓", 3, "down", texts::series_arrow_hint("вниз"), 4, 4, false, "110 1");
}

// Fills row 1, above the rows that build_series_section has placed; the grid goes by row number,
// whatever the order in which widgets are made.
void build_series_check_box(State& state) {
  const tk::Widget& s = state.seriya_frame;
  state.seriya_vopros_lb = label(s, "seriya_vopros_lb", "Печатать буквенную СЕРИЮ  ");
  state.seriya_vopros_lb.grid({{"-row", "1"}, {"-column", "3"}, {"-pady", "5"}});
  state.checkbutton_seriya = yes_no(
      s, "checkbutton_seriya", state.seriya_vopros, [&state] { options::checkbutton_seriya_vopros_changed(state); }, 1,
      4, "5");
}

}  // namespace cifron::window_parts
