// The scrolling host of the main window: scroll bars and wheel scrolling only while the
// window is smaller than the full layout.
#include "toolkit/ui/scroll_host.hpp"

#include <cmath>

#include "toolkit/input_rules.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

namespace {

constexpr int kFullWidth = 1920;
constexpr int kFullHeight = 1000;

// A Tcl list of words, made by Tcl itself, for option values that are command prefixes.
std::string command_prefix(tk::Interp& interp, const tk::Args& words) {
  tk::Args list{"list"};
  list.insert(list.end(), words.begin(), words.end());
  return interp.call(list);
}

void bind_wheel_everywhere(Shared& shared) {
  tk::Widget(shared.my_canvas.interp(), "all").bind_wheel([&shared](const tk::Event& event) {
    _on_mousewheel(shared, event);
  });
}

void unbind_wheel_everywhere(Shared& shared) {
  tk::Interp& interp = shared.my_canvas.interp();
  for (const char* sequence : {"<MouseWheel>", "<Button-4>", "<Button-5>"}) interp.unbind("all", sequence);
}

void update_scroll_region(const Shared& shared) {
  const std::string box = shared.my_canvas.call("bbox", {"all"});
  shared.my_canvas.configure({{"-scrollregion", box}});
}

void show_scroll_bars(Shared& shared) {
  tk::Interp& interp = shared.my_canvas.interp();
  // The pair made the first time is kept and packed again afterwards.
  if (!shared.x_scrollbar.exists()) {
    shared.x_scrollbar =
        tk::make("ttk::scrollbar", shared.sec, "x_scrollbar",
                 {{"-orient", "horizontal"}, {"-command", command_prefix(interp, {shared.my_canvas.path(), "xview"})}});
  }
  shared.x_scrollbar.pack({{"-side", "bottom"}, {"-fill", "x"}});
  if (!shared.y_scrollbar.exists()) {
    shared.y_scrollbar =
        tk::make("ttk::scrollbar", shared.super_main_frame, "y_scrollbar",
                 {{"-orient", "vertical"}, {"-command", command_prefix(interp, {shared.my_canvas.path(), "yview"})}});
  }
  shared.y_scrollbar.pack({{"-side", "right"}, {"-fill", "y"}});
  shared.my_canvas.configure({{"-xscrollcommand", command_prefix(interp, {shared.x_scrollbar.path(), "set"})}});
  shared.my_canvas.configure({{"-yscrollcommand", command_prefix(interp, {shared.y_scrollbar.path(), "set"})}});
  shared.my_canvas.bind("<Configure>", [&shared](const tk::Event&) { update_scroll_region(shared); });
}

}  // namespace

void build_scroll_host(Shared& shared, const tk::Widget& window) {
  shared.window = window;
  shared.super_main_frame = tk::make("frame", window, "super_main_frame");
  shared.super_main_frame.pack({{"-fill", "both"}, {"-expand", "1"}});
  shared.sec = tk::make("frame", shared.super_main_frame, "sec");
  shared.sec.pack({{"-fill", "x"}, {"-side", "bottom"}});
  shared.my_canvas = tk::make("canvas", shared.super_main_frame, "my_canvas", {{"-highlightthickness", "0"}});
  shared.my_canvas.pack({{"-side", "left"}, {"-fill", "both"}, {"-expand", "1"}});
  shared.scrollsbar_status = "off";
  shared.second_frame = tk::make("frame", shared.my_canvas, "second_frame");
  shared.my_canvas.call("create", {"window", "0", "0", "-window", shared.second_frame.path(), "-anchor", "nw"});
  // The content grows while the window is built (and after, with the variable rows): the
  // scroll region follows it, so the bars always reach its far edges.
  shared.second_frame.bind("<Configure>", [&shared](const tk::Event&) { update_scroll_region(shared); });
}

void bind_window_resize(Shared& shared) {
  shared.window.bind("<Configure>", [&shared](const tk::Event& event) { on_window_resize(shared, event); });
}

void on_window_resize(Shared& shared, const tk::Event& event) {
  // A binding on the main window also sees the configure events of every inner widget.
  if (event.widget != shared.window.path()) return;
  if (event.width < kFullWidth || event.height < kFullHeight) {
    if (shared.scrollsbar_status == "off") {
      show_scroll_bars(shared);
      shared.scrollsbar_status = "on";
      bind_wheel_everywhere(shared);
    }
    return;
  }
  unbind_wheel_everywhere(shared);
  if (shared.scrollsbar_status == "on") {
    shared.scrollsbar_status = "off";
    shared.x_scrollbar.interp().call({"pack", "forget", shared.x_scrollbar.path()});
    shared.y_scrollbar.interp().call({"pack", "forget", shared.y_scrollbar.path()});
  }
}

void _on_mousewheel(Shared& shared, const tk::Event& event) {
  shared.my_canvas.call("yview", {"scroll", std::to_string(wheel_units(event.delta)), "units"});
}

void build_preview_struts(const tk::Widget& frame_right) {
  auto vertical = tk::make("canvas", frame_right, "vertical_spacer",
                           {{"-highlightthickness", "0"}, {"-width", "1"}, {"-height", "960"}});
  vertical.grid({{"-row", "0"}, {"-column", "1"}, {"-rowspan", "3"}, {"-sticky", "nwe"}});
  auto horizontal = tk::make("canvas", frame_right, "horizontal_spacer",
                             {{"-highlightthickness", "0"}, {"-width", "800"}, {"-height", "1"}});
  horizontal.grid({{"-row", "0"}, {"-column", "0"}, {"-sticky", "nwe"}, {"-padx", "0"}});
}

}  // namespace toolkit
