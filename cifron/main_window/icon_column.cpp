// The icon column at the right edge: settings icons, result folder, spacer, the switch to
// Imprinta, the video channel and the PDF reader.
#include <filesystem>
#include <ostream>

#include "cifron/main_window/app.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace cifron::window_parts {

namespace {

Icon column_icon(State& state, const std::string& name, const std::string& file, int width, int height,
                 const toolkit::IconPlace& place, const std::string& hint, bool clickable = true) {
  return toolkit::make_column_icon(state.shared, state.frame_icons, name, file, width, height, place, hint, clickable);
}

}  // namespace

void build_reader_and_imprinta_icons(State& state) {
  state.icon_adobe = column_icon(state, "icon_adobe", "data\\acrobat.png", 39, 39, {10, "7", "0", ""}, texts::kAdobeHint);
  const std::string reader_url = state.shared.web.pdf_reader_url;
  bind_click(state.icon_adobe.canvas, [reader_url] { toolkit::go_website(reader_url); });
  std::error_code ignored;
  state.isExist_imprinta = std::filesystem::is_regular_file(platform::working_dir() / kImprintaExecutable, ignored);
  if (state.isExist_imprinta) {
    state.icon_cifron_small = column_icon(state, "icon_cifron_small", "data\\imprinta.png", 39, 60, {8, "7", "10", ""},
                                          texts::kImprintaHint);
    bind_click(state.icon_cifron_small.canvas, [&state] { start_imprinta(state); });
  } else {
    state.console << texts::kImprintaMissingLine << std::endl;
  }
}

void build_settings_icons(State& state) {
  state.icon_reset = column_icon(state, "icon_reset", "data\\reset.png", 30, 39, {3, "20", "10", "nw"}, texts::kResetHint);
  bind_click(state.icon_reset.canvas, [&state] { settings::reset_settings(state); });
  // The save icon always shows; its hint, which says it shows only after a print, is kept.
  state.icon_save = column_icon(state, "icon_save", "data\\save.png", 34, 41, {1, "20", "5", "nw"}, texts::kSaveHint);
  bind_click(state.icon_save.canvas, [&state] { settings::save_settings_in_user_file(state); });
  state.icon_load = column_icon(state, "icon_load", "data\\load.png", 34, 41, {2, "20", "5", "nw"}, texts::kLoadHint);
  bind_click(state.icon_load.canvas, [&state] { settings::load_settings_from_user_file(state); });
  state.icon_folder_with_pdf = column_icon(state, "icon_folder_with_pdf", "data\\folder_with_pdf.png", 34, 40,
                                           {4, "20", "5 10", "nw"}, texts::kFolderHint);
  bind_click(state.icon_folder_with_pdf.canvas, [] { toolkit::go_website("pdf\\"); });
  // The spacer only holds its canvas: no picture, no cursor, no hint, no click.
  state.icon_otstyp.canvas =
      tk::make("canvas", state.frame_icons, "icon_otstyp", {{"-width", "34"}, {"-height", "250"}});
  state.icon_otstyp.canvas.grid({{"-row", "7"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "0"}, {"-sticky", "nw"}});
}

void build_video_icon(State& state) {
  // Without an address from the update check the icon keeps its hint but has no click and no
  // hand cursor.
  const bool has_address = state.shared.video_URL.has_value();
  state.icon_youtube = column_icon(state, "icon_youtube", "data\\youtube.png", 39, 27, {9, "20", "0 18", "nw"},
                                   texts::kYoutubeHint, has_address);
  if (has_address) {
    const std::string url = *state.shared.video_URL;
    bind_click(state.icon_youtube.canvas, [url] { toolkit::go_website(url); });
  }
}

}  // namespace cifron::window_parts
