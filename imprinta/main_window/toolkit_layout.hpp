// Where the toolkit's shared widgets sit in Imprinta's window, and their console lines.
#pragma once

#include "toolkit/ui/layout.hpp"

namespace imprinta {

inline toolkit::WindowLayout toolkit_layout() {
  toolkit::WindowLayout layout;
  layout.page_portrait = {"data\\page_size_P_P.png", 45, 57, "Загружена новая картинка Портрет"};
  layout.page_landscape = {"data\\page_size_A_P.png", 57, 45, "Загружена новая картинка Aльбом"};
  // Both pictures share one cell, and the padding counts on either side: portrait takes 45 + 2 ×
  // 27 = 99 pixels, landscape 57 + 2 × 20 = 97. Swapping them therefore hardly shifts the column;
  // change a picture's width and its padding together.
  layout.page_portrait_grid = {{"-row", "0"}, {"-column", "7"}, {"-rowspan", "4"}, {"-padx", "27"}, {"-sticky", "e"}};
  layout.page_landscape_grid = {{"-row", "0"}, {"-column", "7"}, {"-rowspan", "4"}, {"-padx", "20"}, {"-sticky", "e"}};
  layout.icon_delete_grid = {{"-row", "0"}, {"-column", "3"}, {"-sticky", "e"}, {"-padx", "0"}};
  layout.sample_title_grid = {{"-row", "0"}, {"-column", "0"}, {"-pady", "10"}, {"-sticky", "s"}};
  layout.sample_paper_grid = {{"-row", "1"}, {"-column", "0"}, {"-sticky", "nw"}};
  // start_up draws the loading screen itself with draw_now, right after creating it.
  layout.draw_loading_screen_at_once = false;
  layout.loading_cleared_line = "Удаляю заставку";
  layout.update_changes_line = toolkit::ChangesLine::left_out;
  return layout;
}

}  // namespace imprinta
