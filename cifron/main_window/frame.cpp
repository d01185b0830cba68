// The main window and its frame: title, icon, size, scroll host, the four columns, the rows of
// frame_main, the picture holders, the logo and the hint label.
#include <iostream>

#include "cifron/main_window/app.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/scroll_host.hpp"
#include "toolkit/ui/tk_setup.hpp"
#include "toolkit/web.hpp"

namespace cifron {

void build_main_window(tk::Interp& interp) {
  interp.call({"wm", "title", ".", std::string("Цифрон ") + kVersion});
  toolkit::prepare_tk(interp);
}

namespace window_parts {
namespace {

tk::Widget frame(const tk::Widget& parent, const std::string& name, const tk::Options& options = {}) {
  return tk::make("frame", parent, name, options);
}

void apply_geometry(State& state) {
  state.screen_width = tk::to_int(state.interp.call({"winfo", "screenwidth", "."}));
  state.screen_height = tk::to_int(state.interp.call({"winfo", "screenheight", "."}));
  state.console << state.screen_width << " x " << state.screen_height << std::endl;
  const toolkit::WindowGeometry geometry = toolkit::window_geometry(state.screen_width);
  state.console << geometry.console_line << std::endl;
  state.window_width = geometry.width;
  state.window_height = geometry.height;
  toolkit::apply_window_geometry(state.window, geometry);
}

void build_columns(State& state) {
  state.frame_left = frame(state.second_frame, "frame_left");
  state.frame_left.grid({{"-row", "0"}, {"-column", "0"}, {"-sticky", "NE"}, {"-padx", "20"}, {"-pady", "20"}});
  state.frame_main = frame(state.second_frame, "frame_main");
  state.frame_main.grid({{"-row", "0"}, {"-column", "1"}, {"-sticky", "NS"}, {"-padx", "30"}, {"-pady", "20"}});
  // The preview column's margins are smaller than 30 pixels all round: its 960-pixel strut with
  // 30 above and below would already pass the 1002 pixels of a FullHD window, and the four
  // columns with Linux's fonts would pass its 1900 pixels of width.
  state.frame_right = frame(state.second_frame, "frame_right", {{"-width", "800"}, {"-height", "960"}});
  state.frame_right.grid({{"-row", "0"}, {"-column", "2"}, {"-sticky", "NS"}, {"-padx", "10 0"}, {"-pady", "10 0"}});
  state.frame_icons = frame(state.second_frame, "frame_icons", {{"-width", "1"}});
  state.frame_icons.grid({{"-row", "0"}, {"-column", "3"}, {"-sticky", "NE"}, {"-padx", "0 20"}, {"-pady", "15"}});

  toolkit::build_preview_struts(state.frame_right);

  state.logo_frame = frame(state.frame_left, "logo_frame", {{"-padx", "0"}});
  state.logo_frame.grid({{"-row", "0"}, {"-column", "0"}, {"-sticky", "NE"}, {"-pady", "20"}});
  state.tips_frame = frame(state.frame_right, "tips_frame", {{"-padx", "5"}, {"-pady", "5"}});
  state.tips_frame.grid({{"-row", "0"}, {"-column", "2"}, {"-rowspan", "3"}, {"-padx", "30"}, {"-sticky", "WENS"}});
  // stays empty; without the 20-pixel margins of its cell, which would only lengthen the column
  state.sample_title_frame = frame(state.frame_right, "sample_title_frame", {{"-padx", "0"}, {"-pady", "0"}});
  state.sample_title_frame.grid({{"-row", "3"}, {"-column", "2"}, {"-rowspan", "1"}, {"-sticky", "S"}});
  state.img_blank_frame = frame(state.frame_right, "img_blank_frame", {{"-padx", "0"}});
  state.img_blank_frame.grid({{"-row", "1"}, {"-column", "0"}, {"-padx", "10"}});
}

// Rows 0 to 18 of frame_main, column 1: a red line above each section frame and the print
// button's frame; row 14 stays empty.
void build_rows(State& state) {
  const auto line = [&state](int row) {
    auto separator = tk::make("canvas", state.frame_main, "line_" + std::to_string(row),
                              {{"-background", state.line_c},
                               {"-width", std::to_string(state.line_w)},
                               {"-height", std::to_string(state.line_h)}});
    separator.grid({{"-row", std::to_string(row)}, {"-column", "1"}});
    state.separator_lines.push_back(separator);
  };
  const auto section = [&state](int row, const std::string& name) {
    auto section_frame = frame(state.frame_main, name, {{"-padx", "0"}, {"-pady", "5"}});
    section_frame.grid({{"-row", std::to_string(row)}, {"-column", "1"}});
    return section_frame;
  };
  line(0);
  state.maket_frame = section(1, "maket_frame");
  line(2);
  state.font_frame = section(3, "font_frame");
  line(4);
  state.seriya_frame = section(5, "seriya_frame");
  line(6);
  state.number_frame = section(7, "number_frame");
  line(8);
  state.duplicat_frame = section(9, "duplicat_frame");
  line(10);
  state.number_copy_frame = section(11, "number_copy_frame");
  line(12);
  state.page_size_frame = section(13, "page_size_frame");
  line(15);
  state.crop_frame = section(16, "crop_frame");
  line(17);
  state.button_print_frame = section(18, "button_print_frame");

  state.icon_logo_frame = frame(state.frame_main, "icon_logo_frame", {{"-padx", "0"}, {"-pady", "0"}});
  state.icon_logo_frame.grid({{"-row", "3"}, {"-column", "5"}});
}

void build_logo(State& state) {
  Icon logo =
      toolkit::make_icon_or_blank(state.logo_frame, "logo_canvas", "data\\logo_cifron.png", 150, 232, 1, 1, false);
  state.logo_canvas = logo.canvas;
  state.icon_logo = logo.picture;
  state.logo_canvas.grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "10"}, {"-sticky", "ne"}, {"-padx", "25"}});
  bind_hint(state, state.logo_canvas, state.about);
  const std::string site = state.shared.web.site_url;
  bind_click(state.logo_canvas, [site] { toolkit::go_website(site); });
}

}  // namespace

