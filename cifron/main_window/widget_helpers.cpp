/*
 * Makes the small widgets the option sections are built from and ties them to state and the option
 * handlers. The label, entry and check box helpers leave the grid to the caller, while numeral and
 * arrow also place what they make. Clicks and hints go through the toolkit, and an arrow's click
 * ends in options::move_variable_string. digits_entry copies state.vcmd_digits as it makes an
 * entry, so the validator must be registered before the first call.
 */
#include "toolkit/ui/widget_helpers.hpp"

#include "cifron/main_window/window_parts.hpp"
#include "cifron/options/options.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace cifron::window_parts {

void bind_hint(State& state, const tk::Widget& widget, const std::string& tip) {
  toolkit::bind_hint(state.shared, widget, tip);
}

void bind_click(const tk::Widget& widget, std::function<void()> handler) {
  toolkit::bind_click(widget, std::move(handler));
}

std::string font(State& state, const std::string& family, int size) {
  return toolkit::font_value(state.interp, family, size);
}

tk::Widget numeral(State& state, const tk::Widget& frame, int number, const std::string& hint, const tk::Options& grid,
                   bool width_one) {
  tk::Widget razdel_lb = toolkit::make_section_numeral(state.shared, frame, number, hint,
                                                       width_one ? tk::Options{{"-width", "1"}} : tk::Options{});
  razdel_lb.grid(grid);
  return razdel_lb;
}

tk::Widget arrow(State& state, const tk::Widget& frame, const std::string& glyph, int num, const std::string& side,
                 const std::string& hint, int row, int column, bool west, const std::string& padx) {
  tk::Widget move_lb =
      tk::make("label", frame, "move_lb_" + std::to_string(num) + "_" + side,
               {{"-text", glyph}, {"-font", font(state, "Arial", 13)}, {"-width", "1"}, {"-cursor", "hand1"}});
  move_lb.grid({{"-row", std::to_string(row)},
                {"-column", std::to_string(column)},
                {"-padx", padx},
                {"-sticky", west ? "w" : "e"}});
  // num and side are copied because the handler runs long after this call has returned; state is
  // held by reference and must outlive the label.
  bind_click(move_lb, [&state, num, side] { options::move_variable_string(state, num, side); });
  bind_hint(state, move_lb, hint);
  return move_lb;
}

tk::Widget yes_no_box(const tk::Widget& frame, const std::string& name, const tk::Var& var,
                      std::function<void()> command, const tk::Options& extra) {
  tk::Widget box =
      tk::make("ttk::checkbutton", frame, name,
               {{"-variable", var.name()}, {"-textvariable", var.name()}, {"-onvalue", "да"}, {"-offvalue", "нет"}});
  box.configure({{"-command", box.command(std::move(command))}});
  if (!extra.empty()) box.configure(extra);
  return box;
}

tk::Widget label(const tk::Widget& frame, const std::string& name, const std::string& text, const tk::Options& extra,
                 bool disabled) {
  tk::Options options{{"-text", text}};
  options.insert(options.end(), extra.begin(), extra.end());
  // Comes last on purpose of order: Tk applies options in turn and the later one wins, so this
  // overrides a -state given in extra.
  if (disabled) options.emplace_back("-state", "disabled");
  return tk::make("label", frame, name, options);
}

tk::Widget digits_entry(State& state, const tk::Widget& frame, const std::string& name, const tk::Options& extra) {
  tk::Options options{{"-validate", "key"}, {"-validatecommand", state.vcmd_digits}};
  options.insert(options.end(), extra.begin(), extra.end());
  return tk::make("entry", frame, name, options);
}

void holder_picture(PictureHolder& holder, const tk::Widget& parent, const std::string& file, int width, int height,
                    bool clickable) {
  std::string name = holder.frame.name();
  // Cuts the length of "_frame" without looking at the letters, so the frame's name must carry
  // that ending: icon_arrow_frame, 16 characters less 6, gives icon_arrow.
  name = name.substr(0, name.size() - std::string("_frame").size());
  Icon icon = toolkit::make_icon_or_blank(parent, name, file, width, height, 0, 0, clickable);
  // Callers grid or bind holder.canvas, so they must do so after this call.
  holder.canvas = icon.canvas;
  holder.picture = icon.picture;
}

}  // namespace cifron::window_parts
