// Inside toolkit/doc: UTF-8 to code points and back.
#pragma once

#include <string>

namespace doc::detail {

// Code points of UTF-8 text; every malformed sequence gives one U+FFFD.
inline std::u32string decode_utf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Continuation bytes the lead byte announces; -1 marks a byte that cannot start a sequence.
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Testing the length here keeps the loop below inside the text. Only one byte is skipped, so a
    // cut-off E2 82 at the end gives two U+FFFD.
    if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= text.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: for D0 96 that is 0x10, and (0x10 << 6) | 0x16
    // gives U+0416.
    char32_t cp = extra == 0 ? c : char32_t(c & (0x3F >> extra));
    bool valid = true;
    for (int n = 1; n <= extra && valid; ++n) {
      const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(n)]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // A character spelled in more bytes than it needs is refused, so C0 80 does not become U+0000.
    const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

// cp is not checked: it must be at most U+10FFFF, and a surrogate comes out as bytes that
// decode_utf8 refuses.
inline void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace doc::detail
