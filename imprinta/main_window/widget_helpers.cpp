#include <iostream>

#include "imprinta/main_window/window_parts.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace imprinta::window_parts {

std::string command(State& state, std::function<void()> handler) {
  return state.interp.add_command([handler = std::move(handler)](const tk::Args&) { handler(); });
}

void bind_hint(State& state, const tk::Widget& widget, const std::string& tip) {
  toolkit::bind_hint(state.shared, widget, tip);
}

void bind_click(const tk::Widget& widget, std::function<void()> handler) {
  widget.bind("<Button-1>", [handler = std::move(handler)](const tk::Event&) { handler(); });
}

std::string font(State& state, const std::string& family, int size, const std::string& weight,
                 const std::string& slant) {
  tk::Args words{"list", family, std::to_string(size)};
  if (!weight.empty()) words.push_back(weight);
  if (!slant.empty()) words.push_back(slant);
  return state.interp.call(words);
}

Icon make_icon(State&, const tk::Widget& parent, const std::string& name, const std::string& file, int width,
               int height, int x, int y, bool clickable) {
  return toolkit::make_icon_or_blank(parent, name, file, width, height, x, y, clickable);
}

tk::Widget make_section_numeral(State& state, const tk::Widget& frame, const std::string& hint,
                                const tk::Options& options) {
  tk::Options all{{"-text", std::to_string(state.razdel)}, {"-font", font(state, "Candara", 34)}};
  all.insert(all.end(), options.begin(), options.end());
  state.razdel_lb = tk::make("label", frame, "razdel_lb", all);
  // The text is composed now, with the section number razdel has while the section is built.
  bind_hint(state, state.razdel_lb, "Раздел " + std::to_string(state.razdel) + hint);
  return state.razdel_lb;
}

}  // namespace imprinta::window_parts
