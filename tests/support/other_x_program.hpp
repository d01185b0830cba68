// Another program's window on the X server, for the hot-key tests: it takes the keyboard focus
// and records the key presses that reach it. Include it after Google Test: Xlib's macros (None,
// Bool) would clash with its names.
#pragma once

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <vector>

namespace testing_support {

// Another program's window, with the keyboard focus, on a connection of its own.
class OtherProgram {
 public:
  OtherProgram() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    for (XEvent event; event.type != MapNotify;) XWindowEvent(display_, window_, StructureNotifyMask, &event);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~OtherProgram() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool ready() const { return display_ != nullptr; }
  // Its connection, through which the tests send their key presses.
  Display* display() const { return display_; }
  // Whether the window has the keyboard focus.
  bool focused() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window_;
  }
  // Reads the presses of other keys than modifiers and locks that have reached the window.
  void read() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      const KeySym keysym = event.type == KeyPress ? XLookupKeysym(&event.xkey, 0) : NoSymbol;
      if (keysym != NoSymbol && !IsModifierKey(keysym)) {
        presses.push_back({keysym, event.xkey.state & (ControlMask | Mod1Mask | ShiftMask)});
      }
    }
  }

  struct Press {
    KeySym keysym;
    unsigned modifiers;
    bool operator==(const Press&) const = default;
  };
  std::vector<Press> presses;

 private:
  Display* display_ = nullptr;
  Window window_ = None;
};

}  // namespace testing_support
