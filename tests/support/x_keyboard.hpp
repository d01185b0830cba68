// The X server's keyboard for GUI tests: layouts, the locked group and key presses sent
// through the XTEST extension, on the display connection of Tk.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace tk {
class Interp;
}

namespace testing_support {

// Runs "setxkbmap -layout <layouts>"; true on success. Call it while a Tk connection is
// open: Xvfb resets its keymap when its last client goes.
bool set_keyboard_layouts(const std::string& layouts);
// Locks the keyboard group (0 the first layout, 1 the second).
void lock_keyboard_group(tk::Interp& interp, int group);
// The X key code of the key that carries the Latin letter `letter` ('a' to 'z').
int keycode_of_letter(tk::Interp& interp, char letter);
// Presses and releases Ctrl with the key of `letter`, as a user would.
void press_ctrl_with_letter(tk::Interp& interp, char letter);
// Types `keys` (small Latin letters, digits, ",", "." and "-") key by key.
void type_keys(tk::Interp& interp, const std::string& keys);
// Presses (`pressed`) or releases, through XTEST on the connection `display` (any client's),
// the key that carries the keysym named `keysym` ("Control_R", "Down"), and waits until the
// server has it.
void send_key(_XDisplay* display, const std::string& keysym, bool pressed);
// Presses the keys `held` in order, presses and releases `key`, then lets the held keys go in
// the reverse order: {"Control_L"}, "Down" is Ctrl+Down.
void press_keys(_XDisplay* display, const std::vector<std::string>& held, const std::string& key);

}  // namespace testing_support
