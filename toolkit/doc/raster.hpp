// Pictures of PDF pages, rendered in process by poppler as pdftoppm renders them, but never
// larger than a preview can use: a page's size at a resolution is computed from its box, and
// a page too large for a picture at that resolution is drawn at a lower one.
#pragma once

#include <memory>
#include <string>

#include "toolkit/doc/image.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/doc/pdf_error.hpp"

namespace doc {

struct RasterSize {
  int width = 0;
  int height = 0;
  bool operator==(const RasterSize&) const = default;
};

// The largest picture made of a page: an A3 page at 300 dpi (3508 x 4961 pixels) is made
// whole; a larger one is drawn at a lower resolution, in proportion, so that it fits.
inline constexpr long long kMaxPicturePixels = 20'000'000;
inline constexpr int kMaxPictureSide = 16'000;

// `full` when it keeps within kMaxPicturePixels and kMaxPictureSide, else the largest size of
// the same proportions that does (each side at least 1 pixel).
RasterSize bounded_size(const RasterSize& full);

// What went wrong when a page could not be made into a picture, so that a caller can say what
// to do about it.
enum class RasterFailure {
  file,       // not a regular file, missing, no access
  not_pdf,    // not a PDF, or damaged beyond repair
  locked,     // needs a password
  no_page,    // no pages, or not the page asked for
  page_size,  // a page box without size or beyond kMaxPageSidePt
  picture,    // the picture could not be made (memory) or drawn
  write,      // the PNG could not be written
};

// A PdfError of the rasteriser; what() names the file and the cause in Russian.
struct RasterError : PdfError {
  RasterError(RasterFailure cause, const std::string& message) : PdfError(message), failure(cause) {}
  RasterFailure failure;
};

// The number of pages of a PDF. Throws RasterError when the file is not a regular file, is
// not a PDF, is damaged beyond repair or needs a password.
int pdf_page_count(const std::string& pdf);

// A page's picture and the size the page has at the asked resolution.
struct PageRaster {
  // ceil(width_pt * dpi / 72) x ceil(height_pt * dpi / 72) of the media box, as pdftoppm sizes
  // its picture (A4 at 300 dpi: 2481 x 3508); a page rotated by 90 or 270 degrees is turned.
  RasterSize size;
  // The page over its whole media box with annotations, over white: `size` pixels, or
  // bounded_size(size) for a page too large for that.
  Image picture;
};

// Renders page `page` (0 = the first) of `pdf` at `dpi`. The file is tested to be a regular
// file before it is opened. Throws RasterError as pdf_page_count does, also for a file
// without pages, a missing page, a page box beyond kMaxPageSidePt or a picture that cannot
// be made.
PageRaster render_page(const std::string& pdf, double dpi, int page = 0);

// render_page's picture written as an 8-bit RGB PNG at `png` (temporary file + rename);
// returns the page's size at `dpi`. Throws RasterError as render_page does, and with
// RasterFailure::write when the PNG cannot be written; no PNG is written then.
RasterSize rasterize_page(const std::string& pdf, double dpi, const std::string& png, int page = 0);

// Where a picture lies on a page: its top-left corner and its size, in points from the page's
// top-left corner.
struct PicturePlacement {
  double x_pt = 0;
  double y_pt = 0;
  double width_pt = 0;
  double height_pt = 0;
};

// A page's size in points.
struct PageSizePt {
  double width = 0;
  double height = 0;
};

// A PDF opened for drawing its pages onto pictures, in process (poppler's cairo output, which
// leaves the paper transparent, so that a picture can lie under the page's content without
// being part of the document). Pages are measured by their crop box, which the programs' own
// PDFs keep equal to the media box.
class PdfCanvas {
 public:
  // Throws RasterError as pdf_page_count does.
  explicit PdfCanvas(const std::string& pdf);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  int pages() const;
  // The page's size in points; RasterError for a missing page, a page without size or one
  // beyond kMaxPageSidePt.
  PageSizePt page_size(int page = 0) const;
  // The page's size at `dpi` as rasterize_page sizes it: ceil(points * dpi / 72).
  RasterSize raster_size(double dpi, int page = 0) const;
  // The page drawn stretched to width x height pixels over white, with `under` (when given)
  // drawn at `placement` beneath the page's content, smoothed. Throws RasterError as
  // page_size does, and for a picture that cannot be made.
  Image render(int width, int height, const Image* under = nullptr, const PicturePlacement& placement = {},
               int page = 0) const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
  std::string path_;
};

namespace detail {
// The page box checks shared by both renderers: RasterError(page_size) for a side that is not
// above 0 or beyond kMaxPageSidePt.
void check_page_box(const std::string& pdf, double width_pt, double height_pt);
// Reads the whole regular file `pdf` for a renderer, refusing anything else at once.
std::string read_pdf_bytes(const std::string& pdf);
}  // namespace detail

}  // namespace doc
