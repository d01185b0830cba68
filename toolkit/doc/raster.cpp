// Rendering with poppler's C++ library. poppler-cpp renders a page's crop box; a page whose
// crop box is smaller than its media box is therefore first given its media box as crop box
// (a rewritten copy in memory, through qpdf), so that the whole media box is rendered, as
// pdftoppm renders it by default. The file is read once, as a regular file, and both
// libraries work on those bytes.
#include "toolkit/doc/raster.hpp"

#include <cairo.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

#include "toolkit/doc/image.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/platform/files.hpp"

namespace doc {

RasterSize bounded_size(const RasterSize& full) {
  const double w = std::max(1, full.width);
  const double h = std::max(1, full.height);
  double scale = 1;
  if (w * h > double(kMaxPicturePixels)) scale = std::sqrt(double(kMaxPicturePixels) / (w * h));
  scale = std::min({scale, kMaxPictureSide / w, kMaxPictureSide / h});
  if (scale >= 1) return {int(w), int(h)};
  // Rounded down (but not below a whole side that the scale meant to reach exactly), then made
  // smaller should the rounding have left the product above the bound.
  const auto side = [&](double v) { return std::clamp(int(std::floor(v * scale + 1e-6)), 1, kMaxPictureSide); };
  RasterSize out{side(w), side(h)};
  while (static_cast<long long>(out.width) * out.height > kMaxPicturePixels) {
    int& larger = out.width >= out.height ? out.width : out.height;
    --larger;
  }
  return out;
}

namespace detail {

namespace {
std::string mm_text(double points) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", points * 25.4 / 72);
  return buffer;
}
}  // namespace

void check_page_box(const std::string& pdf, double width_pt, double height_pt) {
  if (!(width_pt > 0) || !(height_pt > 0)) {
    throw RasterError(RasterFailure::page_size, "Страница файла " + quoted(pdf) + " не имеет размера.");
  }
  // Compared before any conversion to whole pixels, which would overflow for such a box.
  if (width_pt > kMaxPageSidePt || height_pt > kMaxPageSidePt) {
    throw RasterError(RasterFailure::page_size, "Страница файла " + quoted(pdf) + " размером " + mm_text(width_pt) +
                                                    " x " + mm_text(height_pt) +
                                                    " мм больше наибольшего листа: сторона не может быть больше " +
                                                    std::to_string(kMaxPageSideMm) + " мм.");
  }
}

std::string read_pdf_bytes(const std::string& pdf) {
  try {
    // poppler takes the length as an int.
    return platform::read_regular_file(pdf, std::uintmax_t(INT_MAX));
  } catch (const platform::FileError& error) {
    throw RasterError(RasterFailure::file, "Файл PDF " + quoted(pdf) + " не открывается: " + error.what() + ".");
  }
}

}  // namespace detail

namespace {

void quiet(const std::string&, void*) {}

struct Loaded {
  std::shared_ptr<const std::string> file;  // the file's bytes, which the document reads
  std::shared_ptr<Buffer> rewritten;        // the rewritten copy the document reads instead, if any
  std::unique_ptr<poppler::document> document;
};

RasterError not_a_pdf(const std::string& pdf) {
  return RasterError(RasterFailure::not_pdf,
                     "Файл " + detail::quoted(pdf) + " не читается как PDF: он повреждён или это не PDF.");
}

Loaded load(const std::string& pdf) {
  static const bool silenced = [] {
    poppler::set_debug_error_function(quiet, nullptr);
    return true;
  }();
  (void)silenced;
  Loaded out;
  out.file = std::make_shared<const std::string>(detail::read_pdf_bytes(pdf));
  out.document.reset(poppler::document::load_from_raw_data(out.file->data(), int(out.file->size())));
  if (!out.document) throw not_a_pdf(pdf);
  if (out.document->is_locked()) {
    throw RasterError(RasterFailure::locked,
                      "Файл PDF " + detail::quoted(pdf) + " защищён паролем, открыть его нельзя.");
  }
  return out;
}

bool same_rect(const poppler::rectf& a, const poppler::rectf& b) {
  return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6 &&
         std::abs(a.right() - b.right()) < 1e-6 && std::abs(a.bottom() - b.bottom()) < 1e-6;
}

// The document again, with page `index`'s crop box set to its media box.
void use_media_box_as_crop_box(Loaded& loaded, const std::string& pdf, int index) {
  QPDF q;
  q.setSuppressWarnings(true);
  q.processMemoryFile(pdf.c_str(), loaded.file->data(), loaded.file->size());
  auto pages = QPDFPageDocumentHelper(q).getAllPages();
  auto page = pages.at(std::size_t(index));
  page.getObjectHandle().replaceKey("/CropBox", page.getMediaBox().shallowCopy());
  QPDFWriter writer(q);
  writer.setOutputMemory();
  writer.setPreserveEncryption(false);
  writer.write();
  std::shared_ptr<Buffer> bytes(writer.getBuffer());
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(reinterpret_cast<const char*>(bytes->getBuffer()), int(bytes->getSize())));
  if (!document) throw not_a_pdf(pdf);
  loaded.document = std::move(document);
  loaded.rewritten = std::move(bytes);
}

