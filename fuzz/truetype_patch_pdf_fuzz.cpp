// A good font with changes at chosen places: the input is a list of 5-byte edits, each a
// table (its index in the table directory, modulo the count), a place inside that table
// (modulo its length) and a 16-bit value written there. Random bytes as a font rarely get
// past the table directory; edits inside the tables of a font that is otherwise whole reach
// every count and offset the check measures, and the writer with fonts that pass.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/font_pdf.hpp"

#ifndef FUZZ_CORPUS_DIR
#error "FUZZ_CORPUS_DIR names the corpus folders"
#endif

namespace {

unsigned u16(const std::string& b, std::size_t at) {
  return (unsigned(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
}
std::size_t u32(const std::string& b, std::size_t at) { return (std::size_t(u16(b, at)) << 16) | u16(b, at + 2); }

const std::string& base_font() {
  static const std::string font = [] {
    std::ifstream in(FUZZ_CORPUS_DIR "/truetype_pdf/sans_subset.ttf", std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }();
  return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string font = base_font();
  if (font.size() < 12) return 0;
  const unsigned tables = u16(font, 4);
  for (std::size_t at = 0; tables > 0 && at + 5 <= size; at += 5) {
    const std::size_t entry = 12 + 16 * (data[at] % tables);
    const std::size_t offset = u32(font, entry + 8);
    const std::size_t length = u32(font, entry + 12);
    if (length < 2) continue;
    const std::size_t place = offset + (std::size_t(data[at + 1]) << 8 | data[at + 2]) % (length - 1);
    font[place] = char(data[at + 3]);
    font[place + 1] = char(data[at + 4]);
  }
  fuzzing::check_then_write(font);
  return 0;
}
