// The working folder of the targets that run the programs' own steps: a folder of the
// process with data/ holding the programs' fonts (data\arial.ttf and the others, from the
// build's runnable folder), pdf/, samples/ and smples/, made the working folder once.
#pragma once

#include <filesystem>

#include "fuzz/scratch.hpp"
#include "toolkit/platform/paths.hpp"

#ifndef FUZZ_APP_DIR
#error "FUZZ_APP_DIR names the build's runnable folder"
#endif

namespace fuzzing {

inline const std::filesystem::path& working_folder() {
  static const std::filesystem::path folder = [] {
    namespace fs = std::filesystem;
    const fs::path dir = scratch().dir() / "app";
    for (const char* sub : {"data", "pdf", "samples", "smples"}) fs::create_directories(dir / sub);
    for (const auto& entry : fs::directory_iterator(fs::path(FUZZ_APP_DIR) / "data")) {
      if (entry.is_regular_file() && entry.path().extension() == ".ttf") {
        fs::copy_file(entry.path(), dir / "data" / entry.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    platform::set_working_dir(dir);
    return dir;
  }();
  return folder;
}

}  // namespace fuzzing
