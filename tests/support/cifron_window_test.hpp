// The gtest fixture of the Cifron window tests: a working folder of its own with the runnable
// folder's pictures and fonts, a fresh interpreter, scripted dialogs, a recording opener and a
// captured console, and the start-up run over them. Header only: the other test programs, which
// do not link Cifron, never compile it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cifron/main_window/app.hpp"
#include "cifron/state.hpp"
#include "support/imprinta_window_host.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace testing_support {

// A fresh interpreter and State over `dialogs` and `console`, with the update check pointed at
// `site_url` (a closed local port by default).
inline void make_cifron(std::unique_ptr<tk::Interp>& interp, std::unique_ptr<cifron::State>& state,
                        tk::Dialogs& dialogs, std::ostream& console, const std::string& site_url) {
  state.reset();
  interp = std::make_unique<tk::Interp>(true, cifron::kAppName);  // as the program makes it
  state = std::make_unique<cifron::State>(*interp, dialogs, console);
  state->shared.web.site_url = site_url;
  state->shared.web.timeout_ms = 300;
}

// A working folder "<temp>/<prefix><pid>_<tag>" with data/ holding the runnable folder's
// pictures and fonts, made the working folder while the object lives.
class CifronFolder {
 public:
  CifronFolder(const std::string& prefix, const std::string& tag) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / (prefix + std::to_string(getpid()) + "_" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "pdf");
    for (const auto& entry : fs::directory_iterator(fs::path(TEST_APP_DIR) / "data")) {
      const std::string extension = entry.path().extension().string();
      const std::string name = entry.path().filename().string();
      // The pictures a run of the program leaves there are its working files, not assets.
      if (name == "maket_n.png" || name == "sample_n.png" || name == "makets.png") continue;
      if (extension == ".png" || extension == ".ttf") fs::copy_file(entry.path(), dir / "data" / entry.path().filename());
    }
    platform::set_working_dir(dir);
  }
  ~CifronFolder() {
    platform::set_working_dir({});
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  CifronFolder(const CifronFolder&) = delete;
  CifronFolder& operator=(const CifronFolder&) = delete;

  std::filesystem::path dir;
};

class CifronWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::make_unique<CifronFolder>("cifron_window_",
                                             std::string(info->test_suite_name()) + "_" + info->name());
    dir_ = folder_->dir;
    opener_ = std::make_shared<platform::RecordingOpener>();
    previous_opener_ = platform::set_opener(opener_);
  }

  void TearDown() override {
    state_.reset();
    interp_.reset();
    platform::set_opener(previous_opener_);
    folder_.reset();
  }

  // Makes the interpreter and the State without running any start-up step.
  void make(const std::string& site_url = "http://127.0.0.1:9/") {
    make_cifron(interp_, state_, dialogs_, console_, site_url);
  }
  // Runs every start-up step before the event loop and lets the window draw.
  void start(const std::string& site_url = "http://127.0.0.1:9/") {
    make(site_url);
    cifron::start_up(*state_);
    interp_->update();
  }

  tk::Interp& interp() { return *interp_; }
  cifron::State& state() { return *state_; }

  // The widget whose path ends in `suffix` ("page_size_frame.razdel_lb"); "" when none, a
  // failure when there are several.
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
  // The console lines written from now on (call mark() first).
  void mark() { mark_ = console_.str().size(); }
  std::vector<std::string> lines_since_mark() const {
    std::vector<std::string> lines;
    std::istringstream in(console_.str().substr(mark_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // `lines` with the console lines of each whole-sheet preview refresh (the orientation check,
  // the sample run from its "sample" line to "Создан превью" or its refusal) folded into one
  // line `refresh_sample("<font_name>", "<font_path>")`, the arguments the refresh was given.
  static std::vector<std::string> fold_refreshes(const std::vector<std::string>& lines) {
    std::vector<std::string> folded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t blank = i + 1 < lines.size() ? lines[i + 1].rfind(' ') : std::string::npos;
      if (lines[i] != "sample" || blank == std::string::npos) {
        folded.push_back(lines[i]);
        continue;
      }
      std::size_t end = i + 2;
      while (end < lines.size() && lines[end] != "Создан превью" && lines[end].rfind("Превью не обновлено", 0) != 0)
        ++end;
      if (end == lines.size()) {
        folded.push_back(lines[i]);
        continue;
      }
      if (!folded.empty() && folded.back() == "check_orientation_paper()") folded.pop_back();
      folded.push_back("refresh_sample(\"" + lines[i + 1].substr(0, blank) + "\", \"" + lines[i + 1].substr(blank + 1) +
                       "\")");
      i = end;
    }
    return folded;
  }
  std::vector<std::string> console_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(console_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<CifronFolder> folder_;
  std::filesystem::path dir_;
  std::unique_ptr<tk::Interp> interp_;
  tk::ScriptedDialogs dialogs_;
  std::ostringstream console_;
  std::unique_ptr<cifron::State> state_;
  std::shared_ptr<platform::RecordingOpener> opener_;
  std::shared_ptr<platform::Opener> previous_opener_;
  std::size_t mark_ = 0;
};

}  // namespace testing_support
