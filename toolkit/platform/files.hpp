// Reading files the user chose, and saying in Russian why a file could not be read or written.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "toolkit/base/errors.hpp"

namespace platform {

// A file that could not be read; `code` is the errno value behind it (EISDIR for a folder,
// EINVAL for a pipe, a device or a socket), `what()` the Russian cause.
class FileError : public toolkit::UserError {
 public:
  FileError(int error_code, const std::string& cause) : toolkit::UserError(cause), code(error_code) {}
  int code;
};

// The cause behind an errno value, as a short Russian phrase without a final full stop:
// no space left, read-only, no access, a folder of that name, not found, not a regular file;
// any other value gives a Russian sentence followed by the system's own text.
std::string system_cause(int code);

// 0 when `path` names a regular file (after following links), else the errno value that
// says why not: ENOENT and the like from stat, EISDIR for a folder, EINVAL for anything
// else (a FIFO, a device, a socket). Opens nothing, so a FIFO cannot block.
int regular_file_problem(const std::filesystem::path& path);

// The whole content of the regular file `path`. The kind of file is tested before it is
// opened, and it is opened without blocking, so a FIFO or a device is refused at once.
// Throws FileError with the cause; a file over `max_size` bytes is refused with EFBIG.
std::string read_regular_file(const std::filesystem::path& path, std::uintmax_t max_size = std::uintmax_t(-1));

// The file as it stands now, to tell later whether it changed: its path, size and
// modification time in one text; empty when they cannot be read (a missing file).
std::string file_stamp(const std::filesystem::path& path);

}  // namespace platform
