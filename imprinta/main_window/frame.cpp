// The main window and its frame: title, icon, size, scroll host, context menu, the four
// columns, the rows of frame_main, the logo and the hint label.
#include <iostream>

#include "imprinta/main_window/app.hpp"
#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/settings/settings.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/scroll_host.hpp"
#include "toolkit/ui/tk_setup.hpp"
#include "toolkit/web.hpp"

namespace imprinta {

namespace window_parts {
namespace {

// The window icon. On X11 Tk takes a PNG through wm iconphoto (an .ico file does not load);
// without the picture the window keeps the window manager's default icon.
void set_window_icon(State& state) {
  state.window_icon = toolkit::set_window_icon(state.interp, "data\\imprinta_window.png");
}

// Sizes the window from the screen width alone: window_geometry is not given the height, which
// here is only stored and printed. Tk answers winfo queries with text, hence the conversion to
// integers. The computed width and height are copied into state, so the stored size matches the
// geometry handed to the window.
void apply_geometry(State& state) {
  state.screen_width = tk::to_int(state.interp.call({"winfo", "screenwidth", "."}));
  state.screen_height = tk::to_int(state.interp.call({"winfo", "screenheight", "."}));
  state.console << state.screen_width << std::endl;
  state.console << state.screen_height << std::endl;
  const toolkit::WindowGeometry geometry = toolkit::window_geometry(state.screen_width);
  state.console << geometry.console_line << std::endl;
  state.window_width = geometry.width;
  state.window_height = geometry.height;
  toolkit::apply_window_geometry(state.shared.window, geometry);
}

// Creates a frame that stays invisible until the caller grids it, since the callers need different
// cells and padding.
tk::Widget frame(const tk::Widget& parent, const std::string& name, const tk::Options& options = {}) {
  return tk::make("frame", parent, name, options);
}

// Lays out second_frame as one row of three columns: the logo side at 0, the option rows at 1 and
// the preview at 2. second_frame must already exist, so the scroll host is built before this runs.
void build_columns(State& state) {
  state.frame_left = frame(state.shared.second_frame, "frame_left");
  state.frame_left.grid({{"-row", "0"}, {"-column", "0"}, {"-sticky", "NE"}, {"-padx", "20"}, {"-pady", "20"}});
  state.frame_main = frame(state.shared.second_frame, "frame_main");
  state.frame_main.grid({{"-row", "0"}, {"-column", "1"}, {"-sticky", "NS"}, {"-padx", "30"}, {"-pady", "20"}});
  // The requested 800 by 960 counts only while nothing is gridded inside; by default Tk then
  // resizes a frame to fit its contents.
  state.frame_right = frame(state.shared.second_frame, "frame_right", {{"-width", "800"}, {"-height", "960"}});
  // Two numbers in -padx mean left and right: 10 pixels before the frame and 40 after it.
  // frame_icons is stuck to the top right corner of this cell, 20 pixels from its edge, so it
  // partly uses that free strip.
  state.frame_right.grid({{"-row", "0"}, {"-column", "2"}, {"-sticky", "NS"}, {"-padx", "10 40"}, {"-pady", "30"}});
  // Made after frame_right, so it lies above it in the same cell.
  state.frame_icons = frame(state.shared.second_frame, "frame_icons", {{"-width", "1"}});
  state.frame_icons.grid({{"-row", "0"}, {"-column", "2"}, {"-sticky", "NE"}, {"-padx", "0 20"}, {"-pady", "15"}});

  toolkit::build_preview_struts(state.frame_right);
}

// Needs the frames from build_columns as parents. Inside frame_right, tips_frame spans rows 0 to 2
// of column 2 and sample_title_frame follows in row 3, while img_blank_frame stands apart in
// column 0.
void build_column_frames(State& state) {
  state.logo_frame = frame(state.frame_left, "logo_frame", {{"-padx", "0"}});
  state.logo_frame.grid({{"-row", "0"}, {"-column", "0"}, {"-sticky", "NE"}, {"-pady", "20"}});
  state.tips_frame = frame(state.frame_right, "tips_frame", {{"-padx", "5"}, {"-pady", "5"}});
  state.tips_frame.grid({{"-row", "0"}, {"-column", "2"}, {"-rowspan", "3"}, {"-padx", "30"}, {"-sticky", "WENS"}});
  state.sample_title_frame = frame(state.frame_right, "sample_title_frame", {{"-padx", "20"}, {"-pady", "0"}});
  state.sample_title_frame.grid(
      {{"-row", "3"}, {"-column", "2"}, {"-rowspan", "1"}, {"-sticky", "S"}, {"-pady", "10"}});
  state.img_blank_frame = frame(state.frame_right, "img_blank_frame", {{"-padx", "0"}});
  state.img_blank_frame.grid({{"-row", "1"}, {"-column", "0"}, {"-padx", "0"}});
}

// A red separator line at row r of frame_main; r is raised by `step`.
void separator_line(State& state, int step) {
  // The row number keeps the widget names distinct: build_rows produces line_1, line_3, line_5,
  // line_7 and line_10. A second call at an unchanged r would ask for a name already taken.
  auto line = tk::make("canvas", state.frame_main, "line_" + std::to_string(state.r),
                       {{"-background", state.line_c},
                        {"-width", std::to_string(state.line_w)},
                        {"-height", std::to_string(state.line_h)}});
  line.grid({{"-row", std::to_string(state.r)}, {"-column", "0"}});
  state.separator_lines.push_back(line);
  state.r += step;
}

// A section frame at row r of frame_main; r is raised by `step`.
tk::Widget section_frame(State& state, const std::string& name, const tk::Options& options, bool sticky_we, int step) {
  auto section = frame(state.frame_main, name, options);
  tk::Options grid{{"-row", std::to_string(state.r)}, {"-column", "0"}};
  // Without -sticky the grid centres the frame at its own width; "we" stretches it across the
  // column.
  if (sticky_we) grid.push_back({"-sticky", "we"});
  section.grid(grid);
  // A step of 2 leaves an empty row below the section, and 0 keeps r on the section's own row.
  state.r += step;
  return section;
}

// Stacks the option sections with state.r as a running row counter. Counting from 1, the
// separators land on rows 1, 3, 5, 7 and 10, and the sections on rows 2, 4, 6, 9, 11 and 13.
// Changing one step shifts everything placed after it.
void build_rows(State& state) {
  state.r = 1;
  separator_line(state, 1);
  state.page_size_frame = section_frame(state, "page_size_frame", {{"-padx", "0"}, {"-pady", "7"}}, false, 1);
  separator_line(state, 1);
  state.maket_frame = section_frame(state, "maket_frame", {{"-padx", "0"}, {"-pady", "5"}}, false, 1);
  separator_line(state, 1);
  state.fixed_parametr_frame = section_frame(state, "fixed_parametr_frame", {{"-padx", "0"}, {"-pady", "5"}}, true, 1);
  separator_line(state, 2);  // row 8 stays empty
  state.csv_frame = section_frame(state, "csv_frame",
                                  {{"-padx", "0"}, {"-pady", "5"}, {"-width", std::to_string(state.line_w)}}, true, 1);
  separator_line(state, 1);
  // r is 11 here, the row variable_parametr_frame takes next; r2 keeps that number after r moves
  // on.
  state.r2 = state.r;
  state.variable_parametr_frame =
      section_frame(state, "variable_parametr_frame", {{"-padx", "10"}, {"-pady", "0"}}, true, 2);  // row 12 free
  // Step 0 leaves r at 13. build_list_section later lowers it by 1 to reach the free row 12, so
  // the two places must change together.
  state.button_print_frame = section_frame(state, "button_print_frame", {{"-padx", "0"}, {"-pady", "0"}}, false, 0);

  // Placed outside the row count, so r is untouched. It shares row 3 with a separator, and column
  // 5 keeps the two apart.
  state.icon_logo_frame = frame(state.frame_main, "icon_logo_frame", {{"-padx", "0"}, {"-pady", "0"}});
  state.icon_logo_frame.grid({{"-row", "3"}, {"-column", "5"}});
}

// Requires logo_frame and a filled state.about. A picture that fails to load does not stop
// start-up: the canvas is still made, with its hint and its click.
void build_logo(State& state) {
  const std::string file = "data\\logo_imprinta.png";
  try {
    state.icon_logo = tk::Photo::from_file(state.interp, platform::resolve(file).string());
  } catch (const std::exception&) {
    std::cerr << "Не найдена картинка " << file << std::endl;
  }
  state.logo_canvas = tk::make("canvas", state.logo_frame, "logo_canvas", {{"-width", "150"}, {"-height", "232"}});
  state.logo_canvas.grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "10"}, {"-sticky", "ne"}, {"-padx", "25"}});
  // When loading threw, icon_logo was not assigned, and this test skips the drawing.
  if (state.icon_logo.valid()) {
    // Anchor nw puts the picture's top left corner at (1, 1); Tk's default centre anchor would
    // leave only its lower right quarter in view.
    state.logo_canvas.call("create", {"image", "1", "1", "-anchor", "nw", "-image", state.icon_logo.name()});
  }
  bind_hint(state, state.logo_canvas, state.about);
  // The click handler holds its own copy of the address, so a later change to site_url does not
  // reach the logo.
  const std::string site = state.shared.web.site_url;
  bind_click(state.logo_canvas, [site] { toolkit::go_website(site); });
}

}  // namespace

