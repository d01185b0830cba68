// Inside toolkit/doc: writing a result so that a failed write loses nothing.
#pragma once

#include <functional>
#include <string>

namespace doc::detail {

// Creates a temporary file beside `path`, lets `write` fill it (by its path), and renames it
// over `path`. When `write` throws or the rename fails the temporary file is removed, `path`
// is left as it was, and a PdfError naming `path` is thrown.
void replace_file(const std::string& path, const std::function<void(const std::string& temp_path)>& write);

// "«path»" for messages.
std::string quoted(const std::string& path);

}  // namespace doc::detail
