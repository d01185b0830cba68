// Giving a widget the keyboard focus before a test sends it keys.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "toolkit/tk/tk.hpp"

namespace testing_support {

// Forces the focus onto `path` and waits (at most two seconds, asking again) until Tk reports
// it there: the X server hands the focus over asynchronously, and a key event generated before that reaches
// the widget that had the focus. Generate the key event right after, with no update between:
// other test programs on the same display take the focus too, and Tk drops a key event once
// it has read that its window lost the focus.
inline void focus_and_wait(tk::Interp& interp, const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    // Asked again each time: another program may have taken the focus after it came here.
    interp.call({"focus", "-force", path});
    interp.update();
    if (interp.call({"focus"}) == path) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testing_support
