// What both programs' previews work with: a raster's side in whole millimetres, the size a
// preview picture is shown at, and the two pictures a refresh draws of its preview page.
#pragma once

#include <array>
#include <string>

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

// Draws page 1 of the preview PDF `pdf` twice, with `under` (when given) laid beneath the
// page's content at `placement`: at `dpi` into the PNG `png` (doc::bounded_size for a page too
// large for that), and at the shown size that preview_display_size gives for a shape of
// shape_width_mm × shape_height_mm, which it returns. Only the part of `under` that falls on
// the shown page is scaled, kept in `cut` (when given) for the next call. Both pictures are
// never held at once. Throws doc::PdfError.
doc::Image draw_preview_pictures(const std::string& pdf, double dpi, const doc::Image* under,
                                 const doc::PicturePlacement& placement, double shape_width_mm, double shape_height_mm,
                                 const std::string& png, ShownPart* cut);

}  // namespace toolkit
