// Where the toolkit's shared widgets sit in each program's window and what they say on the
// console: each program gives its own WindowLayout to Shared at start-up, so that the toolkit
// itself never asks which program it serves.
#pragma once

#include <string>

#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

// An orientation picture of the page section.
struct PagePicture {
  std::string file;  // stored form, "data\\page_size_P.png"
  int width = 0;
  int height = 0;
  std::string console_line;  // written once it is shown
};

struct WindowLayout {
  // The orientation picture of the page section: picture and grid cell, portrait and landscape.
  PagePicture page_portrait, page_landscape;
  tk::Options page_portrait_grid, page_landscape_grid;
  // The template cancel icon's cell in the template section.
  tk::Options icon_delete_grid;
  // The title over the blank preview sheet, and the sheet's cell.
  tk::Options sample_title_grid, sample_paper_grid;
  // Whether a new loading screen is drawn before the call returns (the pending idle tasks run).
  bool draw_loading_screen_at_once = false;
  // The console line when the loading screen goes.
  std::string loading_cleared_line;
  // Whether the update check at start-up writes the change list it found.
  ChangesLine update_changes_line = ChangesLine::left_out;
};

}  // namespace toolkit
