// Drawing PDF pages onto pictures with poppler's cairo output (poppler-glib): the page's
// content is drawn onto a cairo surface that already holds what lies under it.
#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <mutex>
#include <utility>

#include "toolkit/doc/raster.hpp"
#include "toolkit/doc/replace_file.hpp"

namespace doc {

namespace {

// poppler's cairo output shares its font library between documents: canvases on different
// threads (the preview's working picture is drawn on a worker) take turns.
std::mutex& poppler_turn() {
  static std::mutex turn;
  return turn;
}

}  // namespace

struct PdfCanvas::Document {
  PopplerDocument* handle = nullptr;
  ~Document() {
    const std::lock_guard<std::mutex> turn(poppler_turn());
    if (handle != nullptr) g_object_unref(handle);
  }
};

namespace {

struct PageRef {
  PopplerPage* page = nullptr;
  double width_pt = 0, height_pt = 0;
  explicit PageRef(PopplerPage* opened) : page(opened) {
    if (page != nullptr) poppler_page_get_size(page, &width_pt, &height_pt);
  }
  PageRef(PageRef&& other) noexcept
      : page(std::exchange(other.page, nullptr)), width_pt(other.width_pt), height_pt(other.height_pt) {}
  PageRef(const PageRef&) = delete;
  PageRef& operator=(const PageRef&) = delete;
  ~PageRef() {
    if (page != nullptr) g_object_unref(page);
  }
};

// Page `index` of the document with its size in points; throws when there is none.
PageRef open_page(PopplerDocument* document, const std::string& path, int index) {
  if (index < 0 || index >= poppler_document_get_n_pages(document)) {
    throw RasterError(RasterFailure::no_page,
                      "В файле " + detail::quoted(path) + " нет страницы " + std::to_string(index + 1) + ".");
  }
  PageRef page(poppler_document_get_page(document, index));
  if (page.page == nullptr) {
    throw RasterError(RasterFailure::not_pdf, "Страница файла " + detail::quoted(path) + " не читается.");
  }
  detail::check_page_box(path, page.width_pt, page.height_pt);
  return page;
}

}  // namespace

PdfCanvas::PdfCanvas(const std::string& pdf) : document_(std::make_unique<Document>()), path_(pdf) {
  const std::string bytes = detail::read_pdf_bytes(pdf);
  const std::lock_guard<std::mutex> turn(poppler_turn());
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  GError* failure = nullptr;
  document_->handle = poppler_document_new_from_bytes(data, nullptr, &failure);
  g_bytes_unref(data);
  if (document_->handle == nullptr) {
    const bool locked =
        failure != nullptr && failure->domain == POPPLER_ERROR && failure->code == POPPLER_ERROR_ENCRYPTED;
    if (failure != nullptr) g_error_free(failure);
    if (locked) {
      throw RasterError(RasterFailure::locked,
                        "Файл PDF " + detail::quoted(pdf) + " защищён паролем, открыть его нельзя.");
    }
    throw RasterError(RasterFailure::not_pdf,
                      "Файл " + detail::quoted(pdf) + " не читается как PDF: он повреждён или это не PDF.");
  }
}

PdfCanvas::~PdfCanvas() = default;

int PdfCanvas::pages() const {
  const std::lock_guard<std::mutex> turn(poppler_turn());
  return poppler_document_get_n_pages(document_->handle);
}

PageSizePt PdfCanvas::page_size(int page_index) const {
  const std::lock_guard<std::mutex> turn(poppler_turn());
  const PageRef page = open_page(document_->handle, path_, page_index);
  return {page.width_pt, page.height_pt};
}

RasterSize PdfCanvas::raster_size(double dpi, int page_index) const {
  const PageSizePt size = page_size(page_index);
  return {int(std::ceil(size.width * (dpi / 72.0))), int(std::ceil(size.height * (dpi / 72.0)))};
}

Image PdfCanvas::render(int width, int height, const Image* under, const PicturePlacement& placement,
                        int page_index) const {
  const std::lock_guard<std::mutex> turn(poppler_turn());
  const PageRef page = open_page(document_->handle, path_, page_index);
  const double w_pt = page.width_pt, h_pt = page.height_pt;
  Image picture;
  try {
    picture = Image::filled(width, height, {255, 255, 255});
  } catch (const PdfError& error) {
    throw RasterError(RasterFailure::picture, error.what());
  }
  cairo_t* cr = cairo_create(picture.surface());
  cairo_scale(cr, width / w_pt, height / h_pt);
  if (under != nullptr && !under->empty() && placement.width_pt > 0 && placement.height_pt > 0) {
    cairo_save(cr);
    cairo_translate(cr, placement.x_pt, placement.y_pt);
    cairo_scale(cr, placement.width_pt / under->width(), placement.height_pt / under->height());
    cairo_set_source_surface(cr, under->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, under->width(), under->height());
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The printing render builds no text page: poppler_page_render collects every glyph for
  // selection and then sorts them (TextPage::coalesce), which on a sheet of tens of thousands
  // of numbers takes minutes. The previews hold no annotations, so nothing else differs.
  poppler_page_render_for_printing(page.page, cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_flush(picture.surface());
  if (status != CAIRO_STATUS_SUCCESS) {
    throw RasterError(RasterFailure::picture, "Страницу файла " + detail::quoted(path_) + " не удалось отрисовать.");
  }
  return picture;
}

}  // namespace doc
