// What both programs' previews work with: a raster's side in whole millimetres, the size a
// preview picture is shown at, and the two pictures a refresh draws of its preview page.
#pragma once

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"

namespace toolkit {

// A raster's size in whole millimetres: pixels × 2.54 / dpi × 10 in double precision,
// truncated (2481 → 210, 2480 → 209 at 300 dpi). Throws std::invalid_argument for dpi <= 0.
int raster_mm(long long pixels, int dpi);

struct DisplaySize {
  int width;
  int height;
  bool operator==(const DisplaySize&) const = default;
};
// The size a preview picture is shown at: 800 px high when what it shows is at least as high
// as wide (`width_mm` × `height_mm`: the sheet's entries, or the template's size), else 750 px
// wide; the other side in proportion to the picture's pixels, truncated, and at least 1 px.
// Throws std::invalid_argument for a picture without pixels.
DisplaySize preview_display_size(double width_mm, double height_mm, int picture_width_px, int picture_height_px);

// The part of the picture under a preview page that the shown picture holds, cut once for a
// place and a size: the next refresh at the same place and size scales nothing. Clear it when
// the picture under the page changes.
struct ShownPart {
  std::array<double, 6> shown_for{};  // the stretched rectangle and the shown size it was cut for
  doc::PicturePart part;
  void clear() { *this = ShownPart{}; }
};

// Draws and writes the preview's working picture on a worker thread of its own, so that the
// shown picture does not wait for it. A picture asked for while the one before is still being
// drawn waits for it, and replaces one that waited before it and was never begun: the file
// always ends as the last picture asked for, drawn whole, and a held key costs no picture it
// does not keep. wait() (and the destruction, at the program's exit) returns once that last
// picture is written. A picture that cannot be drawn or written says so on the error stream.
class WorkingPictureWriter {
 public:
  WorkingPictureWriter() = default;
  ~WorkingPictureWriter();
  WorkingPictureWriter(const WorkingPictureWriter&) = delete;
  WorkingPictureWriter& operator=(const WorkingPictureWriter&) = delete;
  // Hands `draw_and_write` to the worker; `png` names the file in the error line.
  void start(std::function<void()> draw_and_write, const std::string& png);
  void wait();

 private:
  void work();
  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> next_;  // asked for and not begun
  bool drawing_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

// Draws page 1 of the preview PDF `pdf` twice, with `under` (when given) laid beneath the
// page's content at `placement`: at the shown size that preview_display_size gives for a shape
// of shape_width_mm × shape_height_mm, which it returns, and then at `dpi` into the PNG `png`
// (doc::bounded_size for a page too large for that) on `writer`'s worker, after the shown one.
// Only the part of `under` that falls on the shown page is scaled, kept in `cut` (when given)
// for the next call. `under` must not change while `writer` still draws. Throws doc::PdfError
// for the shown picture.
doc::Image draw_preview_pictures(const std::string& pdf, double dpi, std::shared_ptr<const doc::Image> under,
                                 const doc::PicturePlacement& placement, double shape_width_mm, double shape_height_mm,
                                 const std::string& png, ShownPart* cut, WorkingPictureWriter& writer);

}  // namespace toolkit
