/*
 * Watches the keyboard of a whole X display and reports the hot keys pressed on it. The listener's
 * constructor opens two connections, reads the key map, creates a record context and starts a
 * thread that blocks while the server delivers events. Each event passes through record_callback
 * and Session::record to the classifier, and a match calls on_press on that thread. The
 * constructor waits on a promise for the recording to start or fail and stores the session only on
 * success, so a non-null session_ means that recording began.
 */
#include "toolkit/ui/hotkeys.hpp"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The order of the values matters: hot_key uses them as indexes into kSides.
enum class Arrow { up, down, left, right };

std::optional<Arrow> arrow_of(unsigned long keysym) {
  switch (keysym) {
    case XK_Up:
      return Arrow::up;
    case XK_Down:
      return Arrow::down;
    case XK_Left:
      return Arrow::left;
    case XK_Right:
      return Arrow::right;
    default:
      return std::nullopt;
  }
}

// The hot key of a modifier ("ctrl" or "alt") and an arrow, from the table.
HotKey hot_key(const std::string& modifier, Arrow arrow) {
  static constexpr const char* kSides[] = {"up", "down", "left", "right"};
  // For "alt" and Arrow::left (index 2) this gives "alt+left", which the table maps to num 2 and
  // side "left".
  const std::string combination = modifier + "+" + kSides[static_cast<int>(arrow)];
  for (const HotKey& key : kHotKeys) {
    if (key.combination == combination) return key;
  }
  return kHotKeys[0];  // not reached: the table has every pair
}

}  // namespace

std::optional<HotKey> HotKeyClassifier::key_event(unsigned keycode, unsigned long keysym, bool pressed) {
  // held_ has 256 slots, so a key code of 256 or more is ignored rather than written past its end.
  if (keycode >= held_.size()) return std::nullopt;
  Kind kind = Kind::none;
  switch (keysym) {
    case XK_Control_L:
    case XK_Control_R:
      kind = Kind::ctrl;
      break;
    case XK_Alt_L:
    case XK_Alt_R:
      kind = Kind::alt;
      break;
    case XK_Shift_L:
    case XK_Shift_R:
    case XK_Super_L:
    case XK_Super_R:
    case XK_ISO_Level3_Shift:
    case XK_Mode_switch:
      kind = Kind::other;
      break;
    default:
      break;
  }
  if (kind != Kind::none) {
    // The state is kept per key code, not per kind: with both Ctrl keys down, releasing one clears
    // only its own slot and Ctrl still counts as held.
    held_[keycode] = pressed ? kind : Kind::none;
    return std::nullopt;
  }
  const std::optional<Arrow> arrow = arrow_of(keysym);
  // No state is kept for an arrow, so each repeated press of a held one gets this far and fires
  // again.
  if (!pressed || !arrow) return std::nullopt;
  bool ctrl = false, alt = false;
  for (const Kind held : held_) {
    if (held == Kind::other) return std::nullopt;
    ctrl = ctrl || held == Kind::ctrl;
    alt = alt || held == Kind::alt;
  }
  if (ctrl == alt) return std::nullopt;  // neither, or both
  return hot_key(ctrl ? "ctrl" : "alt", *arrow);
}

// The two connections of a listener: `control` makes and stops the record context, `data`
// receives the recorded events on the listener's thread.
struct HotKeyListener::Session {
  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  std::function<void(const HotKey&)> on_press;
  std::vector<unsigned long> keysyms;  // group-0, level-0 keysym by key code
  HotKeyClassifier classifier;
  std::promise<bool> enabled;  // set once, when the recording has started or has failed to
  // Read and written only on the listener's thread, so it needs no lock.
  bool started = false;
  std::thread thread;

  // The order is strict. Disabling the context makes the thread's blocking call return, and XSync
  // pushes that request to the server; left in the output buffer, it would keep join waiting. Only
  // after the join may the connections close, since the thread uses data. The null checks serve
  // sessions that the constructor gave up halfway.
  ~Session() {
    if (thread.joinable()) {
      XRecordDisableContext(control, context);
      XSync(control, False);
      thread.join();
    }
    if (context != 0) XRecordFreeContext(control, context);
    if (data != nullptr) XCloseDisplay(data);
    if (control != nullptr) XCloseDisplay(control);
  }

