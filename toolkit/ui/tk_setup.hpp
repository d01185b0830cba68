// The Tk set-up of both programs: stock dialogs and fonts, texts fitted to widgets, the
// maximised window, its size by the screen, the window icon.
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

// Before the main window is built: Tk's own dialogs and boxes in Russian whatever the locale,
// point sizes at 96 pixels per inch, and the default fonts the layout counts its widths with.
void prepare_tk(tk::Interp& interp);
// A Tk font value of `family` at `size` points, with a weight ("bold") and a slant ("italic")
// when given.
std::string font_value(tk::Interp& interp, const std::string& family, int size, const std::string& weight = "",
                       const std::string& slant = "");
// A font in the family of the default font (the toolkit's default family), as a Tk font value.
std::string default_family_font(tk::Interp& interp, int size, const std::string& weight = "",
                                const std::string& slant = "");
// Characters of `font` a widget whose width counts characters needs to show `text` whole: at
// least `chars`, more when the text is wider.
int chars_to_hold(tk::Interp& interp, const std::string& font, const std::string& text, int chars);
// `text` as far as it fits `width_px` pixels in `font`: whole, or cut and ended with "…".
std::string fitted_text(tk::Interp& interp, const std::string& font, const std::string& text, int width_px);
// Shows `text` on `button`, whose width counts characters of its font (set the font first):
// a longer text is shortened with "…", clear of the `covered_right` pixels at the button's
// right end (a mark over it), and then the button's hint gives it whole.
void set_button_text(Shared& shared, const tk::Widget& button, const std::string& text, int covered_right = 0);
// Puts `window` in the maximised state; without a window manager to act on it, gives the
// window the whole screen.
void maximise(const tk::Widget& window);

// The window size the screen width gives: 1920 exactly → 1900 x 1002 maximised, less →
// 1000 x 700 maximised, more → 1920 x 1080 not maximised, with the console line of the case.
struct WindowGeometry {
  int width = 0;
  int height = 0;
  bool zoomed = false;
  std::string console_line;
};
WindowGeometry window_geometry(int screen_width);
// Applies `geometry` to `window`: its size as a geometry text, maximised when it says so.
void apply_window_geometry(const tk::Widget& window, const WindowGeometry& geometry);
// Loads the PNG `picture_file` (stored form, "data\\cifron_window.png") as the icon of every
// window of the program (wm iconphoto: X11 takes no .ico); without the picture the window keeps
// the window manager's icon and "Не найдена картинка <file>" goes to the error stream.
tk::Photo set_window_icon(tk::Interp& interp, const std::string& picture_file);

}  // namespace toolkit