std::unique_ptr<poppler::page> open_page(const Loaded& loaded, const std::string& pdf, int index) {
  std::unique_ptr<poppler::page> page(loaded.document->create_page(index));
  if (!page) throw RasterError(RasterFailure::not_pdf, "Страница файла " + detail::quoted(pdf) + " не читается.");
  return page;
}

}  // namespace

int pdf_page_count(const std::string& pdf) { return load(pdf).document->pages(); }

PageRaster render_page(const std::string& pdf, double dpi, int page_index) {
  if (!(dpi > 0) || !std::isfinite(dpi) || dpi > 2400) {
    throw RasterError(RasterFailure::picture, "Неверное разрешение рисунка.");
  }
  Loaded loaded = load(pdf);
  const int pages = loaded.document->pages();
  if (pages == 0) {
    throw RasterError(RasterFailure::no_page, "В файле PDF " + detail::quoted(pdf) + " нет ни одной страницы.");
  }
  if (page_index < 0 || page_index >= pages) {
    throw RasterError(RasterFailure::no_page,
                      "В файле " + detail::quoted(pdf) + " нет страницы " + std::to_string(page_index + 1) + ".");
  }
  std::unique_ptr<poppler::page> page = open_page(loaded, pdf, page_index);
  const poppler::rectf media = page->page_rect(poppler::media_box);
  detail::check_page_box(pdf, media.width(), media.height());
  if (!same_rect(media, page->page_rect(poppler::crop_box))) {
    try {
      use_media_box_as_crop_box(loaded, pdf, page_index);
    } catch (const PdfError&) {
      throw;
    } catch (const std::exception&) {
      throw not_a_pdf(pdf);
    }
    page = open_page(loaded, pdf, page_index);
  }

  // pdftoppm: the media box in points times dpi / 72, rounded up, turned with the page.
  double w_pt = media.width(), h_pt = media.height();
  const auto turn = page->orientation();
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(w_pt, h_pt);
  PageRaster out;
  out.size = {int(std::ceil(w_pt * (dpi / 72.0))), int(std::ceil(h_pt * (dpi / 72.0)))};
  const RasterSize made = bounded_size(out.size);
  // A bounded picture is drawn at the resolution that fills it exactly, on each axis.
  const double x_dpi = made == out.size ? dpi : made.width * 72.0 / w_pt;
  const double y_dpi = made == out.size ? dpi : made.height * 72.0 / h_pt;

  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image rendered = renderer.render_page(page.get(), x_dpi, y_dpi, 0, 0, made.width, made.height);
  if (!rendered.is_valid() || rendered.format() != poppler::image::format_argb32) {
    throw RasterError(RasterFailure::picture, "Страницу файла " + detail::quoted(pdf) + " не удалось отрисовать.");
  }

  // Copied onto white, so the picture has exactly the computed size whatever poppler makes.
  try {
    out.picture = Image::filled(made.width, made.height, {255, 255, 255});
  } catch (const PdfError& error) {
    throw RasterError(RasterFailure::picture, error.what());
  }
  cairo_surface_t* surface = out.picture.surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int rows = std::min(made.height, rendered.height());
  const std::size_t row_bytes = std::size_t(std::min(made.width, rendered.width())) * 4;
  for (int y = 0; y < rows; ++y) {
    std::memcpy(data + std::size_t(y) * std::size_t(stride),
                rendered.const_data() + std::size_t(y) * std::size_t(rendered.bytes_per_row()), row_bytes);
  }
  cairo_surface_mark_dirty(surface);
  return out;
}

RasterSize rasterize_page(const std::string& pdf, double dpi, const std::string& png, int page_index) {
  const PageRaster raster = render_page(pdf, dpi, page_index);
  try {
    raster.picture.save_png(png);
  } catch (const PdfError& error) {
    throw RasterError(RasterFailure::write, error.what());
  }
  return raster.size;
}

}  // namespace doc
