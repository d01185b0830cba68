// Google Test first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/other_x_program.hpp"
#include "support/private_x_server.hpp"
#include "support/x_keyboard.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"

namespace {

using namespace std::chrono_literals;

// The listener on a private X server, a bridge whose stand-in move prints its call, and another
// program that has the focus; the test thread is the GUI thread.
class HotKeysGui : public ::testing::Test {
 protected:
  struct Move {
    int num;
    std::string side;
    bool operator==(const Move&) const = default;
  };

  HotKeysGui()
      : bridge(interp, busy, [this](int num, const std::string& side) {
          console << "move_variable_string(" << num << ", \"" << side << "\")\n";
          moves.push_back({num, side});
          on_gui_thread = on_gui_thread && std::this_thread::get_id() == gui_thread;
        }) {}

  void SetUp() override {
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(bridge.listen(console));
    ASSERT_TRUE(other.ready());
    ASSERT_TRUE(other.focused());
  }

  // Runs the event loop until `done` or a second has passed; true when `done`.
  bool run_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
      interp.process_events();
      other.read();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // Runs the event loop for a while, so that whatever is on its way arrives.
  void settle() {
    run_until([] { return false; });
  }
  void press(const std::vector<std::string>& held, const std::string& key) {
    testing_support::press_keys(other.display(), held, key);
  }
  void send(const std::string& key, bool pressed) { testing_support::send_key(other.display(), key, pressed); }
  // Presses Ctrl+Up and waits for its move: every press sent before it has been dealt with.
  void press_marker() {
    const std::size_t before = moves.size();
    press({"Control_L"}, "Up");
    ASSERT_TRUE(run_until([&] { return moves.size() > before; }));
    EXPECT_EQ(moves.back(), (Move{6, "up"}));
    moves.pop_back();
  }

  testing_support::PrivateXServer server;  // before the interpreter, which connects to it
  tk::Interp interp;
  std::ostringstream console;
  toolkit::Busy busy;
  std::vector<Move> moves;
  const std::thread::id gui_thread = std::this_thread::get_id();
  bool on_gui_thread = true;
  toolkit::HotKeyBridge bridge;
  testing_support::OtherProgram other;
};

TEST_F(HotKeysGui, CtrlDownInAnotherProgramMovesOnceOnTheGuiThreadAndThatProgramGetsItToo) {
  bridge.event_loop_started();
  press({"Control_L"}, "Down");
  ASSERT_TRUE(run_until([&] { return !moves.empty() && !other.presses.empty(); }));
  settle();
  EXPECT_EQ(console.str(), "move_variable_string(6, \"down\")\n");
  EXPECT_TRUE(on_gui_thread);
  EXPECT_EQ(other.presses, (std::vector<testing_support::OtherProgram::Press>{{XK_Down, ControlMask}}));
}

TEST_F(HotKeysGui, EveryCombinationWithTheLeftAndTheRightModifierKey) {
  bridge.event_loop_started();
  struct Case {
    const char* modifier;
    const char* arrow;
    Move move;
  };
  const std::vector<Case> cases{
      {"Control_L", "Up", {6, "up"}},       {"Control_R", "Down", {6, "down"}}, {"Control_R", "Left", {5, "left"}},
      {"Control_L", "Right", {5, "right"}}, {"Alt_L", "Left", {2, "left"}},     {"Alt_R", "Right", {2, "right"}},
      {"Alt_R", "Up", {3, "up"}},           {"Alt_L", "Down", {3, "down"}},
  };
  std::vector<Move> expected;
  for (const Case& c : cases) {
    press({c.modifier}, c.arrow);
    expected.push_back(c.move);
  }
  ASSERT_TRUE(run_until([&] { return moves.size() >= expected.size(); }));
  settle();
  EXPECT_EQ(moves, expected);
  EXPECT_TRUE(on_gui_thread);
}

TEST_F(HotKeysGui, OtherModifiersHeldFireNothingLockKeysAndAutoRepeatDo) {
  bridge.event_loop_started();
  press({"Alt_L", "Shift_L"}, "Up");
  press({"Control_L", "Alt_L"}, "Left");
  press({"Control_R", "Super_L"}, "Down");
  press({"Alt_L", "ISO_Level3_Shift"}, "Right");
  press({}, "Down");
  press_marker();
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(other.presses.size(), 6u);  // nothing was withheld, the marker included

  // Caps Lock on, and Ctrl held while the arrow repeats: every press the focused program
  // gets, the first and the repeated ones, is a move.
  press({}, "Caps_Lock");
  const std::size_t before = other.presses.size();
  XkbSetAutoRepeatRate(other.display(), XkbUseCoreKbd, 100, 40);
  send("Control_L", true);
  send("Right", true);
  settle();
  send("Right", false);
  send("Control_L", false);
  press({}, "Caps_Lock");
  press_marker();
  const std::size_t rights = other.presses.size() - before - 1;  // less the marker
  EXPECT_GT(rights, 2u);
  EXPECT_EQ(moves, (std::vector<Move>(rights, {5, "right"})));
}

TEST_F(HotKeysGui, NothingBeforeTheEventLoopNorAfterTheWindowIsGone) {
  press({"Control_L"}, "Down");
  ASSERT_TRUE(run_until([&] { return !other.presses.empty(); }));
  settle();
  EXPECT_TRUE(moves.empty());

  bridge.event_loop_started();
  press_marker();
  EXPECT_TRUE(moves.empty());

  // A press that waits behind a busy guard when the window goes is dropped with it.
  {
    const toolkit::BusyGuard guard(busy);
    press({"Alt_L"}, "Down");
    ASSERT_TRUE(run_until([&] { return bridge.pending() == 1; }));
    interp.call({"destroy", "."});
  }
  EXPECT_EQ(bridge.pending(), 0);
  const std::size_t seen = other.presses.size();
  press({"Control_L"}, "Down");
  ASSERT_TRUE(run_until([&] { return other.presses.size() > seen; }));
  settle();
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(console.str(), "move_variable_string(6, \"up\")\n");  // the marker's, alone
}

TEST_F(HotKeysGui, PressesDuringABusyGuardRunAfterItInOrder) {
  bridge.event_loop_started();
  {
    const toolkit::BusyGuard guard(busy);
    press({"Control_L"}, "Down");
    press({"Alt_L"}, "Right");
    press({"Control_R"}, "Left");
    ASSERT_TRUE(run_until([&] { return bridge.pending() == 3; }));
    settle();
    EXPECT_TRUE(moves.empty());
  }
  ASSERT_TRUE(run_until([&] { return moves.size() >= 3; }));
  EXPECT_EQ(moves, (std::vector<Move>{{6, "down"}, {2, "right"}, {5, "left"}}));
  EXPECT_EQ(bridge.pending(), 0);
}

TEST(HotKeysWithoutRecord, OneConsoleLineAndNoHotKeys) {
  testing_support::PrivateXServer server({"-extension", "RECORD"});
  ASSERT_TRUE(server.started());
  tk::Interp interp;
  toolkit::Busy busy;
  int moves = 0;
  toolkit::HotKeyBridge bridge(interp, busy, [&](int, const std::string&) { ++moves; });
  std::ostringstream console;
  EXPECT_FALSE(bridge.listen(console));
  EXPECT_EQ(console.str(), "Горячие клавиши не работают: X-сервер не поддерживает расширение RECORD.\n");
}

}  // namespace
