// Where the glued template copies go on the template sheet.
#include <stdexcept>

#include "cifron/preview_output/assembly.hpp"

namespace cifron::preview_output {

std::vector<Translation> copy_translations(double sheet_width_pt, double sheet_height_pt,
                                           const doc::PageBoxes& template_boxes, long long nX, long long nY,
                                           composition::Layout layout) {
  if (nX < 1 || nY < 1) throw std::invalid_argument("на листе нет ни одной ячейки");
  const doc::PdfBox& box = template_boxes.media;
  const double w = box.right - box.left;
  const double h = box.top - box.bottom;
  const double nx = static_cast<double>(nX);
  const double ny = static_cast<double>(nY);
  const bool cells = layout == composition::Layout::cells;
  // Cells: each copy centred in its cell of sheet / n. Grouped: one block of touching copies
  // centred on the sheet.
  const double tabX = cells ? (sheet_width_pt - w * nx) / (2 * nx) : (sheet_width_pt - w * nx) / 2;
  const double tabY = cells ? (sheet_height_pt - h * ny) / (2 * ny) : (sheet_height_pt - h * ny) / 2;
  const double stepX = cells ? w + 2 * tabX : w;
  const double stepY = cells ? h + 2 * tabY : h;
  std::vector<Translation> out;
  out.reserve(static_cast<std::size_t>(nX * nY));
  for (long long r = 0; r < nY; ++r) {
    for (long long c = 0; c < nX; ++c) {
      const double x = tabX + static_cast<double>(c) * stepX;
      const double y = tabY + static_cast<double>(r) * stepY;
      out.push_back({x - box.left, y - box.bottom});
    }
  }
  return out;
}

}  // namespace cifron::preview_output
