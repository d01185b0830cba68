// Any bytes as a font file: the font check, then a PDF written with a font it accepts.
#include <cstddef>
#include <cstdint>

#include "fuzz/font_pdf.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::check_then_write({reinterpret_cast<const char*>(data), size});
  return 0;
}
