// Stored paths: the folder/file split the documents keep, existence, and the list file time.
#include "toolkit/platform/paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "imprinta/settings/settings.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta::settings {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::pair<std::string, std::string> split_folder_file(std::string_view path) {
  // A drive such as "C:" stays in front of the folder, so that "C:/a.pdf" keeps its root.
  const std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  std::size_t end = path.size();
  while (end > drive && !is_separator(path[end - 1])) --end;
  const std::string_view head = path.substr(drive, end - drive);
  const std::string_view tail = path.substr(end);
  std::size_t keep = head.size();
  while (keep > 0 && is_separator(head[keep - 1])) --keep;
  const std::string_view folder = keep == 0 ? head : head.substr(0, keep);
  return {std::string(path.substr(0, drive)) + std::string(folder), std::string(tail)};
}

bool stored_path_exists(const std::string& stored) {
  if (stored.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(platform::resolve(stored), error);
}

double list_file_time(const std::string& stored) {
  struct stat info {};
  if (stored.empty() || ::stat(platform::resolve(stored).c_str(), &info) != 0) {
    const std::string cause = stored.empty() ? "путь пуст" : platform::system_cause(errno);
    throw tk::UserError("Файл списка «" + stored + "» не найден или недоступен (" + cause +
                        ").\nНастройки не сохранены.");
  }
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

}  // namespace imprinta::settings
