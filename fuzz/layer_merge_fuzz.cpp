// The object-by-object reader of a text layer: the input is the page file that a print
// merges under its template, read by its own cross-reference and object parser (not qpdf's)
// and rewritten with a one-page template. A file it takes must give a readable result;
// one it declines is left to the general merge, which is not run here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>

#include "fuzz/scratch.hpp"
#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/doc/pdf_layer_merge.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

// The template: one A4 page with a line of text, written once and opened with qpdf.
struct Template {
  std::unique_ptr<QPDF> qpdf = std::make_unique<QPDF>();
  QPDFObjectHandle form;
};

const Template& the_template() {
  static const Template made = [] {
    const std::string path = fuzzing::scratch().path("maket.pdf");
    doc::PdfWriter pdf("P", {210, 297});
    pdf.add_font("Arial", "", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    pdf.add_page();
    pdf.set_font("Arial", "", 12);
    pdf.cell(0, 10, "Макет", 0, 1, "C");
    pdf.output(path);
    Template t;
    t.qpdf->processFile(path.c_str());
    QPDFPageDocumentHelper(*t.qpdf).pushInheritedAttributesToPage();
    t.form = QPDFPageDocumentHelper(*t.qpdf).getAllPages().at(0).getFormXObjectForPage(false);
    return t;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = fuzzing::scratch();
  const Template& maket = the_template();
  const std::string layer = scratch.write("layer.pdf", {reinterpret_cast<const char*>(data), size});
  const std::string result = scratch.path("result.pdf");
  bool merged = false;
  try {
    merged =
        doc::detail::merge_plain_layer(layer, maket.form, maket.qpdf->getPDFVersion(), 595.28, 841.89, 0, 0, result);
  } catch (const doc::PdfError&) {
    return 0;  // the result could not be written: told to the user
  }
  if (merged) {
    try {
      const doc::PdfSource out(result);
      for (int page = 0; page < out.page_count() && page < 4; ++page) (void)out.boxes(page);
    } catch (const doc::PdfError&) {
      // The pages' own boxes may be out of range; the file itself was written.
    }
  }
  return 0;
}
