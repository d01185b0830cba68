// The sizes both programs' previews work with: a raster's side in whole millimetres and the
// size a preview picture is shown at.
#pragma once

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

}  // namespace toolkit
