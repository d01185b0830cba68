// Where the toolkit's shared widgets sit in Cifron's window, and their console lines.
#pragma once

#include "toolkit/ui/layout.hpp"

namespace cifron {

inline toolkit::WindowLayout toolkit_layout() {
  toolkit::WindowLayout layout;
  layout.page_portrait = {"data\\page_size_P.png", 57, 72, "Загружена новая картинка Портретная"};
  layout.page_landscape = {"data\\page_size_A.png", 59, 47, "Загружена новая картинка Aльбомная"};
  layout.page_portrait_grid = {{"-row", "0"}, {"-column", "5"}, {"-rowspan", "5"}, {"-padx", "10"}, {"-sticky", "e"}};
  layout.page_landscape_grid = layout.page_portrait_grid;
  layout.icon_delete_grid = {{"-row", "1"}, {"-column", "3"}, {"-rowspan", "10"}, {"-sticky", "e"}, {"-padx", "10"}};
  layout.sample_title_grid = {{"-row", "0"}, {"-column", "0"}, {"-pady", "10"}, {"-sticky", ""}};
  layout.sample_paper_grid = {{"-row", "2"}, {"-column", "0"}, {"-rowspan", "1"}, {"-sticky", "nw"}};
  // The screen is drawn before the long step that follows it holds the event loop.
  layout.draw_loading_screen_at_once = true;
  layout.loading_cleared_line = "Удаляю заставку загрузки";
  layout.update_changes_line = toolkit::ChangesLine::written;
  return layout;
}

}  // namespace cifron
