// The keyboard layout of the X display that Tk uses, through XKB.
#pragma once

#include "toolkit/tk/window_only.hpp"

namespace tk {
class Interp;
}

namespace platform {

// Whether the keyboard group active now is a Russian layout. Asks the X server on every
// call; false without a display.
bool is_russian_layout_active(tk::Interp& interp);

// The Latin letter ('a' to 'z') that the physical key `keycode` (an X key code, Tk's %k)
// carries in a group of the keymap, or '\0' when it carries none.
char latin_letter_of_key(tk::Interp& interp, int keycode);

}  // namespace platform
