/*
 * Checks how key events become hot keys and how a bridge carries them from a listening thread to
 * the GUI thread. The bridge tests post presses from a short-lived second thread, then call
 * process_events() on the test thread, which plays the GUI thread and runs the moves. A shared
 * Busy object decides whether queued presses may run, and the bridge keeps presses only once
 * event_loop_started() has been called. The last test looks at the console text that listen()
 * writes for different values of WAYLAND_DISPLAY.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"
#include "toolkit/ui/hotkeys.hpp"

namespace {

// ---- Which key events are hot-key presses ----

struct Step {
  unsigned long keysym;
  bool pressed;
};
Step down(unsigned long keysym) { return {keysym, true}; }
Step up(unsigned long keysym) { return {keysym, false}; }

// The key code of a key in these tests: the keysym's low byte, distinct for every key used here.
unsigned keycode_of(unsigned long keysym) { return static_cast<unsigned>(keysym & 0xff); }

// The combinations that a fresh classifier fires for `steps`.
std::vector<std::string> fired(const std::vector<Step>& steps) {
  platform::HotKeyClassifier classifier;
  std::vector<std::string> combinations;
  for (const Step& step : steps) {
    // Presses and releases both go through the classifier, because a release changes which
    // modifiers count for the next arrow.
    if (auto key = classifier.key_event(keycode_of(step.keysym), step.keysym, step.pressed)) {
      combinations.push_back(key->combination);
    }
  }
  return combinations;
}

TEST(HotKeyTable, EightCombinationsInRegistrationOrder) {
  std::vector<std::string> combinations;
  for (const platform::HotKey& key : platform::kHotKeys) combinations.push_back(key.combination);
  // The bridge tests below take entries 0, 1 and 5 by position, so reordering the table also
  // changes which moves they get.
  EXPECT_EQ(combinations, (std::vector<std::string>{"ctrl+up", "ctrl+down", "ctrl+left", "ctrl+right", "alt+left",
                                                    "alt+right", "alt+up", "alt+down"}));
}

TEST(HotKeyTable, EachModifierKeyAndArrowMovesItsEntry) {
  struct Case {
    unsigned long modifier, arrow;
    int num;
    std::string side;
  };
  const std::vector<Case> cases{
      {XK_Control_L, XK_Up, 6, "up"},       {XK_Control_R, XK_Up, 6, "up"},       {XK_Control_L, XK_Down, 6, "down"},
      {XK_Control_R, XK_Down, 6, "down"},   {XK_Control_L, XK_Left, 5, "left"},   {XK_Control_R, XK_Left, 5, "left"},
      {XK_Control_L, XK_Right, 5, "right"}, {XK_Control_R, XK_Right, 5, "right"}, {XK_Alt_L, XK_Left, 2, "left"},
      {XK_Alt_R, XK_Left, 2, "left"},       {XK_Alt_L, XK_Right, 2, "right"},     {XK_Alt_R, XK_Right, 2, "right"},
      {XK_Alt_L, XK_Up, 3, "up"},           {XK_Alt_R, XK_Up, 3, "up"},           {XK_Alt_L, XK_Down, 3, "down"},
      {XK_Alt_R, XK_Down, 3, "down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.modifier) + " " + std::to_string(c.arrow));
    platform::HotKeyClassifier classifier;
    EXPECT_FALSE(classifier.key_event(keycode_of(c.modifier), c.modifier, true));
    // Left and right modifier keys must lead to the same entry: Alt_R then Left gives 2 and
    // "left", just as Alt_L does.
    const auto key = classifier.key_event(keycode_of(c.arrow), c.arrow, true);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->num, c.num);
    EXPECT_EQ(key->move_side, c.side);
    EXPECT_FALSE(classifier.key_event(keycode_of(c.arrow), c.arrow, false));  // the release fires nothing
  }
}

TEST(HotKeyClassifier, FiresOnlyWithCtrlAloneOrAltAlone) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> fired;
  };
  // Modifiers are judged anew at each arrow press. With Ctrl and Alt both down, the first Up gives
  // nothing; after Ctrl is released, the second Up fires alt+up without Alt being pressed again.
  // An unmatched release must leave no trace either: after a lone Ctrl release Up is silent, and
  // Alt_L with Left still fires.
  const std::vector<Case> cases{
      {"an arrow without a modifier", {down(XK_Up), up(XK_Up)}, {}},
      {"Ctrl with another key", {down(XK_Control_L), down(XK_a), down(XK_KP_Up)}, {}},
      {"once per press, not after the release",
       {down(XK_Control_L), down(XK_Down), up(XK_Down), up(XK_Control_L), down(XK_Down)},
       {"ctrl+down"}},
      {"auto-repeat of the arrow",
       {down(XK_Control_R), down(XK_Left), down(XK_Left), down(XK_Left), up(XK_Left)},
       {"ctrl+left", "ctrl+left", "ctrl+left"}},
      {"an arrow held before Ctrl fires on its next repeat",
       {down(XK_Down), down(XK_Control_L), down(XK_Down)},
       {"ctrl+down"}},
      {"both Ctrl keys, then one let go",
       {down(XK_Control_L), down(XK_Control_R), up(XK_Control_L), down(XK_Up), up(XK_Control_R), down(XK_Up)},
       {"ctrl+up"}},
      {"a repeated modifier press is one key", {down(XK_Alt_L), down(XK_Alt_L), up(XK_Alt_L), down(XK_Right)}, {}},
      {"Ctrl and Alt together, then Alt alone",
       {down(XK_Control_L), down(XK_Alt_L), down(XK_Up), up(XK_Control_L), down(XK_Up)},
       {"alt+up"}},
      {"Alt+Shift, then Alt alone once Shift is up",
       {down(XK_Alt_L), down(XK_Shift_L), down(XK_Up), up(XK_Shift_L), down(XK_Up)},
       {"alt+up"}},
      {"right Shift", {down(XK_Shift_R), down(XK_Control_L), down(XK_Right)}, {}},
      {"Super", {down(XK_Control_L), down(XK_Super_L), down(XK_Down)}, {}},
      {"right Super", {down(XK_Alt_R), down(XK_Super_R), down(XK_Down)}, {}},
      {"AltGr as third-level shift", {down(XK_ISO_Level3_Shift), down(XK_Control_R), down(XK_Left)}, {}},
      {"AltGr as mode switch", {down(XK_Control_L), down(XK_Mode_switch), down(XK_Left)}, {}},
      {"lock keys change nothing",
       {down(XK_Caps_Lock), up(XK_Caps_Lock), down(XK_Num_Lock), down(XK_Control_L), down(XK_Right)},
       {"ctrl+right"}},
      {"a release never seen pressed", {up(XK_Control_L), down(XK_Up), down(XK_Alt_L), down(XK_Left)}, {"alt+left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fired(c.steps), c.fired);
  }
}

// ---- The hand-off to the GUI thread (Tcl alone, no display) ----

class HotKeyBridgeTest : public ::testing::Test {
 protected:
  // The thread id takes part in the defaulted comparison, so a move that ran on the wrong thread
  // makes the vectors differ even when number and side match.
  struct Move {
    int num;
    std::string side;
    std::thread::id thread;
    bool operator==(const Move&) const = default;
  };

  HotKeyBridgeTest() : interp(false) {}

  // The stand-in for the move routine: it notes each call, and runs `during_move` inside it.
  std::unique_ptr<toolkit::HotKeyBridge> make_bridge() {
    // The callback uses the fixture's members through this. Each test keeps its bridge in a local
    // variable, so the bridge is gone before those members are destroyed.
    return std::make_unique<toolkit::HotKeyBridge>(interp, busy, [this](int num, const std::string& side) {
      // Recorded before the hook runs, so inside during_move the size of moves already includes
      // the current call: it is 1 during the first move.
      moves.push_back({num, side, std::this_thread::get_id()});
      if (during_move) during_move();
    });
  }
  // A press as the listener's thread delivers it.
  void post_from_another_thread(toolkit::HotKeyBridge& bridge, const std::vector<platform::HotKey>& keys) {
    std::thread listener([&] {
      for (const auto& key : keys) bridge.post(key);
    });
    // Joining here means every post has returned before the test goes on, so the checks of
    // pending() have no race with the listener. It also keeps the by-reference captures valid for
    // the thread's whole life.
    listener.join();
  }
  // Stamps the caller's thread id, so it gives the expected value only when called from the test
  // thread.
  Move on_gui(int num, const std::string& side) { return {num, side, std::this_thread::get_id()}; }

  tk::Interp interp;
  toolkit::Busy busy;
  std::vector<Move> moves;
  // Empty by default, which the callback tests for; a test sets it to make a move pump events or
  // throw.
  std::function<void()> during_move;
  // Picked by position in the table: 0 is ctrl+up (6, "up"), 1 is ctrl+down (6, "down") and 5 is
  // alt+right (2, "right").
  const platform::HotKey ctrl_up = platform::kHotKeys[0], ctrl_down = platform::kHotKeys[1],
                         alt_right = platform::kHotKeys[5];
};

TEST_F(HotKeyBridgeTest, PressesBeforeTheLoopAreDroppedLaterOnesRunInOrderOnTheGuiThread) {
  auto bridge = make_bridge();
  post_from_another_thread(*bridge, {ctrl_down, alt_right});
  // Zero before any event is processed shows that early presses are dropped when posted, not
  // queued and discarded later.
  EXPECT_EQ(bridge->pending(), 0);
  interp.process_events();
  EXPECT_TRUE(moves.empty());

  bridge->event_loop_started();
  post_from_another_thread(*bridge, {ctrl_down, alt_right, ctrl_up});
  // Posting only queues: all three wait until the GUI thread processes events.
  EXPECT_EQ(bridge->pending(), 3);
  interp.process_events();
  EXPECT_EQ(moves, (std::vector<Move>{on_gui(6, "down"), on_gui(2, "right"), on_gui(6, "up")}));
  EXPECT_EQ(bridge->pending(), 0);
}

TEST_F(HotKeyBridgeTest, PressesWaitWhileABusyGuardIsHeldAndThenRunInOrder) {
  auto bridge = make_bridge();
  bridge->event_loop_started();
  {
    // Two nested guards show that releasing the inner one is not enough. Two presses arrive under
    // both guards and a third under the outer one alone, so three are pending when the inner scope
    // has ended.
    const toolkit::BusyGuard outer(busy);
    {
      const toolkit::BusyGuard inner(busy);
      post_from_another_thread(*bridge, {ctrl_down, alt_right});
      interp.process_events();
    }
    post_from_another_thread(*bridge, {ctrl_up});
    interp.process_events();  // the outer guard still holds them
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(bridge->pending(), 3);
  }
  EXPECT_FALSE(busy.held());
  interp.process_events();
  EXPECT_EQ(moves, (std::vector<Move>{on_gui(6, "down"), on_gui(2, "right"), on_gui(6, "up")}));
  EXPECT_EQ(bridge->pending(), 0);
}

TEST_F(HotKeyBridgeTest, AMoveThatRunsTheEventLoopFinishesBeforeTheNextStarts) {
  auto bridge = make_bridge();
  bridge->event_loop_started();
  std::vector<std::string> order;
  during_move = [&] {
    // Read before the nested event loop, so a move started inside it could not change this label.
    // Overlapping moves would give begin 1, begin 2, end 2, end 1 instead of the expected order.
    const std::size_t n = moves.size();
    order.push_back("begin " + std::to_string(n));
    // The test holds no guard of its own here, so the busy state must come from the bridge while
    // it runs a move. That is what keeps the second press waiting during the nested
    // process_events().
    EXPECT_TRUE(busy.held());
    interp.process_events();  // as a preview refresh that updates the screen does
    order.push_back("end " + std::to_string(n));
  };
  post_from_another_thread(*bridge, {ctrl_down, ctrl_up});
  interp.process_events();
  EXPECT_EQ(order, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
  EXPECT_FALSE(busy.held());
}

TEST_F(HotKeyBridgeTest, AFailedMoveIsReportedAndTheNextPressStillRuns) {
  auto bridge = make_bridge();
  bridge->event_loop_started();
  std::vector<std::string> reported;
  interp.set_user_error_handler([&](const toolkit::UserError& error) { reported.push_back(error.what()); });
  during_move = [&] {
    // True for the first move only, since the call is recorded before this hook runs. The failed
    // move therefore still counts, and two entries are expected below.
    if (moves.size() == 1) throw toolkit::UserError("не число");
  };
  post_from_another_thread(*bridge, {ctrl_down, ctrl_up});
  interp.process_events();
  EXPECT_EQ(reported, (std::vector<std::string>{"не число"}));
  EXPECT_EQ(moves.size(), 2u);
  // The busy state must be released even when a move throws; otherwise later presses would wait
  // for good.
  EXPECT_FALSE(busy.held());
}

TEST_F(HotKeyBridgeTest, QueuedPressesGoWithTheBridge) {
  auto bridge = make_bridge();
  bridge->event_loop_started();
  {
    const toolkit::BusyGuard guard(busy);
    post_from_another_thread(*bridge, {ctrl_down, ctrl_up});
    // Destroys the bridge while two presses are still held back. The guard ends with this scope,
    // before events are processed, so it cannot be the reason that no move runs.
    bridge.reset();
  }
  interp.process_events();
  EXPECT_TRUE(moves.empty());
}

TEST_F(HotKeyBridgeTest, AWaylandSessionSaysOnceThatTheKeysNeedAnX11ProgramInFront) {
  const char* before = std::getenv("WAYLAND_DISPLAY");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
  // only as a flag that the variable was set, which an empty copy could not tell.
  const std::string kept = before ? before : "";
  const std::string notice = platform::wayland_hot_key_notice("wayland-0");
  EXPECT_NE(notice.find("Wayland"), std::string::npos);
  EXPECT_NE(notice.find("X11"), std::string::npos);
  EXPECT_EQ(platform::wayland_hot_key_notice(nullptr), "");
  EXPECT_EQ(platform::wayland_hot_key_notice(""), "");
  for (const char* value : {"wayland-0", ""}) {
    SCOPED_TRACE(value);
    ::setenv("WAYLAND_DISPLAY", value, 1);
    auto bridge = make_bridge();
    std::ostringstream console;
    // The result is ignored because only the console text matters here, whether or not listening
    // succeeds.
    bridge->listen(console);
    const std::string text = console.str();
    const bool wayland = *value != '\0';
    // Searches rather than compares, because listen() may write other lines too; the full text is
    // printed on failure.
    EXPECT_EQ(text.find(notice) != std::string::npos, wayland) << text;
    if (wayland) {
      // The first and the last occurrence at the same position mean that the notice appears
      // exactly once.
      EXPECT_EQ(text.find(notice), text.rfind(notice)) << "one line";
    }
  }
  // Puts the environment back for later tests in this process. The checks in the loop are EXPECTs,
  // so a failed one does not skip this step.
  if (before) {
    ::setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
  } else {
    ::unsetenv("WAYLAND_DISPLAY");
  }
}

}  // namespace
