/*
 * Turns stored Windows-style paths into paths on this machine and creates the two folders the
 * program needs. Everything relative starts from the working folder, which is the override when
 * one is set and the executable's folder otherwise. Only paths under data/ get the search without
 * regard to case: it walks down one component at a time, reading a folder only where the exact
 * name is missing.
 */
#include "toolkit/platform/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "toolkit/platform/files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path>& working_dir_override() {
  static std::optional<fs::path> folder;
  return folder;
}

fs::path executable_dir() {
  std::error_code error;
  // The link names the running binary itself, so the result does not depend on the folder the
  // program was started from.
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::current_path();
  return exe.parent_path();
}

// Lower case of the Latin and Cyrillic letters, the ones file names here are made of;
// other bytes stay as they are.
std::string fold_case(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < name.size()) {
      // Two-byte Cyrillic: U+0400–U+042F map to U+0450–U+045F / U+0430–U+044F.
      const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
      // Both tests look at code, so one shift at most applies. "Д" (D0 94) is 0x414, becomes 0x434
      // and is written D0 B4; "Ё" (D0 81) is 0x401, becomes 0x451 and is written D1 91. The lead
      // byte can change, so both bytes are rebuilt.
      unsigned lower = code;
      if (code >= 0x400 && code <= 0x40F) lower = code + 0x50;
      if (code >= 0x410 && code <= 0x42F) lower = code + 0x20;
      out += static_cast<char>(0xC0 | (lower >> 6));
      out += static_cast<char>(0x80 | (lower & 0x3F));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The entry of folder whose name equals `name` without regard to case; the first in
// name order when there are several.
std::optional<fs::path> find_without_case(const fs::path& folder, const fs::path& name) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A missing or unreadable folder counts as holding no match.
  if (error) return std::nullopt;
  const std::string wanted = fold_case(name.string());
  std::vector<fs::path> matches;
  for (const auto& entry : entries) {
    if (fold_case(entry.path().filename().string()) == wanted) matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; taking the smallest gives the same file on every run,
  // "Arial.ttf" before "arial.ttf".
  return *std::min_element(matches.begin(), matches.end());
}

bool exists_quietly(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

fs::path working_dir() {
  static const fs::path executable_folder = executable_dir();
  return working_dir_override().value_or(executable_folder);
}

void set_working_dir(const fs::path& folder) {
  if (folder.empty()) {
    working_dir_override().reset();
  } else {
    working_dir_override() = folder;
  }
}

fs::path resolve(const std::string& stored) {
  std::string mapped = stored;
  // Here a backslash is an ordinary character of a name, so without this "data\arial.ttf" would be
  // a single component.
  std::replace(mapped.begin(), mapped.end(), '\\', '/');
  const fs::path relative(mapped);
  if (relative.is_absolute()) return relative;
  const fs::path base = working_dir();
  const fs::path exact = base / relative;
  const auto first = relative.begin();
  // The first component is folded as well, so "DATA\Arial.ttf" is also searched. An exact path
  // that exists returns before any folder is read.
  if (first == relative.end() || fold_case(first->string()) != "data" || exists_quietly(exact)) return exact;
  fs::path found = base;
  for (const auto& component : relative) {
    if (component.empty() || component == ".") continue;
    // The exact spelling wins at each level. With data/fonts/arial.ttf on disk,
    // "Data\Fonts\ARIAL.TTF" finds data, then fonts, then arial.ttf.
    if (exists_quietly(found / component)) {
      found /= component;
    } else if (const auto match = find_without_case(found, component)) {
      found = *match;
    } else {
      // One component without a match drops the whole search, so the caller gets the stored
      // spelling and not a half-matched path.
      return exact;
    }
  }
  return found;
}

// An empty text would resolve to the working folder, which normally exists, hence the separate
// test.
bool stored_path_exists(const std::string& stored) { return !stored.empty() && exists_quietly(resolve(stored)); }

void ensure_dirs() {
  for (const char* name : {"pdf", "data"}) {
    const fs::path folder = working_dir() / name;
    std::error_code error;
    fs::create_directories(folder, error);
    // Catches something other than a folder under this name when create_directories reported no
    // error; the code set here selects the "same name" message below.
    if (!error && !fs::is_directory(folder, error)) error = std::make_error_code(std::errc::file_exists);
    if (error) {
      // A file where the folder belongs is the usual cause, and the one the user can mend.
      const int code = error.value();
      const std::string cause =
          code == EEXIST || code == ENOTDIR ? "на этом месте файл с таким же именем" : system_cause(code);
      throw std::runtime_error("Не удалось создать папку " + folder.string() + ": " + cause + ".");
    }
  }
}

}  // namespace platform
