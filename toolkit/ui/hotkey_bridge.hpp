// The hand-off of the system-wide hot keys to the GUI thread, and the busy mark that makes a
// hot-key move wait while the GUI thread is in the middle of something.
//
// The hot-key listener (platform/hotkeys) calls in from its own thread; the bridge queues each
// press as a Tcl event to the GUI thread, where the program's move routine runs for each press
// in the order of the presses. The presses queued when the GUI thread comes to them (those
// that arrived while the last moves' refresh ran, or while it was busy) are carried out
// together, then the program's after-moves routine runs once: a held key costs one refresh per
// batch, not one per press, and never falls behind. Presses before the program's event loop
// runs and after its main window is gone are dropped; presses while a BusyGuard is held wait
// and run after it.
//
// Wiring in a program (all on the GUI thread):
//   State holds `toolkit::Busy busy;` and, made after the main window,
//   `toolkit::HotKeyBridge hot_keys{interp, busy, [&](int num, const std::string& side) {
//        step_variable_string(state, num, side); }, [&] { refresh(state); }};`
//   at its start-up step: `hot_keys.listen(*shared.console);`
//   right before `interp.main_loop()`: `hot_keys.event_loop_started();`
//   long operations (print, preview refresh, settings handlers, template choice) and every
//   Dialogs box hold a `toolkit::BusyGuard guard(state.busy);` while they run.
// The destruction of the main window stops the listener by itself.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "toolkit/base/busy.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/hotkeys.hpp"

struct Tcl_ThreadId_;

namespace toolkit {

class HotKeyBridge {
 public:
  using Move = std::function<void(int num, const std::string& move_side)>;

  // Made on the GUI thread (whose Tcl thread the presses go to), after the main window exists
  // when `interp` has Tk: that window's destruction ends the hot keys. `move` runs for each
  // press on the GUI thread, under a BusyGuard of `busy`; `after_moves` (may be empty) runs
  // once after each batch of moves, under the same guard. An exception either throws is
  // reported as a handler's is, and the other presses of the batch still run.
  HotKeyBridge(tk::Interp& interp, Busy& busy, Move move, std::function<void()> after_moves = {});
  // Stops the listener and drops the presses still queued.
  ~HotKeyBridge();
  HotKeyBridge(const HotKeyBridge&) = delete;
  HotKeyBridge& operator=(const HotKeyBridge&) = delete;

  // Starts the hot-key listener on Tk's display ($DISPLAY without Tk). False, after one line
  // on `console`, when the display offers no way to listen; the program goes on without
  // hot keys.
  bool listen(std::ostream& console);
  // The event loop runs from now on: presses are carried out from here until the main window
  // is destroyed. Presses made before are dropped.
  void event_loop_started();
  // Hands a press to the GUI thread; callable from any thread. Dropped at once unless the
  // event loop runs and the main window exists.
  void post(const platform::HotKey& key);
  // Presses handed over and not yet carried out or dropped.
  int pending() const { return pending_.load(); }

 private:
  struct Events;  // the Tcl event and the window watch
  // Carries out (with the presses queued behind it) or drops a queued press; 0 keeps it
  // queued for a later try.
  int handle(const platform::HotKey& key, int flags);
  // Runs `step`, reporting what it throws.
  void guarded(const std::function<void()>& step);
  void window_destroyed();

  tk::Interp& interp_;
  Busy& busy_;
  Move move_;
  std::function<void()> after_moves_;
  Tcl_ThreadId_* gui_thread_;
  std::atomic<bool> accepting_{false};
  std::atomic<int> pending_{0};
  bool window_gone_ = false;
  bool watching_window_ = false;
  std::unique_ptr<platform::HotKeyListener> listener_;
};

}  // namespace toolkit
