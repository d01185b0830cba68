// What the window-test fixtures of both programs share: a fresh interpreter and State over
// scripted dialogs and a captured console, a recording opener in place of the system's, and the
// helpers that find a widget, read its hint and click it. The program's fixture makes the working
// folder, calls SetUp/TearDown of this base around it, and makes the State.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/imprinta_window_host.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace testing_support {

template <typename ProgramState>
class ProgramWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    opener_ = std::make_shared<platform::RecordingOpener>();
    previous_opener_ = platform::set_opener(opener_);
  }

  // The State goes before the interpreter it uses; the system's opener comes back.
  void TearDown() override {
    state_.reset();
    interp_.reset();
    platform::set_opener(previous_opener_);
  }

  tk::Interp& interp() { return *interp_; }
  ProgramState& state() { return *state_; }

  // The widget whose path ends in `suffix` ("page_size_frame.razdel_lb"), found by walking
  // the widget tree; "" when there is none, a failure when there are several.
  std::string find(const std::string& suffix) {
    const auto found = widgets_ending_in(interp(), suffix);
    EXPECT_LE(found.size(), 1u) << suffix;
    return found.empty() ? "" : found.front();
  }
  // The hint `path` shows while the pointer is over it; checks that leaving clears it.
  std::string hint_of(const std::string& path) {
    interp().call({"event", "generate", path, "<Enter>"});
    const std::string shown = state().shared.tip_lb.cget("-text");
    interp().call({"event", "generate", path, "<Leave>"});
    EXPECT_EQ(state().shared.tip_lb.cget("-text"), "") << path;
    return shown;
  }
  void click(const std::string& path) {
    interp().call({"event", "generate", path, "<Button-1>", "-x", "3", "-y", "3"});
  }

  std::unique_ptr<tk::Interp> interp_;
  tk::ScriptedDialogs dialogs_;
  std::ostringstream console_;
  std::unique_ptr<ProgramState> state_;
  std::shared_ptr<platform::RecordingOpener> opener_;
  std::shared_ptr<platform::Opener> previous_opener_;
};

}  // namespace testing_support
