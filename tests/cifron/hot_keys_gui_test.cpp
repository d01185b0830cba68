// Cifron's hot keys end to end: key presses sent through XTEST on an X server of the test's own,
// while another program has the focus, reach the stand-in move of the window on the GUI thread.
// Google Test first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cifron/main_window/app.hpp"
#include "support/cifron_window_test.hpp"
#include "support/other_x_program.hpp"
#include "support/private_x_server.hpp"
#include "support/x_keyboard.hpp"

namespace {

using namespace std::chrono_literals;

// One private server for the whole test program: Tk keeps its display connection after an
// interpreter is gone, so a server that ended under it would end the next test's event loop.
testing_support::PrivateXServer& private_server() {
  static testing_support::PrivateXServer server;
  return server;
}

class CifronHotKeys : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    saved_display = display != nullptr ? display : "";
    ASSERT_TRUE(private_server().started());
    setenv("DISPLAY", private_server().display().c_str(), 1);
    folder = std::make_unique<testing_support::CifronFolder>(
        "cifron_hotkeys_", testing::UnitTest::GetInstance()->current_test_info()->name());
    testing_support::make_cifron(interp, state, dialogs, console, "http://127.0.0.1:9/");
    cifron::start_up(*state);
    interp->update();
    other = std::make_unique<testing_support::OtherProgram>();
    ASSERT_TRUE(other->ready());
    ASSERT_TRUE(other->focused());
    start_of_moves = console.str().size();
  }
  void TearDown() override {
    other.reset();
    state.reset();
    interp.reset();
    folder.reset();
    setenv("DISPLAY", saved_display.c_str(), 1);
  }

  // The stand-in move lines written since start-up.
  std::vector<std::string> moves() const {
    std::vector<std::string> lines;
    std::istringstream in(console.str().substr(start_of_moves));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("move_variable_string(", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // Runs the event loop until `done` or a second has passed.
  bool run_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
      interp->process_events();
      other->read();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  void settle() {
    run_until([] { return false; });
  }
  void press(const std::vector<std::string>& held, const std::string& key) {
    testing_support::press_keys(other->display(), held, key);
  }

  std::string saved_display;
  std::unique_ptr<testing_support::CifronFolder> folder;
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  std::unique_ptr<tk::Interp> interp;
  std::unique_ptr<cifron::State> state;
  std::unique_ptr<testing_support::OtherProgram> other;
  std::size_t start_of_moves = 0;
};

TEST_F(CifronHotKeys, CtrlDownMovesTheNumberWhileAnotherProgramHasTheFocusAndKeepsItsKey) {
  state->hot_keys.event_loop_started();
  press({"Control_L"}, "Down");
  ASSERT_TRUE(run_until([&] { return !moves().empty() && !other->presses.empty(); })) << console.str();
  settle();
  EXPECT_EQ(moves(), std::vector<std::string>{"move_variable_string(6, \"down\")"});
  EXPECT_EQ(other->presses, (std::vector<testing_support::OtherProgram::Press>{{XK_Down, ControlMask}}));
}

TEST_F(CifronHotKeys, PressesBeforeTheLoopAndAfterTheWindowAreDropped) {
  press({"Control_L"}, "Up");
  settle();
  EXPECT_TRUE(moves().empty());
  state->hot_keys.event_loop_started();
  interp->call({"destroy", "."});
  press({"Alt_L"}, "Left");
  settle();
  EXPECT_TRUE(moves().empty());
}

TEST_F(CifronHotKeys, WhileBusyPressesWaitAndThenRunInOrder) {
  state->hot_keys.event_loop_started();
  {
    const toolkit::BusyGuard guard(state->busy);
    press({"Control_R"}, "Down");
    press({"Alt_L"}, "Left");
    settle();
    EXPECT_TRUE(moves().empty());
  }
  ASSERT_TRUE(run_until([&] { return moves().size() == 2; })) << console.str();
  EXPECT_EQ(moves(), (std::vector<std::string>{"move_variable_string(6, \"down\")", "move_variable_string(2, \"left\")"}));
}

TEST_F(CifronHotKeys, AltShiftUpMovesNothing) {
  state->hot_keys.event_loop_started();
  press({"Alt_L", "Shift_L"}, "Up");
  press({"Alt_L"}, "Up");
  ASSERT_TRUE(run_until([&] { return !moves().empty(); }));
  settle();
  EXPECT_EQ(moves(), std::vector<std::string>{"move_variable_string(3, \"up\")"});
}

}  // namespace
