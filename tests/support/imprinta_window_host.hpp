// The Imprinta main window built by start_up into a State of its own, for GUI tests and
// benchmarks: a temporary working folder with the runnable folder's data/ (pictures and
// fonts), a fresh interpreter with Tk, scripted dialogs and a captured console. The update
// check is pointed at a closed local port. Header-only: the support sources are linked into
// the toolkit's tests too, which do not link Imprinta.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/state.hpp"
#include "support/test_files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace testing_support {

// Every widget path under `root`, depth first.
inline void collect_widgets(tk::Interp& interp, const std::string& root, std::vector<std::string>& paths) {
  paths.push_back(root);
  const std::string children = interp.call({"winfo", "children", root});
  const std::string count = interp.call({"llength", children});
  for (int i = 0; i < tk::to_int(count); ++i)
    collect_widgets(interp, interp.call({"lindex", children, std::to_string(i)}), paths);
}

// The widgets whose path ends in ".<suffix>", in tree order.
inline std::vector<std::string> widgets_ending_in(tk::Interp& interp, const std::string& suffix) {
  std::vector<std::string> paths, found;
  collect_widgets(interp, ".", paths);
  for (const auto& path : paths) {
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        path[path.size() - suffix.size() - 1] == '.') {
      found.push_back(path);
    }
  }
  return found;
}

// A fresh interpreter and State over `dialogs` and `console`, with every start-up step run
// before the event loop (the update check pointed at a closed local port), drawn once.
inline void start_imprinta(std::unique_ptr<tk::Interp>& interp, std::unique_ptr<imprinta::State>& state,
                           tk::Dialogs& dialogs, std::ostream& console) {
  state.reset();
  interp = std::make_unique<tk::Interp>(true, imprinta::kAppName);  // as the program makes it
  state = std::make_unique<imprinta::State>(*interp, dialogs, console);
  state->shared.web.site_url = "http://127.0.0.1:9/";
  state->shared.web.timeout_ms = 300;
  imprinta::start_up(*state);
  interp->update();
}

class ImprintaWindowHost {
 public:
  // Makes the working folder "<temp>/imprinta_<tag>_<pid>" with data/ copied from
  // `app_dir`/data and samples/ linked from `app_dir`/samples, and makes it the working folder.
  ImprintaWindowHost(const std::string& tag, const std::filesystem::path& app_dir) {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("imprinta_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "pdf");
    for (const auto& entry : fs::directory_iterator(app_dir / "data")) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / "data" / entry.path().filename());
    }
    fs::create_directories(dir / "samples");
    if (fs::exists(app_dir / "samples")) {
      for (const auto& entry : fs::directory_iterator(app_dir / "samples")) {
        fs::copy_file(entry.path(), dir / "samples" / entry.path().filename());
      }
    }
    platform::set_working_dir(dir);
  }

  ~ImprintaWindowHost() {
    state_.reset();
    interp_.reset();
    platform::set_working_dir({});
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  ImprintaWindowHost(const ImprintaWindowHost&) = delete;
  ImprintaWindowHost& operator=(const ImprintaWindowHost&) = delete;

  // Runs every start-up step before the event loop and lets the window draw.
  void start() { start_imprinta(interp_, state_, dialogs, console); }

  tk::Interp& interp() { return *interp_; }
  imprinta::State& state() { return *state_; }

  // The widget whose path ends in ".<suffix>"; "" when none.
  std::string find(const std::string& suffix) {
    const auto found = widgets_ending_in(*interp_, suffix);
    return found.empty() ? "" : found.front();
  }

  std::filesystem::path dir;
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;

 private:
  std::unique_ptr<tk::Interp> interp_;
  std::unique_ptr<imprinta::State> state_;
};

}  // namespace testing_support
