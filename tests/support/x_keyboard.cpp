/*
 * Sends keyboard input through the X server with XTEST, so that a program under test receives it
 * as real key events and not as ones generated inside Tk. Letters and keysym names become key
 * codes by the keymap of the moment, so the layouts have to be set before keys are sent. Functions
 * that send events end with XSync, which returns once the server has processed them. Only
 * type_keys also runs Tk's event loop; after the others the caller has to update.
 */
#include "support/x_keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <tk.h>

#include <cstdlib>
#include <stdexcept>

#include "toolkit/tk/tk.hpp"

namespace testing_support {

namespace {

Display* display_of(tk::Interp& interp) { return Tk_Display(Tk_MainWindow(interp.raw())); }

}  // namespace

bool set_keyboard_layouts(const std::string& layouts) {
  // The layouts are fixed words of the tests, never outside input.
  return std::system(("setxkbmap -layout " + layouts).c_str()) == 0;
}

void lock_keyboard_group(tk::Interp& interp, int group) {
  Display* display = display_of(interp);
  XkbLockGroup(display, XkbUseCoreKbd, static_cast<unsigned>(group));
  XSync(display, False);
}

int keycode_of_letter(tk::Interp& interp, char letter) {
  // Latin letter keysyms are consecutive, so 'c' gives XK_a + 2, which is XK_c.
  return XKeysymToKeycode(display_of(interp), static_cast<KeySym>(XK_a + (letter - 'a')));
}

void press_ctrl_with_letter(tk::Interp& interp, char letter) {
  Display* display = display_of(interp);
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  const auto key = static_cast<KeyCode>(keycode_of_letter(interp, letter));
  // Control goes down first and up last, so the letter's press and release both carry the Control
  // state.
  XTestFakeKeyEvent(display, control, True, 0);
  XTestFakeKeyEvent(display, key, True, 0);
  XTestFakeKeyEvent(display, key, False, 0);
  XTestFakeKeyEvent(display, control, False, 0);
  XSync(display, False);
}

void type_keys(tk::Interp& interp, const std::string& keys) {
  Display* display = display_of(interp);
  for (const char c : keys) {
    KeySym symbol = NoSymbol;
    if (c >= 'a' && c <= 'z') symbol = XK_a + (c - 'a');
    if (c >= '0' && c <= '9') symbol = XK_0 + (c - '0');
    if (c == ',') symbol = XK_comma;
    if (c == '.') symbol = XK_period;
    if (c == '-') symbol = XK_minus;
    const KeyCode key = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, key, True, 0);
    XTestFakeKeyEvent(display, key, False, 0);
    XSync(display, False);
    // Each release is handled before the next key, as when a person types.
    for (int i = 0; i < 5; ++i) interp.update();
  }
}

void send_key(Display* display, const std::string& keysym, bool pressed) {
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysym.c_str()));
  if (key == 0) throw std::invalid_argument("no key of the keymap carries " + keysym);
  XTestFakeKeyEvent(display, key, pressed ? True : False, 0);
  XSync(display, False);
}

void press_keys(Display* display, const std::vector<std::string>& held, const std::string& key) {
  for (const std::string& modifier : held) send_key(display, modifier, true);
  send_key(display, key, true);
  send_key(display, key, false);
  // Releasing the held keys too leaves no modifier down on the shared server for later input.
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) send_key(display, *modifier, false);
}

}  // namespace testing_support
