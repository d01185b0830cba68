// Pictures of PDF pages, rendered in process by poppler as pdftoppm renders them.
#pragma once

#include <string>

#include "toolkit/doc/pdf_error.hpp"

namespace doc {

struct RasterSize {
  int width = 0;
  int height = 0;
};

// The number of pages of a PDF. Throws PdfError (Russian, naming the file) when the file is
// missing, is not a PDF, is damaged beyond repair or needs a password.
int pdf_page_count(const std::string& pdf);

// Renders page `page` (0 = the first) of `pdf` over its whole media box at `dpi`, with
// annotations, into an 8-bit RGB PNG at `png` (temporary file + rename). The picture is
// ceil(width_pt * dpi / 72) x ceil(height_pt * dpi / 72) pixels, as pdftoppm makes it (A4 at
// 300 dpi: 2481 x 3508); a page rotated by 90 or 270 degrees is rendered turned. Returns the
// size. Throws PdfError as pdf_page_count does, also for a file without pages, a missing
// page or a picture that cannot be written; no PNG is written then.
RasterSize rasterize_page(const std::string& pdf, double dpi, const std::string& png, int page = 0);

}  // namespace doc
