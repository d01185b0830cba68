// The settings loader through the real window: Imprinta is started once under a virtual
// display with scripted dialogs; each input is loaded as a user settings file (icon_load),
// which either fills the window or is refused in a box, and the working file it leaves
// must then read cleanly and load again, as the next start would load it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "imprinta/main_window/settings_load.hpp"
#include "imprinta/settings/settings.hpp"
#include "support/imprinta_window_host.hpp"
#include "toolkit/base/errors.hpp"

#ifndef FUZZ_APP_DIR
#error "FUZZ_APP_DIR names the build's runnable folder"
#endif
#ifndef FUZZ_FIXTURES_DIR
#error "FUZZ_FIXTURES_DIR names the test fixtures"
#endif

namespace {

[[noreturn]] void broken(const std::string& what) {
  std::fprintf(stderr, "settings load: %s\n", what.c_str());
  std::abort();
}

testing_support::ImprintaWindowHost& window() {
  static const std::unique_ptr<testing_support::ImprintaWindowHost> host = [] {
    auto made = std::make_unique<testing_support::ImprintaWindowHost>("fuzz", FUZZ_APP_DIR);
    // The damaged fonts and templates of the fixtures, for documents that name them as "data\<name>".
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FUZZ_FIXTURES_DIR) / "bad-input")) {
      if (entry.is_regular_file() && entry.path().extension() != ".md") {
        std::filesystem::copy_file(entry.path(), made->dir / "data" / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
      }
    }
    made->start();
    return made;
  }();
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace settings = imprinta::settings;
  auto& host = window();
  imprinta::State& state = host.state();
  const std::filesystem::path user = host.dir / "samples" / "user.isf";
  std::ofstream(user, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  host.dialogs.shown.clear();
  host.dialogs.file_requests.clear();
  host.dialogs.answers.clear();
  host.console.str("");

  host.dialogs.answer(user.string());
  try {
    settings::load_settings_from_user_file(state);
  } catch (const std::exception& error) {
    // As the program's handler boundary does: the error goes to the console, the program on.
    std::fprintf(stderr, "settings load: the handler ended with: %s\n", error.what());
  }
  host.interp().update();
  // FUZZ_VERBOSE=1 shows the boxes a user would have seen.
  if (std::getenv("FUZZ_VERBOSE") != nullptr) {
    for (const auto& box : host.dialogs.shown) {
      std::fprintf(stderr, "box %s «%s»: %s\n", box.kind.c_str(), box.title.c_str(), box.message.c_str());
    }
  }

  const std::string working = (host.dir / settings::kWorkingFile).string();
  std::ostringstream console;
  const settings::WorkingDocument next = settings::read_working_settings_file(working, "1.7", "light", console);
  if (!next.problem.empty()) broken("the working file left by the load is refused: " + next.problem);
  host.dialogs.answers.clear();
  try {
    settings::read_and_load_all_settings(state, working);
  } catch (const std::exception& error) {
    broken(std::string("the working file left by the load does not load: ") + error.what());
  }
  host.interp().update();
  return 0;
}
