// The font catalogue read into Shared at start-up, and the close handler that sweeps the
// font-metric caches.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/errors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// Start-up step: empties BLOCKLIST_NAMES, fills fonts_map and font_names from the installed
// fonts and writes "Найдено и отсортировано шрифтов: <count>".
void read_font_catalogue(Shared& shared);
// Close handler: releases the grab, destroys the main window, sweeps the font-cache folder.
void clear_fonts_folder(Shared& shared);
// Installs clear_fonts_folder as the WM_DELETE_WINDOW handler of shared.window.
void bind_close_handler(Shared& shared);

}  // namespace toolkit
