// The gluing of a print with a template: the sheet of template copies, then every numbers page
// laid over it into the result.
#include <ostream>
#include <stdexcept>
#include <string>

#include "cifron/preview_output/assembly.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::preview_output {

double sheet_side_pt(int mm) { return mm / 25.4 * 72; }

void glue_template_sheet(const GluingJob& job, std::ostream& console) {
  if (job.nX < 1 || job.nY < 1) throw std::invalid_argument("на листе нет ни одной ячейки для макета");
  const doc::PdfSource maket(job.template_pdf);
  const doc::PageBoxes boxes = maket.boxes(0);
  doc::PdfAssembly sheet;
  const int page = sheet.add_blank_page(job.sheet_width_pt, job.sheet_height_pt);
  console << kGluingLine << std::endl;
  // Merging order: the bottom row first, each row left to right; a later copy covers an
  // earlier one where they overlap. All copies share one form of the template page. A copy is
  // its whole media box, bleed included, as the raster and the positions measure it: a crop
  // box drawn in to the trim box would leave white gaps between grouped copies.
  for (const Translation& t :
       copy_translations(job.sheet_width_pt, job.sheet_height_pt, boxes, job.nX, job.nY, job.layout))
    sheet.place_page(page, maket, 0, t.x, t.y, doc::PageClip::media_box);
  sheet.write(job.sheet_pdf, job.progress);
  // The sheet is read back as the file it became, so the result carries exactly that sheet.
  doc::merge_under_template(job.numbers_pdf, job.sheet_pdf, 0, job.sheet_width_pt, job.sheet_height_pt, 0, 0,
                            job.result_pdf, job.progress);
}

void skleyka_pdf(const composition::GluingInput& input, std::ostream& console) {
  platform::ensure_dirs();
  GluingJob job;
  job.numbers_pdf = input.numbers_pdf.string();
  job.template_pdf = platform::resolve(input.filename_maket).string();
  job.sheet_width_pt = sheet_side_pt(input.sheet.width);
  job.sheet_height_pt = sheet_side_pt(input.sheet.height);
  job.nX = input.nX;
  job.nY = input.nY;
  job.layout = input.layout;
  job.sheet_pdf = platform::resolve(kTemplateSheetFile).string();
  job.result_pdf = input.result.string();
  job.progress = input.progress;
  glue_template_sheet(job, console);
}

}  // namespace cifron::preview_output
