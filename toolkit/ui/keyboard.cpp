/*
 * Answers two questions about the keyboard of Tk's X display: whether the active group is Russian,
 * and which Latin letter a physical key carries. Both public functions borrow the display through
 * tk_display and give a negative answer when there is none. The layout test asks for the group's
 * XKB name first and turns to the root window's rules property only when that name is empty.
 */
#include "toolkit/ui/keyboard.hpp"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <tk.h>

#include <string>
#include <vector>

#include "toolkit/tk/tk.hpp"

namespace platform {

namespace {

// The connection stays Tk's own: callers use it but must not close it.
Display* tk_display(tk::Interp& interp) {
  if (!interp.has_tk()) return nullptr;
  Tk_Window main = Tk_MainWindow(interp.raw());
  return main == nullptr ? nullptr : Tk_Display(main);
}

// The name XKB gives a group of the keymap ("English (US)", "Russian"), or "".
std::string group_name(Display* display, int group) {
  std::string name;
  XkbDescPtr keyboard = XkbAllocKeyboard();
  if (keyboard == nullptr) return name;
  // The range check comes before the array access; an atom of None marks a group without a name.
  if (XkbGetNames(display, XkbGroupNamesMask, keyboard) == Success && keyboard->names != nullptr && group >= 0 &&
      group < XkbNumKbdGroups && keyboard->names->groups[group] != None) {
    char* text = XGetAtomName(display, keyboard->names->groups[group]);
    if (text != nullptr) {
      name = text;
      XFree(text);
    }
  }
  // True frees the whole description, including the names fetched into it.
  XkbFreeKeyboard(keyboard, 0, True);
  return name;
}

// The layout of a group as the rules names of the root window give it ("us,ru" → "ru"
// for group 1), or "" when the property is not there.
std::string rules_layout(Display* display, int group) {
  // True looks the atom up without creating it, so None means that no client has defined it.
  Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
  if (property == None) return "";
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return "";
  }
  // Five texts, each ended by a NUL: rules, model, layout, variant, options.
  std::vector<std::string> fields;
  std::string field;
  for (unsigned long i = 0; i < count; ++i) {
    if (data[i] == '\0') {
      fields.push_back(field);
      field.clear();
    } else {
      field += static_cast<char>(data[i]);
    }
  }
  XFree(data);
  if (fields.size() < 3) return "";
  // Starting with one empty entry, "us,ru" becomes {"us", "ru"}; a lone "us" has no entry for
  // group 1 and gives "".
  std::vector<std::string> layouts{""};
  for (char c : fields[2]) {
    if (c == ',') {
      layouts.emplace_back();
    } else {
      layouts.back() += c;
    }
  }
  return group < static_cast<int>(layouts.size()) ? layouts[static_cast<std::size_t>(group)] : "";
}

}  // namespace

bool is_russian_layout_active(tk::Interp& interp) {
  Display* display = tk_display(interp);
  if (display == nullptr) return false;
  XkbStateRec state;
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  const int group = state.group;
  const std::string name = group_name(display, group);
  // A prefix test, so a variant such as "Russian (phonetic)" counts too.
  if (!name.empty()) return name.rfind("Russian", 0) == 0;
  return rules_layout(display, group) == "ru";
}

char latin_letter_of_key(tk::Interp& interp, int keycode) {
  Display* display = tk_display(interp);
  // The range must be checked before the cast below, because KeyCode holds one byte.
  if (display == nullptr || keycode < 8 || keycode > 255) return '\0';
  for (int group = 0; group < XkbNumKbdGroups; ++group) {
    // Level 0 is the unshifted symbol, hence lower case. A key with a Cyrillic letter in group 0
    // and XK_c in group 1 is passed over once, then gives 'a' + 2 = 'c'.
    const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), group, 0);
    if (symbol >= XK_a && symbol <= XK_z) return static_cast<char>('a' + (symbol - XK_a));
  }
  return '\0';
}

}  // namespace platform
