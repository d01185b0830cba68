// Millimetres of a raster and the size a preview picture is shown at.
#include "toolkit/preview_size.hpp"

#include <algorithm>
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

}  // namespace toolkit
