// The scrolling host of the main window: the canvas every column lives in, its scroll bars while
// the window is small, the wheel.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/input_rules.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// Makes super_main_frame, sec, my_canvas and second_frame in `window` and sets
// scrollsbar_status to "off"; stores all five in `shared`.
void build_scroll_host(Shared& shared, const tk::Widget& window);
// The two one-pixel struts of the preview column `frame_right` (canvases vertical_spacer, 1 x 960,
// and horizontal_spacer, 800 x 1), which keep it at least 800 wide and 960 high.
void build_preview_struts(const tk::Widget& frame_right);
// Binds <Configure> of shared.window to on_window_resize.
void bind_window_resize(Shared& shared);
// Shows both scroll bars and the application-wide wheel binding while the window is
// below 1920 x 1000, removes them at or above; ignores events of inner widgets.
void on_window_resize(Shared& shared, const tk::Event& event);
// Scrolls my_canvas vertically by wheel_units(event.delta) units.
void _on_mousewheel(Shared& shared, const tk::Event& event);

}  // namespace toolkit
