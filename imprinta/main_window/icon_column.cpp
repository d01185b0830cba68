// The icon column at the top right: settings icons, output folder, spacer, the other
// program, the video channel and the PDF reader.
#include <filesystem>
#include <ostream>

#include "imprinta/main_window/app.hpp"
#include "imprinta/main_window/neighbours.hpp"
#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace imprinta::window_parts {

namespace {

// A clickable icon of frame_icons with its picture at (2, 2), its grid cell and its hint.
Icon column_icon(State& state, const std::string& name, const std::string& file, int width, int height,
                 const toolkit::IconPlace& place, const char* hint, bool clickable = true) {
  return toolkit::make_column_icon(state.shared, state.frame_icons, name, file, width, height, place,
                                   hint != nullptr ? hint : "", clickable);
}

}  // namespace

void build_reader_and_cifron_icons(State& state) {
  // 18. the PDF reader's download page
  state.icon_adobe =
      column_icon(state, "icon_adobe", "data\\acrobat.png", 39, 39, {11, "7", "5 0", ""}, texts::kAdobeHint);
  const std::string reader_url = state.shared.web.pdf_reader_url;
  bind_click(state.icon_adobe.canvas, [reader_url] { toolkit::go_website(reader_url); });
  // 19. the other program, when it lies beside ours at start-up
  std::error_code ignored;
  state.isExist_cifron = std::filesystem::is_regular_file(platform::working_dir() / kCifronExecutable, ignored);
  if (state.isExist_cifron) {
    state.icon_cifron_small =
        column_icon(state, "icon_cifron_small", "data\\cifron.png", 39, 60, {9, "0", "10", ""}, texts::kCifronHint);
    bind_click(state.icon_cifron_small.canvas, [&state] { start_cifron(state); });
  } else {
    state.console << texts::kCifronMissingLine << std::endl;
  }
}

void build_settings_file_and_icons(State& state) {
  // 29. default settings document; the test names the working file itself
  std::error_code ignored;
  state.isExist_settings = std::filesystem::exists(platform::working_dir() / "settings-i.isf", ignored);
  if (!state.isExist_settings) {
    state.console << texts::kSettingsMissingLine << std::endl;
    settings::create_settings_file(state);
  }
  // 30. reset, save, load, output folder, spacer
  state.icon_reset =
      column_icon(state, "icon_reset", "data\\reset.png", 30, 39, {3, "20", "10", "nw"}, texts::kResetHint);
  bind_click(state.icon_reset.canvas, [&state] { settings::reset_settings(state); });
  state.icon_save = column_icon(state, "icon_save", "data\\save.png", 34, 41, {1, "20", "5", "nw"}, texts::kSaveHint);
  bind_click(state.icon_save.canvas, [&state] { settings::save_settings_in_user_file(state); });
  state.icon_load = column_icon(state, "icon_load", "data\\load.png", 34, 41, {2, "20", "5", "nw"}, texts::kLoadHint);
  bind_click(state.icon_load.canvas, [&state] { settings::load_settings_from_user_file(state); });
  state.icon_folder_with_pdf = column_icon(state, "icon_folder_with_pdf", "data\\folder_with_pdf.png", 34, 40,
                                           {4, "20", "5 10", "nw"}, texts::kFolderHint);
  bind_click(state.icon_folder_with_pdf.canvas, [] { toolkit::go_website("pdf\\"); });
  // The spacer only holds its canvas: no picture drawn, no cursor, no hint, no click.
  state.icon_otstyp.canvas =
      tk::make("canvas", state.frame_icons, "icon_otstyp", {{"-width", "34"}, {"-height", "250"}});
  state.icon_otstyp.canvas.grid({{"-row", "7"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "0"}, {"-sticky", "nw"}});
}

void build_video_icon(State& state) {
  // 35. Without an address from the update check the icon keeps its hint but has no click
  // and no hand cursor.
  const bool has_address = state.video_URL.has_value();
  state.icon_youtube = column_icon(state, "icon_youtube", "data\\youtube.png", 39, 27, {10, "20", "0 10", "nw"},
                                   texts::kYoutubeHint, has_address);
  if (has_address) {
    const std::string url = *state.video_URL;
    bind_click(state.icon_youtube.canvas, [url] { toolkit::go_website(url); });
  }
}

}  // namespace imprinta::window_parts
