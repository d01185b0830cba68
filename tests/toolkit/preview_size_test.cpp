// The sizes of both programs' previews: raster millimetres and the shown picture's size.
#include "toolkit/preview_size.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"

namespace {

// ---------------------------------------------------------------- raster millimetres

TEST(RasterMm, TruncatesThePixelSize) {
  struct Case {
    long long pixels;
    int dpi;
    int mm;
  };
  const std::vector<Case> cases = {{2481, 300, 210}, {2480, 300, 209}, {3508, 300, 297}, {3507, 300, 296},
                                   {591, 300, 50},   {590, 300, 49},   {0, 300, 0},      {1, 300, 0},
                                   {827, 100, 210},  {1240, 150, 209}};
  for (const Case& c : cases) EXPECT_EQ(toolkit::raster_mm(c.pixels, c.dpi), c.mm) << c.pixels << " px at " << c.dpi;
  EXPECT_THROW(toolkit::raster_mm(2481, 0), std::invalid_argument);
}

// In double precision, at 300 dpi, the figure is the exact quotient pixels × 254 / 3000 for
// every picture a template can give.
TEST(RasterMm, MatchesTheExactQuotientAt300Dpi) {
  for (long long pixels = 0; pixels < 200000; ++pixels)
    ASSERT_EQ(toolkit::raster_mm(pixels, 300), pixels * 254 / 3000) << pixels;
}

// ---------------------------------------------------------------- preview display size

TEST(PreviewDisplaySize, PortraitIs800HighLandscape750Wide) {
  struct Case {
    double width_mm;
    double height_mm;
    int px_w;
    int px_h;
    toolkit::DisplaySize shown;
  };
  const std::vector<Case> cases = {
      {210, 297, 2481, 3508, {565, 800}},  // A4 as the rasteriser makes it
      {210, 297, 2480, 3508, {565, 800}},
      {297, 210, 3508, 2481, {750, 530}},  // A4 landscape
      {297, 210, 3508, 2480, {750, 530}},
      {297, 420, 3508, 4961, {565, 800}},   // A3
      {250, 250, 2953, 2953, {800, 800}},   // square follows the portrait rule
      {300, 300, 3544, 3544, {800, 800}},   // a square custom sheet
      {1000, 100, 11811, 1182, {750, 75}},  // very wide custom sheet
      {1000, 100, 11811, 1181, {750, 74}},  // the fraction is dropped, not rounded
      {100, 50, 1182, 591, {750, 375}},     // a wide template
      {20, 10, 237, 119, {750, 376}},       // a small template is scaled up
      // The sizes given decide the rule, not the picture's pixels.
      {210, 297, 3508, 2481, {1131, 800}},
      // A sheet too narrow for a whole pixel is still shown 1 px thin.
      {100000, 10, 100000, 1, {750, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::preview_display_size(c.width_mm, c.height_mm, c.px_w, c.px_h), c.shown)
        << c.width_mm << "x" << c.height_mm << " mm, " << c.px_w << "x" << c.px_h << " px";
  EXPECT_THROW(toolkit::preview_display_size(210, 297, 0, 3508), std::invalid_argument);
  EXPECT_THROW(toolkit::preview_display_size(210, 297, 2481, 0), std::invalid_argument);
}

// ---------------------------------------------------------------- the working picture

void write_page(const std::string& path, double line_y_mm) {
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.set_line_width(2);
  pdf.line(20, line_y_mm, 190, line_y_mm);
  pdf.output(path);
}

// The working picture is written on the worker with the very bytes an inline draw writes, from
// the page as it was when asked for: the next refresh may write the PDF anew at once. However
// fast the refreshes come, the file ends as the last one asked for.
TEST(WorkingPicture, IsWrittenAsAnInlineDrawWritesItFromThePageAsItWasAsked) {
  const doc_test::ScratchDir dir;
  const std::string pdf = dir.file("sample.pdf"), png = dir.file("sample.png"), inline_png = dir.file("inline.png");
  auto under = std::make_shared<const doc::Image>(doc::Image::filled(300, 200, {200, 30, 30}));
  const doc::PicturePlacement placement{50, 80, 300, 200};
  toolkit::WorkingPictureWriter writer;
  for (const double y : {40.0, 120.0}) {
    write_page(pdf, y);
    {
      const doc::PdfCanvas canvas(pdf);
      const doc::RasterSize size = canvas.raster_size(150);
      canvas.render(size.width, size.height, under.get(), placement).save_png(inline_png);
    }
    toolkit::ShownPart cut;
    const doc::Image shown = toolkit::draw_preview_pictures(pdf, 150, under, placement, 210, 297, png, &cut, writer);
    EXPECT_EQ(shown.height(), 800);
    write_page(pdf, 250);  // the next build, while the worker may still draw
    writer.wait();
    EXPECT_EQ(doc_test::read_file(png), doc_test::read_file(inline_png)) << y;
  }
  // Pictures asked for faster than they are written: the file ends as the last one.
  for (const double y : {60.0, 90.0, 150.0, 40.0}) {
    write_page(pdf, y);
    toolkit::ShownPart cut;
    toolkit::draw_preview_pictures(pdf, 150, under, placement, 210, 297, png, &cut, writer);
  }
  writer.wait();
  EXPECT_NE(doc_test::read_file(png), doc_test::read_file(inline_png));  // the last loop drew y = 120
  write_page(pdf, 40);
  {
    const doc::PdfCanvas canvas(pdf);
    const doc::RasterSize size = canvas.raster_size(150);
    canvas.render(size.width, size.height, under.get(), placement).save_png(inline_png);
  }
  EXPECT_EQ(doc_test::read_file(png), doc_test::read_file(inline_png));
}

}  // namespace
