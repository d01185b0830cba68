// The column headers of the text sections and the variable text zone (section 5), built
// anew on the fresh section frame every time a list is read.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::text_rows {

namespace {

using nlohmann::json;

bool usable(const tk::Widget& widget) { return widget.valid() && widget.exists(); }

// A stored value as the rows show it: a text as it is, a number in its shortest form.
std::string shown_text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_float()) return text::float_text(value.get<double>());
  if (value.is_null()) return "None";
  return value.dump();
}

const json* item(const json* list, std::size_t index) {
  if (list == nullptr || !list->is_array() || index >= list->size()) return nullptr;
  return &(*list)[index];
}

// A stored flag of a font record that selects bold or italic: the number 1 (or true).
bool flag_is_one(const json* flag) {
  if (flag == nullptr) return false;
  if (flag->is_boolean()) return flag->get<bool>();
  return flag->is_number() && flag->get<double>() == 1.0;
}

// What row k takes from settings_all[5][k]. A row the document lacks, or shorter items, take
// the values a default document stores for that row.
struct StoredRow {
  std::string word;
  std::string x;
  std::string y;
  std::string font_width;
  std::string font_slant;
};

StoredRow stored_row(const json& settings_all, int row) {
  StoredRow stored{std::string(kAlignCentredWord), "0", std::to_string(40 + 10 * row), "normal", "roman"};
  const json* record = item(item(&settings_all, 5), static_cast<std::size_t>(row));
  if (const json* word = item(record, 1)) stored.word = word->is_string() ? word->get<std::string>() : std::string();
  if (const json* x = item(record, 2)) stored.x = shown_text(*x);
  if (const json* y = item(record, 3)) stored.y = shown_text(*y);
  const json* font = item(record, 4);
  // Item 4 of a current record is the TrueType path, so the weight is normal unless an old
  // document stored its flag there.
  stored.font_width = flag_is_one(item(font, 4)) ? "bold" : "normal";
  stored.font_slant = flag_is_one(item(font, 5)) ? "italic" : "roman";
  return stored;
}

// Item `index` of a font record as text, or `fallback` when the record is shorter.
std::string font_item(const FontRecord& record, std::size_t index, const char* fallback) {
  const json* value = record ? item(record.get(), index) : nullptr;
  return value != nullptr ? shown_text(*value) : std::string(fallback);
}

std::string font(State& state, const std::string& family, int size, const std::string& weight = "",
                 const std::string& slant = "") {
  tk::Args words{"list", family, std::to_string(size)};
  if (!weight.empty()) words.push_back(weight);
  if (!slant.empty()) words.push_back(slant);
  return state.interp.call(words);
}

void refresh_on_return(State& state, const tk::Widget& entry) {
  entry.bind("<Return>", [&state](const tk::Event&) { preview::refresh_sample(state); });
}

tk::Widget make_arrow(State& state, const tk::Widget& frame, int row, int label, const ArrowLayout& arrow) {
  const std::string name = "variable_side_move_lb_" + std::to_string(row) + "_" + std::to_string(label);
  auto widget = tk::make("label", frame, name,
                         {{"-text", arrow.glyph},
                          {"-font", font(state, "Arial", 13)},
                          {"-width", std::to_string(arrow.width)},
                          {"-cursor", "hand1"}});
  widget.grid({{"-row", std::to_string(row)},
               {"-column", std::to_string(arrow.column)},
               {"-padx", std::to_string(arrow.padx_left) + " " + std::to_string(arrow.padx_right)},
               {"-sticky", arrow.sticky}});
  const int index = arrow.index;
  const std::string side = move_side_word(arrow.side);
  // Only the sequence and its element are looked up at the click.
  widget.bind("<Button-1>", [&state, index, side](const tk::Event&) { move_variable_string(state, index, side); });
  toolkit::bind_hint(state.shared, widget, arrow.hint);
  return widget;
}

