// The progress line and the stop button of a print's loading screen, the events let through
// while a print runs, and the close box during a print.
#include <tk.h>

#include <string>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/font_catalogue.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace toolkit {

namespace {

// While a print lets the window handle its events, the pointer and key events of every window
// but the stop button are dropped: a click on another button or a key press in an entry would
// run its handler in the middle of the print. Redraws, the window manager's messages (the close
// box) and the rest pass.
struct InputFilter {
  bool active = false;
  std::string allowed;  // path of the stop button
};

InputFilter& input_filter() {
  static InputFilter filter;
  return filter;
}

int drop_other_input(ClientData, XEvent* event) {
  const InputFilter& filter = input_filter();
  if (!filter.active) return 0;
  switch (event->type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case EnterNotify:
    case LeaveNotify:
      break;
    default:
      return 0;
  }
  const Tk_Window window = Tk_IdToWindow(event->xany.display, event->xany.window);
  if (window != nullptr && Tk_PathName(window) != nullptr && filter.allowed == Tk_PathName(window)) return 0;
  return 1;
}

// Marks the filter on for its lifetime and gives the previous mark back (a box asked in the
// middle has its own loop, in which every click must reach the box). The handler is made
// for each showing: Tk forgets it with the last application of the thread.
class FilterMark {
 public:
  explicit FilterMark(bool on, const std::string& allowed = {}) : previous_(input_filter().active), on_(on) {
    InputFilter& filter = input_filter();
    if (on_) {
      Tk_CreateGenericHandler(drop_other_input, nullptr);
      filter.allowed = allowed;
    }
    filter.active = on;
  }
  ~FilterMark() {
    if (on_) Tk_DeleteGenericHandler(drop_other_input, nullptr);
    input_filter().active = previous_;
  }
  FilterMark(const FilterMark&) = delete;
  FilterMark& operator=(const FilterMark&) = delete;

 private:
  bool previous_;
  bool on_;
};

constexpr std::chrono::milliseconds kMostPerShowing{100};

}  // namespace

PrintSession::PrintSession(Shared& shared, tk::Dialogs& dialogs)
    : shared_(shared), dialogs_(dialogs), progress_([this](long long done, long long total) { show(done, total); }) {
  previous_ = shared_.print_session;
  shared_.print_session = this;
}

PrintSession::~PrintSession() {
  shared_.print_session = previous_;
  try {
    if (!stop_button_.empty() && shared_.second_frame.valid()) {
      shared_.second_frame.interp().try_call({"destroy", stop_button_});
    }
  } catch (const std::exception&) {
    // The application is gone already, and the button with it.
  }
}

void PrintSession::attach() {
  if (!shared_.frame_loading.exists()) return;
  tk::Interp& interp = shared_.frame_loading.interp();
  const tk::Widget canvas(interp, shared_.frame_loading.child_path("loading_window"));
  if (!canvas.exists()) return;
  canvas_ = canvas.path();
  // Under the screen's text (centred at 820, 490 in Candara 24); its top stays put when the
  // writing of the file adds a second line.
  canvas.call("create",
              {"text", "820", "532", "-text", "", "-fill", "black", "-font", font_value(interp, "Candara", 16),
               "-anchor", "n", "-justify", "center", "-tags", "print_progress"});
  const tk::Widget button = tk::make(
      "button", canvas, "stop_btn",
      {{"-text", "Остановить"}, {"-font", font_value(interp, "Candara", 14)}, {"-padx", "16"}, {"-pady", "4"}});
  button.configure({{"-command", button.command([this] { progress_.request_stop(); })}});
  canvas.call("create", {"window", "820", "610", "-window", button.path(), "-anchor", "center"});
  stop_button_ = button.path();
}

void PrintSession::show(long long done, long long total) {
  tk::Interp& interp = shared_.second_frame.interp();
  if (!canvas_.empty()) {
    const std::string text = progress_.writing() ? writing_progress_text(total) : page_progress_text(done, total);
    interp.try_call({canvas_, "itemconfigure", "print_progress", "-text", text});
  }
  const FilterMark filter(true, stop_button_);
  // Every kind of event but the timers: a timer would run a handler (a preview refresh) in
  // the middle of the print. The X events arrive as file events; window events and idle
  // tasks are the input and the redraws. All that is pending, a few hundred events when the
  // screen has just covered the window, but never longer than kMostPerShowing: a flood of
  // events cannot hold the print up.
  const auto until = PrintProgress::Clock::now() + kMostPerShowing;
  while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_FILE_EVENTS | TCL_IDLE_EVENTS | TCL_DONT_WAIT) != 0) {
    if (PrintProgress::Clock::now() >= until) break;
  }
}

void PrintSession::close_asked() {
  if (asking_) return;
  if (!stoppable_ || progress_.stop_requested()) {
    // The result is written, or the print is stopping: nothing to ask.
    shared_.close_after_print = true;
    return;
  }
  asking_ = true;
  bool yes = false;
  {
    const FilterMark open(false);
    yes = dialogs_.ask_yes_no("Вопрос", kStopAndCloseQuestion);
  }
  asking_ = false;
  if (!yes) return;
  progress_.request_stop();
  shared_.close_after_print = true;
}

bool close_after_print(Shared& shared) {
  if (!shared.close_after_print || shared.print_session != nullptr) return false;
  shared.close_after_print = false;
  if (!shared.window.exists()) return false;
  clear_fonts_folder(shared);
  return true;
}

}  // namespace toolkit
