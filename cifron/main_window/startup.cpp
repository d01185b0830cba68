// The start-up order of Cifron and the program entry.
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "cifron/main_window/app.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/font_catalogue.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/single_copy.hpp"
#include "toolkit/ui/start_up.hpp"
#include "toolkit/ui/update_check.hpp"
#include "toolkit/web.hpp"

namespace cifron {

namespace {

void set_start_values(State& state) {
  state.setup_mode = "full";
  state.maketXmm = 210;
  state.maketYmm = 297;
  state.error = 0;
  state.font_name = "Arial";
  state.font_path = "data\\arial.ttf";
  state.font_color_RGB = "(0, 0, 0)";
  state.file_settings = "settings-c.csf";
}

void ensure_settings_file(State& state) {
  std::error_code ignored;
  state.isExist_settings = std::filesystem::exists(platform::working_dir() / "settings-c.csf", ignored);
  if (!state.isExist_settings) {
    state.console << texts::kSettingsMissingLine << std::endl;
    settings::create_settings_file(state);
  }
}

// The first check reads the version and the video address, the second only the version; both
// read the one page, fetched since the first step, so an offline start waits for one time-out
// at most, not two, and that while the window is built.
void update_check_and_video_icon(State& state, toolkit::SitePageFetch& site_page) {
  const std::optional<std::string> page = site_page.take();
  toolkit::read_info_with_site(state.shared, state.frame_icons, state.version, toolkit::SiteCheck::with_video, page);
  window_parts::build_video_icon(state);
  toolkit::read_info_with_site(state.shared, state.frame_icons, state.version, toolkit::SiteCheck::without_video, page);
}

}  // namespace

void bind_hot_keys(State& state) {
  state.hot_keys = std::make_unique<toolkit::HotKeyBridge>(
      state.interp, state.busy,
      // A held key's moves are carried out together, then drawn once.
      [&state](int num, const std::string& move_side) {
        if (options::step_variable_string(state, num, move_side)) state.hot_key_refresh_due = true;
      },
      [&state] {
        if (std::exchange(state.hot_key_refresh_due, false)) {
          preview_output::refresh_sample(state);
        }
      });
  state.hot_keys->listen(state.console);
}

void start_up(State& state) {
  namespace parts = window_parts;
  // A user error that escapes a handler is shown in its box; the event loop goes on.
  state.interp.set_user_error_handler(
      [&state](const toolkit::UserError& error) { state.dialogs.error(error.title, error.what()); });
  // The builders keep their order: Tk's keyboard traversal follows the order in which widgets
  // are made, so moving one moves where Tab goes. The loading screen stands over the frame
  // while the rest is built. The settings file exists before its icons and the load; the load
  // fills widgets that all exist by then, and the crop-mark rule, the hot keys and the first
  // preview work on the loaded values. The site page is fetched while the window is built and
  // taken by the update check; the loading screen is drawn at once, before the rest is built.
  toolkit::SitePageFetch site_page(state.shared.web);
  parts::build_frame(state);
  toolkit::view_loading_window(state.shared, texts::kStartUpLoadingText);
  state.interp.draw_now(state.shared.frame_loading.child_path("loading_window"));
  parts::build_reader_and_imprinta_icons(state);
  parts::build_picture_holders(state);
  set_start_values(state);
  parts::build_template_section(state);
  parts::build_number_rows(state);
  parts::build_font_catalogue(state);
  parts::build_font_rows_and_number_positions(state);
  parts::build_copies_and_repeat_sections(state);
  parts::build_series_section(state);
  parts::build_page_section(state);
  parts::build_series_check_box(state);
  parts::build_crop_section(state);
  parts::build_print_and_preview(state);
  parts::build_preview_controls(state);
  ensure_settings_file(state);
  parts::build_settings_icons(state);
  settings::read_and_load_all_settings(state, state.file_settings);
  apply_crop_marks_availability(state);
  bind_hot_keys(state);
  toolkit::bind_close_handler(state.shared);
  update_check_and_video_icon(state, site_page);
  preview_output::refresh_sample(state);
  toolkit::clear_loading_window(state.shared);
}

int run() {
  // Before anything else: a second copy in this folder ends here, touching no file.
  std::optional<platform::InstanceLock> lock = toolkit::claim_working_folder("cifron", "Цифрон");
  if (!lock) return 1;
  try {
    tk::Interp interp(true, kAppName);
    tk::TkDialogs dialogs(interp);
    State state(interp, dialogs, std::cout);
    state.shared.instance_lock = std::move(*lock);
    toolkit::ensure_dirs_or_tell(state.dialogs);
    // Nothing of the window can be trusted after a failed step: it is told and the program ends.
    if (!toolkit::run_start_up(state.dialogs, std::cerr, [&] { start_up(state); })) return 1;
    state.hot_keys->event_loop_started();
    interp.main_loop();  // returns once the main window is gone
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace cifron