tk::Widget make_position_entry(State& state, const tk::Widget& frame, const std::string& name, const tk::Var& var,
                               int row, int column, int pady, const std::string& start_text) {
  auto entry = tk::make("entry", frame, name, {{"-width", "8"}, {"-textvariable", var.name()}});
  entry.grid({{"-row", std::to_string(row)}, {"-column", std::to_string(column)}, {"-pady", std::to_string(pady)}});
  // The text variable may still hold the text of an earlier build's entry.
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", start_text});
  toolkit::bind_check_float(state.dialogs, entry);
  return entry;
}

void (*const kAlignHandlers[kMaxVariableRows])(State&) = {
    variable_align_combobox_1_changed, variable_align_combobox_2_changed, variable_align_combobox_3_changed,
    variable_align_combobox_4_changed, variable_align_combobox_5_changed};

void build_variable_row(State& state, int k) {
  const tk::Widget& frame = state.variable_parametr_frame;
  const VariableRowLayout layout = variable_row_layout(k);
  const int n = layout.text_block;
  VariableRow& row = state.variable_row(k);
  const StoredRow stored = stored_row(state.settings_all, k);
  const std::array<ArrowLayout, 4> arrows = row_arrows(RowKind::variable, k);
  const std::string digit = std::to_string(k);
  const std::string grid_row = std::to_string(layout.grid_row);

  // Made in the order the Tab key goes through the row: combo box, X entry, Y entry, font button.
  row.align_combobox = tk::make("ttk::combobox", frame, "variable_align_combobox_" + digit,
                                {{"-values", state.interp.call({"list", kAlignWords[0], kAlignWords[1]})},
                                 {"-width", "15"},
                                 {"-state", "readonly"}});
  make_arrow(state, frame, k, 3, arrows[2]);
  row.tabX_tf =
      make_position_entry(state, frame, "variable_tabX_tf_" + digit, row.tabX_mm, layout.grid_row, 4, 5, stored.x);
  make_arrow(state, frame, k, 4, arrows[3]);
  set_row_alignment(state, n, stored.word);
  row.align_combobox.grid({{"-row", grid_row}, {"-column", "2"}, {"-padx", std::to_string(layout.combobox_padx)}});
  auto* align_changed = kAlignHandlers[k - 1];
  row.align_combobox.bind("<<ComboboxSelected>>", [&state, align_changed](const tk::Event&) { align_changed(state); });

  make_arrow(state, frame, k, 1, arrows[0]);
  row.tabY_tf = make_position_entry(state, frame, "variable_tabY_tf_" + digit, row.tabY_mm, layout.grid_row, 3,
                                    layout.y_entry_pady, stored.y);
  make_arrow(state, frame, k, 2, arrows[1]);

  const FontRecord& record = state.font_list[n];
  const std::string button_name = "font_button_" + std::to_string(n);
  row.font_button = tk::make("button", frame, button_name,
                             {{"-command", state.interp.add_widget_command(
                                               frame.child_path(button_name),
                                               [&state, n](const tk::Args&) { page_template::font_window(state, n); })},
                              {"-width", "20"}});
  row.font_button.grid({{"-row", grid_row}, {"-column", "5"}, {"-pady", "5"}});
  row.color_label =
      tk::make("label", frame, "color_label_" + std::to_string(n), {{"-text", std::string(kColorMarkText)}});
  row.color_label.grid({{"-row", grid_row}, {"-column", "5"}, {"-padx", "10"}, {"-pady", "5"}, {"-sticky", "e"}});

  state.font_width = stored.font_width;
  state.font_slant = stored.font_slant;
  row.font_button.configure(
      {{"-font", toolkit::default_family_font(state.interp, 9, state.font_width, state.font_slant)}});
  page_template::show_font_button_text(state, n, font_item(record, 1, "16") + ", " + font_item(record, 0, "Arial"));
  try {
    row.color_label.configure({{"-foreground", font_item(record, 3, "#000000")}});
  } catch (const tk::TclError&) {
    // A colour Tk does not know leaves the mark in the default colour; the row stays usable.
  }
  row.color_label.bind("<Button-1>", [&state, n](const tk::Event&) { page_template::font_window(state, n); });
  refresh_on_return(state, row.tabX_tf);
  refresh_on_return(state, row.tabY_tf);

  // The sequence covers exactly the rows built so far.
  std::vector<tk::Widget> position_tab{tk::Widget()};
  for (int built = 1; built <= k; ++built) {
    position_tab.push_back(state.variable_row(built).tabY_tf);
    position_tab.push_back(state.variable_row(built).tabX_tf);
  }
  state.list_variable_position_tab = std::move(position_tab);
}

