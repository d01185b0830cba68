// strip, split and line splitting as Python's str methods and text-mode reading do them,
// the split of a path at its last separator, and the length of UTF-8 text.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

#include "toolkit/text/pytext.hpp"
#include "toolkit/text/utf8.hpp"

namespace text {

namespace {

// Python's str.isspace(): the characters of the Unicode categories Zs, Zl, Zp and the
// bidirectional classes WS, B, S, which include the separators \x1c-\x1f and \x85.
bool is_space(char32_t c) {
  static constexpr char32_t singles[] = {0x09, 0x0A, 0x0B, 0x0C,   0x0D,   0x1C,   0x1D,   0x1E,   0x1F,
                                         0x20, 0x85, 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  return (c >= 0x2000 && c <= 0x200A) || std::find(std::begin(singles), std::end(singles), c) != std::end(singles);
}

}  // namespace

std::string strip(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_space(utf8::next(text, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t previous = end;
    if (!is_space(utf8::previous(text, previous))) break;
    end = previous;
  }
  return std::string(text.substr(begin, end - begin));
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  if (separator.empty()) throw std::invalid_argument("split: пустой разделитель");
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;
       start = found + separator.size()) {
    pieces.emplace_back(text.substr(start, found - start));
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::pair<std::string, std::string> split_path(std::string_view path) {
  const std::size_t last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return {"", std::string(path)};
  // The root keeps its separator, so that "/a" gives ("/", "a") and not a relative "".
  const std::size_t folder_end = last == 0 ? 1 : last;
  return {std::string(path.substr(0, folder_end)), std::string(path.substr(last + 1))};
}

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The length of the drive or share in front of a path: "D:" (2), "//srv/share" (11), else 0.
std::size_t root_prefix(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.size() < 3 || !is_separator(path[0]) || !is_separator(path[1]) || is_separator(path[2])) return 0;
  std::size_t end = 2;
  while (end < path.size() && !is_separator(path[end])) ++end;  // the server
  if (end == path.size()) return 0;
  const std::size_t share = end + 1;
  end = share;
  while (end < path.size() && !is_separator(path[end])) ++end;  // the share
  return end > share ? end : 0;
}

}  // namespace

std::pair<std::string, std::string> split_folder_file(std::string_view path) {
  const std::size_t drive = root_prefix(path);
  std::size_t end = path.size();
  while (end > drive && !is_separator(path[end - 1])) --end;
  const std::string_view head = path.substr(drive, end - drive);
  const std::string_view tail = path.substr(end);
  std::size_t keep = head.size();
  while (keep > 0 && is_separator(head[keep - 1])) --keep;
  const std::string_view folder = keep == 0 ? head : head.substr(0, keep);
  return {std::string(path.substr(0, drive)) + std::string(folder), std::string(tail)};
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) utf8::next(text, pos);
  return count;
}

std::string repr(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == static_cast<unsigned char>(quote)) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0xa0) {
      // U+0080 … U+00A0 (C1 controls and the no-break space) are shown escaped.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[i + 1]));
      out += escaped;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += quote;
  return out;
}

std::string list_repr(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += repr(items[i]);
  }
  return out + "]";
}

}  // namespace text
