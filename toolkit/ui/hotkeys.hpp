// Cifron's system-wide hot keys: Ctrl or Alt with an arrow key, whichever program has the
// keyboard focus. A passive listener (the X RECORD extension) watches the key events of the
// whole display on a thread and a connection of its own; it never withholds a key from the
// program that has the focus, looks only at the modifiers and the arrows, and keeps and logs
// no keystroke.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "toolkit/tk/window_only.hpp"

namespace platform {

// One hot key: its combination and the move it asks for, `move_variable_string`(`num`,
// `move_side`), where `num` indexes `list_variable_position_tab`.
struct HotKey {
  const char* combination;  // "ctrl+up"
  int num;
  const char* move_side;  // "up", "down", "left" or "right"
};

// The eight hot keys in their registration order: Ctrl moves the number (Y 6, X 5), Alt moves
// the series (X 2, Y 3).
inline constexpr std::array<HotKey, 8> kHotKeys{{
    {"ctrl+up", 6, "up"},
    {"ctrl+down", 6, "down"},
    {"ctrl+left", 5, "left"},
    {"ctrl+right", 5, "right"},
    {"alt+left", 2, "left"},
    {"alt+right", 2, "right"},
    {"alt+up", 3, "up"},
    {"alt+down", 3, "down"},
}};

// Tells the hot-key presses in a stream of key events. Each key is known by its X key code and
// the keysym of its first group and level, so the hot keys work in every layout. Only which
// modifier keys are down is kept; nothing about any other key.
class HotKeyClassifier {
 public:
  // Notes one key press (`pressed`) or release and returns the hot key it fires: an arrow
  // pressed while only Ctrl keys or only Alt keys (left, right or both) are held. Shift,
  // Super or AltGr held as well fires nothing; lock keys change nothing. Every press of a
  // held arrow fires, so auto-repeat moves on.
  std::optional<HotKey> key_event(unsigned keycode, unsigned long keysym, bool pressed);

 private:
  // Modifier keys down now, by key code, one kind each.
  enum class Kind : unsigned char { none, ctrl, alt, other };
  std::array<Kind, 256> held_{};
};

// The console line of a Wayland session (`wayland_display`, the value of WAYLAND_DISPLAY, set
// and not empty): X RECORD sees the key events of X clients only, so the hot keys reach the
// program only while an X11 program has the focus. "" outside Wayland.
std::string wayland_hot_key_notice(const char* wayland_display);

// Listens to the key events of an X display and calls `on_press` on its own thread for each
// hot-key press. Stops when destroyed.
class HotKeyListener {
 public:
  // Opens two connections to `display_name` ("" for $DISPLAY), reads the key map once and starts
  // listening; when it returns, presses are seen. When the display cannot be opened or has no
  // RECORD extension, one line says so on `console` and nothing is listened to.
  HotKeyListener(const std::string& display_name, std::function<void(const HotKey&)> on_press, std::ostream& console);
  // Stops listening, waits for the thread and closes the connections.
  ~HotKeyListener();
  HotKeyListener(const HotKeyListener&) = delete;
  HotKeyListener& operator=(const HotKeyListener&) = delete;

  bool listening() const { return session_ != nullptr; }

  struct Session;

 private:
  std::unique_ptr<Session> session_;
};

}  // namespace platform
