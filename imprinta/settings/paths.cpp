// Stored paths: the list file time.
#include "toolkit/platform/paths.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "imprinta/settings/settings.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/platform/files.hpp"

namespace imprinta::settings {

// Seconds and nanoseconds are joined in one double, so 1700000000 s and 500000000 ns give
// 1700000000.5.
double list_file_time(const std::string& stored) {
  struct stat info {};
  // The empty path is tested first, so stat never runs on it and errno is read for the cause only
  // after stat has just failed.
  if (stored.empty() || ::stat(platform::resolve(stored).c_str(), &info) != 0) {
    const std::string cause = stored.empty() ? "путь пуст" : platform::system_cause(errno);
    throw toolkit::UserError("Файл списка «" + stored + "» не найден или недоступен (" + cause +
                             ").\nНастройки не сохранены.");
  }
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

}  // namespace imprinta::settings
