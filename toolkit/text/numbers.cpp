// Number texts as Python writes and reads them: repr(float), float(str) and int(str),
// with non-finite values refused.
#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "toolkit/text/pytext.hpp"

namespace text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads digits with single underscores between them from pos, appending the digits to
// out; false when there is no digit or an underscore is misplaced.
bool read_digit_part(std::string_view text, std::size_t& pos, std::string& out) {
  if (pos >= text.size() || !is_digit(text[pos])) return false;
  while (pos < text.size()) {
    if (is_digit(text[pos])) {
      out += text[pos++];
    } else if (text[pos] == '_' && pos + 1 < text.size() && is_digit(text[pos + 1])) {
      ++pos;
    } else {
      break;
    }
  }
  return true;
}

void read_sign(std::string_view text, std::size_t& pos, std::string& out) {
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) out += text[pos++];
}

// strtod in the "C" locale, whatever locale the program has set, so that "." is the point.
double c_strtod(const std::string& text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

std::string float_text(double value) {
  if (!std::isfinite(value)) throw std::domain_error("float_text: не конечное число");
  // The shortest digits that read back as the same value, in scientific form: "d.ddde±xx".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (const char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.end(), exponent);

  // Fixed form while the point falls between 4 places left of the digits and 16 places
  // right of their start, as repr does.
  const int point = exponent + 1;  // digits before the point
  std::string out = negative ? "-" : "";
  if (point > -4 && point <= 16) {
    const int count = static_cast<int>(digits.size());
    if (point <= 0) {
      out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
    } else if (point >= count) {
      out.append(digits).append(static_cast<std::size_t>(point - count), '0').append(".0");
    } else {
      out.append(digits, 0, static_cast<std::size_t>(point))
          .append(".")
          .append(digits, static_cast<std::size_t>(point));
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) out.append(".").append(digits, 1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

std::optional<double> parse_float(std::string_view typed) {
  const std::string text = strip(typed);
  std::string clean;
  std::size_t pos = 0;
  read_sign(text, pos, clean);
  const bool whole = read_digit_part(text, pos, clean);
  bool fraction = false;
  if (pos < text.size() && text[pos] == '.') {
    clean += text[pos++];
    fraction = read_digit_part(text, pos, clean);
  }
  if (!whole && !fraction) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    clean += text[pos++];
    read_sign(text, pos, clean);
    if (!read_digit_part(text, pos, clean)) return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  const double value = c_strtod(clean);
  if (!std::isfinite(value)) return std::nullopt;  // "1e999" overflows to inf
  return value;
}

std::optional<long long> parse_int(std::string_view typed) {
  const std::string text = strip(typed);
  std::string clean;
  std::size_t pos = 0;
  read_sign(text, pos, clean);
  if (!read_digit_part(text, pos, clean) || pos != text.size()) return std::nullopt;
  const char* first = clean.data() + (clean[0] == '+' ? 1 : 0);
  long long value = 0;
  const auto result = std::from_chars(first, clean.data() + clean.size(), value);
  if (result.ec != std::errc{}) return std::nullopt;  // beyond the range of long long
  return value;
}

}  // namespace text
