// Draws the sample template: one A4 portrait page (595.28 x 841.89 pt) with a light frame and a
// title, into the PDF file given as argument. Users try the personalising program on it with the
// sample list before they make their own template.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "one_page_pdf.hpp"

namespace {

constexpr double kPageWidth = 595.28;   // A4, points
constexpr double kPageHeight = 841.89;  // A4, points
constexpr double kMm = 72.0 / 25.4;

void rectangle(cairo_t* cr, double inset) {
  cairo_rectangle(cr, inset, inset, kPageWidth - 2 * inset, kPageHeight - 2 * inset);
}

void centred(cairo_t* cr, const char* text, double baseline) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  cairo_move_to(cr, (kPageWidth - ext.x_advance) / 2, baseline);
  cairo_show_text(cr, text);
}

void draw_page(cairo_t* cr) {
  // Light double frame: a wide pale band and a thin line inside it.
  cairo_set_source_rgb(cr, 0.80, 0.86, 0.93);
  cairo_set_line_width(cr, 4 * kMm);
  rectangle(cr, 12 * kMm);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.62, 0.71, 0.82);
  cairo_set_line_width(cr, 0.6);
  rectangle(cr, 17 * kMm);
  cairo_stroke(cr);

  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 40);
  cairo_set_source_rgb(cr, 0.18, 0.33, 0.52);
  centred(cr, "СЕРТИФИКАТ", 60 * kMm);

  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, kPageWidth / 2 - 40 * kMm, 66 * kMm);
  cairo_line_to(cr, kPageWidth / 2 + 40 * kMm, 66 * kMm);
  cairo_stroke(cr);

  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
  centred(cr, "образец макета", 74 * kMm);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_template OUTPUT.pdf\n");
    return 2;
  }
  const cairo_status_t status = tools::write_one_page_pdf(argv[1], kPageWidth, kPageHeight, "Макет", draw_page);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "make_sample_template: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
