// Where the texts of a sheet land: the template offset of a one-number page and the point of
// a text in each cell of a sheet of copies.
#include <stdexcept>

#include "cifron/composition/composition.hpp"

namespace cifron::composition {

namespace {

// A whole-millimetre size is only the sign that a template is there; the copies are laid by
// the exact size, which must then be known.
bool has_size(const TemplateSize& maket) {
  if (maket.maketXmm == 0) return false;
  if (!(maket.width_mm > 0) || !(maket.height_mm > 0)) throw std::invalid_argument("у макета нет точного размера");
  return true;
}

}  // namespace

Layout layout_of(std::string_view group_vopros) { return group_vopros == "да" ? Layout::grouped : Layout::cells; }

PointMm template_offset(const SheetMm& sheet, const TemplateSize& maket) {
  if (!has_size(maket)) return {};
  return {(sheet.width - maket.width_mm) / 2, (sheet.height - maket.height_mm) / 2};
}

PointMm text_point(Layout layout, const SheetMm& sheet, const TemplateSize& maket, long long nX, long long nY,
                   long long c, long long r, double Xe, double Ye) {
  if (nX < 1 || nY < 1) throw std::invalid_argument("на листе нет ни одной ячейки");
  if (c < 1 || c > nX || r < 1 || r > nY) throw std::invalid_argument("ячейка вне листа");
  const double W = sheet.width, H = sheet.height;
  const double across = static_cast<double>(nX), down = static_cast<double>(nY);
  const double column = static_cast<double>(c - 1), row = static_cast<double>(r - 1);
  if (!has_size(maket)) {
    // Without a template size both layouts keep to the bare grid of cells: stepping by a
    // copy of no size would put every text of the sheet on one point.
    return {Xe + column * W / across, Ye + row * H / down};
  }
  const double M = maket.width_mm, MY = maket.height_mm;
  if (layout == Layout::grouped) return {(W - M * across) / 2 + Xe + column * M, (H - MY * down) / 2 + Ye + row * MY};
  return {(W - M * across) / (2 * across) + Xe + column * W / across,
          (H - MY * down) / (2 * down) + Ye + row * H / down};
}

}  // namespace cifron::composition
