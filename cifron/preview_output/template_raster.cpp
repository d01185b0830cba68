// The template raster: page 1 of the chosen template rendered into data\maket_n.png, its size
// in whole millimetres and its bleed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cifron/composition/composition.hpp"
#include "cifron/preview_output/assembly.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/print_run.hpp"

namespace cifron::preview_output {

Bleed bleed_of(const doc::PdfBox& media) {
  Bleed bleed;
  bleed.pt = std::fabs(media.left);
  bleed.px = bleed.pt * 1.32835201328353;
  // printf rounds the exact binary value to one decimal, an exact half to the even digit.
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", bleed.pt * 0.352778);
  bleed.mm = std::fabs(std::strtod(text, nullptr));
  return bleed;
}

composition::TrimInsets trim_insets_of(const doc::PageBoxes& boxes) {
  const doc::PdfBox& media = boxes.media;
  const doc::PdfBox& trim = boxes.trim;
  const double width = std::max(0.0, media.width()), height = std::max(0.0, media.height());
  composition::TrimInsets out;
  out.left = std::clamp(trim.left - media.left, 0.0, width);
  out.right = std::clamp(media.right - trim.right, 0.0, width - out.left);
  out.bottom = std::clamp(trim.bottom - media.bottom, 0.0, height);
  out.top = std::clamp(media.top - trim.top, 0.0, height - out.bottom);
  out.left *= composition::kMmPerPt;
  out.right *= composition::kMmPerPt;
  out.bottom *= composition::kMmPerPt;
  out.top *= composition::kMmPerPt;
  return out;
}

std::string console_number(double value) {
  if (value == 0) value = 0;  // no "-0.0"
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string out(text, end);
  if (std::isfinite(value) && out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

namespace {

// A number of a box as the file writes it; the value itself where the file gave none.
std::string box_number(const doc::PdfBox& box, int index, double value) {
  const std::string& written = box.written[static_cast<std::size_t>(index)];
  return written.empty() ? console_number(value) : written;
}

}  // namespace

std::string console_box(const doc::PdfBox& box) {
  std::string out = "[";
  out += box_number(box, 0, box.left);
  out += ", ";
  out += box_number(box, 1, box.bottom);
  out += ", ";
  out += box_number(box, 2, box.right);
  out += ", ";
  out += box_number(box, 3, box.top);
  return out += "]";
}

std::vector<std::string> template_console_lines(const Bleed& bleed, const doc::PageBoxes& boxes) {
  const doc::PdfBox& media = boxes.media;
  return {console_number(bleed.pt),
          console_number(bleed.px),
          console_number(bleed.mm),
          "--",
          box_number(media, 3, media.top),
          box_number(media, 0, media.left),
          box_number(media, 2, media.right),
          box_number(media, 1, media.bottom),
          console_box(media),
          console_box(boxes.trim),
          console_box(boxes.crop)};
}

TemplateRaster make_template_raster(const std::string& template_pdf, int dpi, const std::string& png,
                                    std::ostream& console) {
  if (dpi < 1) throw std::invalid_argument("разрешение растра меньше 1 точки на дюйм");
  TemplateRaster out;
  doc::PageBoxes boxes;
  try {
    boxes = doc::PdfSource(template_pdf).boxes(0);
  } catch (const doc::PdfError& error) {
    // The reader names the file and the cause; the advice follows what kind of file it is.
    const doc::RasterFailure failure =
        platform::regular_file_problem(template_pdf) != 0 ? doc::RasterFailure::file : doc::RasterFailure::not_pdf;
    throw toolkit::UserError(toolkit::template_failure_message(failure, error.what()));
  }
  out.bleed = bleed_of(boxes.media);
  for (const std::string& line : template_console_lines(out.bleed, boxes)) console << line << '\n';
  console.flush();
  doc::RasterSize size;
  try {
    // Page 1 only: the gluing lays page 1, and every reader of the raster expects one copy.
    size = doc::rasterize_page(template_pdf, dpi, png, 0);
  } catch (const doc::RasterError& error) {
    throw toolkit::UserError(toolkit::template_failure_message(error.failure, error.what()));
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(error.what());
  }
  out.maketXmm = toolkit::raster_mm(size.width, dpi);
  out.maketYmm = toolkit::raster_mm(size.height, dpi);
  out.width_mm = boxes.media.width() * composition::kMmPerPt;
  out.height_mm = boxes.media.height() * composition::kMmPerPt;
  out.trim = trim_insets_of(boxes);
  return out;
}

}  // namespace cifron::preview_output
