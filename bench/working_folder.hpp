// A working folder of a benchmark's own below the temporary folder, with the runnable folder's
// pictures and fonts copied into its data folder, so that a window starts there as it does in
// an installed copy; the program's working folder while it lasts, removed at the end.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "toolkit/platform/paths.hpp"

namespace bench_support {

class WorkingFolder {
 public:
  // The folder's name: `prefix` and the process id, so that benchmarks run side by side keep apart.
  explicit WorkingFolder(const std::string& prefix)
      : dir_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {}
  ~WorkingFolder() {
    platform::set_working_dir({});
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  // Makes the folder afresh with data/ and the other `folders`, copies the pictures and fonts
  // into data/ and makes it the program's working folder.
  void make(std::initializer_list<const char*> folders = {}) const {
    namespace fs = std::filesystem;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    for (const char* folder : folders) fs::create_directories(dir_ / folder);
    for (const auto& entry : fs::directory_iterator(fs::path(BENCH_APP_DIR) / "data")) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".png" || extension == ".ttf")
        fs::copy_file(entry.path(), dir_ / "data" / entry.path().filename());
    }
    platform::set_working_dir(dir_);
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace bench_support