  void record(XRecordInterceptData* intercepted) {
    if (intercepted->category == XRecordStartOfData) {
      started = true;
      enabled.set_value(true);
    } else if (intercepted->category == XRecordFromServer && intercepted->data_len > 0) {
      // A recorded event in wire form: its type, then the key code.
      const int type = intercepted->data[0] & 0x7f;
      const unsigned keycode = intercepted->data[1];
      if ((type == KeyPress || type == KeyRelease) && keycode < keysyms.size()) {
        if (auto key = classifier.key_event(keycode, keysyms[keycode], type == KeyPress)) on_press(*key);
      }
    }
    // The callback owns the intercepted data, whatever its category, and has to free it.
    XRecordFreeData(intercepted);
  }
};

namespace {

void record_callback(XPointer closure, XRecordInterceptData* intercepted) {
  reinterpret_cast<HotKeyListener::Session*>(closure)->record(intercepted);
}

}  // namespace

std::string wayland_hot_key_notice(const char* wayland_display) {
  if (wayland_display == nullptr || *wayland_display == '\0') return {};
  return "Сеанс Wayland: горячие клавиши срабатывают, только пока активно окно программы X11 "
         "(расширение RECORD видит лишь программы X11).";
}

HotKeyListener::HotKeyListener(const std::string& display_name, std::function<void(const HotKey&)> on_press,
                               std::ostream& console) {
  // Until the last line the session is local: an early return destroys it, closing what was
  // opened, and leaves session_ null.
  auto session = std::make_unique<Session>();
  session->on_press = std::move(on_press);
  const char* name = display_name.empty() ? nullptr : display_name.c_str();
  session->control = XOpenDisplay(name);
  // The second connection is tried only after the first succeeds, so the single test of data
  // covers both.
  if (session->control != nullptr) session->data = XOpenDisplay(name);
  if (session->data == nullptr) {
    console << "Горячие клавиши не работают: нет связи с X-сервером." << std::endl;
    return;
  }
  int major = 0, minor = 0;
  if (!XRecordQueryVersion(session->control, &major, &minor)) {
    console << "Горячие клавиши не работают: X-сервер не поддерживает расширение RECORD." << std::endl;
    return;
  }

  int min_keycode = 0, max_keycode = 0;
  XDisplayKeycodes(session->control, &min_keycode, &max_keycode);
  // Indexed directly by key code, hence the extra element: a highest code of 255 needs 256
  // entries. Codes below the minimum stay NoSymbol.
  session->keysyms.assign(static_cast<std::size_t>(max_keycode) + 1, NoSymbol);
  for (int code = min_keycode; code <= max_keycode; ++code) {
    session->keysyms[static_cast<std::size_t>(code)] =
        XkbKeycodeToKeysym(session->control, static_cast<KeyCode>(code), 0, 0);
  }

  XRecordRange* range = XRecordAllocRange();
  if (range == nullptr) {
    console << "Горячие клавиши не работают: X-сервер не принял запись клавиш." << std::endl;
    return;
  }
  range->device_events.first = KeyPress;
  range->device_events.last = KeyRelease;
  XRecordClientSpec clients = XRecordAllClients;
  session->context = XRecordCreateContext(session->control, 0, &clients, 1, &range, 1);
  XFree(range);
  // The context is used next from the other connection, so the server must have processed its
  // creation first.
  XSync(session->control, False);
  if (session->context == 0) {
    console << "Горячие клавиши не работают: X-сервер не принял запись клавиш." << std::endl;
    return;
  }

  std::future<bool> enabled = session->enabled.get_future();
  // The Session stays at the same heap address when the unique_ptr is moved into session_, so the
  // thread's pointer remains valid.
  Session* raw = session.get();
  session->thread = std::thread([raw] {
    // Blocks, delivering the events, until the control connection disables the context.
    XRecordEnableContext(raw->data, raw->context, record_callback, reinterpret_cast<XPointer>(raw));
    // Without a start notice nothing has set the promise; setting it here keeps the constructor
    // from waiting forever.
    if (!raw->started) raw->enabled.set_value(false);
  });
  if (!enabled.get()) {
    // Joined here so that the Session destructor does not take the thread for a running recording.
    session->thread.join();
    console << "Горячие клавиши не работают: X-сервер не принял запись клавиш." << std::endl;
    return;
  }
  session_ = std::move(session);
}

// Defined here, where Session is a complete type, as unique_ptr needs in order to delete it.
HotKeyListener::~HotKeyListener() = default;

}  // namespace platform
