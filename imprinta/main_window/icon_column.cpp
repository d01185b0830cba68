// The icon column at the top right: settings icons, output folder, spacer, the other
// program, the video channel and the PDF reader.
#include <filesystem>
#include <ostream>

#include "imprinta/main_window/app.hpp"
#include "imprinta/main_window/settings_load.hpp"
#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/web.hpp"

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
  // The PDF reader's download page
  state.icon_adobe =
      column_icon(state, "icon_adobe", "data\\acrobat.png", 39, 39, {11, "7", "5 0", ""}, texts::kAdobeHint);
  const std::string reader_url = state.shared.web.pdf_reader_url;
  bind_click(state.icon_adobe.canvas, [reader_url] { toolkit::go_website(reader_url); });
  // The other program, when it lies beside ours at start-up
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
  // Default settings document; the test names the working file itself
  std::error_code ignored;
  state.isExist_settings = std::filesystem::exists(platform::working_dir() / settings::kWorkingFile, ignored);
  if (!state.isExist_settings) {
    state.console << texts::kSettingsMissingLine << std::endl;
    settings::create_settings_file(state);
  }
  // Reset, save, load, output folder, spacer
  toolkit::SettingsIcons icons = toolkit::build_settings_icons(
      state.shared, state.frame_icons,
      {texts::kResetHint, texts::kSaveHint, texts::kLoadHint, [&state] { settings::reset_settings(state); },
       [&state] { settings::save_settings_in_user_file(state); },
       [&state] { settings::load_settings_from_user_file(state); }});
  state.icon_reset = icons.icon_reset;
  state.icon_save = icons.icon_save;
  state.icon_load = icons.icon_load;
  state.icon_folder_with_pdf = icons.icon_folder_with_pdf;
  state.icon_otstyp = icons.icon_otstyp;
}

void build_video_icon(State& state) {
  // Without an address from the update check the icon keeps its hint but has no click
  // and no hand cursor.
  state.icon_youtube =
      toolkit::build_video_icon(state.shared, state.frame_icons, {10, "20", "0 10", "nw"}, texts::kYoutubeHint);
}

}  // namespace imprinta::window_parts
