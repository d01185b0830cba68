// The values both programs' windows share through the toolkit (one Shared in each program's
// State): the scrolling host, the loading screen, the hint label, the icons, the fonts found,
// the update check's findings. Its area headers beside it in toolkit/ui/ hold the functions:
// the Tk set-up (stock dialogs' language,
// fonts, maximised state, texts fitted to widgets), the scrolling main window host, the
// loading screen and the hint label, entry checks and the clipboard aids of text boxes,
// the page-size, template-cancel and new-version icons, the blank preview sheet, the
// font-cache sweep at exit, the TrueType font catalogue, the update check and web links.
//
// Each program keeps one `Shared` in its State; the functions read and change it and
// the widgets it names. Where Imprinta and Cifron differ, `Shared::layout` (each program's own) says how.
// The widget functions run on the GUI thread; `Shared` must outlive the Tk bindings
// the functions make (it lives in the program's State for the whole run).
#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/fonts.hpp"
#include "toolkit/platform/instance_lock.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/layout.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

// A picture and the canvas that shows it (the programs' "icon_…" values).
struct Icon {
  tk::Photo picture;
  tk::Widget canvas;
};

class PrintSession;

// The toolkit's program-wide values, held by each program's State.
struct Shared {
  WindowLayout layout;  // the program's own, set at start-up
  WebSettings web;
  // Folder swept for font-metric caches at exit; unset means platform::font_cache_folder().
  std::optional<std::filesystem::path> font_cache_folder;
  std::ostream* console = &std::cout;  // where the console lines go

  // Scrolling host: made by build_scroll_host (or by the caller, then stored here).
  tk::Widget window;            // the main window "."
  tk::Widget super_main_frame;  // outer frame of the window
  tk::Widget sec;               // bottom strip of the horizontal scroll bar
  tk::Widget my_canvas;         // the scrolled surface
  tk::Widget second_frame;      // holds every column and the loading screen
  std::string scrollsbar_status = "off";
  tk::Widget x_scrollbar, y_scrollbar;  // exist from the first time the window is small

  std::string defaultbg;     // background of the loading screen; read from the window when empty
  tk::Widget frame_loading;  // the newest loading screen (may be destroyed already)
  // The print under way (toolkit/base/print_progress.hpp), and whether the close box asked to close
  // the window once it has ended.
  PrintSession* print_session = nullptr;
  bool close_after_print = false;
  tk::Widget tip_lb;        // the hint label
  std::string vcmd_digits;  // -validatecommand value of the digit-only entries
  tk::Widget m;             // context menu of the fixed-text boxes

  Icon icon_page_size;    // orientation picture of the page section
  Icon icon_delete;       // template cancel icon (canvas destroyed when cancelled)
  Icon icon_new_version;  // exists only when the update check found a newer version

  FontsMap fonts_map;
  std::vector<std::string> font_names;
  BlockList BLOCKLIST_NAMES;

  std::optional<std::string> actual_version_tavreks;
  std::optional<std::string> tavrek_changes;
  std::optional<std::string> video_URL;  // only an http(s) address is ever stored

  // This copy's hold on the working folder; let go while the other program runs after a switch.
  platform::InstanceLock instance_lock;
};

}  // namespace toolkit
