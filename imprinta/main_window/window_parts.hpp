// The building steps of the main window and the small helpers they share. Used inside
// imprinta/main_window only; start_up (app.hpp) calls them in the start-up order.
#pragma once

#include <functional>
#include <string>

#include "imprinta/state.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta::window_parts {

// ---- helpers

// A Tcl command that runs `handler` with the state; for -command options.
std::string command(State& state, std::function<void()> handler);
// Binds <Enter> of `widget` to the hint `tip` (fixed now) and <Leave> to clearing it.
void bind_hint(State& state, const tk::Widget& widget, const std::string& tip);
// Binds the left button press of `widget` to `handler`.
void bind_click(const tk::Widget& widget, std::function<void()> handler);
// The Tk font list of (family, size[, weight, slant]).
std::string font(State& state, const std::string& family, int size, const std::string& weight = "",
                 const std::string& slant = "");
// A picture of data/ on a new canvas `name` in `parent` (w x h, drawn at (x, y), hand cursor
// when clickable). A missing or unreadable picture file leaves the canvas blank and writes
// the console line "Не найдена картинка <file>"; the window is built all the same.
Icon make_icon(State& state, const tk::Widget& parent, const std::string& name, const std::string& file, int width,
               int height, int x, int y, bool clickable);
// The numeral label "razdel_lb" of the section state.razdel in `frame`, with its hint
// "Раздел <n>" + `hint`; stored in state.razdel_lb.
tk::Widget make_section_numeral(State& state, const tk::Widget& frame, const std::string& hint,
                                const tk::Options& options);

// ---- start-up steps

// Window, title, icon, geometry, scroll host, context menu, columns, separator
// lines and section frames, logo, hint label, default background, resize binding.
void build_frame(State& state);
// Option sections 1 (page) and 2 (template).
void build_page_section(State& state);
void build_template_section(State& state);
// Font defaults and the font catalogue with its console count.
void build_font_catalogue(State& state);
// The PDF-reader icon, then the other-program icon or its console line.
void build_reader_and_cifron_icons(State& state);
// Option section 4 (list): label, the row counter lowered, numeral and button.
void build_list_section(State& state);
// Option section 3, the four fixed-text rows.
void build_fixed_text_section(State& state);
// Print button, run mode, preview column, Return bindings.
void build_print_and_preview(State& state);
// Default settings document when missing, then reset, save, load, output-folder
// icons and the spacer.
void build_settings_file_and_icons(State& state);
// The click of icon_seriya_XY.
void bind_seriya_click(State& state);
// The video icon (its click only when the update check gave an address).
void build_video_icon(State& state);

}  // namespace imprinta::window_parts
