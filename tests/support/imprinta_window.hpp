// A fixture for the GUI tests of Imprinta's main window: a working folder of its own with the
// pictures of the runnable folder, a fresh interpreter, scripted dialogs, a captured console,
// the start-up, and helpers that find widgets by the end of their path, read hints and click.
// Header only: it needs imprinta_core, which not every test program links.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/state.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta_test {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Every widget path under `root`, depth first.
inline void collect(tk::Interp& interp, const std::string& root, std::vector<std::string>& paths) {
  paths.push_back(root);
  const std::string children = interp.call({"winfo", "children", root});
  const std::string count = interp.call({"llength", children});
  for (int i = 0; i < tk::to_int(count); ++i)
    collect(interp, interp.call({"lindex", children, std::to_string(i)}), paths);
}

class ImprintaWindow : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("imprinta_window_" + std::to_string(getpid()) + "_" + test->test_suite_name() + "_" + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
    // The pictures of the runnable folder; a test that removes them sees the window without.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TEST_APP_DIR) / "data")) {
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), dir_ / "data" / entry.path().filename());
    }
    platform::set_working_dir(dir_);
  }

  void TearDown() override {
    state_.reset();
    interp_.reset();
    platform::set_working_dir({});
    std::filesystem::remove_all(dir_);
  }

  // Runs every start-up step before the event loop, with the update check pointed at a
  // closed local port.
  void start() {
    interp_ = std::make_unique<tk::Interp>();
    state_ = std::make_unique<imprinta::State>(*interp_, dialogs_, console_);
    state_->shared.web.site_url = "http://127.0.0.1:9/";
    state_->shared.web.timeout_ms = 500;
    imprinta::start_up(*state_);
    interp_->update();
  }

  tk::Interp& interp() { return *interp_; }
  imprinta::State& state() { return *state_; }

  // The widget whose path ends in `suffix` ("page_size_frame.razdel_lb"), found by walking
  // the widget tree; "" when there is none, a failure when there are several.
  std::string find(const std::string& suffix) {
    std::vector<std::string> paths;
    collect(interp(), ".", paths);
    std::vector<std::string> found;
    for (const auto& path : paths) {
      if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
          path[path.size() - suffix.size() - 1] == '.') {
        found.push_back(path);
      }
    }
    EXPECT_LE(found.size(), 1u) << suffix;
    return found.empty() ? "" : found.front();
  }

  // The hint `path` shows on <Enter>; <Leave> must empty the hint label again.
  std::string hint_of(const std::string& path) {
    interp().call({"event", "generate", path, "<Enter>"});
    const std::string shown = state().tip_lb.cget("-text");
    interp().call({"event", "generate", path, "<Leave>"});
    EXPECT_EQ(state().tip_lb.cget("-text"), "") << path;
    return shown;
  }

  void click(const std::string& path) {
    interp().call({"event", "generate", path, "<Button-1>", "-x", "3", "-y", "3"});
  }

  std::filesystem::path dir_;
  std::unique_ptr<tk::Interp> interp_;
  tk::ScriptedDialogs dialogs_;
  std::ostringstream console_;
  std::unique_ptr<imprinta::State> state_;
};

}  // namespace imprinta_test
