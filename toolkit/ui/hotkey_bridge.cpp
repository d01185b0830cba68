#include "toolkit/ui/hotkey_bridge.hpp"

#include <X11/Xlib.h>
#include <tcl.h>
#include <tk.h>

#include <cstdlib>
#include <iostream>
#include <utility>
#include <vector>

namespace toolkit {

struct HotKeyBridge::Events {
  // A press on its way to the GUI thread. Tcl allocates and frees it as a plain Tcl_Event,
  // so it holds only plain values.
  struct Press {
    Tcl_Event header;  // first: the queue knows the event by it
    HotKeyBridge* bridge;
    platform::HotKey key;
  };

  static int run(Tcl_Event* event, int flags) {
    Press* press = reinterpret_cast<Press*>(event);
    return press->bridge->handle(press->key, flags);
  }

  // Takes the bridge's presses out of the queue (the one being carried out has no proc now).
  static int drop_ours(Tcl_Event* event, ClientData data) {
    auto* bridge = static_cast<HotKeyBridge*>(data);
    if (event->proc != run || reinterpret_cast<Press*>(event)->bridge != bridge) return 0;
    --bridge->pending_;
    return 1;
  }

  // Takes the bridge's presses out of the queue and keeps them, in queue order.
  struct Taken {
    HotKeyBridge* bridge;
    std::vector<platform::HotKey>* keys;
  };
  static int take_ours(Tcl_Event* event, ClientData data) {
    auto* taken = static_cast<Taken*>(data);
    if (event->proc != run || reinterpret_cast<Press*>(event)->bridge != taken->bridge) return 0;
    taken->keys->push_back(reinterpret_cast<Press*>(event)->key);
    --taken->bridge->pending_;
    return 1;
  }

  static void watch_window(ClientData bridge, XEvent* event) {
    if (event->type == DestroyNotify) static_cast<HotKeyBridge*>(bridge)->window_destroyed();
  }
};

HotKeyBridge::HotKeyBridge(tk::Interp& interp, Busy& busy, Move move, std::function<void()> after_moves)
    : interp_(interp),
      busy_(busy),
      move_(std::move(move)),
      after_moves_(std::move(after_moves)),
      gui_thread_(Tcl_GetCurrentThread()) {
  // Tcl makes a thread's queue lock on its first use; a use here, on the GUI thread, makes it
  // before the listener's thread can queue to it.
  Tcl_DeleteEvents(Events::drop_ours, this);
  if (!interp.has_tk()) return;
  Tk_Window main = Tk_MainWindow(interp.raw());
  if (main == nullptr) {
    window_gone_ = true;
    return;
  }
  Tk_CreateEventHandler(main, StructureNotifyMask, Events::watch_window, this);
  watching_window_ = true;
}

HotKeyBridge::~HotKeyBridge() {
  accepting_ = false;
  listener_.reset();  // no press is posted after this
  if (watching_window_) {
    Tk_DeleteEventHandler(Tk_MainWindow(interp_.raw()), StructureNotifyMask, Events::watch_window, this);
  }
  Tcl_DeleteEvents(Events::drop_ours, this);
}

bool HotKeyBridge::listen(std::ostream& console) {
  if (const std::string notice = platform::wayland_hot_key_notice(std::getenv("WAYLAND_DISPLAY")); !notice.empty())
    console << notice << std::endl;
  std::string display;
  if (interp_.has_tk() && !window_gone_) display = DisplayString(Tk_Display(Tk_MainWindow(interp_.raw())));
  listener_ = std::make_unique<platform::HotKeyListener>(
      display, [this](const platform::HotKey& key) { post(key); }, console);
  if (!listener_->listening()) listener_.reset();
  return listener_ != nullptr;
}

void HotKeyBridge::event_loop_started() {
  if (!window_gone_) accepting_ = true;
}

void HotKeyBridge::post(const platform::HotKey& key) {
  if (!accepting_) return;
  Events::Press* press = reinterpret_cast<Events::Press*>(Tcl_Alloc(sizeof(Events::Press)));
  press->header.proc = Events::run;
  press->header.nextPtr = nullptr;
  press->bridge = this;
  press->key = key;
  ++pending_;
  Tcl_ThreadQueueEvent(gui_thread_, &press->header, TCL_QUEUE_TAIL);
  Tcl_ThreadAlert(gui_thread_);
}

int HotKeyBridge::handle(const platform::HotKey& key, int flags) {
  // A press is user input: it waits while the loop serves only timers, files or idle work.
  if ((flags & TCL_WINDOW_EVENTS) == 0) return 0;
  if (!accepting_) {
    --pending_;
    return 1;
  }
  // Staying in the queue keeps the later presses behind this one: each of them is refused
  // for the same reason until the guard goes.
  if (busy_.held()) return 0;
  --pending_;
  const BusyGuard guard(busy_);  // a press that arrives during the moves waits for them
  // The presses queued behind this one join it: they are applied together and their result
  // is drawn once.
  std::vector<platform::HotKey> keys{key};
  Events::Taken taken{this, &keys};
  Tcl_DeleteEvents(Events::take_ours, &taken);
  for (const platform::HotKey& each : keys) guarded([&] { move_(each.num, each.move_side); });
  if (after_moves_) guarded(after_moves_);
  return 1;
}

void HotKeyBridge::guarded(const std::function<void()>& step) {
  try {
    step();
  } catch (const toolkit::UserError& error) {
    interp_.report(error);
  } catch (const std::exception& error) {
    interp_.report(error);
  } catch (...) {
    std::cerr << "Ошибка в обработчике: неизвестное исключение" << std::endl;
  }
}

void HotKeyBridge::window_destroyed() {
  window_gone_ = true;
  watching_window_ = false;  // Tk drops the window's handlers itself
  accepting_ = false;
  listener_.reset();
  Tcl_DeleteEvents(Events::drop_ours, this);
}

}  // namespace toolkit
