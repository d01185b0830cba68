// Millimetres of a raster and the size a preview picture is shown at.
#include "toolkit/preview_size.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace toolkit {

int raster_mm(long long pixels, int dpi) {
  if (dpi <= 0) throw std::invalid_argument("dpi must be positive");
  // Left to right in double precision, then truncated: 2480 px at 300 dpi is 209.97 → 209.
  return static_cast<int>(static_cast<double>(pixels) * 2.54 / dpi * 10);
}

DisplaySize preview_display_size(double width_mm, double height_mm, int picture_width_px, int picture_height_px) {
  if (picture_width_px <= 0 || picture_height_px <= 0) throw std::invalid_argument("preview picture has no pixels");
  const double width = picture_width_px;
  const double height = picture_height_px;
  // A very long, narrow sheet would come out 0 px thin, which no picture can be resized to.
  if (height_mm >= width_mm) return {std::max(1, static_cast<int>(width * 800 / height)), 800};
  return {750, std::max(1, static_cast<int>(height * 750 / width))};
}

namespace {

// The shown picture of draw_preview_pictures.
doc::Image draw_shown_picture(const doc::PdfCanvas& canvas, const doc::PageSizePt& page_pt, const doc::RasterSize& full,
                              const doc::Image* under, const doc::PicturePlacement& placement, double shape_width_mm,
                              double shape_height_mm, ShownPart* cut) {
  // The shown size from the full size, as if that picture had been written whole.
  const DisplaySize size = preview_display_size(shape_width_mm, shape_height_mm, full.width, full.height);
  if (under == nullptr) return canvas.render(size.width, size.height);
  const double sx = size.width / page_pt.width;
  const double sy = size.height / page_pt.height;
  const std::array<double, 6> area{placement.x_pt * sx,      placement.y_pt * sy, placement.width_pt * sx,
                                   placement.height_pt * sy, double(size.width),  double(size.height)};
  ShownPart fresh;
  ShownPart& shown = cut != nullptr ? *cut : fresh;
  if (shown.part.picture.empty() || shown.shown_for != area) {
    shown.clear();
    shown.part = doc::visible_part(*under, area[0], area[1], area[2], area[3], size.width, size.height);
    shown.shown_for = area;
  }
  if (shown.part.picture.empty()) return canvas.render(size.width, size.height);
  const doc::PicturePart& part = shown.part;
  return canvas.render(size.width, size.height, &part.picture,
                       {part.left / sx, part.top / sy, part.picture.width() / sx, part.picture.height() / sy});
}

}  // namespace

WorkingPictureWriter::~WorkingPictureWriter() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !next_ && !drawing_; });
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void WorkingPictureWriter::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return !next_ && !drawing_; });
}

void WorkingPictureWriter::start(std::function<void()> draw_and_write, const std::string& png) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    next_ = [draw_and_write = std::move(draw_and_write), png] {
      try {
        draw_and_write();
      } catch (const std::exception& error) {
        // The shown picture is on the screen already; only the working file missed this change.
        std::cerr << "Не удалось записать " << png << ": " << error.what() << std::endl;
      } catch (...) {
        std::cerr << "Не удалось записать " << png << std::endl;
      }
    };
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  changed_.notify_all();
}

void WorkingPictureWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return next_ || stopping_; });
    if (!next_) return;  // stopping, nothing left
    std::function<void()> job = std::move(next_);
    next_ = nullptr;
    drawing_ = true;
    lock.unlock();
    job();
    job = nullptr;  // the page and the picture under it go now, not with the next job
    lock.lock();
    drawing_ = false;
    changed_.notify_all();
  }
}

doc::Image draw_preview_pictures(const std::string& pdf, double dpi, std::shared_ptr<const doc::Image> under,
                                 const doc::PicturePlacement& placement, double shape_width_mm, double shape_height_mm,
                                 const std::string& png, ShownPart* cut, WorkingPictureWriter& writer) {
  // The worker's canvas holds the page read now: the next refresh may write the PDF anew.
  auto canvas = std::make_shared<const doc::PdfCanvas>(pdf);
  const doc::PageSizePt page_pt = canvas->page_size();
  const doc::RasterSize full = canvas->raster_size(dpi);
  doc::Image shown =
      draw_shown_picture(*canvas, page_pt, full, under.get(), placement, shape_width_mm, shape_height_mm, cut);
  // The working picture after the shown one: poppler draws one page at a time.
  const doc::RasterSize written = doc::bounded_size(full);
  writer.start([canvas, written, under, placement,
                png] { canvas->render(written.width, written.height, under.get(), placement).save_png(png); },
               png);
  return shown;
}

}  // namespace toolkit
