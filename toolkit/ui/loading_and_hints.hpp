// The loading screen over the columns and the hint label.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// Shows a new loading screen with one line of text over columns 1 to 3 of second_frame
// and points shared.frame_loading at it; an earlier screen stays underneath. In Cifron it
// also processes the pending idle tasks, so that the screen is drawn at once.
void view_loading_window(Shared& shared, const std::string& loading_window_text);
// Destroys shared.frame_loading (no error when it is gone) and writes the console line
// "Удаляю заставку" (Cifron: "Удаляю заставку загрузки").
void clear_loading_window(Shared& shared);

// The loading screen as a guard: shown by the constructor, removed by the destructor (no
// console line), so every path out of a long operation takes it away.
class LoadingScreen {
 public:
  LoadingScreen(Shared& shared, const std::string& text);
  ~LoadingScreen();
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;
  // Removes this screen now, with the console line of clear_loading_window.
  void clear();

 private:
  Shared& shared_;
  tk::Widget frame_;
};

// Makes the hint label tip_lb in `frame_left` (grid row 1, column 0) showing `start_text`.
void build_tip_label(Shared& shared, const tk::Widget& frame_left, const std::string& start_text);
// Writes `tip` into tip_lb.
void on_enter(Shared& shared, const std::string& tip);
// Empties tip_lb.
void on_leave(Shared& shared);
// Binds <Enter> of `widget` to on_enter with `tip` (fixed now) and <Leave> to on_leave.
void bind_hint(Shared& shared, const tk::Widget& widget, const std::string& tip);

}  // namespace toolkit
