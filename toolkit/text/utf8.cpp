/*
 * Decodes UTF-8 forwards and backwards. Stepping back looks for a lead byte and decodes it with
 * the forward reader, so both accept the same sequences. A refused byte moves the position by one,
 * so loops over bad text still end. Reading forwards needs a position before the end, reading back
 * one above zero.
 */
#include "toolkit/text/utf8.hpp"

namespace text::utf8 {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t next(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead == 0xC0 && pos + 1 < text.size() && byte(pos + 1) == 0x80) {
    pos += 2;  // Tcl's form of U+0000
    return 0;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    ++pos;
    return invalid;
  }
  if (pos + length > text.size()) {
    ++pos;
    return invalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(pos + i))) {
      ++pos;
      return invalid;
    }
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  // Refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800. F4 90 80 80 gives 0x110000,
  // past the last code point.
  if (value < smallest || value > 0x10FFFF) {
    ++pos;
    return invalid;
  }
  pos += length;
  return value;
}

char32_t previous(std::string_view text, std::size_t& pos) {
  // A character is at most four bytes long: try the starts from the nearest one back.
  for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
    std::size_t start = pos - back;
    if (is_continuation(static_cast<unsigned char>(text[start])) && back < 4 && start > 0) continue;
    std::size_t end = start;
    const char32_t value = next(text, end);
    // The character must end exactly at pos: in C3 A9 80 the one from C3 ends a byte early, so the
    // stray 80 is invalid.
    if (value != invalid && end == pos) {
      pos = start;
      return value;
    }
    break;
  }
  --pos;
  return invalid;
}

}  // namespace text::utf8
