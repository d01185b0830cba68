// Cifron's hot keys end to end: key presses sent through XTEST on an X server of the test's own,
// while another program has the focus, move the number and series entries on the GUI thread: one
// move per press, and one refresh for the presses that were queued together.
// Google Test first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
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
    // A print opens its result through this, not through the desktop's opener.
    previous_opener = platform::set_opener(std::make_shared<platform::RecordingOpener>());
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
    platform::set_opener(previous_opener);
    setenv("DISPLAY", saved_display.c_str(), 1);
  }

  // Preview refreshes since the moves began, the stopped ones too.
  int refreshes() const {
    std::vector<std::string> lines;
    std::istringstream in(console.str().substr(start_of_moves));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return testing_support::count_refreshes(lines);
  }
  std::string text(const tk::Widget& entry) const { return entry.call("get"); }
  void put(const tk::Widget& entry, const std::string& value) {
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", value});
  }
  // The number of threads of this process.
  static int threads() {
    int count = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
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
  void press(const std::vector<std::string>& held, const std::string& key, Display* keyboard = nullptr) {
    testing_support::press_keys(keyboard != nullptr ? keyboard : other->display(), held, key);
  }

  std::string saved_display;
  std::unique_ptr<testing_support::CifronFolder> folder;
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  std::unique_ptr<tk::Interp> interp;
  std::unique_ptr<cifron::State> state;
  std::unique_ptr<testing_support::OtherProgram> other;
  std::size_t start_of_moves = 0;
  std::shared_ptr<platform::Opener> previous_opener;
};

TEST_F(CifronHotKeys, CtrlRightMovesTheNumberOnceWhileAnotherProgramHasTheFocusAndKeepsItsKey) {
  state->hot_keys.event_loop_started();
  put(state->number_posX_mm_tf, "20");
  put(state->number_posY_mm_tf, "7.5");
  start_of_moves = console.str().size();
  press({"Control_L"}, "Right");
  ASSERT_TRUE(run_until([&] { return refreshes() == 1 && !other->presses.empty(); })) << console.str();
  settle();
  EXPECT_EQ(text(state->number_posX_mm_tf), "21");
  EXPECT_EQ(text(state->number_posY_mm_tf), "7.5");
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(other->presses, (std::vector<testing_support::OtherProgram::Press>{{XK_Right, ControlMask}}));
  // Ctrl+Down moves Y, a decimal, and stays one
  press({"Control_R"}, "Down");
  ASSERT_TRUE(run_until([&] { return refreshes() == 2; })) << console.str();
  EXPECT_EQ(text(state->number_posY_mm_tf), "8.5");
}

TEST_F(CifronHotKeys, CtrlUpAtZeroStaysAndStillRefreshes) {
  state->hot_keys.event_loop_started();
  put(state->number_posY_mm_tf, "0");
  start_of_moves = console.str().size();
  press({"Control_L"}, "Up");
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; })) << console.str();
  settle();
  EXPECT_EQ(text(state->number_posY_mm_tf), "0");
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(CifronHotKeys, AltMovesTheSeriesOnlyWhileItsOptionIsOn) {
  state->hot_keys.event_loop_started();
  // off: the locked entry keeps its text, the preview is refreshed all the same
  if (state->seriya_vopros.get() == "да") state->checkbutton_seriya.call("invoke");
  ASSERT_EQ(state->seriya_posX_mm_tf.cget("-state"), "disabled");
  const std::string x_before = text(state->seriya_posX_mm_tf);
  start_of_moves = console.str().size();
  press({"Alt_L"}, "Left");
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; })) << console.str();
  settle();
  EXPECT_EQ(text(state->seriya_posX_mm_tf), x_before);
  EXPECT_EQ(refreshes(), 1);
  // on: Alt+Down puts the series 1 mm lower
  state->checkbutton_seriya.call("invoke");
  ASSERT_EQ(state->seriya_vopros.get(), "да");
  put(state->seriya_posY_mm_tf, "12");
  start_of_moves = console.str().size();
  press({"Alt_L"}, "Down");
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; })) << console.str();
  EXPECT_EQ(text(state->seriya_posY_mm_tf), "13");
}

TEST_F(CifronHotKeys, PressesBeforeTheLoopAndAfterTheWindowAreDroppedAndTheListenerEnds) {
  const std::string y_before = text(state->number_posY_mm_tf);
  press({"Control_L"}, "Down");
  settle();
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(text(state->number_posY_mm_tf), y_before);
  state->hot_keys.event_loop_started();
  const int with_listener = threads();
  interp->call({"destroy", "."});
  // the listener's thread ends with the window
  EXPECT_EQ(threads(), with_listener - 1);
  press({"Alt_L"}, "Left");
  press({"Control_L"}, "Right");
  settle();
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(state->hot_keys.pending(), 0);
}

