// The start-up order of Imprinta and the program entry.
#include <iostream>
#include <optional>
#include <utility>

#include "imprinta/main_window/app.hpp"
#include "imprinta/main_window/settings_load.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/font_catalogue.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/single_copy.hpp"
#include "toolkit/ui/start_up.hpp"
#include "toolkit/ui/update_check.hpp"
#include "toolkit/web.hpp"

namespace imprinta {

namespace window_parts {

void build_font_catalogue(State& state) {
  // Font defaults
  state.font_width = "normal";
  state.font_slant = "roman";
  state.font_name = "Arial";
  state.font_path = "data\\arial.ttf";
  state.shared.BLOCKLIST_NAMES.clear();
  // Catalogue, sorted names and their count on the console
  toolkit::read_font_catalogue(state.shared);
}

}  // namespace window_parts

void start_up(State& state) {
  namespace parts = window_parts;
  // A user error that escapes a handler is shown in its box; the event loop goes on.
  state.interp.set_user_error_handler(
      [&state](const toolkit::UserError& error) { state.dialogs.error(error.title, error.what()); });
  // The update check's page is read while the window is built; the site line takes it near the end.
  toolkit::SitePageFetch site_page(state.shared.web);
  parts::build_frame(state);
  // The loading screen is drawn at once: the font catalogue and the load below take a while.
  toolkit::view_loading_window(state.shared, kStartUpLoadingText);
  state.interp.draw_now(state.shared.frame_loading.child_path("loading_window"));
  // Start values, key validator, first section number: the sections below count from it.
  state.total_people = 0;
  state.total_variable_parametrs = 0;
  state.font_color_RGB = {0, 0, 0};
  state.font_color_HEX = "#000000";
  state.font_list = FontList();
  toolkit::register_vcmd_digits(state.shared, state.interp);
  state.razdel = 1;
  parts::build_page_section(state);
  parts::build_template_section(state);
  // The font defaults come before the rows: their font buttons are drawn in them.
  parts::build_font_catalogue(state);
  parts::build_reader_and_cifron_icons(state);
  parts::build_list_section(state);
  parts::build_fixed_text_section(state);
  parts::build_print_and_preview(state);
  // A missing working file is written with the defaults first, so that the load finds one; the
  // load comes after every widget it fills is built.
  parts::build_settings_file_and_icons(state);
  settings::read_and_load_all_settings(state, state.file_settings);
  parts::bind_seriya_click(state);
  toolkit::bind_close_handler(state.shared);
  toolkit::read_info_with_site(state.shared, state.frame_icons, state.version, toolkit::SiteCheck::with_video,
                               site_page.take());
  // The video icon is clickable only with the address the site line just read.
  parts::build_video_icon(state);
  toolkit::clear_loading_window(state.shared);
}

int run() {
  // Before anything else: a second copy in this folder ends here, touching no file.
  std::optional<platform::InstanceLock> lock = toolkit::claim_working_folder("imprinta", "Импринтор");
  if (!lock) return 1;
  try {
    tk::Interp interp(true, kAppName);
    tk::TkDialogs dialogs(interp);
    State state(interp, dialogs, std::cout);
    state.shared.instance_lock = std::move(*lock);
    toolkit::ensure_dirs_or_tell(dialogs);
    // Nothing of the window can be trusted after a failed step: it is told and the program ends.
    if (!toolkit::run_start_up(dialogs, std::cerr, [&] { start_up(state); })) return 1;
    interp.main_loop();  // returns once the main window is gone
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace imprinta
