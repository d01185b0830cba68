// Option section 3: the four fixed-text rows with their column headers, the preview-refresh
// icon and the addressing table of the arrow moves.
#include <array>

#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"
#include "toolkit/ui/entry_checks.hpp"

namespace imprinta::window_parts {

namespace {

// What differs from one fixed-text row to the next; build_fixed_row lays out the rest the same way
// for each. The text box size is in characters and lines, as Tk counts them. align_changed gets no
// row number, so each row names a handler of its own.
struct FixedRowSpec {
  const char* caption;
  int text_width;
  int text_height;
  tk::Options text_grid;  // without row and column
  const char* y_default;
  void (*align_changed)(State&);
};

// Element 0 describes row 1. The table is built at the first call and lives until the process
// ends, so references into it stay valid. Row 1 has the tall box, kept to the left of its four
// columns, because the refresh icon stands in the same grid row at the right edge of column 5.
const std::array<FixedRowSpec, 4>& fixed_row_specs() {
  static const std::array<FixedRowSpec, 4> specs = {{
      {"Первый\nповторяемый\nтекст: ",
       45,
       5,
       {{"-columnspan", "4"}, {"-pady", "10"}, {"-padx", "34"}, {"-sticky", "w"}},
       "10",
       text_rows::fixed_align_combobox_1_changed},
      {"Второй\nповторяемый\nтекст: ",
       50,
       1,
       {{"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}},
       "20",
       text_rows::fixed_align_combobox_2_changed},
      {"Третий\nповторяемый\nтекст: ",
       50,
       1,
       {{"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}},
       "30",
       text_rows::fixed_align_combobox_3_changed},
      {"Четвертый\nповторяемый\nтекст: ",
       50,
       1,
       {{"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}},
       "40",
       text_rows::fixed_align_combobox_4_changed},
  }};
  return specs;
}

// A text box with a vertical scroll bar: the holder frame takes the grid, the text widget
// inside it carries the documented name.
ScrolledText make_scrolled_text(State& state, const tk::Widget& parent, const std::string& name, int width,
                                int height) {
  ScrolledText box;
  box.box = tk::make("frame", parent, name + "_box");
  box.scrollbar = tk::make("scrollbar", box.box, "scrollbar");
  // The scroll bar is made first because its path goes into this option. The text then reports its
  // visible part to the bar, and the bar's own command, set below once the text has a path, moves
  // the text. Without either half the two would drift apart.
  box.text = tk::make("text", box.box, name,
                      {{"-width", std::to_string(width)},
                       {"-height", std::to_string(height)},
                       {"-wrap", "word"},
                       {"-font", font(state, "Arial", 12)},
                       {"-yscrollcommand", box.scrollbar.path() + " set"}});
  box.scrollbar.configure({{"-command", box.text.path() + " yview"}});
  // Packed before the text: Tk gives space in packing order, so in a narrow holder the text
  // shrinks and the bar stays visible.
  box.scrollbar.pack({{"-side", "right"}, {"-fill", "y"}});
  box.text.pack({{"-side", "left"}, {"-fill", "both"}, {"-expand", "1"}});
  return box;
}

// fixed_side_move_lb_<row>_<arrow>: arrows 1 to 4 are up, down, left, right.
std::string arrow_name(int row, int arrow) {
  std::string name = "fixed_side_move_lb_";
  name.append(std::to_string(row)).append("_").append(std::to_string(arrow));
  return name;
}

// Here index is an item of list_fixed_position_tab, not a row number: 2n-1 for the Y entry of row
// n, 2n for its X entry.
tk::Widget make_arrow(State& state, const tk::Widget& parent, const std::string& name, const char* glyph, int width,
                      const tk::Options& grid, int index, const char* side, const char* hint) {
  auto arrow = tk::make(
      "label", parent, name,
      {{"-text", glyph}, {"-font", font(state, "Arial", 13)}, {"-width", std::to_string(width)}, {"-cursor", "hand1"}});
  arrow.grid(grid);
  // The closure owns its copy of the side, while state is held by reference and must outlive the
  // label.
  const std::string move_side = side;
  bind_click(arrow, [&state, index, move_side] { text_rows::move_fixed_string(state, index, move_side); });
  bind_hint(state, arrow, hint);
  return arrow;
}

tk::Widget make_position_entry(const tk::Widget& parent, const std::string& name, const tk::Var& var,
                               const tk::Options& grid, const std::string& start_text) {
  auto entry = tk::make("entry", parent, name, {{"-width", "8"}, {"-textvariable", var.name()}});
  entry.grid(grid);
  // Inserting at position 0 puts the start text in front of whatever the linked variable already
  // holds, so the variable must be empty here: with "5" in it, a start text of "10" would give
  // "105".
  entry.call("insert", {"0", start_text});
  return entry;
}

// Builds row n, which must be 1 to 4, since it indexes the spec table without a check. The section
// frame must exist already, and the widgets are stored in the state's row for later use by the
// handlers.
void build_fixed_row(State& state, int n) {
  const auto& row_layout = fixed_row_specs()[static_cast<std::size_t>(n - 1)];
  const auto& frame = state.fixed_parametr_frame;
  auto& row = state.fixed_row(n);
  const std::string suffix = std::to_string(n);
  const std::string text_line = std::to_string(3 * n - 2);
  const std::string control_line = std::to_string(3 * n);
  // These must match the order in which build_fixed_text_section fills the addressing table; row 2
  // gives 3 for Y and 4 for X.
  const int y_item = 2 * n - 1;
  const int x_item = 2 * n;

  row.caption = tk::make("ttk::label", frame, "fixed_caption_lb_" + suffix, {{"-text", row_layout.caption}});
  row.caption.grid({{"-row", text_line}, {"-column", "1"}, {"-padx", "10"}, {"-pady", "5"}});

  row.text_box =
      make_scrolled_text(state, frame, "fixed_parametr_frame_" + suffix, row_layout.text_width, row_layout.text_height);
  tk::Options text_grid{{"-row", text_line}, {"-column", "2"}};
  text_grid.insert(text_grid.end(), row_layout.text_grid.begin(), row_layout.text_grid.end());
  row.text_box.box.grid(text_grid);
  toolkit::bind_text_box_aids(state.shared, row.text_box.text);

  // The column headers stand once, in row 2, above the first row's controls.
  if (n == 1) text_rows::create_designations(state, frame, 2);

  // The values go through Tcl's list command because the second one contains a space and would
  // otherwise split into two items.
  row.align_combobox = tk::make("ttk::combobox", frame, "fixed_align_combobox_" + suffix,
                                {{"-values", state.interp.call({"list", "Произвольное", "По центру"})},
                                 {"-width", "15"},
                                 {"-state", "readonly"}});
  // Item 1 is "По центру". Selecting from code raises no ComboboxSelected event, so row.align has
  // to be set by hand next, and the two must agree.
  row.align_combobox.call("current", {"1"});
  row.align = std::string(1, 'C');  // (a plain "C" trips a false -Wrestrict of GCC 12)
  row.align_combobox.grid({{"-row", control_line}, {"-column", "2"}, {"-padx", "5"}});
  auto* align_changed = row_layout.align_changed;
  row.align_combobox.bind("<<ComboboxSelected>>", [&state, align_changed](const tk::Event&) { align_changed(state); });

  // The up arrow, the Y entry and the down arrow share one grid cell: left edge, middle and right
  // edge. The paddings keep them apart, so a wider entry or arrow needs new paddings. Column 4
  // does the same for X.
  row.side_move_lb[0] = make_arrow(state, frame, arrow_name(n, 1), "↑", 3,
                                   {{"-row", control_line}, {"-column", "3"}, {"-padx", "5 0"}, {"-sticky", "w"}},
                                   y_item, "up", texts::kArrowUpHint);
  row.tabY_tf = make_position_entry(frame, "fixed_tabY_tf_" + suffix, row.tabY_mm,
                                    {{"-row", control_line}, {"-column", "3"}, {"-pady", "5"}}, row_layout.y_default);
  toolkit::bind_check_float(state.dialogs, row.tabY_tf);
  row.side_move_lb[1] = make_arrow(state, frame, arrow_name(n, 2), "↓", 1,
                                   {{"-row", control_line}, {"-column", "3"}, {"-padx", "1 17"}, {"-sticky", "e"}},
                                   y_item, "down", texts::kArrowDownHint);
  row.side_move_lb[2] = make_arrow(state, frame, arrow_name(n, 3), "←", 3,
                                   {{"-row", control_line}, {"-column", "4"}, {"-padx", "6 0"}, {"-sticky", "w"}},
                                   x_item, "left", texts::kArrowLeftHint);
  row.tabX_tf = make_position_entry(frame, "fixed_tabX_tf_" + suffix, row.tabX_mm,
                                    {{"-row", control_line}, {"-column", "4"}, {"-pady", "5"}}, "0");
  // Disabled only after make_position_entry has put in the "0", because a disabled Tk entry
  // ignores insert.
  row.tabX_tf.configure({{"-state", "disabled"}});
  toolkit::bind_check_float(state.dialogs, row.tabX_tf);
  row.side_move_lb[3] = make_arrow(state, frame, arrow_name(n, 4), "→", 1,
                                   {{"-row", control_line}, {"-column", "4"}, {"-padx", "1 17"}, {"-sticky", "e"}},
                                   x_item, "right", texts::kArrowRightHint);

  // The row number is captured by value, since n is gone by the time the button is pressed.
  row.font_button = tk::make("button", frame, "font_button_" + suffix,
                             {{"-text", "16, Arial"}, {"-width", "20"}, {"-command", command(state, [&state, n] {
                                                                           page_template::font_window(state, n);
                                                                         })}});
  row.font_button.grid({{"-row", control_line}, {"-column", "5"}, {"-pady", "5"}});
  // The 16 in the caption is plain text; the button itself is drawn in size 9, with the width and
  // slant the state holds at this moment.
  row.font_button.configure({{"-font", font(state, "Arial", 9, state.font_width, state.font_slant)}});

  row.color_label = tk::make("label", frame, "color_label_" + suffix, {{"-text", texts::kColorMark}});
  row.color_label.grid({{"-row", control_line}, {"-column", "5"}, {"-padx", "10"}, {"-pady", "5"}, {"-sticky", "e"}});
  // The mark lies in the font button's cell and, made later, above it. A click on it does not
  // reach the button, so it opens the same window through its own binding.
  bind_click(row.color_label, [&state, n] { page_template::font_window(state, n); });
}

}  // namespace

// Expects state.fixed_parametr_frame to be made already. The rows come before the addressing
// table, which copies their finished entry widgets.
void build_fixed_text_section(State& state) {
  const auto& frame = state.fixed_parametr_frame;
  // Numeral
  state.razdel = 3;
  make_section_numeral(state, frame, texts::kSection3Hint, {{"-width", "1"}, {"-padx", "10"}})
      .grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "2"}, {"-sticky", "wn"}});
  // Row 1 (with the column headers), the preview-refresh icon, rows 2 to 4
  build_fixed_row(state, 1);
  // Only the look and the hint are set here; the click action comes from bind_seriya_click.
  state.icon_seriya_XY =
      make_icon(state, frame, "icon_seriya_XY", "data\\seriya_XY.png", 57, 45, 0, 0, /*clickable=*/true);
  state.icon_seriya_XY.canvas.grid({{"-row", "1"}, {"-column", "5"}, {"-padx", "0"}, {"-sticky", "e"}});
  bind_hint(state, state.icon_seriya_XY.canvas, texts::kSeriyaXYHint);
  for (int n = 2; n <= 4; ++n) build_fixed_row(state, n);
  // The arrows' addressing table: item 2n-1 is row n's Y entry, item 2n its X entry
  state.list_fixed_position_tab = {tk::Widget()};
  // The empty widget at item 0 makes the numbering start at 1, so row 3's entries land at 5 and 6,
  // the numbers its arrows pass. This holds only while fixed_rows runs in row order.
  for (const FixedRow& row : state.fixed_rows) {
    state.list_fixed_position_tab.push_back(row.tabY_tf);
    state.list_fixed_position_tab.push_back(row.tabX_tf);
  }
}

// Call it after build_fixed_text_section, which creates the canvas bound here.
void bind_seriya_click(State& state) {
  bind_click(state.icon_seriya_XY.canvas, [&state] { preview::refresh_sample(state); });
}

}  // namespace imprinta::window_parts