TEST_F(CifronHotKeys, PressesDuringAPrintWaitAndThenRunTogetherWithOneRefresh) {
  state->hot_keys.event_loop_started();
  put(state->number_posX_mm_tf, "10");
  start_of_moves = console.str().size();
  for (int i = 0; i < 3; ++i) press({"Control_L"}, "Right");
  // The three presses are handed over while the GUI thread has not looked at its events yet;
  // the print then runs event loops of its own (loading screen, boxes) with the presses queued.
  const auto end = std::chrono::steady_clock::now() + 2s;
  while (state->hot_keys.pending() < 3 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(state->hot_keys.pending(), 3);
  state->print_btn.call("invoke");
  ASSERT_FALSE(std::filesystem::is_empty(folder->dir / "pdf")) << console.str();  // the print ran
  EXPECT_EQ(text(state->number_posX_mm_tf), "10") << console.str();
  EXPECT_EQ(refreshes(), 0);
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; })) << console.str();
  settle();
  EXPECT_EQ(text(state->number_posX_mm_tf), "13");
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(CifronHotKeys, WhileBusyPressesWaitAndThenRunTogetherWithOneRefresh) {
  state->hot_keys.event_loop_started();
  put(state->number_posY_mm_tf, "5");
  put(state->number_posX_mm_tf, "5");
  start_of_moves = console.str().size();
  {
    const toolkit::BusyGuard guard(state->busy);
    press({"Control_R"}, "Down");
    press({"Control_L"}, "Left");
    settle();
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(text(state->number_posY_mm_tf), "5");
  }
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; })) << console.str();
  settle();
  EXPECT_EQ(text(state->number_posY_mm_tf), "6");
  EXPECT_EQ(text(state->number_posX_mm_tf), "4");
  EXPECT_EQ(refreshes(), 1);
}

// A key held in the whole-sheet view: the presses that come while a refresh runs are applied
// together, so the entry ends at the sum of all presses after a few refreshes, not sixty.
TEST_F(CifronHotKeys, SixtyHeldPressesEndWithTheirSumAfterAFewRefreshes) {
  state->hot_keys.event_loop_started();
  ASSERT_NE(state->mode_preview.get(), cifron::kModeTemplateOnly);  // the whole-sheet view
  put(state->number_posX_mm_tf, "10");
  start_of_moves = console.str().size();
  std::atomic<bool> sent{false};
  std::thread holder([&] {
    Display* keyboard = XOpenDisplay(private_server().display().c_str());
    if (keyboard == nullptr) return;
    // As fast as the keyboard goes: all but the first arrive while a refresh runs.
    for (int i = 0; i < 60; ++i) press({"Control_L"}, "Right", keyboard);
    XCloseDisplay(keyboard);
    sent = true;
  });
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!(sent && state->hot_keys.pending() == 0 && text(state->number_posX_mm_tf) == "70") &&
         std::chrono::steady_clock::now() < end) {
    interp->process_events();
    std::this_thread::sleep_for(1ms);
  }
  holder.join();
  settle();
  EXPECT_EQ(text(state->number_posX_mm_tf), "70") << console.str();
  const int refreshed = refreshes();
  EXPECT_GE(refreshed, 1);
  EXPECT_LE(refreshed, 5) << "each press waited for a refresh of its own";
  // The last refresh drew the last move: nothing is left for another one.
  EXPECT_EQ(state->hot_keys.pending(), 0);
  EXPECT_FALSE(state->hot_key_refresh_due);
}

TEST_F(CifronHotKeys, ShiftAddedMovesNothing) {
  state->hot_keys.event_loop_started();
  put(state->number_posX_mm_tf, "5");
  state->checkbutton_seriya.call("invoke");
  if (state->seriya_vopros.get() != "да") state->checkbutton_seriya.call("invoke");
  put(state->seriya_posY_mm_tf, "5");
  start_of_moves = console.str().size();
  press({"Control_L", "Shift_L"}, "Right");
  press({"Alt_L", "Shift_L"}, "Up");
  press({"Alt_L"}, "Up");
  ASSERT_TRUE(run_until([&] { return refreshes() == 1; }));
  settle();
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(text(state->number_posX_mm_tf), "5");
  EXPECT_EQ(text(state->seriya_posY_mm_tf), "4");
}

}  // namespace
