// The template reader and merge: a template PDF opened leniently, its page boxes read, and
// a text layer of two pages merged onto its first page, as a print with a template does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

// Two pages of text, written once.
const std::string& text_layer() {
  static const std::string path = [] {
    const std::string made = fuzzing::scratch().path("texts.pdf");
    doc::PdfWriter pdf("P", {210, 297});
    pdf.add_font("Arial", "", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    for (int page = 0; page < 2; ++page) {
      pdf.add_page();
      pdf.set_font("Arial", "", 16);
      pdf.cell(0, 10, "Иванов Иван", 0, 1, "C");
    }
    pdf.output(made);
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = fuzzing::scratch();
  const std::string& texts = text_layer();
  const std::string maket = scratch.write("maket.pdf", {reinterpret_cast<const char*>(data), size});
  try {
    const doc::PdfSource source(maket);
    for (int page = 0; page < source.page_count() && page < 4; ++page) (void)source.boxes(page);
  } catch (const doc::PdfError&) {
    return 0;
  }
  for (const auto& [width, height] : {std::pair{210, 297}, std::pair{100, 50}}) {
    try {
      imprinta::skleyka_pdf(maket, texts, scratch.path("result.pdf"), width, height);
    } catch (const toolkit::UserError&) {
      // Told to the user in a box.
    }
  }
  return 0;
}
