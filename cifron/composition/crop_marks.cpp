// Crop marks around the grouped block of template copies, and when they may be offered.
#include "cifron/composition/composition.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace cifron::composition {

namespace {

constexpr double kGap = 3;     // from the block to a mark
constexpr double kLength = 5;  // of a mark

}  // namespace

std::vector<CropMark> crop_segments(const SheetMm& sheet, const TemplateSize& maket, long long nX, long long nY) {
  const double W = sheet.width, H = sheet.height;
  const double M = maket.width_mm, MY = maket.height_mm;
  const double L = (W - M * static_cast<double>(nX)) / 2;   // left edge of the block
  const double R = W - L;                                   // its right edge
  const double T = (H - MY * static_cast<double>(nY)) / 2;  // its top edge
  const double B = H - T;                                   // its bottom edge
  std::vector<CropMark> marks;
  // The top side mirrors the bottom one: both stand on the vertical edges of the copies as
  // the block lays them, whatever bleed the template carries.
  if (nX >= 1) {
    for (long long k = 0; k <= nX; ++k) {
      const double x = L + static_cast<double>(k) * M;
      marks.push_back({CropSide::top, x, T - kGap - kLength, x, T - kGap});
    }
    for (long long k = 0; k <= nX; ++k) {
      const double x = L + static_cast<double>(k) * M;
      marks.push_back({CropSide::bottom, x, B + kGap, x, B + kGap + kLength});
    }
  }
  if (nY >= 1) {
    for (long long k = 0; k <= nY; ++k) {
      const double y = T + static_cast<double>(k) * MY;
      marks.push_back({CropSide::left, L - kGap - kLength, y, L - kGap, y});
    }
    for (long long k = 0; k <= nY; ++k) {
      const double y = T + static_cast<double>(k) * MY;
      marks.push_back({CropSide::right, R + kGap, y, R + kGap + kLength, y});
    }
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
