/*
 * Adapts the toolkit's widget functions to the building steps: most helpers take the interpreter
 * or the shared part out of State and forward the rest unchanged. command also drops the Tcl
 * arguments, so that a handler without parameters can serve as a callback.
 */
#include "toolkit/ui/widget_helpers.hpp"

#include <iostream>

#include "imprinta/main_window/window_parts.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::window_parts {

std::string command(State& state, std::function<void()> handler) {
  return state.interp.add_command([handler = std::move(handler)](const tk::Args&) { handler(); });
}

void bind_hint(State& state, const tk::Widget& widget, const std::string& tip) {
  toolkit::bind_hint(state.shared, widget, tip);
}

void bind_click(const tk::Widget& widget, std::function<void()> handler) {
  toolkit::bind_click(widget, std::move(handler));
}

std::string font(State& state, const std::string& family, int size, const std::string& weight,
                 const std::string& slant) {
  return toolkit::font_value(state.interp, family, size, weight, slant);
}

Icon make_icon(State&, const tk::Widget& parent, const std::string& name, const std::string& file, int width,
               int height, int x, int y, bool clickable) {
  return toolkit::make_icon_or_blank(parent, name, file, width, height, x, y, clickable);
}

// razdel is read here and not advanced, so the caller must count it on between sections. The hint
// is joined directly to the number, as "Раздел 2" + hint, and has to bring its own separator.
// razdel_lb ends up naming the numeral built last.
tk::Widget make_section_numeral(State& state, const tk::Widget& frame, const std::string& hint,
                                const tk::Options& options) {
  // The text is composed now, with the section number razdel has while the section is built.
  state.razdel_lb = toolkit::make_section_numeral(state.shared, frame, state.razdel,
                                                  "Раздел " + std::to_string(state.razdel) + hint, options);
  return state.razdel_lb;
}

}  // namespace imprinta::window_parts
