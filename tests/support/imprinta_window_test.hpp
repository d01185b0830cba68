// The gtest fixture of the Imprinta window tests: a working folder of its own, a fresh
// interpreter, scripted dialogs, a recording opener and a captured console, and the start-up
// run over them. Header only: the other test programs, which do not link Imprinta, never
// compile it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/state.hpp"
#include "support/imprinta_window_host.hpp"
#include "support/program_window_test.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace testing_support {

class ImprintaWindowTest : public ProgramWindowTest<imprinta::State> {
 protected:
  // `folder_prefix` names the temporary working folder; the files of the runnable folder's
  // data/ whose extension is in `data_extensions` are copied into it (".png" for the
  // pictures, ".ttf" for the fonts a print needs).
  explicit ImprintaWindowTest(std::string folder_prefix = "imprinta_window_",
                              std::vector<std::string> data_extensions = {".png", ".ttf"})
      : folder_prefix_(std::move(folder_prefix)), data_extensions_(std::move(data_extensions)) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / (folder_prefix_ + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    for (const auto& entry : fs::directory_iterator(fs::path(TEST_APP_DIR) / "data")) {
      const std::string extension = entry.path().extension().string();
      if (std::find(data_extensions_.begin(), data_extensions_.end(), extension) != data_extensions_.end()) {
        fs::copy_file(entry.path(), dir_ / "data" / entry.path().filename());
      }
    }
    platform::set_working_dir(dir_);
    ProgramWindowTest::SetUp();
  }

  void TearDown() override {
    ProgramWindowTest::TearDown();
    platform::set_working_dir({});
    std::filesystem::remove_all(dir_);
  }

  // Runs every start-up step before the event loop, with the update check pointed at a
  // closed local port.
  void start() { testing_support::start_imprinta(interp_, state_, dialogs_, console_); }

  std::string folder_prefix_;
  std::vector<std::string> data_extensions_;
  std::filesystem::path dir_;
};

}  // namespace testing_support
