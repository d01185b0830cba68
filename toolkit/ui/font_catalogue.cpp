// The font catalogue read into the window's Shared, and the close handler that sweeps the
// font-metric caches once the window has gone.
#include "toolkit/ui/font_catalogue.hpp"

#include "toolkit/base/print_progress.hpp"
#include "toolkit/platform/font_source.hpp"

namespace toolkit {

void read_font_catalogue(Shared& shared) {
  shared.BLOCKLIST_NAMES.clear();
  shared.fonts_map = get_truetype_fonts_map(shared.BLOCKLIST_NAMES, *shared.console);
  shared.font_names.clear();
  for (const auto& entry : shared.fonts_map) shared.font_names.push_back(entry.first);
  *shared.console << "Найдено и отсортировано шрифтов: " << shared.font_names.size() << std::endl;
}

void clear_fonts_folder(Shared& shared) {
  tk::Interp& interp = shared.window.interp();
  interp.try_call({"grab", "release", shared.window.path()});
  shared.window.destroy();
  sweep_font_caches(shared.font_cache_folder ? *shared.font_cache_folder : platform::font_cache_folder(),
                    *shared.console);
}

void bind_close_handler(Shared& shared) {
  tk::Interp& interp = shared.window.interp();
  const std::string command = interp.add_command([&shared](const tk::Args&) {
    // During a print the window stays until the print has ended: it uses the window to the end.
    if (shared.print_session != nullptr) {
      shared.print_session->close_asked();
      return;
    }
    clear_fonts_folder(shared);
  });
  interp.call({"wm", "protocol", shared.window.path(), "WM_DELETE_WINDOW", command});
}

}  // namespace toolkit
