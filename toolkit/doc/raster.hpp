// Pictures of PDF pages, rendered in process by poppler as pdftoppm renders them.
#pragma once

#include <memory>
#include <string>

#include "toolkit/doc/image.hpp"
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

// The same picture as rasterize_page, kept in memory instead of written (a preview that shows
// the picture and writes it too decodes nothing back). Throws PdfError as rasterize_page does.
Image render_page(const std::string& pdf, double dpi, int page = 0);

// Where a picture lies on a page: its top-left corner and its size, in points from the page's
// top-left corner.
struct PicturePlacement {
  double x_pt = 0;
  double y_pt = 0;
  double width_pt = 0;
  double height_pt = 0;
};

// A PDF opened for drawing its pages onto pictures, in process (poppler's cairo output, which
// leaves the paper transparent, so that a picture can lie under the page's content without
// being part of the document). Pages are measured by their crop box, which the programs' own
// PDFs keep equal to the media box.
class PdfCanvas {
 public:
  // Throws PdfError as pdf_page_count does.
  explicit PdfCanvas(const std::string& pdf);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  int pages() const;
  // The page's size at `dpi` as rasterize_page sizes it: ceil(points * dpi / 72).
  RasterSize raster_size(double dpi, int page = 0) const;
  // The page drawn stretched to width x height pixels over white, with `under` (when given)
  // drawn at `placement` beneath the page's content, smoothed. Throws PdfError for a missing
  // page or a picture size out of range.
  Image render(int width, int height, const Image* under = nullptr, const PicturePlacement& placement = {},
               int page = 0) const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
  std::string path_;
};

}  // namespace doc
