// The building steps of Cifron's main window and the small helpers they share. Used inside
// cifron/main_window only; start_up (app.hpp) calls them in the start-up order.
#pragma once

#include <functional>
#include <string>

#include "cifron/state.hpp"
#include "toolkit/tk/tk.hpp"

namespace cifron::window_parts {

// ---- helpers

// Binds <Enter> of `widget` to the hint `tip` (fixed now) and <Leave> to clearing it.
void bind_hint(State& state, const tk::Widget& widget, const std::string& tip);
// Binds the left button press of `widget` to `handler`.
void bind_click(const tk::Widget& widget, std::function<void()> handler);
// The Tk font list of (family, size).
std::string font(State& state, const std::string& family, int size);
// The numeral label razdel_lb of section `number` in `frame` (Candara 34) with its hint.
tk::Widget numeral(State& state, const tk::Widget& frame, int number, const std::string& hint, const tk::Options& grid,
                   bool width_one);
// An arrow label move_lb_<num>_<side> in `frame` (Arial 13, width 1, hand cursor): its click
// moves entry `num` of list_variable_position_tab towards `side`; `west` hugs the cell's west
// edge with `padx`, otherwise the east edge.
tk::Widget arrow(State& state, const tk::Widget& frame, const std::string& glyph, int num, const std::string& side,
                 const std::string& hint, int row, int column, bool west, const std::string& padx);
// A themed yes/no check box `name` whose variable and caption are `var` ("да" / "нет").
tk::Widget yes_no_box(const tk::Widget& frame, const std::string& name, const tk::Var& var,
                      std::function<void()> command, const tk::Options& extra = {});
// A plain label; disabled when `disabled`.
tk::Widget label(const tk::Widget& frame, const std::string& name, const std::string& text,
                 const tk::Options& extra = {}, bool disabled = false);
// An entry with the digit validator.
tk::Widget digits_entry(State& state, const tk::Widget& frame, const std::string& name, const tk::Options& extra = {});
// The picture of a holder: a canvas named after the holder without "_frame", child of
// `parent`, showing `file` at (0, 0); a missing picture leaves it blank ("Не найдена картинка …"
// on the error stream).
void holder_picture(PictureHolder& holder, const tk::Widget& parent, const std::string& file, int width, int height,
                    bool clickable);

// ---- start-up steps

// The window, title, icon, geometry, scroll host, columns, rows of frame_main, logo, hint
// label, default background, resize binding.
void build_frame(State& state);
// The ten picture holders.
void build_picture_holders(State& state);
// Section 1.
void build_template_section(State& state);
// Numerals of sections 2 and 4, validators, the number rows 1–3 with the rotate icon.
void build_number_rows(State& state);
// The font catalogue.
void build_font_catalogue(State& state);
// Rest of section 2 and the position rows of section 4.
void build_font_rows_and_number_positions(State& state);
// Sections 5 and 6.
void build_copies_and_repeat_sections(State& state);
// Section 3 without its check box.
void build_series_section(State& state);
// Section 7 with the start-state rule.
void build_page_section(State& state);
// The series check box.
void build_series_check_box(State& state);
// Section 8.
void build_crop_section(State& state);
// Print button, list_variable_position_tab, mode, preview title and blank sheet.
void build_print_and_preview(State& state);
// Preview-mode box, refresh button, Return bindings, section refresh icons.
void build_preview_controls(State& state);
// The PDF-reader icon, then the switch icon or its console line.
void build_reader_and_imprinta_icons(State& state);
// Reset, save, load, output folder and spacer.
void build_settings_icons(State& state);
// Between the two update checks: the video icon (its click only when the update check gave an address).
void build_video_icon(State& state);

}  // namespace cifron::window_parts
