// The loading screen over the working area and the hint label of the left column.
#include "toolkit/ui/loading_and_hints.hpp"

#include "toolkit/ui/shared.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

namespace {

// "frame_loading", or "frame_loading_2", "_3", … while earlier screens still stand.
std::string free_loading_name(const tk::Widget& second_frame) {
  std::string name = "frame_loading";
  // Tries names until one is free: with "frame_loading" and "frame_loading_2" standing, the result
  // is "frame_loading_3".
  for (int n = 2; tk::Widget(second_frame.interp(), second_frame.child_path(name)).exists(); ++n) {
    name = "frame_loading_" + std::to_string(n);
  }
  return name;
}

// Letting Tcl build the list keeps a word with spaces, such as a font family, as one element.
std::string tcl_list(tk::Interp& interp, const tk::Args& words) {
  tk::Args list{"list"};
  list.insert(list.end(), words.begin(), words.end());
  return interp.call(list);
}

}  // namespace

void view_loading_window(Shared& shared, const std::string& loading_window_text) {
  tk::Interp& interp = shared.second_frame.interp();
  // Read once and kept in shared, so later screens reuse the same colour.
  if (shared.defaultbg.empty()) {
    shared.defaultbg = interp.call({shared.window.valid() ? shared.window.path() : ".", "cget", "-background"});
  }
  tk::Widget frame = tk::make("frame", shared.second_frame, free_loading_name(shared.second_frame),
                              {{"-background", shared.defaultbg}});
  frame.grid({{"-row", "0"}, {"-column", "1"}, {"-columnspan", "3"}});
  tk::Widget canvas = tk::make("canvas", frame, "loading_window",
                               {{"-background", shared.defaultbg}, {"-width", "1640"}, {"-height", "1050"}});
  // 820 is half the canvas width of 1640. PrintSession::attach finds this canvas by its name
  // "loading_window" and places its progress line at y 532, below this text, so the name and the
  // position must change together with it.
  canvas.call("create", {"text", "820", "490", "-text", loading_window_text, "-fill", "black", "-font",
                         tcl_list(interp, {"Candara", "24"}), "-anchor", "center"});
  canvas.grid({{"-row", "0"}, {"-column", "0"}});
  shared.frame_loading = frame;
  // Without this the screen appears only when control next reaches the event loop, which a long
  // operation may delay until its end.
  if (shared.layout.draw_loading_screen_at_once) interp.update_idletasks();
}

void clear_loading_window(Shared& shared) {
  // Destroying a screen that is gone already is no error: callers remove it twice.
  if (shared.frame_loading.exists()) shared.frame_loading.destroy();
  *shared.console << shared.layout.loading_cleared_line << std::endl;
}

LoadingScreen::LoadingScreen(Shared& shared, const std::string& text) : shared_(shared) {
  view_loading_window(shared_, text);
  // Keeps a handle of its own, because a later screen points shared.frame_loading elsewhere; the
  // guard then still removes the screen it made.
  frame_ = shared_.frame_loading;
}

LoadingScreen::~LoadingScreen() {
  // An exception leaving a destructor would terminate the program, so a Tcl failure ends here.
  try {
    if (frame_.exists()) frame_.destroy();
  } catch (const tk::TclError&) {
    // The application is gone already, and the screen with it.
  }
}

void LoadingScreen::clear() {
  // The check allows a second call, and the destructor after it; the console line is written each
  // time.
  if (frame_.exists()) frame_.destroy();
  *shared_.console << shared_.layout.loading_cleared_line << std::endl;
}

void build_tip_label(Shared& shared, const tk::Widget& frame_left, const std::string& start_text) {
  tk::Interp& interp = frame_left.interp();
  // tip_lb must be made here before any hint handler runs, since on_enter and on_leave configure
  // it without a check.
  shared.tip_lb = tk::make("label", frame_left, "tip_lb",
                           {{"-justify", "left"},
                            {"-wraplength", "180"},
                            {"-padx", "8"},
                            {"-pady", "8"},
                            {"-font", tcl_list(interp, {"Arial", "9"})},
                            {"-text", start_text}});
  shared.tip_lb.grid({{"-row", "1"}, {"-column", "0"}, {"-sticky", "w"}});
}

void on_enter(Shared& shared, const std::string& tip) { shared.tip_lb.configure({{"-text", tip}}); }

// The start text does not come back: after the first hint the label stays empty between hints.
void on_leave(Shared& shared) { shared.tip_lb.configure({{"-text", ""}}); }

void bind_hint(Shared& shared, const tk::Widget& widget, const std::string& tip) {
  // The tip is copied into the handler, while shared is held by reference and must outlive the
  // binding.
  widget.bind("<Enter>", [&shared, tip](const tk::Event&) { on_enter(shared, tip); });
  widget.bind("<Leave>", [&shared](const tk::Event&) { on_leave(shared); });
}

}  // namespace toolkit
