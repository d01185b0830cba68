// The modal font dialog "Шрифт" of a text block: built over the block's font_record, its live
// edits (font pick, colour, Return in the size fields), its confirmation "ОК" and its close
// button, which puts back the record held when it opened.
#include <algorithm>
#include <ostream>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::page_template {

namespace {

constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 170;

// One dialog at a time (its grab sees to that), so its widgets have fixed paths.
struct FontDialog {
  tk::Widget window_font;
  tk::Widget font_frame;
  tk::Widget font_name_cmb;
  tk::Widget font_size_tf;
  tk::Widget font_interlignage_tf;
  tk::Widget font_color_canvas;
  tk::Widget close_button;
};

FontDialog dialog_widgets(State& state) {
  const tk::Widget window(state.interp, ".window_font");
  const tk::Widget frame(state.interp, window.child_path("font_frame"));
  const auto child = [&](const char* name) { return tk::Widget(state.interp, frame.child_path(name)); };
  return {window,
          frame,
          child("font_name_cmb"),
          child("font_size_tf"),
          child("font_interlignage_tf"),
          child("font_color_canvas"),
          child("close_button")};
}

nlohmann::json& record_of(State& state, int number) {
  FontRecord& record = state.font_list[number];
  if (!record) record = imprinta::default_font_record();
  return *record;
}

std::string item_text(const nlohmann::json& record, std::size_t index) {
  if (!record.is_array() || index >= record.size()) return {};
  const nlohmann::json& item = record[index];
  if (item.is_string()) return item.get<std::string>();
  if (item.is_number_integer()) return item.dump();
  if (item.is_number_float()) return text::float_text(item.get<double>());
  return {};
}

// A text as the console prints a list item: 'data\\arial.ttf'.
std::string quoted_item(const std::string& text) {
  const char quote = text.find('\'') != std::string::npos && text.find('"') == std::string::npos ? '"' : '\'';
  std::string out(1, quote);
  for (const char c : text) {
    if (c == '\\' || c == quote) out += '\\';
    out += c;
  }
  return out + quote;
}

std::string list_form(const nlohmann::json& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += items[i].is_string() ? quoted_item(items[i].get<std::string>()) : items[i].dump();
  }
  return out + "]";
}

std::string tcl_list(State& state, const tk::Args& items) {
  tk::Args words{"list"};
  words.insert(words.end(), items.begin(), items.end());
  return state.interp.call(words);
}

// The grid row of a block's font button and colour mark in its section.
int block_grid_row(int number) { return number <= 4 ? 3 * number : number - 4; }

void close_dialog(const FontDialog& dialog) {
  dialog.window_font.interp().try_call({"grab", "release", dialog.window_font.path()});
  if (dialog.window_font.exists()) dialog.window_font.destroy();
}

void set_auto_interlignage(State& state) {
  const FontDialog dialog = dialog_widgets(state);
  if (!dialog.font_size_tf.exists() || !dialog.font_interlignage_tf.exists()) return;
  const std::optional<std::string> line_height = auto_line_height(dialog.font_size_tf.call("get"));
  if (!line_height) return;
  dialog.font_interlignage_tf.call("delete", {"0", "end"});
  dialog.font_interlignage_tf.call("insert", {"0", *line_height});
}

void on_enter_pressed(State& state, int number) {
  state.console << "Нажали клавишу Enter" << std::endl;
  const FontDialog dialog = dialog_widgets(state);
  nlohmann::json& record = record_of(state, number);
  // An empty field is not stored: the block keeps a size the page can be laid out with.
  record = record_with_fields(record, dialog.font_size_tf.call("get"), dialog.font_interlignage_tf.call("get"));
  preview::refresh_sample(state);
}

void choose_color(State& state, int number) {
  // The chooser opens at the block's colour, the one its mark in the dialog shows.
  const std::string initial = toolkit::chooser_start(item_text(record_of(state, number), 3));
  const std::string chosen = state.dialogs.choose_color(initial, "Выберите цвет");
  const std::optional<RgbColor> color = parse_hex_color(chosen);
  // Cancelled, or OK on the colour it opened at: the record stays as it was.
  if (!color || hex_text(*color) == initial) return;
  state.font_color_RGB = {color->r, color->g, color->b};
  state.font_color_HEX = hex_text(*color);
  const FontDialog dialog = dialog_widgets(state);
  if (dialog.font_color_canvas.exists()) dialog.font_color_canvas.configure({{"-background", state.font_color_HEX}});
  nlohmann::json& record = record_of(state, number);
  record = record_with_color(record, *color);
  state.font_path = item_text(record, 4);
  preview::refresh_sample(state);
}

void close_with_nothing(State& state, int number, const nlohmann::json& old_font_list) {
  const FontDialog dialog = dialog_widgets(state);
  record_of(state, number) = old_font_list;
  // The dialog goes even when the preview cannot be built: the window must not stay locked.
  try {
    preview::refresh_sample(state);
  } catch (...) {
    close_dialog(dialog);
    throw;
  }
  close_dialog(dialog);
}