void forget_row(State& state, int k) {
  VariableRow& row = state.variable_row(k);
  row.align_combobox = tk::Widget();
  row.tabX_tf = tk::Widget();
  row.tabY_tf = tk::Widget();
  row.font_button = tk::Widget();
  row.color_label = tk::Widget();
}

}  // namespace

void create_designations(State& state, const tk::Widget& frame, int row) {
  for (const Designation& header : designations()) {
    const std::string column = std::to_string(header.column);
    // A header wider than its characters takes the characters it needs, so it is read whole.
    const std::string header_font = font(state, "Arial", 10, "bold");
    auto label = tk::make(
        "label", frame, "fixed_column_name_" + column,
        {{"-text", header.text},
         {"-font", header_font},
         {"-width", std::to_string(toolkit::chars_to_hold(state.interp, header_font, header.text, header.width))}});
    label.grid({{"-row", std::to_string(row)}, {"-column", column}, {"-sticky", "we"}, {"-padx", "10"}});
  }
}

void create_variable_zone(State& state) {
  const tk::Widget& frame = state.variable_parametr_frame;
  if (!usable(frame)) throw std::logic_error("create_variable_zone: variable_parametr_frame does not exist");
  // The zone is made once on its frame: anything an earlier call left there goes first.
  const std::string children = state.interp.call({"winfo", "children", frame.path()});
  const int count = tk::to_int(state.interp.call({"llength", children}));
  for (int i = count - 1; i >= 0; --i)
    state.interp.call({"destroy", state.interp.call({"lindex", children, std::to_string(i)})});

  int previous_rows = 0;
  while (previous_rows < kMaxVariableRows && state.variable_row(previous_rows + 1).align_combobox.valid())
    ++previous_rows;
  // Whether the separator is there is read from the widget itself, so that a flag out of step
  // with it can neither draw a second line nor leave the section without one.
  const VariableZonePlan plan =
      plan_variable_zone(state.total_variable_parametrs, previous_rows, usable(state.line_variable));

  // The separator under the section
  if (plan.draw_separator) {
    state.line_variable = tk::make("canvas", state.frame_main, "line_variable",
                                   {{"-background", state.line_c},
                                    {"-width", std::to_string(state.line_w)},
                                    {"-height", std::to_string(state.line_h)}});
    state.line_variable.grid({{"-row", std::to_string(state.r)}, {"-column", "0"}});
  }
  // The numeral and its hint
  auto numeral = tk::make("label", frame, "razdel_lb",
                          {{"-text", "5"}, {"-font", font(state, "Candara", 34)}, {"-width", "1"}, {"-padx", "0"}});
  numeral.grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "2"}, {"-sticky", "wn"}});
  toolkit::bind_hint(state.shared, numeral, variable_section_hint());
  // The headers
  create_designations(state, frame, 0);
  // The rows; the rows of an earlier build that are not made again died with its frame
  for (const int dropped : plan.dropped_rows) forget_row(state, dropped);
  // Also a list without columns replaces the sequence: it keeps no entry of the old frame.
  state.list_variable_position_tab = {tk::Widget()};
  for (int k = 1; k <= plan.rows; ++k) build_variable_row(state, k);
  state.variable_zone = "on";
}

}  // namespace imprinta::text_rows
