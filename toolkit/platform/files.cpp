/*
 * Reads a whole regular file into memory under a size limit and turns errno values into short
 * Russian causes. The reader runs the stat check first, then opens the file, tests the open
 * descriptor again and copies it in chunks; a refusal leaves as a FileError that carries both the
 * number and the phrase. The stamp works apart from this and answers failure with an empty text
 * instead.
 */
#include "toolkit/platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

std::string system_cause(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT:
      return "на диске не осталось места";
    case EROFS:
      return "диск или папка доступны только для чтения";
    case EACCES:
    case EPERM:
      return "нет доступа";
    case EISDIR:
      return "на этом месте папка с таким же именем";
    case ENOENT:
    case ENOTDIR:
      return "файл или папка не найдены";
    case EINVAL:
      return "это не обычный файл";
    case EFBIG:
      return "файл слишком велик";
    case ENAMETOOLONG:
      return "слишком длинное имя файла";
    case EMFILE:
    case ENFILE:
      return "открыто слишком много файлов";
    case EIO:
      return "ошибка ввода-вывода на диске";
    default:
      return std::string("системная ошибка (") + std::strerror(code) + ")";
  }
}

int regular_file_problem(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  return 0;
}

std::string read_regular_file(const std::filesystem::path& path, std::uintmax_t max_size) {
  if (const int problem = regular_file_problem(path)) throw FileError(problem, system_cause(problem));
  // O_NONBLOCK: should the file be swapped for a FIFO after the test, opening it still
  // returns at once, and fstat below refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, because building the message may itself change errno.
    const int error = errno;
    throw FileError(error, system_cause(error));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    throw FileError(error, system_cause(error));
  }
  if (std::uintmax_t(info.st_size) > max_size) {
    ::close(fd);
    throw FileError(EFBIG, system_cause(EFBIG));
  }
  std::string bytes;
  // The reported size only sets the reservation. Files under /proc report 0 and still deliver
  // bytes, so the loop below goes on until read returns 0.
  bytes.reserve(std::size_t(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      const int error = errno;
      ::close(fd);
      throw FileError(error, system_cause(error));
    }
    // The file may grow after fstat, so the limit is tested again before each append: with
    // max_size 10 and 8 bytes held, a read of 3 is refused.
    if (bytes.size() + std::size_t(got) > max_size) {
      ::close(fd);
      throw FileError(EFBIG, system_cause(EFBIG));
    }
    bytes.append(buffer, std::size_t(got));
  }
  ::close(fd);
  return bytes;
}

std::string file_stamp(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return {};
  const auto time = std::filesystem::last_write_time(path, error);
  if (error) return {};
  // A rewrite that keeps both the size and the modification time gives the same stamp.
  return path.string() + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
}

}  // namespace platform
