// The icon column at the right edge: settings icons, result folder, spacer, the switch to
// Imprinta, the video channel and the PDF reader.
#include <filesystem>
#include <ostream>

#include "cifron/main_window/app.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/web.hpp"

namespace cifron::window_parts {

namespace {

Icon column_icon(State& state, const std::string& name, const std::string& file, int width, int height,
                 const toolkit::IconPlace& place, const std::string& hint, bool clickable = true) {
  return toolkit::make_column_icon(state.shared, state.frame_icons, name, file, width, height, place, hint, clickable);
}

}  // namespace

void build_reader_and_imprinta_icons(State& state) {
  state.icon_adobe =
      column_icon(state, "icon_adobe", "data\\acrobat.png", 39, 39, {10, "7", "0", ""}, texts::kAdobeHint);
  const std::string reader_url = state.shared.web.pdf_reader_url;
  bind_click(state.icon_adobe.canvas, [reader_url] { toolkit::go_website(reader_url); });
  std::error_code ignored;
  state.isExist_imprinta = std::filesystem::is_regular_file(platform::working_dir() / kImprintaExecutable, ignored);
  if (state.isExist_imprinta) {
    state.icon_cifron_small =
        column_icon(state, "icon_cifron_small", "data\\imprinta.png", 39, 60, {8, "7", "10", ""}, texts::kImprintaHint);
    bind_click(state.icon_cifron_small.canvas, [&state] { start_imprinta(state); });
  } else {
    state.console << texts::kImprintaMissingLine << std::endl;
  }
}

void build_settings_icons(State& state) {
  // The save icon always shows; its hint, which says it shows only after a print, is kept.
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
  // Without an address from the update check the icon keeps its hint but has no click and no
  // hand cursor.
  state.icon_youtube =
      toolkit::build_video_icon(state.shared, state.frame_icons, {9, "20", "0 18", "nw"}, texts::kYoutubeHint);
}

}  // namespace cifron::window_parts
