// Cifron's numbered sheet composition without a display: the number text, how many numbers a
// run makes and which number lands in which cell, and where a text of a cell is placed.
//
// Everything takes plain values and returns plain values; the run, the template preview and
// the gluing read the widgets, call these and write what they return. Numbers are computed
// per cell, never listed, so a range of any size costs nothing to lay out. Lengths are
// millimetres from the top-left corner of the sheet, x to the right, y downward.
//
// One template size serves every part of a sheet: the numbers and the glued copies step by
// the template's exact size (its media box), so that nothing drifts off its copy row by row;
// the whole millimetres of `maketXmm` only tell whether a size is known.
#pragma once

#include <string>
#include <string_view>

namespace cifron::composition {

// ---------------------------------------------------------------- shared values

// The two ways of laying nX × nY template copies on a sheet. Grouped: the copies touch and
// the block is centred on the sheet. Cells: the sheet is cut into nX × nY equal cells and
// each copy is centred in its cell.
enum class Layout { cells, grouped };
// `group_vopros` "да" is the grouped layout, every other value the cell layout. The numbers,
// the sheet picture, the marks and the gluing all take the layout from here.
Layout layout_of(std::string_view group_vopros);

// Running order: the numbers run cell by cell, row by row, sheet by sheet. Stack order
// ("Умная нумерация (в подбор)"): the cut pieces of each cell, stacked in page order, run on.
enum class NumberOrder { running, stack };
// `type_numeration_vopros` "да" is the stack order, every other value the running order.
NumberOrder order_of(std::string_view type_numeration_vopros);

// A sheet in whole millimetres (`page_sizeX`, `page_sizeY`).
struct SheetMm {
  int width = 0;
  int height = 0;
};

// Millimetres in a PDF point.
inline constexpr double kMmPerPt = 25.4 / 72.0;

// The template as the composition sees it. `maketXmm` is the whole-millimetre width the
// settings keep (0: no template size, the texts are measured from the sheet or the cell);
// width_mm × height_mm is the exact size of the template page's media box, bleed included
// (points × kMmPerPt), by which the copies are laid. A known `maketXmm` needs an exact size
// above 0.
struct TemplateSize {
  int maketXmm = 0;
  double width_mm = 0;
  double height_mm = 0;
};

struct PointMm {
  double x = 0;
  double y = 0;
  bool operator==(const PointMm&) const = default;
};

// ---------------------------------------------------------------- numbers

// The decimal text of n with "0" in front up to `digits` characters; never cut, so a width of
// 0 (or any width up to the number's length) gives the plain decimal text.
std::string number_text(long long n, long long digits);

// Where a template of one page lies on a one-number page: the top-left corner of the template
// centred on the sheet, ((W − width) / 2, (H − height) / 2) of the exact size, half
// millimetres kept; (0, 0) when `maketXmm` is 0. Throws std::invalid_argument for a known
// `maketXmm` without an exact size.
PointMm template_offset(const SheetMm& sheet, const TemplateSize& maket);

// The count of a run with nX × nY numbers per sheet, raised to whole sheets.
struct CountStep {
  long long end_number = 0;    // the last number, raised when the count was not a multiple of nX·nY
  long long number_group = 0;  // G, the number of distinct sheets
  bool raised = false;         // the last number changed (the run writes it back and tells the user)
  bool operator==(const CountStep&) const = default;
};
// end − first + 1 numbers raised to the next multiple of nX·nY (never lowered). Throws
// std::invalid_argument for a count below 1 or a last number below the first, and
// std::overflow_error when a value of the step would not fit in 64 bits.
CountStep count_step(long long first, long long end, long long nX, long long nY);

// The number of cell p (from 0, row by row from the top, left to right) of distinct sheet d
// (from 0) in a run of G distinct sheets of P cells: first + d + p·G in stack order,
// first + d·P + p in running order. Throws std::invalid_argument for d outside 0..G−1 or p
// outside 0..P−1.
long long cell_number(NumberOrder order, long long first, long long G, long long P, long long d, long long p);

// ---------------------------------------------------------------- placement

// The point of a text typed at (Xe, Ye) in cell (c, r) (both from 1, rows from the top) of a
// sheet of nX × nY copies, before the writer's text corrections are taken off. With a
// template size the typed point is measured from the copy's top-left corner: grouped, the
// copy of the block of touching copies; cells, the copy centred in its cell of W/nX × H/nY.
// Without one (`maketXmm` 0) it is measured from the top-left corner of the cell, in either
// layout. True division, nothing rounded; a block wider than the sheet keeps its negative
// offset. Throws std::invalid_argument for a count below 1, a cell outside the sheet, or a
// known `maketXmm` without an exact size.
PointMm text_point(Layout layout, const SheetMm& sheet, const TemplateSize& maket, long long nX, long long nY,
                   long long c, long long r, double Xe, double Ye);

}  // namespace cifron::composition