// Order matters here: parent frames come before their children, the version before the title and
// the about text, and the about text before the logo that shows it as a hint.
void build_frame(State& state) {
  // Window, title, icon
  state.shared.window = tk::Widget(state.interp, ".");
  state.version = kVersion;
  state.interp.call({"wm", "title", ".", "Импринтор " + state.version});
  set_window_icon(state);
  toolkit::prepare_tk(state.interp);
  // Geometry rule
  apply_geometry(state);
  // Scroll host
  toolkit::build_scroll_host(state.shared, state.shared.window);
  // Context menu
  toolkit::build_context_menu(state.shared, state.shared.window);
  // 5.–6. columns, spacers, separator size, column frames
  build_columns(state);
  // Must be set before build_rows: the 710 pixels give both the separators' length and the width
  // requested for csv_frame.
  state.line_w = 710;
  state.line_h = 2;
  state.line_c = "red";
  build_column_frames(state);
  // Rows of frame_main
  build_rows(state);
  // Start values
  state.about = about_text(state.version);
  state.file_settings = settings::kWorkingFile;
  state.setup_mode = "light";
  state.error = 0;
  // 210 by 297 mm is a portrait A4 sheet, the same numbers build_page_section writes into its size
  // entries.
  state.maketXmm = 210;
  state.maketYmm = 297;
  state.icon_delete_status = "off";
  state.modify_time_csv = 0;
  state.variable_zone = "off";
  // Logo; hint label
  build_logo(state);
  toolkit::build_tip_label(state.shared, state.frame_left, texts::kTipStart);
  // Default background, resize handler
  state.shared.defaultbg = state.shared.window.cget("-background");
  toolkit::bind_window_resize(state.shared);
}

}  // namespace window_parts
}  // namespace imprinta
