// Pages drawn over a picture (PdfCanvas): the picture lies under the page's content where the
// placement puts it, the sizes follow the rasteriser's, and unreadable files fail cleanly.
#include <gtest/gtest.h>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"

namespace {

bool is_white(doc::Rgb8 p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool is_black(doc::Rgb8 p) { return p.r < 30 && p.g < 30 && p.b < 30; }
bool is_red(doc::Rgb8 p) { return p.r > 240 && p.g < 15 && p.b < 15; }

TEST(PdfCanvas, PictureLiesUnderThePageContent) {
  doc_test::ScratchDir dir;
  // A black square at (10, 10)–(30, 30) pt of a 100 x 100 pt page (PDF y runs upwards).
  doc_test::make_pdf(dir.file("square.pdf"), {{{0, 0, 100, 100}, {}, {}, 0, "0 g 10 60 20 30 re f\n"}});
  const doc::Image red = doc::Image::filled(40, 20, {255, 0, 0});
  const doc::PdfCanvas canvas(dir.file("square.pdf"));
  EXPECT_EQ(canvas.pages(), 1);
  const doc::RasterSize size = canvas.raster_size(72);
  ASSERT_EQ(size.width, 100);
  ASSERT_EQ(size.height, 100);
  // The red picture stretched to 60 x 30 pt at (20, 20): under the square where they meet.
  const doc::Image page = canvas.render(200, 200, &red, {20, 20, 60, 30});
  EXPECT_TRUE(is_black(page.pixel(50, 50)));    // the square over the picture
  EXPECT_TRUE(is_red(page.pixel(100, 60)));     // the picture beside the square
  EXPECT_TRUE(is_red(page.pixel(155, 95)));     // near its lower right corner (80, 50) pt
  EXPECT_TRUE(is_white(page.pixel(165, 60)));   // right of it
  EXPECT_TRUE(is_white(page.pixel(100, 105)));  // below it
  EXPECT_TRUE(is_black(page.pixel(25, 25)));    // the square where no picture lies
  EXPECT_TRUE(is_white(page.pixel(190, 190)));  // the paper
  // Without a picture: the page over white, as rasterize_page renders it.
  const doc::Image bare = canvas.render(100, 100);
  EXPECT_TRUE(is_white(bare.pixel(50, 30)));
  EXPECT_TRUE(is_black(bare.pixel(20, 20)));
}

TEST(PdfCanvas, SizesAgreeWithTheRasteriser) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.output(dir.file("a4.pdf"));
  const doc::PdfCanvas canvas(dir.file("a4.pdf"));
  const doc::RasterSize size = canvas.raster_size(300);
  EXPECT_EQ(size.width, 2481);
  EXPECT_EQ(size.height, 3508);
  const doc::PageRaster kept = doc::render_page(dir.file("a4.pdf"), 300);
  EXPECT_EQ(kept.size, size);
  EXPECT_EQ(kept.picture.width(), 2481);
  EXPECT_EQ(kept.picture.height(), 3508);
  EXPECT_THROW(canvas.render(10, 10, nullptr, {}, 1), doc::PdfError);
  EXPECT_THROW(canvas.raster_size(300, 1), doc::PdfError);
}

TEST(PdfCanvas, UnreadableFilesGiveAnError) {
  doc_test::ScratchDir dir;
  doc_test::write_file(dir.file("words.pdf"), "Это не PDF.\n");
  doc_test::write_file(dir.file("garbage.pdf"), "%PDF-1.4\n" + std::string(5000, '\x01') + "\n%%EOF\n");
  doc_test::make_pdf(dir.file("locked.pdf"), {{{0, 0, 100, 100}, {}, {}, 0, ""}}, std::string("secret"));
  struct Case {
    std::string file;
    std::string words;
  };
  const Case cases[] = {{"missing.pdf", "не найден"},
                        {"words.pdf", "не читается"},
                        {"garbage.pdf", "не читается"},
                        {"locked.pdf", "паролем"}};
  for (const auto& c : cases) {
    try {
      const doc::PdfCanvas canvas(dir.file(c.file));
      ADD_FAILURE() << c.file << " opened";
    } catch (const doc::PdfError& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << c.file << ": " << error.what();
    }
  }
}

TEST(ImagePng, WrittenPictureReadsBackPixelForPixel) {
  doc_test::ScratchDir dir;
  doc::Image picture = doc::Image::filled(7, 5, {10, 200, 30});
  picture.paste(doc::Image::filled(2, 2, {255, 0, 128}), 3, 1);
  picture.save_png(dir.file("p.png"));
  const doc::Image back = doc::Image::load_png(dir.file("p.png"));
  ASSERT_EQ(back.width(), 7);
  ASSERT_EQ(back.height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(dir.names().size(), 1u);  // no temporary file left
}

}  // namespace
