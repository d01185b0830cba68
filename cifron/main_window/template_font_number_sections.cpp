// Option sections 1 (template), 2 (font of number and series) and 4 (number), the two key
// validators and the font catalogue.
#include "cifron/composition/captions.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/options/options.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/font_catalogue.hpp"

namespace cifron::window_parts {

// Also resets state.filename_maket to kNotChosen, so it must run before the settings are loaded,
// as it does in start_up; run later, it would wipe a chosen name.
void build_template_section(State& state) {
  const tk::Widget& f = state.maket_frame;
  numeral(state, f, 1, texts::kT1, {{"-row", "0"}, {"-column", "2"}, {"-rowspan", "2"}, {"-sticky", "nw"}}, true);
  state.maket_vopros_lb = label(f, "maket_vopros_lb", "Печатать макет квитанции", {{"-width", "57"}});
  state.maket_vopros_lb.grid({{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}});
  state.checkbutton_maket =
      yes_no_box(f, "checkbutton_maket", state.maket_vopros, [&state] { options::checkbutton_maket_changed(state); });
  state.checkbutton_maket.grid({{"-row", "0"}, {"-column", "4"}, {"-pady", "0"}});
  // Set before the label is made, because the label copies the text once. It has no -textvariable,
  // so a later change of filename_maket shows only when the label is configured again.
  state.filename_maket = kNotChosen;
  state.maket_lb = label(f, "maket_lb", "Макет квитанции: " + state.filename_maket, {{"-width", "45"}});
  state.maket_lb.grid({{"-row", "1"}, {"-column", "3"}});
  state.maket_btn = tk::make("button", f, "maket_btn", {{"-text", "Выбрать макет"}, {"-width", "17"}});
  state.maket_btn.configure({{"-command", state.maket_btn.command([&state] { options::choose_maket_file(state); })}});
  state.maket_btn.grid({{"-row", "1"}, {"-column", "4"}, {"-pady", "0"}, {"-sticky", "w"}});
  bind_hint(state, state.maket_btn, texts::kT2);
}

// Makes the numeral of section 2 too, though the other widgets of that section come from
// build_font_rows_and_number_positions. The validators registered here serve later steps as well,
// so this step must precede those that call digits_entry or make the series name entry.
void build_number_rows(State& state) {
  // the numeral of section 2
  numeral(state, state.font_frame, 2, texts::kT3,
          {{"-row", "1"}, {"-column", "2"}, {"-rowspan", "8"}, {"-sticky", "nw"}}, false);
  // section 4, rows 1 to 3
  const tk::Widget& f = state.number_frame;
  // Starting at row 1 with a span of 8, the numeral covers rows 1 to 8: the number rows made here
  // and the position rows 7 and 8 made later.
  numeral(state, f, 4, texts::kT4, {{"-row", "1"}, {"-column", "2"}, {"-rowspan", "8"}, {"-sticky", "nw"}}, false);
  state.first_number_lb =
      label(f, "first_number_lb", std::string(composition::kFirstNumberCaption) + ":  ", {{"-width", "55"}});
  state.first_number_lb.grid({{"-row", "1"}, {"-column", "3"}});
  // the validators, before the first entry that uses one
  state.vcmd_digits = toolkit::register_vcmd_digits(state.shared, state.interp);
  state.vcmd_alphabet = toolkit::register_vcmd_alphabet(state.interp);
  state.first_number_tf = digits_entry(state, f, "first_number_tf");
  state.first_number_tf.grid({{"-row", "1"}, {"-column", "4"}, {"-pady", "5"}, {"-sticky", "e"}});
  state.end_number_lb = label(f, "end_number_lb", std::string(composition::kEndNumberCaption) + ":  ");
  state.end_number_lb.grid({{"-row", "2"}, {"-column", "3"}});
  state.end_number_tf = digits_entry(state, f, "end_number_tf");
  state.end_number_tf.grid({{"-row", "2"}, {"-column", "4"}, {"-pady", "5"}, {"-sticky", "e"}});
  // the rotate icon: the end number plus one into the first number
  holder_picture(state.icon_arrow_frame, f, "data\\arrow.png", 13, 40, true);
  state.icon_arrow_frame.canvas.grid(
      {{"-row", "0"}, {"-column", "5"}, {"-rowspan", "3"}, {"-padx", "10"}, {"-sticky", "w"}});
  // holder_picture takes a clickable flag but no handler, so the click is bound here, on the
  // canvas it has put into the holder.
  bind_click(state.icon_arrow_frame.canvas, [&state] { options::rotate_number(state); });
  bind_hint(state, state.icon_arrow_frame.canvas, texts::kT5);
  state.total_digits_lb = label(f, "total_digits_lb", std::string(composition::kTotalDigitsCaption) + ":  ");
  state.total_digits_lb.grid({{"-row", "3"}, {"-column", "3"}});
  // The sides follow the hints rather than the glyphs: "up" goes with fewer digits and "down" with
  // more, both for entry 4.
  arrow(state, f, "↓", 4, "up", texts::kDigitsFewerHint, 3, 4, true, "0 0");
  state.total_digits_tf = digits_entry(state, f, "total_digits_tf", {{"-width", "12"}});
  state.total_digits_tf.grid({{"-row", "3"}, {"-column", "4"}, {"-pady", "5"}});
  arrow(state, f, "↑", 4, "down", texts::kDigitsMoreHint, 3, 4, false, "110 1");
}

// Must run before build_font_rows_and_number_positions, which copies state.shared.font_names into
// the combobox once; names read later would not appear in its list.
void build_font_catalogue(State& state) {
  state.font_name = "Arial";
  state.font_path = "data\\arial.ttf";
  // empties BLOCKLIST_NAMES, reads the catalogue, writes its count
  toolkit::read_font_catalogue(state.shared);
}

void build_font_rows_and_number_positions(State& state) {
  // section 2, rows 2 to 4
  const tk::Widget& f = state.font_frame;
  state.font_name_lb = label(f, "font_name_lb", "Шрифт НОМЕРА и СЕРИИ:  ", {{"-width", "40"}});
  state.font_name_lb.grid({{"-row", "2"}, {"-column", "3"}});
  state.font_name_combobox =
      tk::make("ttk::combobox", f, "font_name_combobox", {{"-width", "35"}, {"-state", "readonly"}});
  // The names go to Tcl's list command as separate arguments, so a name with spaces stays one
  // item: Times New Roman is one entry, where a string joined with spaces would give three. An
  // empty catalogue gives an empty list.
  tk::Args values{"list"};
  values.insert(values.end(), state.shared.font_names.begin(), state.shared.font_names.end());
  state.font_name_combobox.configure({{"-values", state.interp.call(values)}});
  state.font_name_combobox.grid({{"-row", "2"}, {"-column", "4"}});
  // This event comes from a choice made by the user; setting the value from code does not raise
  // it.
  state.font_name_combobox.bind("<<ComboboxSelected>>",
                                [&state](const tk::Event&) { options::on_font_selected(state); });
  state.font_size_lb = label(f, "font_size_lb", std::string(composition::kFontSizeCaption) + ":  ");
  state.font_size_lb.grid({{"-row", "3"}, {"-column", "3"}});
  // The combobox of width 35 widens this column, while the size entry of width 12 stays centred in
  // it. The outer padding of 52 pixels on the west and 55 on the east brings the arrows in towards
  // the entry; the other pairs in these sections use 0 and 1.
  arrow(state, f, "↓", 1, "up", texts::kFontSmallerHint, 3, 4, true, "52 0");
  state.font_size_tf = digits_entry(state, f, "font_size_tf", {{"-width", "12"}});
  state.font_size_tf.grid({{"-row", "3"}, {"-column", "4"}, {"-pady", "5"}});
  arrow(state, f, "↑", 1, "down", texts::kFontLargerHint, 3, 4, false, "110 55");
  state.font_color_lb = label(f, "font_color_lb", "Цвет НОМЕРА и СЕРИИ:  ");
  state.font_color_lb.grid({{"-row", "4"}, {"-column", "3"}});
  // Serves as a colour swatch: black agrees with the start value (0, 0, 0) of font_color_RGB. A
  // canvas has no -command option, so its click is bound below.
  state.font_color_canvas =
      tk::make("canvas", f, "font_color_canvas", {{"-background", "black"}, {"-width", "234"}, {"-height", "18"}});
  state.font_color_canvas.grid({{"-row", "4"}, {"-column", "4"}});
  bind_click(state.font_color_canvas, [&state] { options::choose_color(state); });

  // section 4, rows 7 and 8
  const tk::Widget& n = state.number_frame;
  state.number_posX_lb = label(n, "number_posX_lb", std::string(composition::kNumberPosXCaption) + ":  ");
  state.number_posX_lb.grid({{"-row", "7"}, {"-column", "3"}});
  arrow(state, n, "←", 5, "left", texts::number_arrow_hint("влево"), 7, 4, true, "0 0");
  // The entry is tied to number_posX_mm, so text and variable follow each other both ways. It has
  // no key validator; bind_check_float attaches its check instead.
  state.number_posX_mm_tf =
      tk::make("entry", n, "number_posX_mm_tf", {{"-textvariable", state.number_posX_mm.name()}, {"-width", "12"}});
  state.number_posX_mm_tf.grid({{"-row", "7"}, {"-column", "4"}, {"-pady", "5"}});
  toolkit::bind_check_float(state.dialogs, state.number_posX_mm_tf);
  arrow(state, n, "→", 5, "right", texts::number_arrow_hint("вправо"), 7, 4, false, "110 1");
  state.number_posY_lb = label(n, "number_posY_lb", std::string(composition::kNumberPosYCaption) + ":  ");
  state.number_posY_lb.grid({{"-row", "8"}, {"-column", "3"}});
  // For the positions the sides match the glyphs: entry 5 takes left and right, entry 6 up and
  // down.
  arrow(state, n, "↑", 6, "up", texts::number_arrow_hint("вверх"), 8, 4, true, "0 0");
  state.number_posY_mm_tf =
      tk::make("entry", n, "number_posY_mm_tf", {{"-textvariable", state.number_posY_mm.name()}, {"-width", "12"}});
  state.number_posY_mm_tf.grid({{"-row", "8"}, {"-column", "4"}, {"-pady", "5"}});
  toolkit::bind_check_float(state.dialogs, state.number_posY_mm_tf);
  arrow(state, n, "↓", 6, "down", texts::number_arrow_hint("вниз"), 8, 4, false, "110 1");
}

}  // namespace cifron::window_parts