void dismiss(State& state, int number) {
  const FontDialog dialog = dialog_widgets(state);
  nlohmann::json& record = record_of(state, number);
  const std::string name = dialog.font_name_cmb.call("get");
  const std::string height = dialog.font_size_tf.call("get");
  const std::string line_height = dialog.font_interlignage_tf.call("get");
  const FontConfirmation confirmed = confirm_font_record(record, name, height, line_height, state.font_path);
  if (!confirmed.record) throw toolkit::UserError(confirmed.error);  // the dialog stays for the missing value
  record = *confirmed.record;
  state.mode = "sample";
  // A preview that fails says why on the console; the dialog closes all the same.
  preview::refresh_sample(state);

  const tk::Widget& button = state.font_button(number);
  if (button.exists()) {
    if (number == 1) state.console << state.font_width << std::endl;
    button.configure({{"-font", tcl_list(state, {"Arial", "9", state.font_width, state.font_slant})}});
    show_font_button_text(state, number, height + ", " + name);
  }
  const tk::Widget& mark = state.color_label(number);
  if (mark.exists()) {
    mark.configure({{"-foreground", item_text(record, 3)}});
    mark.grid({{"-row", std::to_string(block_grid_row(number))},
               {"-column", "5"},
               {"-padx", "10"},
               {"-pady", "5"},
               {"-sticky", "e"}});
  }
  close_dialog(dialog);
}

}  // namespace

void on_font_selected(State& state, int number) {
  const FontDialog dialog = dialog_widgets(state);
  const std::string picked = dialog.font_name_cmb.exists() ? dialog.font_name_cmb.call("get") : std::string();
  state.console << "Выбрано: '" << picked << "'" << std::endl;
  if (picked.empty()) return;
  const auto found = state.shared.fonts_map.find(picked);
  if (found == state.shared.fonts_map.end()) {
    state.console << "ОШИБКА: не найден путь для имени: '" << picked << "'" << std::endl;
    return;
  }
  nlohmann::json& record = record_of(state, number);
  if (const std::string problem = font_file_problem(picked, found->second); !problem.empty()) {
    dialog.font_name_cmb.call("set", {item_text(record, 0)});
    throw toolkit::UserError(problem);
  }
  state.font_name = picked;
  state.font_path = found->second;
  record = record_with_font(record, state.font_name, state.font_path);
  preview::refresh_sample(state);
}

