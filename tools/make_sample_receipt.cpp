// Draws the sample receipt for the numbering program: one page of 90 x 50 mm trimmed, with
// 3 mm of bleed on every side, as a print shop's receipt template comes from its designer. The
// trim box is [0 0 255.12 141.73] and the media box reaches 8.5 points beyond it, so the page's
// lower-left corner lies at (-8.5, -8.5). The coloured band runs into the bleed, and the places
// where the series and the number go are marked at the program's default positions: series at
// 20 mm, number at 50 mm from the left edge of the page, both on the baseline 20 mm from its top
// edge, where a typed position puts the letters.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <exception>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "one_page_pdf.hpp"

namespace {

constexpr double kMm = 72.0 / 25.4;
constexpr double kBleed = 8.5;                      // points, about 3 mm
constexpr double kTrimWidth = 90 * kMm;             // 255.12 pt
constexpr double kTrimHeight = 50 * kMm;            // 141.73 pt
constexpr double kWidth = kTrimWidth + 2 * kBleed;  // the page with its bleed
constexpr double kHeight = kTrimHeight + 2 * kBleed;

// Millimetres from the page's top-left corner (bleed included), as the program measures.
double at(double mm) { return mm * kMm; }

void text(cairo_t* cr, const char* s, double x_mm, double baseline_mm, double size) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, at(x_mm), at(baseline_mm));
  cairo_show_text(cr, s);
}

void line(cairo_t* cr, double x1_mm, double y_mm, double x2_mm) {
  cairo_move_to(cr, at(x1_mm), at(y_mm));
  cairo_line_to(cr, at(x2_mm), at(y_mm));
  cairo_stroke(cr);
}

void draw_page(cairo_t* cr) {
  // A band along the top, printed into the bleed so that a cut a little off shows no white.
  cairo_set_source_rgb(cr, 0.80, 0.88, 0.95);
  cairo_rectangle(cr, 0, 0, kWidth, at(13));
  cairo_fill(cr);
  // The trim line, thin and light: where the guillotine cuts.
  cairo_set_source_rgb(cr, 0.62, 0.71, 0.82);
  cairo_set_line_width(cr, 0.5);
  cairo_rectangle(cr, kBleed, kBleed, kTrimWidth, kTrimHeight);
  cairo_stroke(cr);

  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_source_rgb(cr, 0.18, 0.33, 0.52);
  text(cr, "КВИТАНЦИЯ", 8, 10, 14);

  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(cr, 0.35, 0.38, 0.42);
  text(cr, "Серия", 8, 20, 8);
  text(cr, "№", 45, 20, 8);
  cairo_set_line_width(cr, 0.6);
  line(cr, 19, 21, 40);
  line(cr, 50, 21, 88);
  text(cr, "Принято от", 8, 32, 8);
  line(cr, 26, 33, 88);
  text(cr, "Сумма", 8, 41, 8);
  line(cr, 19, 42, 60);
  text(cr, "Подпись", 63, 41, 8);
  line(cr, 76, 42, 88);
}

// Moves the drawing so that the trim box starts at the origin and the bleed lies below and left
// of it, and writes the boxes a prepress program expects.
void set_boxes(const std::string& drawn, const std::string& out) {
  QPDF pdf;
  pdf.processFile(drawn.c_str());
  QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
  QPDFObjectHandle object = page.getObjectHandle();
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q 1 0 0 1 -8.5 -8.5 cm\n"), true);
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
  const QPDFObjectHandle media = QPDFObjectHandle::newFromRectangle(
      QPDFObjectHandle::Rectangle(-kBleed, -kBleed, kTrimWidth + kBleed, kTrimHeight + kBleed));
  object.replaceKey("/MediaBox", media);
  object.replaceKey("/BleedBox", media);
  object.replaceKey("/TrimBox",
                    QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(0, 0, kTrimWidth, kTrimHeight)));
  object.removeKey("/CropBox");
  QPDFWriter writer(pdf, out.c_str());
  writer.setStaticID(true);  // the same file on every build
  writer.write();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_receipt OUTPUT.pdf\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string drawn = out + ".drawn";
  const cairo_status_t status = tools::write_one_page_pdf(drawn.c_str(), kWidth, kHeight, "Квитанция", draw_page);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_sample_receipt: cannot draw %s: %s\n", drawn.c_str(), cairo_status_to_string(status));
    std::remove(drawn.c_str());
    return 1;
  }
  try {
    set_boxes(drawn, out);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_receipt: cannot write %s: %s\n", out.c_str(), error.what());
    std::remove(drawn.c_str());
    std::remove(out.c_str());
    return 1;
  }
  std::remove(drawn.c_str());
  return 0;
}
