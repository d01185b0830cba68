// Rendering with poppler's C++ library. poppler-cpp renders a page's crop box; a page whose
// crop box is smaller than its media box is therefore first given its media box as crop box
// (a rewritten copy in memory, through qpdf), so that the whole media box is rendered, as
// pdftoppm renders it by default.
#include "toolkit/doc/raster.hpp"

#include <cairo.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

#include "toolkit/doc/image.hpp"
#include "toolkit/doc/replace_file.hpp"

namespace doc {

namespace {

void quiet(const std::string&, void*) {}

struct Loaded {
  std::unique_ptr<poppler::document> document;
  std::shared_ptr<Buffer> bytes;  // the rewritten copy the document was read from, if any
};

Loaded load(const std::string& pdf) {
  static const bool silenced = [] {
    poppler::set_debug_error_function(quiet, nullptr);
    return true;
  }();
  (void)silenced;
  std::error_code error;
  if (!std::filesystem::is_regular_file(pdf, error)) throw PdfError("Файл PDF " + detail::quoted(pdf) + " не найден.");
  Loaded out;
  out.document.reset(poppler::document::load_from_file(pdf));
  if (!out.document) {
    throw PdfError("Файл " + detail::quoted(pdf) + " не читается как PDF: он повреждён или это не PDF.");
  }
  if (out.document->is_locked()) {
    throw PdfError("Файл PDF " + detail::quoted(pdf) + " защищён паролем, открыть его нельзя.");
  }
  return out;
}

bool same_rect(const poppler::rectf& a, const poppler::rectf& b) {
  return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6 &&
         std::abs(a.right() - b.right()) < 1e-6 && std::abs(a.bottom() - b.bottom()) < 1e-6;
}

// The file again, with page `index`'s crop box set to its media box.
Loaded with_media_box_as_crop_box(const std::string& pdf, int index) {
  QPDF q;
  q.setSuppressWarnings(true);
  q.processFile(pdf.c_str());
  auto pages = QPDFPageDocumentHelper(q).getAllPages();
  auto page = pages.at(std::size_t(index));
  page.getObjectHandle().replaceKey("/CropBox", page.getMediaBox().shallowCopy());
  QPDFWriter writer(q);
  writer.setOutputMemory();
  writer.setPreserveEncryption(false);
  writer.write();
  Loaded out;
  out.bytes.reset(writer.getBuffer());
  out.document.reset(poppler::document::load_from_raw_data(reinterpret_cast<const char*>(out.bytes->getBuffer()),
                                                           int(out.bytes->getSize())));
  if (!out.document) throw PdfError("Файл " + detail::quoted(pdf) + " не читается как PDF.");
  return out;
}

}  // namespace

int pdf_page_count(const std::string& pdf) { return load(pdf).document->pages(); }

Image render_page(const std::string& pdf, double dpi, int page_index) {
  if (!(dpi > 0) || !std::isfinite(dpi) || dpi > 2400) throw PdfError("Неверное разрешение рисунка.");
  Loaded loaded = load(pdf);
  const int pages = loaded.document->pages();
  if (pages == 0) throw PdfError("В файле PDF " + detail::quoted(pdf) + " нет ни одной страницы.");
  if (page_index < 0 || page_index >= pages) {
    throw PdfError("В файле " + detail::quoted(pdf) + " нет страницы " + std::to_string(page_index + 1) + ".");
  }
  std::unique_ptr<poppler::page> page(loaded.document->create_page(page_index));
  if (!page) throw PdfError("Страница файла " + detail::quoted(pdf) + " не читается.");
  const poppler::rectf media = page->page_rect(poppler::media_box);
  if (!same_rect(media, page->page_rect(poppler::crop_box))) {
    try {
      loaded = with_media_box_as_crop_box(pdf, page_index);
    } catch (const PdfError&) {
      throw;
    } catch (const std::exception&) {
      throw PdfError("Файл " + detail::quoted(pdf) + " не читается как PDF.");
    }
    page.reset(loaded.document->create_page(page_index));
    if (!page) throw PdfError("Страница файла " + detail::quoted(pdf) + " не читается.");
  }

  // pdftoppm: the media box in points times dpi / 72, rounded up, turned with the page.
  double w_pt = media.width(), h_pt = media.height();
  const auto turn = page->orientation();
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(w_pt, h_pt);
  const double w_px = w_pt * (dpi / 72.0), h_px = h_pt * (dpi / 72.0);
  if (!(w_px >= 1) || !(h_px >= 1) || w_px * h_px > 400e6) {
    throw PdfError("Страница файла " + detail::quoted(pdf) + " слишком велика или мала для рисунка.");
  }
  const int width = int(std::ceil(w_px));
  const int height = int(std::ceil(h_px));

  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image rendered = renderer.render_page(page.get(), dpi, dpi, 0, 0, width, height);
  if (!rendered.is_valid() || rendered.format() != poppler::image::format_argb32) {
    throw PdfError("Страницу файла " + detail::quoted(pdf) + " не удалось отрисовать.");
  }

  // Copied onto white, so the picture has exactly the computed size whatever poppler makes.
  Image picture = Image::filled(width, height, {255, 255, 255});
  cairo_surface_t* surface = picture.surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int rows = std::min(height, rendered.height());
  const std::size_t row_bytes = std::size_t(std::min(width, rendered.width())) * 4;
  for (int y = 0; y < rows; ++y) {
    std::memcpy(data + std::size_t(y) * std::size_t(stride),
                rendered.const_data() + std::size_t(y) * std::size_t(rendered.bytes_per_row()), row_bytes);
  }
  cairo_surface_mark_dirty(surface);
  return picture;
}

RasterSize rasterize_page(const std::string& pdf, double dpi, const std::string& png, int page_index) {
  const Image picture = render_page(pdf, dpi, page_index);
  picture.save_png(png);
  return {picture.width(), picture.height()};
}

}  // namespace doc
