// Pure cores of the output assembly: the shift that puts a text cell's letters where the user
// typed them, and where the glued template copies go on the template sheet. Plain values in,
// plain values out; the callers read the widgets and write the files.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cifron/composition/composition.hpp"
#include "cifron/composition/production.hpp"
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

// ---------------------------------------------------------------- template raster and bleed

// The bleed of a template: how far its media box reaches left of the origin, taken as an
// amount (a box starting right of the origin counts the same), never negative.
struct Bleed {
  double pt = 0;  // crop_size_pt
  double px = 0;  // crop_size_px: pt × 1.32835201328353, written on the console only
  double mm = 0;  // crop_size_mm: pt × 0.352778 rounded to one decimal, an exact half to even
};
Bleed bleed_of(const doc::PdfBox& media);

// A number as the console shows the template's values: the shortest form that reads back to
// the same double, with ".0" on a whole number ("8.5", "11.291…", "3.0").
std::string console_number(double value);
// A box as the console shows it: "[0, 0, 595.276, 841.89]", its numbers as the file writes
// them.
std::string console_box(const doc::PdfBox& box);
// The eleven console lines of a raster: the bleed in pt, px and mm; "--"; the media box's top,
// left, right and bottom edges; the media, trim and crop box.
std::vector<std::string> template_console_lines(const Bleed& bleed, const doc::PageBoxes& boxes);

// Where a page's trim box lies inside its media box, in millimetres from each media edge
// (top and bottom as the page is seen). A trim box reaching beyond the media box is cut to
// it: the page ends at its media box, and a negative inset would put a copy's cut outside
// the copy.
composition::TrimInsets trim_insets_of(const doc::PageBoxes& boxes);

// What one raster of a template measured.
struct TemplateRaster {
  Bleed bleed;
  int maketXmm = 0, maketYmm = 0;
  double width_mm = 0, height_mm = 0;  // the exact size of page 1's media box
  composition::TrimInsets trim;        // page 1's trim box inside it
};

// Reads page 1 of `template_pdf` leniently, writes its eleven console lines, renders it over
// its media box at `dpi` into the PNG `png` (temporary file + rename) and returns what it
// measured. Throws toolkit::UserError with the cause (the file named) when the template cannot be
// read or rendered or the picture cannot be written; `png` is then as it was.
TemplateRaster make_template_raster(const std::string& template_pdf, int dpi, const std::string& png,
                                    std::ostream& console);

// ---------------------------------------------------------------- gluing

// The console line of a gluing.
inline constexpr const char* kGluingLine = "Запущена склейка PDF";
// The template sheet, rewritten by every gluing.
inline constexpr const char* kTemplateSheetFile = "data\\Cifron-makets-paper.pdf";

// Everything a gluing works with, as plain values.
struct GluingJob {
  std::string numbers_pdf;   // one page per printed sheet
  std::string template_pdf;  // only page 1 is laid
  double sheet_width_pt = 0, sheet_height_pt = 0;
  long long nX = 1, nY = 1;
  composition::Layout layout = composition::Layout::cells;
  std::string sheet_pdf;                       // the template sheet written on the way
  std::string result_pdf;                      // the result
  toolkit::PrintProgress* progress = nullptr;  // a print's, ticked as the files are written
};

// Lays the nX × nY copies of the template's page 1 on one blank sheet (one shared form for
// all copies) written to job.sheet_pdf, then writes job.result_pdf: every numbers page, in
// order, over that sheet. Both files are written to a temporary file and renamed into place,
// so a failure, or a print stopped there (toolkit::PrintStopped), leaves no partial file and the
// earlier result as it was. Throws with a Russian cause (std::invalid_argument for nX or nY
// below 1, doc::PdfError for a file).
void glue_template_sheet(const GluingJob& job, std::ostream& console);

// The run's gluing (skleyka_pdf): pdf/ and data/ made when missing, the template sheet
// written to kTemplateSheetFile, the result to input.result. Throws as glue_template_sheet.
void skleyka_pdf(const composition::GluingInput& input, std::ostream& console);

// The sheet's side in points as the gluing takes it: mm / 25.4 × 72, not cut to whole points.
double sheet_side_pt(int mm);

}  // namespace cifron::preview_output
