// Option sections 1 (sheet size and orientation) and 2 (template choice).
#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/state.hpp"

namespace imprinta::window_parts {

namespace {

// Lets Tcl's own list command do the quoting. "Свой размер" contains a space, so joining the items
// with plain spaces would give the combobox four values instead of three.
std::string tcl_list(State& state, const std::vector<std::string>& items) {
  tk::Args words{"list"};
  words.insert(words.end(), items.begin(), items.end());
  return state.interp.call(words);
}

// Tk raises this event when the user picks an item, not when code calls "current", so setting a
// start value does not run the handler. The closure owns the handler but refers to state, which
// must outlive the widget.
void on_combobox_selected(State& state, const tk::Widget& combobox, std::function<void(State&)> handler) {
  combobox.bind("<<ComboboxSelected>>", [&state, handler = std::move(handler)](const tk::Event&) { handler(state); });
}

}  // namespace

// Builds row 0 for the sheet size and row 1 for the orientation, with labels in column 3, choices
// in column 4, the millimetre fields in columns 5 and 6 and the picture in column 7. It must run
// before build_print_and_preview, which reads page_size_combobox for the preview title and binds
// Return on both size entries.
void build_page_section(State& state) {
  const auto& frame = state.page_size_frame;
  // Numeral
  state.razdel = 1;
  // The call passes no section number; razdel is set just before it, as build_list_section does
  // with 4.
  make_section_numeral(state, frame, texts::kSection1Hint, {{"-compound", "top"}})
      .grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "3"}, {"-sticky", "wn"}, {"-padx", "0"}});
  // Sheet size
  state.page_size_lb =
      tk::make("label", frame, "page_size_lb", {{"-text", "Размер листа на котором печатаем:  "}, {"-width", "45"}});
  state.page_size_lb.grid({{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}, {"-padx", "10"}});
  state.page_size = {"А4", "А3", "Свой размер"};
  state.page_size_combobox =
      tk::make("ttk::combobox", frame, "page_size_combobox",
               {{"-values", tcl_list(state, state.page_size)}, {"-width", "13"}, {"-state", "readonly"}});
  // Index 0 selects "А4", in step with the 210 and 297 entered below. The readonly state stops
  // typing but still allows this call.
  state.page_size_combobox.call("current", {"0"});
  state.page_size_combobox.grid({{"-row", "0"}, {"-column", "4"}});
  on_combobox_selected(state, state.page_size_combobox, page_template::page_size_changed);
  // Width and height, disabled until "Свой размер" is chosen
  state.page_sizeX_lb = tk::make("label", frame, "page_sizeX_lb", {{"-text", "Ширина (мм): "}});
  state.page_sizeX_lb.grid({{"-row", "0"}, {"-column", "5"}, {"-padx", "0"}});
  state.page_sizeX_lb.configure({{"-state", "disabled"}});
  // Both entries share these options, so width and height follow the same input check. With
  // -validate key, Tk runs the command on each insertion or deletion, and vcmd_digits must be
  // filled before this point.
  const tk::Options digits{{"-width", "5"}, {"-validate", "key"}, {"-validatecommand", state.shared.vcmd_digits}};
  state.page_sizeX_tf = tk::make("entry", frame, "page_sizeX_tf", digits);
  state.page_sizeX_tf.grid({{"-row", "0"}, {"-column", "6"}, {"-pady", "7"}, {"-sticky", "w"}});
  // The text has to go in before the entry is disabled, because Tk ignores insert on a disabled
  // entry and the field would stay empty. The first argument is the position, the second the text.
  state.page_sizeX_tf.call("insert", {"0", "210"});
  state.page_sizeX_tf.configure({{"-state", "disabled"}});
  state.page_sizeY_lb = tk::make("label", frame, "page_sizeY_lb", {{"-text", "Высота (мм): "}});
  state.page_sizeY_lb.grid({{"-row", "1"}, {"-column", "5"}, {"-padx", "5"}});
  state.page_sizeY_lb.configure({{"-state", "disabled"}});
  state.page_sizeY_tf = tk::make("entry", frame, "page_sizeY_tf", digits);
  state.page_sizeY_tf.grid({{"-row", "1"}, {"-column", "6"}, {"-pady", "7"}, {"-sticky", "e"}});
  // Same order as for the width: fill first, then disable.
  state.page_sizeY_tf.call("insert", {"0", "297"});
  state.page_sizeY_tf.configure({{"-state", "disabled"}});
  // Orientation
  state.page_orientation_lb =
      tk::make("label", frame, "page_orientation_lb", {{"-text", "Ориентация листа на котором печатаем: "}});
  state.page_orientation_lb.grid({{"-row", "1"}, {"-column", "3"}, {"-padx", "10"}});
  state.page_orientation_list = {"Портретная", "Альбомная"};
  state.page_orientation_combobox =
      tk::make("ttk::combobox", frame, "page_orientation_combobox",
               {{"-values", tcl_list(state, state.page_orientation_list)}, {"-width", "13"}, {"-state", "readonly"}});
  // Index 0 is "Портретная", which fits a sheet 210 wide and 297 high.
  state.page_orientation_combobox.call("current", {"0"});
  state.page_orientation_combobox.grid({{"-row", "1"}, {"-column", "4"}});
  on_combobox_selected(state, state.page_orientation_combobox, page_template::page_orientation_vopros_changed);
  // Orientation picture, portrait to match "А4" and "Портретная"
  state.shared.icon_page_size =
      make_icon(state, frame, "icon_page_size", "data\\page_size_P_P.png", 45, 57, 0, 0, /*clickable=*/false);
  state.shared.icon_page_size.canvas.grid(
      {{"-row", "0"}, {"-column", "7"}, {"-rowspan", "4"}, {"-padx", "27"}, {"-sticky", "ws"}});
}

