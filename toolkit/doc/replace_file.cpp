#include "toolkit/doc/replace_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/platform/files.hpp"

namespace doc::detail {

bool read_whole_file(const std::string& path, std::string& bytes, std::uintmax_t max_size) {
  // The shared reader tests the kind of file and opens it without blocking, so a file swapped
  // for a FIFO after a check cannot hang the program here.
  try {
    bytes = platform::read_regular_file(path, max_size);
    return true;
  } catch (const platform::FileError&) {
    return false;
  }
}

std::string quoted(const std::string& path) { return "«" + path + "»"; }

void replace_file(const std::string& path, const std::function<void(const std::string& temp_path)>& write) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path();
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name(1, '.');
    name.append(target.filename().string()).append(1, '.').append(std::to_string(::getpid()));
    name.append(1, '.').append(std::to_string(counter++)).append(".tmp");
    temp = (folder / name).string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    throw PdfError("Не удалось записать файл " + quoted(path) + ": " + platform::system_cause(errno) + ".");
  }
  ::close(fd);
  try {
    write(temp);
  } catch (const toolkit::PrintStopped&) {
    // The user stopped the print: no file, and the stop itself goes on to the print.
    std::remove(temp.c_str());
    throw;
  } catch (const std::exception& error) {
    std::remove(temp.c_str());
    std::string cause = error.what();
    if (!cause.empty() && cause.back() != '.') cause += '.';
    throw PdfError("Не удалось записать файл " + quoted(path) + ": " + cause);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    std::remove(temp.c_str());
    throw PdfError("Не удалось записать файл " + quoted(path) + ": " + platform::system_cause(saved) + ".");
  }
}

}  // namespace doc::detail
