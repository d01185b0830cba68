// The picture of a sheet of template copies that the whole-sheet preview lays under the
// numbers, in whole pixels of the template raster.
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "cifron/composition/composition.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::composition {

namespace {

// Copy positions can lie far outside a picture when the counts are large: they are kept in
// 128 bits so that no count wraps a position back onto the sheet.
using Wide = __int128;

// The copies along one side: the first at `origin`, each next one `step` further (step ≥ 1).
struct Run {
  Wide origin = 0;
  Wide step = 1;
};

// The margin of the copies along a side of `paper` pixels, truncated toward zero as every use
// of it truncates, and the step from one copy to the next.
Run copies_along(long long paper, long long size, long long count, Layout layout) {
  const Wide free = Wide(paper) - Wide(size) * count;
  if (layout == Layout::grouped) return {free / 2, size};
  // In cells the margin stands on both sides of every copy. It is above −size/2 on any sheet,
  // so the step stays at least one pixel.
  const Wide margin = free / (2 * Wide(count));
  return {margin, size + 2 * margin};
}

// The indices [first, last) of the copies of a run that reach into 0..paper−1; the others
// would be cut whole, so they are not pasted at all.
std::pair<long long, long long> visible(const Run& run, long long size, long long paper, long long count) {
  const Wide before = -Wide(size) - run.origin;  // copy k is visible from k > before / step
  const Wide first = before < 0 ? 0 : before / run.step + 1;
  const Wide to_edge = Wide(paper) - run.origin;  // and up to k < to_edge / step
  Wide last = to_edge <= 0 ? 0 : (to_edge + run.step - 1) / run.step;
  if (last > count) last = count;
  if (first >= last) return {0, 0};
  return {static_cast<long long>(first), static_cast<long long>(last)};
}

}  // namespace

int sheet_pixels(int mm) { return static_cast<int>(mm / 10.0 * kDpi / 2.54); }

doc::Image sheet_image(const doc::Image& raster, const SheetMm& sheet, long long nX, long long nY, Layout layout,
                       std::ostream* console) {
  if (nX < 1 || nY < 1) throw std::invalid_argument("на листе нет ни одной ячейки");
  if (raster.empty()) throw std::invalid_argument("нет растра макета");
  const long long paper_x = sheet_pixels(sheet.width), paper_y = sheet_pixels(sheet.height);
  doc::Image picture = doc::Image::filled(static_cast<int>(paper_x), static_cast<int>(paper_y), {250, 250, 250});
  const long long w = raster.width(), h = raster.height();
  const Run across = copies_along(paper_x, w, nX, layout);
  const Run down = copies_along(paper_y, h, nY, layout);
  const auto [first_column, end_column] = visible(across, w, paper_x, nX);
  const auto [first_row, end_row] = visible(down, h, paper_y, nY);
  std::string lines;
  for (long long r = first_row; r < end_row; ++r) {
    const int y = static_cast<int>(down.origin + r * down.step);
    if (console) lines += "вертикаль\n";
    for (long long c = first_column; c < end_column; ++c) {
      picture.paste(raster, static_cast<int>(across.origin + c * across.step), y);
      if (console) lines += "горизонталь\n";
    }
  }
  if (console) *console << lines << std::flush;
  return picture;
}

void write_sheet_image(const SheetMm& sheet, long long nX, long long nY, Layout layout) {
  const doc::Image raster = doc::Image::load_png(platform::resolve(kTemplateRasterFile).string());
  sheet_image(raster, sheet, nX, nY, layout).save_png(platform::resolve(kSheetImageFile).string());
}

}  // namespace cifron::composition