// Fills maket_frame, which build_rows must have made. The numeral stands in column 2, the option
// and the file label in column 3, and the button in column 4.
void build_template_section(State& state) {
  const auto& frame = state.maket_frame;
  // Numeral
  state.razdel = 2;
  make_section_numeral(state, frame, texts::kSection2Hint, {{"-width", "1"}})
      .grid({{"-row", "0"}, {"-column", "2"}, {"-rowspan", "2"}, {"-sticky", "wn"}});
  // Print-template option
  state.maket_vopros.set("0");
  // The variable was set to "0", the default off value, so the box starts unticked; a ttk
  // checkbutton whose variable has no value shows a third, undecided state. The command runs on a
  // user's click, after the variable has changed, and not when code sets the variable.
  state.checkbutton_maket =
      tk::make("ttk::checkbutton", frame, "checkbutton_maket",
               {{"-text", "Печатать макет (грамоты, листовки, бланка и т.п.)"},
                {"-variable", state.maket_vopros.name()},
                {"-command", command(state, [&state] { page_template::checkbutton_maket_changed(state); })},
                {"-width", "69"}});
  state.checkbutton_maket.grid({{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}, {"-padx", "30"}, {"-sticky", "W"}});
  // Chosen template
  state.filename_maket = kNotChosen;
  // The file name is joined into the text once. A later change to filename_maket does not show
  // until the label is configured again.
  state.maket_lb =
      tk::make("label", frame, "maket_lb", {{"-text", "Макет: " + state.filename_maket}, {"-width", "75"}});
  // Spanning columns 3 and 4 lets the wide label run under both the option and the button without
  // widening either column alone.
  state.maket_lb.grid({{"-row", "1"}, {"-column", "3"}, {"-columnspan", "2"}});
  // Choose button
  state.maket_btn = tk::make("button", frame, "maket_btn",
                             {{"-text", "Выбрать макет"},
                              {"-command", command(state, [&state] { page_template::choose_maket_file(state); })},
                              {"-width", "18"},
                              {"-padx", "0"}});
  state.maket_btn.grid({{"-row", "0"}, {"-column", "4"}, {"-pady", "5"}, {"-padx", "15"}, {"-sticky", "w"}});
  bind_hint(state, state.maket_btn, texts::kMaketBtnHint);
}

}  // namespace imprinta::window_parts
