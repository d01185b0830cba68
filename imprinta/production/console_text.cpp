// Printed forms of texts and lists for the console lines of the production.
#include "imprinta/production/console_text.hpp"

#include <cstdio>

namespace imprinta::console_text {

std::string quoted_item(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  // Double quotes are chosen only when the text holds ' and no ", so it's prints as "it's"; with
  // both kinds present the quote is ' and each inner ' gets a backslash.
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because where char is signed the bytes of UTF-8 letters would be negative and pass
    // the c < 0x20 test as control characters.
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
      // The code point equals the second byte here: C2 A0 prints as \xa0. The extra increment
      // keeps that byte from being handled again.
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

// An empty list gives [], while a list of one empty text gives [''].
std::string list_form(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted_item(items[i]);
  }
  return out + "]";
}

}  // namespace imprinta::console_text
