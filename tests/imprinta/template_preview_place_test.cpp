// The preview lays the template's picture where, and as large as, the print's merge puts the
// template page: a mark drawn into the template stands at the same pixels in the preview's
// picture and in the print, both drawn at 300 dpi.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "imprinta/production/production.hpp"
#include "support/doc_fixtures.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/preview_size.hpp"

namespace imprinta {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kDpi = 300;
constexpr double kPxPerPt = kDpi / 72;

// The top-left corner of the dark mark in a picture; the bottom edge's distance is given from
// the page's lower edge (page height in points), since the print's sheet is whole points high
// and the text page it is merged onto is not: both stand on the lower-left corner.
struct Mark {
  double left_px, bottom_px;
};
Mark find_mark(const doc::Image& picture, double page_height_pt) {
  int left = INT_MAX, bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const doc::Rgb8 px = picture.pixel(x, y);
      if (px.r < 80 && px.g < 80 && px.b < 80) {
        left = std::min(left, x);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_GE(bottom, 0) << "no mark";
  return {double(left), page_height_pt * kPxPerPt - (bottom + 1)};
}

TEST(TemplatePreviewPlacement, PictureStandsWhereTheMergePutsThePage) {
  const struct {
    const char* name;
    std::vector<double> media;  // points
  } cases[] = {
      {"100.6 x 70.7 mm", {0, 0, 100.6 * kPtPerMm, 70.7 * kPtPerMm}},
      {"A4 on A4", {0, 0, 595.28, 841.89}},
      {"100 x 150 mm with 3 mm of bleed", {-8.5, -8.5, 100 * kPtPerMm + 8.5, 150 * kPtPerMm + 8.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc_test::ScratchDir dir;
    // A 6 mm square 20 mm from the trim's left edge and 15 mm below its top.
    const double x = 20 * kPtPerMm, top = c.media[3] - (c.media[1] < 0 ? 8.5 : 0) - 15 * kPtPerMm;
    const std::string mark = "0 0 0 rg " + std::to_string(x) + " " + std::to_string(top - 6 * kPtPerMm) + " " +
                             std::to_string(6 * kPtPerMm) + " " + std::to_string(6 * kPtPerMm) + " re f";
    doc_test::make_pdf(dir.file("maket.pdf"), {{c.media, {}, {}, 0, mark}});
    doc::rasterize_page(dir.file("maket.pdf"), kDpi, dir.file("maket_p.png"));
    const auto maket = std::make_shared<const doc::Image>(doc::Image::load_png(dir.file("maket_p.png")));

    doc::PdfWriter texts("P", {210, 297});
    texts.add_page();
    texts.output(dir.file("texts.pdf"));

    const doc::PdfBox media = doc::PdfSource(dir.file("maket.pdf")).boxes(0).media;
    const PreviewPlacementPt at =
        template_preview_placement(210, 297, media.left, media.bottom, media.right, media.top);
    toolkit::WorkingPictureWriter writer;
    toolkit::draw_preview_pictures(dir.file("texts.pdf"), kDpi, maket, {at.x, at.y, at.width, at.height}, 210, 297,
                                   dir.file("sample_p.png"), nullptr, writer);
    writer.wait();  // the 300-dpi picture is written on the writer's worker
    const Mark preview = find_mark(doc::Image::load_png(dir.file("sample_p.png")), 297 * kPtPerMm);

    skleyka_pdf(dir.file("maket.pdf"), dir.file("texts.pdf"), dir.file("result.pdf"), 210, 297);
    const Mark print = find_mark(doc::render_page(dir.file("result.pdf"), kDpi).picture, 841);

    EXPECT_NEAR(preview.left_px, print.left_px, 1.0);
    EXPECT_NEAR(preview.bottom_px, print.bottom_px, 1.5);
    // As large as the page: the picture spans the box's exact size.
    EXPECT_DOUBLE_EQ(at.width, media.width());
    EXPECT_DOUBLE_EQ(at.height, media.height());
  }
}

TEST(TemplatePreviewPlacement, ATemplateOfTheSheetsSizeStaysAtTheCorner) {
  // As the preview always drew it: a template of the sheet's size covers the page from (0, 0).
  const PreviewPlacementPt at = template_preview_placement(210, 297, 0, 0, 595.28, 841.89);
  EXPECT_DOUBLE_EQ(at.x, 0);
  EXPECT_NEAR(at.y, 0, 1e-3);  // 297 mm is 841.8898 points
  EXPECT_DOUBLE_EQ(at.width, 595.28);
  // The fractional template of the example: tabX 154 points, its exact width.
  const PreviewPlacementPt fractional = template_preview_placement(210, 297, 0, 0, 100.6 * kPtPerMm, 70.7 * kPtPerMm);
  EXPECT_DOUBLE_EQ(fractional.x, 154);
  EXPECT_DOUBLE_EQ(fractional.width, 100.6 * kPtPerMm);
}

}  // namespace
}  // namespace imprinta
