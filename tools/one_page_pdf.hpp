// The drawing step the sample makers share: one page drawn with cairo into a PDF file.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

namespace tools {

// Draws one page of `width` x `height` points with `draw` into the PDF file `path`, titled
// `title`; the first failure of the drawing or of the file, CAIRO_STATUS_SUCCESS when written.
inline cairo_status_t write_one_page_pdf(const char* path, double width, double height, const char* title,
                                         void (*draw)(cairo_t*)) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path, width, height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_show_page(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  return status;
}

}  // namespace tools
