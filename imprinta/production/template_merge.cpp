// The template merge: every text page laid over page 1 of the template, the template centred
// on a blank sheet of the chosen size.
#include <cmath>
#include <optional>
#include <string>

#include "imprinta/production/production.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_merge.hpp"

namespace imprinta {
namespace {

// Millimetres to whole points as the sheet is sized: W / 10 * 72 / 2.54, truncated.
int sheet_points(int mm) { return static_cast<int>(std::trunc(static_cast<double>(mm) / 10.0 * 72.0 / 2.54)); }

}  // namespace

SheetPlacement template_placement(int width_mm, int height_mm, double template_right, double template_top) {
  SheetPlacement place;
  place.sheet_width = sheet_points(width_mm);
  place.sheet_height = sheet_points(height_mm);
  place.tabX = static_cast<int>(std::trunc((place.sheet_width - template_right) / 2.0));
  place.tabY = static_cast<int>(std::trunc((place.sheet_height - template_top) / 2.0));
  return place;
}

PreviewPlacementPt template_preview_placement(int width_mm, int height_mm, double left, double bottom, double right,
                                              double top) {
  const SheetPlacement place = template_placement(width_mm, height_mm, right, top);
  const double page_height = height_mm * 72.0 / 25.4;
  return {place.tabX + left, page_height - (place.tabY + top), right - left, top - bottom};
}

void skleyka_pdf(const std::filesystem::path& template_pdf, const std::filesystem::path& text_layer,
                 const std::filesystem::path& result, int width_mm, int height_mm, toolkit::PrintProgress* progress) {
  std::optional<doc::PdfSource> maket;
  SheetPlacement place;
  try {
    maket.emplace(template_pdf.string());
    // The media box's right and top edges stand for the template's size; its corner is taken
    // as 0, 0. A turned page gives its turned box, the size its preview raster shows.
    const doc::PdfBox media = maket->boxes(0).media;
    place = template_placement(width_mm, height_mm, media.right, media.top);
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(std::string("Не удалось прочитать файл макета. ") + error.what() +
                             "\n\nВыберите макет заново.");
  }
  try {
    doc::merge_under_template(text_layer.string(), *maket, 0, place.sheet_width, place.sheet_height, place.tabX,
                              place.tabY, result.string(), progress);
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(error.what());
  }
}

}  // namespace imprinta
