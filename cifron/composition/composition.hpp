// Cifron's numbered sheet composition without a display: the number text, how many numbers a
// run makes and which number lands in which cell, where a text of a cell is placed, the
// picture of a sheet of template copies for the preview, and the crop marks around the block.
//
// Everything takes plain values and returns plain values; the run, the template preview and
// the gluing read the widgets, call these and write what they return. Numbers are computed
// per cell, never listed, so a range of any size costs nothing to lay out. Lengths are
// millimetres from the top-left corner of the sheet, x to the right, y downward.
//
// One template size serves every part of a sheet: the numbers, the crop marks and the glued
// copies all step by the template's exact size (its media box), so that nothing drifts off
// its copy row by row; the whole millimetres of `maketXmm` only tell whether a size is known.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/doc/image.hpp"

namespace doc {
class PdfWriter;
}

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

// Where a copy is cut: its trim box inside its media box, each inset measured from the media
// box's edge on its own side, in mm (top and bottom as the sheet is seen). All 0 for a
// template without bleed.
struct TrimInsets {
  double left = 0, right = 0, top = 0, bottom = 0;
  bool operator==(const TrimInsets&) const = default;
};

// The template as the composition sees it. `maketXmm` is the whole-millimetre width the
// settings keep (0: no template size, the texts are measured from the sheet or the cell);
// width_mm × height_mm is the exact size of the template page's media box, bleed included
// (points × kMmPerPt), by which the copies are laid; `trim` is where the crop marks show the
// cut. A known `maketXmm` needs an exact size above 0.
struct TemplateSize {
  int maketXmm = 0;
  double width_mm = 0;
  double height_mm = 0;
  TrimInsets trim{};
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

// The most characters a number may be filled to. A mistyped digit count (a few more nines)
// would otherwise make a text of billions of zeros at the next refresh; a thousand digits are
// far wider than any sheet.
inline constexpr long long kMaxTotalDigits = 1000;
// The largest font size, in points: the height of the largest sheet (5080 mm). A taller
// number could not stand on any sheet.
inline constexpr long long kMaxFontSize = 14400;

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
// (from 0) in a run of G distinct sheets of P cells (as count_step found them, so the number
// fits): first + d + p·G in stack order, first + d·P + p in running order. Throws
// std::invalid_argument for d outside 0..G−1 or p outside 0..P−1.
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

// ---------------------------------------------------------------- sheet picture

// The resolution of the template raster and of the sheet picture.
inline constexpr int kDpi = 300;
// The template raster (page 1 of the template at kDpi) and the picture of the sheet of its
// copies, as stored names in the working folder.
inline constexpr const char* kTemplateRasterFile = "data\\maket_n.png";
inline constexpr const char* kSheetImageFile = "data\\makets.png";

// A sheet length in pixels at kDpi: int(mm / 10 · 300 / 2.54) (210 → 2480, 297 → 3507).
int sheet_pixels(int mm);

// The sheet of W × H mm at kDpi, background (250, 250, 250), with nX × nY copies of `raster`
// pasted unscaled, row by row from the top, each row from left to right: a later copy covers
// an earlier one, and what falls outside the picture is cut. The copies stand in the cell or
// the grouped layout in whole pixels, the margins truncated toward zero at every use. Throws
// std::invalid_argument for a count below 1 or an empty raster, doc::PdfError for a sheet
// whose picture cannot be made. With a console, each row of copies writes "вертикаль" and each
// copy pasted "горизонталь"; copies wholly outside the picture are not pasted and write none.
doc::Image sheet_image(const doc::Image& raster, const SheetMm& sheet, long long nX, long long nY, Layout layout,
                       std::ostream* console = nullptr);

// Reads kTemplateRasterFile, builds its sheet_image and writes it to kSheetImageFile
// (temporary file and rename), both resolved in the working folder. Throws as sheet_image
// does, and doc::PdfError when the raster cannot be read or the picture written.
void write_sheet_image(const SheetMm& sheet, long long nX, long long nY, Layout layout);

// ---------------------------------------------------------------- crop marks

enum class CropSide { top, bottom, left, right };

// One mark, a line from (x1, y1) to (x2, y2) in mm.
struct CropMark {
  CropSide side = CropSide::top;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const CropMark&) const = default;
};

// The marks around the grouped block of nX × nY copies of the template's exact size,
// centred on the sheet, in drawing order: top, bottom (left to right), left, right (top to
// bottom). They mark the trim lines, where the sheet is cut: the top and bottom sides one
// mark on each copy column's left and right trim line, the left and right sides one on each
// row's top and bottom trim line; trim lines of neighbours that coincide (no bleed between
// them) give one mark, so a template without bleed has nX + 1 marks on the top and bottom
// and nY + 1 on the left and right. Each mark is 5 mm long and lies 3 to 8 mm outside the
// block's media box, never on a copy's bleed. Marks beyond the page are kept (the page cuts
// them). A count below 1 gives no marks on the sides it governs: nX the top and bottom, nY
// the left and right.
std::vector<CropMark> crop_segments(const SheetMm& sheet, const TemplateSize& maket, long long nX, long long nY);

// The mark style: 0.1 mm, black.
inline constexpr double kCropLineWidthMm = 0.1;

// Sets the line width to kCropLineWidthMm and the draw colour to black on `pdf` (they stay so
// for what it draws later, on every page) and draws the marks on its current page in order.
void draw_crop_marks(doc::PdfWriter& pdf, const std::vector<CropMark>& marks);

// Whether the crop-mark option may be offered: a template is chosen and the marks have one
// block to frame, that is the sheet holds one copy (several copies off, or nX = nY = 1) or
// the copies are grouped. Marks are never offered over several copies in cells. Counts that
// cannot be read are passed as 0.
bool crop_marks_available(bool template_chosen, std::string_view duplicat_vopros, long long nX, long long nY,
                          std::string_view group_vopros);

}  // namespace cifron::composition
