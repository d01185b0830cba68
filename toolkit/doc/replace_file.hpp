// Inside toolkit/doc: writing a result so that a failed write loses nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace doc::detail {

// Creates a temporary file beside `path`, lets `write` fill it (by its path), and renames it
// over `path`. When `write` throws or the rename fails the temporary file is removed, `path`
// is left as it was, and a PdfError naming `path` is thrown (toolkit::PrintStopped, a print
// stopped while it wrote, is thrown on as it is).
void replace_file(const std::string& path, const std::function<void(const std::string& temp_path)>& write);

// Reads a whole regular file of at most max_size bytes; false when it is missing, is a
// folder, is larger or cannot be read.
bool read_whole_file(const std::string& path, std::string& bytes, std::uintmax_t max_size);

// "«path»" for messages.
std::string quoted(const std::string& path);

}  // namespace doc::detail