namespace {

// The dialog's window "Шрифт": shown where the system puts it, then moved right and down of
// there (so the place is read after a first update), its close button, its grab.
void open_font_window(State& state, int number, FontDialog& dialog) {
  dialog.window_font = tk::make(state.interp, "toplevel", ".", "window_font");
  state.interp.call({"wm", "title", dialog.window_font.path(), "Шрифт"});
  state.interp.call({"wm", "geometry", dialog.window_font.path(),
                     std::to_string(kDialogWidth) + "x" + std::to_string(kDialogHeight)});
  state.interp.update();
  const int x = tk::to_int(dialog.window_font.winfo("x")) + tk::to_int(dialog.window_font.winfo("width")) + 180;
  const int y = tk::to_int(dialog.window_font.winfo("y")) + 150;
  state.interp.call({"wm", "geometry", dialog.window_font.path(), "+" + std::to_string(x) + "+" + std::to_string(y)});
  // The close button restores the copy held at the moment of closing.
  state.interp.call(
      {"wm", "protocol", dialog.window_font.path(), "WM_DELETE_WINDOW", dialog.window_font.command([&state, number] {
         const nlohmann::json old_font_list = state.old_font_list;
         close_with_nothing(state, number, old_font_list);
       })});
  // Modal through its grab.
  if (!state.interp.try_call({"grab", "set", dialog.window_font.path()})) {
    state.console << "Окно шрифта не удержало ввод: окно не показано" << std::endl;
  }
}

// The dialog's rows: font name, height, line height, colour and the "ОК" button.
void build_font_fields(State& state, int number, FontDialog& dialog) {
  tk::make("label", dialog.font_frame, "font_name_lb", {{"-text", "Шрифт: "}}).grid({{"-row", "1"}, {"-column", "1"}});
  std::vector<std::string> names{"list"};
  names.insert(names.end(), state.shared.font_names.begin(), state.shared.font_names.end());
  dialog.font_name_cmb = tk::make("ttk::combobox", dialog.font_frame, "font_name_cmb",
                                  {{"-values", state.interp.call(names)}, {"-width", "40"}, {"-state", "readonly"}});
  dialog.font_name_cmb.grid({{"-row", "1"}, {"-column", "2"}});
  dialog.font_name_cmb.bind("<<ComboboxSelected>>",
                            [&state, number](const tk::Event&) { on_font_selected(state, number); });

  const tk::Options digits{{"-width", "44"}, {"-validate", "key"}, {"-validatecommand", state.shared.vcmd_digits}};
  const tk::Options field_grid{{"-column", "2"}, {"-pady", "5"}, {"-sticky", "e"}};
  tk::make("label", dialog.font_frame, "font_size_lb", {{"-text", "Высота (pt):  "}})
      .grid({{"-row", "2"}, {"-column", "1"}});
  dialog.font_size_tf = tk::make("entry", dialog.font_frame, "font_size_tf", digits);
  tk::Options size_grid{{"-row", "2"}};
  size_grid.insert(size_grid.end(), field_grid.begin(), field_grid.end());
  dialog.font_size_tf.grid(size_grid);
  dialog.font_size_tf.bind("<KeyRelease>", [&state](const tk::Event&) { set_auto_interlignage(state); });
  dialog.font_size_tf.bind("<Return>", [&state, number](const tk::Event&) { on_enter_pressed(state, number); });

  tk::make("label", dialog.font_frame, "font_interlignage_lb", {{"-text", "Интерлиньяж:  "}})
      .grid({{"-row", "3"}, {"-column", "1"}});
  dialog.font_interlignage_tf = tk::make("entry", dialog.font_frame, "font_interlignage_tf", digits);
  tk::Options line_grid{{"-row", "3"}};
  line_grid.insert(line_grid.end(), field_grid.begin(), field_grid.end());
  dialog.font_interlignage_tf.grid(line_grid);
  dialog.font_interlignage_tf.bind("<Return>", [&state, number](const tk::Event&) { on_enter_pressed(state, number); });

  tk::make("label", dialog.font_frame, "font_color_lb", {{"-text", "Цвет:  "}}).grid({{"-row", "4"}, {"-column", "1"}});
  dialog.font_color_canvas = tk::make("canvas", dialog.font_frame, "font_color_canvas",
                                      {{"-width", "265"}, {"-height", "18"}, {"-background", "black"}});
  dialog.font_color_canvas.grid({{"-row", "4"}, {"-column", "2"}});
  dialog.font_color_canvas.bind("<Button-1>", [&state, number](const tk::Event&) { choose_color(state, number); });

  dialog.close_button = tk::make(
      "ttk::button", dialog.font_frame, "close_button",
      {{"-text", "ОК"},
       {"-command", state.interp.add_widget_command(dialog.font_frame.child_path("close_button"),
                                                    [&state, number](const tk::Args&) { dismiss(state, number); })}});
  dialog.close_button.grid({{"-row", "10"}, {"-column", "1"}, {"-columnspan", "3"}, {"-sticky", "e"}, {"-pady", "5"}});
}

// The record's values into the fields; the digit check refuses a stored value that is not all
// digits. Then the window grows to what its content needs.
void fill_font_fields(State& state, const nlohmann::json& record, const FontDialog& dialog) {
  dialog.font_name_cmb.call("set", {item_text(record, 0)});
  dialog.font_size_tf.call("insert", {"0", item_text(record, 1)});
  dialog.font_interlignage_tf.call("insert", {"0", item_text(record, 6)});
  // A colour Tk cannot read leaves the field black.
  state.interp.try_call({dialog.font_color_canvas.path(), "configure", "-background", item_text(record, 3)});
  // The window is at least 400 x 170 and as large as its content needs, so that no field
  // and not the button is cut.
  state.interp.update_idletasks();
  const int width = std::max(kDialogWidth, tk::to_int(dialog.window_font.winfo("reqwidth")));
  const int height = std::max(kDialogHeight, tk::to_int(dialog.window_font.winfo("reqheight")));
  if (width != kDialogWidth || height != kDialogHeight) {
    state.interp.call(
        {"wm", "geometry", dialog.window_font.path(), std::to_string(width) + "x" + std::to_string(height)});
  }
}

}  // namespace

void font_window(State& state, int number) {
  nlohmann::json& record = record_of(state, number);  // std::out_of_range for a block outside 1..9
  FontDialog dialog = dialog_widgets(state);
  if (dialog.window_font.exists()) {
    // One dialog at a time; its grab normally keeps the buttons from getting here.
    state.interp.try_call({"raise", dialog.window_font.path()});
    return;
  }
  // The copy the close button puts back, taken before anything can change the record.
  state.old_font_list = record;
  open_font_window(state, number, dialog);
  state.console << "Список исключённых неподдерживаемых шрифтов: "
                << toolkit::blocklist_text(state.shared.BLOCKLIST_NAMES) << std::endl;
  state.console << "Старый список настроек текста № " << number << ": " << list_form(state.old_font_list) << std::endl;
  dialog.font_frame = tk::make("frame", dialog.window_font, "font_frame", {{"-padx", "10"}, {"-pady", "10"}});
  dialog.font_frame.grid({{"-row", "0"}, {"-column", "0"}, {"-padx", "10"}, {"-pady", "10"}, {"-sticky", "nsew"}});
  // The dialog's font file until a font is picked.
  state.font_path = item_text(record, 4);
  build_font_fields(state, number, dialog);
  fill_font_fields(state, record, dialog);
}

void show_font_button_text(State& state, int text_block, const std::string& text) {
  const tk::Widget& mark = state.color_label(text_block);
  // The mark is gridded at the east of the button's cell with 10 pixels of margin.
  const int covered = mark.valid() && mark.exists() ? tk::to_int(mark.winfo("reqwidth")) + 10 : 0;
  toolkit::set_button_text(state.shared, state.font_button(text_block), text, covered);
}

}  // namespace imprinta::page_template
