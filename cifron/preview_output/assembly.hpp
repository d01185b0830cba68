// Pure cores of the output assembly: the shift that puts a text cell's letters where the user
// typed them, and where the glued template copies go on the template sheet. Plain values in,
// plain values out; the callers read the widgets and write the files.
#pragma once

#include <string>
#include <vector>

#include "cifron/composition/composition.hpp"
#include "toolkit/doc/pdf_merge.hpp"

namespace cifron::preview_output {

// ---------------------------------------------------------------- text-position correction

// What every text cell's position loses before it is set (`correction_mm_X`,
// `correction_mm_Y`), in millimetres.
struct Correction {
  double x_mm = 0;
  double y_mm = 0;
};

// The pixel size at which the measuring font is opened for a size in points: the points
// scaled by 1.338307 and truncated toward zero.
int correction_pixel_size(int font_size_pt);

// The correction from the measured font: ascent and descent (both positive) and the distance
// from the ascender line down to the top of the text, in whole pixels. The halving is a real
// one; a text whose half height is below the descent gives a negative y_mm, kept as it is.
Correction correction_of(int ascent, int descent, int offset_y);

// Measures `text` in the TrueType file `font_file` at `font_size_pt` points. Throws
// std::invalid_argument for a size below 1 point (the font would be opened at no pixels) and
// doc::PdfError when the font cannot be read.
Correction correction_coordinate(const std::string& font_file, int font_size_pt, const std::string& text);

// ---------------------------------------------------------------- template sheet

// The shift in points by which a template copy is laid on the sheet.
struct Translation {
  double x = 0;
  double y = 0;
};

// Where the nX × nY copies of the template page go on a sheet of sheet_width_pt ×
// sheet_height_pt points, in merging order: the bottom row first, each row left to right.
// A copy is the template's media box, the size the raster and the number positions measure,
// so the copies land under their numbers whatever bleed the page carries; the box's corner
// goes to the cell or block position and the page is shifted by that less the box's
// lower-left corner. Throws std::invalid_argument for nX or nY below 1.
std::vector<Translation> copy_translations(double sheet_width_pt, double sheet_height_pt,
                                           const doc::PageBoxes& template_boxes, long long nX, long long nY,
                                           composition::Layout layout);

}  // namespace cifron::preview_output
