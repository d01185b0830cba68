// The close handler: the window goes, then the PDF writer's font-metric caches are swept.
#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/platform/font_source.hpp"

namespace toolkit {

namespace {

bool ends_with_ttf(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ending = name.substr(name.size() - 4);
  // std::tolower needs a value in unsigned char range; a plain char of a non-ASCII name may be
  // negative.
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".ttf";
}

void report_not_found(std::ostream& console) {
  console << "Папка с шрифтами не найдена, поэтому очистка папки от мусора не удалась." << std::endl;
}

}  // namespace

void sweep_font_caches(const std::filesystem::path& folder, std::ostream& console) {
  namespace fs = std::filesystem;
  // Fonts of the system are never touched, whatever the setting says.
  if (platform::is_system_font_folder(folder)) {
    report_not_found(console);
    return;
  }
  // The names are collected before anything is deleted, so the removals below cannot disturb the
  // listing.
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    report_not_found(console);
    return;
  }
  for (fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) {
      report_not_found(console);
      return;
    }
    names.push_back(entries->path().filename().string());
  }
  for (const std::string& name : names) {
    if (!ends_with_ttf(name)) continue;
    // The stem keeps its own case: "Arial.TTF" leads to "Arial.pkl" and "Arial.cw127.pkl".
    const std::string stem = name.substr(0, name.size() - 4);
    for (const std::string& cache : {stem + ".pkl", stem + ".cw127.pkl"}) {
      const fs::path path = folder / cache;
      // symlink_status looks at the link itself, so a link whose target is gone still counts as
      // present and is removed.
      if (!fs::exists(fs::symlink_status(path, error))) continue;
      std::error_code failure;
      // fs::remove would also delete an empty folder, so a folder bearing a cache's name is
      // reported as an error and kept.
      if (fs::is_directory(fs::symlink_status(path, failure))) {
        failure = std::make_error_code(std::errc::is_a_directory);
      } else {
        fs::remove(path, failure);
      }
      // A failed deletion is reported and the sweep goes on with the next cache; the success line
      // below is still written.
      if (failure) console << "Ошибка при удалении " << path.string() << ": " << failure.message() << std::endl;
    }
  }
  console << "Папка с шрифтами успешно очищена от мусора!" << std::endl;
}

}  // namespace toolkit
