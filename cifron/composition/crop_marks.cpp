// Crop marks around the grouped block of template copies, and when they may be offered.
#include <cmath>

#include "cifron/composition/composition.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace cifron::composition {

namespace {

constexpr double kGap = 3;     // from the block to a mark
constexpr double kLength = 5;  // of a mark
// Trim lines of neighbouring copies closer than this are one cut, and get one mark: far
// below the mark's own width, it only absorbs the rounding of boxes written in points.
constexpr double kSameLineMm = 0.01;

// The trim lines across one side of the block, in order: for each of n copies of `size`
// starting at `start`, its first and its second trim line, `first_inset` and `second_inset`
// inside its edges.
std::vector<double> trim_lines(double start, double size, long long n, double first_inset, double second_inset) {
  std::vector<double> lines;
  for (long long k = 0; k < n; ++k) {
    const double near = start + static_cast<double>(k) * size + first_inset;
    const double far = start + static_cast<double>(k + 1) * size - second_inset;
    if (lines.empty() || std::fabs(near - lines.back()) > kSameLineMm) lines.push_back(near);
    lines.push_back(far);
  }
  return lines;
}

}  // namespace

std::vector<CropMark> crop_segments(const SheetMm& sheet, const TemplateSize& maket, long long nX, long long nY) {
  const double W = sheet.width, H = sheet.height;
  const double M = maket.width_mm, MY = maket.height_mm;
  const double L = (W - M * static_cast<double>(nX)) / 2;   // left edge of the block
  const double R = W - L;                                   // its right edge
  const double T = (H - MY * static_cast<double>(nY)) / 2;  // its top edge
  const double B = H - T;                                   // its bottom edge
  std::vector<CropMark> marks;
  if (nX >= 1) {
    const std::vector<double> xs = trim_lines(L, M, nX, maket.trim.left, maket.trim.right);
    for (const double x : xs) marks.push_back({CropSide::top, x, T - kGap - kLength, x, T - kGap});
    for (const double x : xs) marks.push_back({CropSide::bottom, x, B + kGap, x, B + kGap + kLength});
  }
  if (nY >= 1) {
    const std::vector<double> ys = trim_lines(T, MY, nY, maket.trim.top, maket.trim.bottom);
    for (const double y : ys) marks.push_back({CropSide::left, L - kGap - kLength, y, L - kGap, y});
    for (const double y : ys) marks.push_back({CropSide::right, R + kGap, y, R + kGap + kLength, y});
  }
  return marks;
}

void draw_crop_marks(doc::PdfWriter& pdf, const std::vector<CropMark>& marks) {
  pdf.set_line_width(kCropLineWidthMm);
  pdf.set_draw_color(0, 0, 0);
  for (const CropMark& mark : marks) pdf.line(mark.x1, mark.y1, mark.x2, mark.y2);
}

bool crop_marks_available(bool template_chosen, std::string_view duplicat_vopros, long long nX, long long nY,
                          std::string_view group_vopros) {
  if (!template_chosen) return false;
  return duplicat_vopros != "да" || (nX == 1 && nY == 1) || group_vopros == "да";
}

}  // namespace cifron::composition
