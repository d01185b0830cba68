// Text rules that the programs' documents and entries follow: number texts, strip and
// split, windows-1251 decoding, and the split of a path at its last separator.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/base/errors.hpp"

namespace text {

// The shortest text that reads back as the same double, in the classic repr form:
// "1.0", "0.1", "1700000000.5", "1e+16", "1e-05". Throws std::domain_error for inf/nan.
std::string float_text(double value);

// A decimal number as typed ("12.5", " 3 ", "-1e3", "1_000.5"); nullopt for anything else,
// and for inf/nan in every spelling.
std::optional<double> parse_float(std::string_view text);

// A whole number as typed ("7", " -3 ", "+0", "1_000"); nullopt for anything else
// ("2.5", "", "0x10"). Leading zeros are allowed ("007" is 7).
std::optional<long long> parse_int(std::string_view text);

// Strips leading and trailing white space (Unicode white space of UTF-8 text).
std::string strip(std::string_view text);

// Splits at every occurrence of a non-empty separator; "" gives {""}.
std::vector<std::string> split(std::string_view text, std::string_view separator);

// Splits text into lines at \n, \r\n and \r; the line ends are dropped. A final line end
// does not start another line.
std::vector<std::string> split_lines(std::string_view text);

// windows-1251 → UTF-8. A byte that the code page leaves undefined (0x98) raises.
struct DecodeError : toolkit::UserError {
  DecodeError(std::size_t offset, unsigned char byte);
  std::size_t offset;
  unsigned char byte;
};
std::string decode_cp1251(std::string_view bytes);
// UTF-8 → windows-1251; throws std::invalid_argument for a character the code page lacks.
std::string encode_cp1251(std::string_view utf8);

// Splits a path at its last "/" or "\" into (folder, file name); a path without a
// separator gives ("", path).
std::pair<std::string, std::string> split_path(std::string_view path);

// Splits a stored path at its last "/" or "\" into folder and file name, as the settings
// documents keep them. A drive ("D:") or a network share ("//srv/share") is set aside first;
// the folder loses its trailing separators unless nothing but the root would be left:
// "D:/maket.pdf" → ("D:/", …), "D:/work/maket.pdf" → ("D:/work", …), "maket.pdf" → ("", …),
// "/x.pdf" → ("/", …), "//srv/share/x.pdf" → ("//srv/share/", …).
std::pair<std::string, std::string> split_folder_file(std::string_view path);

// The number of Unicode characters of UTF-8 text.
std::size_t utf8_length(std::string_view text);

// A text in the quoted form the console lines print it in: 'Arial', 'data\\arial.ttf',
// "it's" (control characters escaped).
std::string repr(std::string_view text);
// A list of texts in that form: ['', 'abc'].
std::string list_repr(const std::vector<std::string>& items);

}  // namespace text
