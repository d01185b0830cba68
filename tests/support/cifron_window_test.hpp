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
#include <string_view>
#include <vector>

#include "cifron/main_window/app.hpp"
#include "cifron/state.hpp"
#include "support/imprinta_window_host.hpp"
#include "support/program_window_test.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/sheet.hpp"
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

// The console lines of one preview refresh, folded into one line by fold_refreshes():
// `refresh_line(font_name, font_path)` for a whole-sheet build made with that font,
// kTemplateViewRefresh for a build of the template view, which names no font, and the
// refresh's last line "Превью не обновлено: …" (or the skipped nested run) for one that stopped.
inline std::string refresh_line(const std::string& font_name, const std::string& font_path) {
  return "refresh_sample(\"" + font_name + "\", \"" + font_path + "\")";
}
inline constexpr std::string_view kTemplateViewRefresh = "refresh_sample(template view)";

// A refresh opens with the orientation check, whose first line is the sheet size box's text,
// and ends with the line of its build or of the reason it stopped. A refresh that stopped at a
// box writes no last line: its lines are left as they are, for the test to see.
inline bool opens_refresh(const std::string& line) {
  return line == toolkit::kSizeA4 || line == toolkit::kSizeA3 || line == toolkit::kSizeCustom;
}
inline bool ends_stopped_refresh(const std::string& line) {
  return line.rfind("Превью не обновлено", 0) == 0 || line == "Печать уже идет: повторный запуск пропущен";
}
inline bool ends_refresh(const std::string& line) { return line == "Создан превью" || ends_stopped_refresh(line); }

// `lines` with each whole refresh folded into its one line (see refresh_line); every other line
// stays where it was.
inline std::vector<std::string> fold_refreshes(const std::vector<std::string>& lines) {
  std::vector<std::string> folded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::size_t end = i + 1;
    if (opens_refresh(lines[i])) {
      while (end < lines.size() && !ends_refresh(lines[end]) && !opens_refresh(lines[end])) ++end;
    }
    if (!opens_refresh(lines[i]) || end == lines.size() || !ends_refresh(lines[end])) {
      folded.push_back(lines[i]);
      continue;
    }
    if (ends_stopped_refresh(lines[end])) {
      folded.push_back(lines[end]);
    } else {
      // The whole-sheet run names its mode, then the font it was given: "<name> <path>".
      const auto run = std::find(lines.begin() + i, lines.begin() + end, "sample");
      const std::size_t font = run - lines.begin() + 1;
      const std::size_t blank = font < end ? lines[font].rfind(' ') : std::string::npos;
      folded.push_back(blank == std::string::npos
                           ? std::string(kTemplateViewRefresh)
                           : refresh_line(lines[font].substr(0, blank), lines[font].substr(blank + 1)));
    }
    i = end;
  }
  return folded;
}

// The refreshes in `lines`, the stopped ones too.
inline int count_refreshes(const std::vector<std::string>& lines) {
  const std::vector<std::string> folded = fold_refreshes(lines);
  return static_cast<int>(std::count_if(folded.begin(), folded.end(), [&](const std::string& line) {
    return line.rfind("refresh_sample(", 0) == 0 || ends_stopped_refresh(line);
  }));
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
      if (extension == ".png" || extension == ".ttf")
        fs::copy_file(entry.path(), dir / "data" / entry.path().filename());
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

class CifronWindowTest : public ProgramWindowTest<cifron::State> {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::make_unique<CifronFolder>("cifron_window_", std::string(info->test_suite_name()) + "_" + info->name());
    dir_ = folder_->dir;
    ProgramWindowTest::SetUp();
  }

  void TearDown() override {
    ProgramWindowTest::TearDown();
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

  // The console lines written from now on (call mark() first).
  void mark() { mark_ = console_.str().size(); }
  std::vector<std::string> lines_since_mark() const {
    std::vector<std::string> lines;
    std::istringstream in(console_.str().substr(mark_));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::vector<std::string> fold_refreshes(const std::vector<std::string>& lines) {
    return testing_support::fold_refreshes(lines);
  }
  static std::string refresh_line(const std::string& font_name, const std::string& font_path) {
    return testing_support::refresh_line(font_name, font_path);
  }
  // Preview refreshes since mark(), the stopped ones too.
  int refreshes() const { return count_refreshes(lines_since_mark()); }
  std::vector<std::string> console_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(console_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<CifronFolder> folder_;
  std::filesystem::path dir_;
  std::size_t mark_ = 0;
};

}  // namespace testing_support