void build_frame(State& state) {
  state.about = texts::about_text(state.version);
  state.tip = texts::kTipStart;
  // window, title, icon (a PNG: X11 takes no .ico)
  state.window = tk::Widget(state.interp, ".");
  build_main_window(state.interp);
  state.window_icon = toolkit::set_window_icon(state.interp, "data\\cifron_window.png");
  // the change notes of this version
  state.console << texts::kChangeNote1 << std::endl << texts::kChangeNote2 << std::endl << std::endl;
  // screen size, window size
  apply_geometry(state);
  // scroll host
  toolkit::build_scroll_host(state.shared, state.window);
  // columns, struts, column frames
  build_columns(state);
  // separators and section frames
  build_rows(state);
  // logo, hint label
  build_logo(state);
  toolkit::build_tip_label(state.shared, state.frame_left, state.tip);
  // default background, resize handler
  state.defaultbg = state.window.cget("-background");
  state.shared.defaultbg = state.defaultbg;
  toolkit::bind_window_resize(state.shared);
}

void build_picture_holders(State& state) {
  for (auto [holder, name] : {std::pair{&state.icon_maket_frame, "icon_maket_frame"},
                              {&state.icon_font_frame, "icon_font_frame"},
                              {&state.icon_seriya_XY_frame, "icon_seriya_XY_frame"},
                              {&state.icon_arrow_frame, "icon_arrow_frame"},
                              {&state.icon_total_digits_frame, "icon_total_digits_frame"},
                              {&state.icon_number_XY_frame, "icon_number_XY_frame"},
                              {&state.icon_duplicat_XY_frame, "icon_duplicat_XY_frame"},
                              {&state.icon_number_copy_frame, "icon_number_copy_frame"},
                              {&state.icon_page_size_frame, "icon_page_size_frame"},
                              {&state.icon_crop_frame, "icon_crop_frame"}}) {
    // Never placed: a holder only carries its canvas.
    holder->frame = frame(state.frame_main, name, {{"-padx", "0"}, {"-pady", "0"}});
  }
}

}  // namespace window_parts
}  // namespace cifron
