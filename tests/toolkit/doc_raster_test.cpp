/*
 * Builds small PDF documents in a scratch folder, renders them to PNG and checks the result by
 * size, by a few sampled pixels and by what is left on disk. The size reported for a page is its
 * media box at the asked resolution, while the picture drawn may be smaller, since large pages are
 * reduced to fit a bound. Failures are told apart by the kind stored in the exception and by words
 * in its Russian message, and a failed rendering must neither create nor change the output file.
 * The last tests pass output of the PDF writer and of the template merge through the renderer to
 * check positions. PDF y runs upwards and picture y downwards, so samples taken from PDF
 * coordinates are flipped.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"

namespace {

// The two thresholds leave a wide gap, so small rendering differences pass, while a half-covered
// grey pixel counts as neither white nor black.
bool is_white(doc::Rgb8 p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool is_black(doc::Rgb8 p) { return p.r < 30 && p.g < 30 && p.b < 30; }

// Bit depth, colour type and interlace method from a PNG's header.
std::tuple<int, int, int> png_format(const std::string& png) {
  // A PNG has an 8-byte signature, then 4 bytes of length and 4 of chunk type, so the header data
  // starts at offset 16. Width and height take 8 bytes, which puts bit depth at 24, colour type at
  // 25 and, after compression and filter, interlace at 28. A shorter file makes at() throw instead
  // of reading past the end.
  const std::string bytes = doc_test::read_file(png);
  return {std::uint8_t(bytes.at(24)), std::uint8_t(bytes.at(25)), std::uint8_t(bytes.at(28))};
}

TEST(Raster, SizesFollowPdftoppm) {
  struct Case {
    std::vector<double> media;
    int rotate;
    double dpi;
    int width, height;
  };
  // Sides are rounded up from points * dpi / 72: 595.28 * 300 / 72 = 2480.33 gives 2481, and
  // 283.46 gives 1181.08, so 1182. With bleed the width is 603.78 + 8.5 = 612.28 points, or
  // 2551.17 pixels, so 2552. Rotation by 90 or 270 swaps the sides; 180 does not.
  const Case cases[] = {
      {{0, 0, 595.28, 841.89}, 0, 300, 2481, 3508},  // A4 as the writer writes it
      {{0, 0, 595.2756, 841.8898}, 0, 300, 2481, 3508},
      {{0, 0, 612, 792}, 0, 72, 612, 792},                 // whole numbers stay whole
      {{0, 0, 283.46, 425.2}, 0, 300, 1182, 1772},         // 100 x 150 mm
      {{-8.5, -8.5, 603.78, 850.39}, 0, 300, 2552, 3579},  // the bleed is part of the page
      {{0, 0, 200, 100}, 90, 72, 100, 200},                // rotated pages are rendered turned
      {{0, 0, 200, 100}, 270, 72, 100, 200},
      {{0, 0, 200, 100}, 180, 72, 200, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.media[2]) + " rotate " + std::to_string(c.rotate));
    doc_test::ScratchDir dir;
    doc_test::make_pdf(dir.file("p.pdf"), {{c.media, {}, {}, c.rotate, ""}});
    const auto size = doc::rasterize_page(dir.file("p.pdf"), c.dpi, dir.file("p.png"));
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    // The file is read back because the returned size and the picture written are separate
    // results; on pages this small they must agree.
    const auto picture = doc::Image::load_png(dir.file("p.png"));
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
    EXPECT_EQ(png_format(dir.file("p.png")), std::make_tuple(8, 2, 0));  // 8-bit RGB, not interlaced
  }
}

TEST(Raster, WriterPageAtThreeHundredDpiAndTheWholeMediaBox) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.output(dir.file("a4.pdf"));
  const auto size = doc::rasterize_page(dir.file("a4.pdf"), 300, dir.file("a4.png"));
  EXPECT_EQ(size.width, 2481);
  EXPECT_EQ(size.height, 3508);
  EXPECT_EQ(doc::pdf_page_count(dir.file("a4.pdf")), 1);

  // A crop box inside the media box: still the whole media box, with what lies outside.
  doc_test::make_pdf(dir.file("crop.pdf"),
                     {{{0, 0, 300, 300}, {50, 50, 250, 250}, {}, 0, "0 g 10 10 30 30 re f 140 140 20 20 re f\n"}});
  const auto cropped = doc::rasterize_page(dir.file("crop.pdf"), 72, dir.file("crop.png"));
  EXPECT_EQ(cropped.width, 300);
  EXPECT_EQ(cropped.height, 300);
  const auto picture = doc::Image::load_png(dir.file("crop.png"));
  // The first square spans 10 to 40 points both ways, outside the crop box; its centre (25, 25)
  // lands at picture y 300 - 25 = 275. The second is centred at (150, 150), inside the box, and
  // (100, 100) is unpainted paper.
  EXPECT_TRUE(is_black(picture.pixel(25, 275)));
  EXPECT_TRUE(is_black(picture.pixel(150, 150)));
  EXPECT_TRUE(is_white(picture.pixel(100, 100)));
}

TEST(Raster, RendersPageOneOrTheChosenPage) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("two.pdf"),
                     {{{0, 0, 100, 100}, {}, {}, 0, ""}, {{0, 0, 100, 100}, {}, {}, 0, "0 g 0 0 100 100 re f\n"}});
  EXPECT_EQ(doc::pdf_page_count(dir.file("two.pdf")), 2);
  doc::rasterize_page(dir.file("two.pdf"), 72, dir.file("one.png"));
  EXPECT_TRUE(is_white(doc::Image::load_png(dir.file("one.png")).pixel(50, 50)));
  // The page number counts from 0 and defaults to the first page, so 1 picks the black page, and
  // 2, equal to the page count, is refused.
  doc::rasterize_page(dir.file("two.pdf"), 72, dir.file("second.png"), 1);
  EXPECT_TRUE(is_black(doc::Image::load_png(dir.file("second.png")).pixel(50, 50)));
  EXPECT_THROW(doc::rasterize_page(dir.file("two.pdf"), 72, dir.file("third.png"), 2), doc::PdfError);
}

TEST(Raster, UnreadableFilesGiveAnErrorOfTheirKindAndNoPicture) {
  doc_test::ScratchDir dir;
  doc_test::write_file(dir.file("words.pdf"), "Это не PDF.\n");
  doc_test::write_file(dir.file("empty.pdf"), "");
  doc_test::write_file(dir.file("garbage.pdf"), "%PDF-1.4\n" + std::string(5000, '\x01') + "\n%%EOF\n");
  doc_test::make_pdf(dir.file("locked.pdf"), {{{0, 0, 100, 100}, {}, {}, 0, ""}}, std::string("secret"));
  doc_test::make_pdf_without_pages(dir.file("nopages.pdf"));
  std::filesystem::create_directory(dir.file("folder.pdf"));
  // An assertion that ends the test, because without the pipe the row below would only exercise a
  // missing file.
  ASSERT_EQ(::mkfifo(dir.file("fifo.pdf").c_str(), 0600), 0);  // opening it for reading would wait for a writer
  doc_test::write_file(dir.file("old.png"), "previous picture");
  struct Case {
    std::string file;
    std::string words;
    doc::RasterFailure failure;
  };
  // Each row gives a fragment the message must contain and the failure kind callers can branch on.
  // The message must also name the file, which is checked with the same string.
  const Case cases[] = {{"missing.pdf", "не найден", doc::RasterFailure::file},
                        {"folder.pdf", "папка", doc::RasterFailure::file},
                        {"fifo.pdf", "не обычный файл", doc::RasterFailure::file},
                        {"words.pdf", "не читается", doc::RasterFailure::not_pdf},
                        {"empty.pdf", "не читается", doc::RasterFailure::not_pdf},
                        {"garbage.pdf", "не читается", doc::RasterFailure::not_pdf},
                        {"locked.pdf", "паролем", doc::RasterFailure::locked},
                        {"nopages.pdf", "нет ни одной страницы", doc::RasterFailure::no_page}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      // The target already exists here, so a failure that truncated or replaced it would show in
      // the comparison below. The second attempt uses a name that does not exist, to catch a
      // picture left half made.
      doc::rasterize_page(dir.file(c.file), 300, dir.file("old.png"));
      ADD_FAILURE() << "rendered";
    } catch (const doc::RasterError& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
      EXPECT_EQ(error.failure, c.failure) << error.what();
    }
    // The same failure is caught as PdfError this time, so callers that know only the general type
    // must still be able to catch a RasterError; otherwise it would escape and fail the test.
    try {
      doc::rasterize_page(dir.file(c.file), 300, dir.file("new.png"));
      ADD_FAILURE() << "rendered";
    } catch (const doc::PdfError&) {
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.png")));
    EXPECT_EQ(doc_test::read_file(dir.file("old.png")), "previous picture");
  }
  EXPECT_THROW(doc::pdf_page_count(dir.file("words.pdf")), doc::PdfError);
  EXPECT_THROW(doc::pdf_page_count(dir.file("locked.pdf")), doc::PdfError);
  EXPECT_THROW(doc::pdf_page_count(dir.file("fifo.pdf")), doc::PdfError);
  // A document without pages is readable, so counting gives 0 although rendering it fails with
  // no_page.
  EXPECT_EQ(doc::pdf_page_count(dir.file("nopages.pdf")), 0);
}

TEST(Raster, PicturesKeepWithinTheBoundInProportion) {
  struct Case {
    doc::RasterSize full;
    doc::RasterSize bounded;
  };
  // Two limits apply, and the scale is shared by both sides. For 60000 x 60000 the pixel count
  // decides: 4472 * 4472 = 19998784. For 60000 x 119 the longer side decides: 16000 / 60000 * 119
  // = 31.7, cut down to 31. For 60000 x 1 the short side would come to 0.27 and is raised to 1.
  const Case cases[] = {
      {{2481, 3508}, {2481, 3508}},  // A4 at 300 dpi: whole
      {{3508, 4961}, {3508, 4961}},  // A3 at 300 dpi: whole
      {{1, 1}, {1, 1}},
      {{60000, 60000}, {4472, 4472}},  // 5080 x 5080 mm: within the pixel count
      {{60000, 119}, {16000, 31}},     // 5080 x 10 mm: within the side
      {{119, 60000}, {31, 16000}},
      {{60000, 1}, {16000, 1}},  // never thinner than a pixel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.full.width) + " x " + std::to_string(c.full.height));
    const doc::RasterSize got = doc::bounded_size(c.full);
    EXPECT_EQ(got, c.bounded);
    // Multiplied as long long so that a size left unreduced, such as 60000 x 60000 = 3600000000,
    // fails the check instead of overflowing int.
    EXPECT_LE(static_cast<long long>(got.width) * got.height, doc::kMaxPicturePixels);
  }
}

TEST(Raster, LargePagesAreMeasuredWholeAndDrawnSmaller) {
  doc_test::ScratchDir dir;
  // 5080 x 5080 mm with a black square over its lower left quarter (PDF y runs upwards).
  doc_test::make_pdf(dir.file("largest.pdf"), {{{0, 0, 14400, 14400}, {}, {}, 0, "0 g 0 0 7200 7200 re f\n"}});
  const doc::PageRaster raster = doc::render_page(dir.file("largest.pdf"), 300);
  // 14400 * (300 / 72.0) comes out a hair above 60000 in double precision, as in pdftoppm.
  EXPECT_EQ(raster.size, (doc::RasterSize{60001, 60001}));
  EXPECT_EQ(raster.picture.width(), doc::bounded_size(raster.size).width);
  EXPECT_EQ(raster.picture.height(), doc::bounded_size(raster.size).height);
  // The square covers the lower left quarter in PDF terms, so in the picture it is black at small
  // x and large y. The quarter points check orientation.
  const int w = raster.picture.width(), h = raster.picture.height();
  EXPECT_TRUE(is_black(raster.picture.pixel(w / 4, h * 3 / 4)));
  EXPECT_TRUE(is_white(raster.picture.pixel(w * 3 / 4, h / 4)));
  EXPECT_TRUE(is_white(raster.picture.pixel(w * 3 / 4, h * 3 / 4)));
  // Three pixels either side of the centre pin the corner of the square to the middle of the
  // reduced picture. One picture pixel stands for about 13 full-size ones here, so a slightly
  // wrong scale would move the edge past these samples.
  EXPECT_TRUE(is_black(raster.picture.pixel(w / 2 - 3, h / 2 + 3)));
  EXPECT_TRUE(is_white(raster.picture.pixel(w / 2 + 3, h / 2 - 3)));

  // A turned page of 5080 x 2540 mm, black all over: the picture is turned and filled to its edges.
  doc_test::make_pdf(dir.file("turned.pdf"), {{{0, 0, 14400, 7200}, {}, {}, 90, "0 g 0 0 14400 7200 re f\n"}});
  const doc::PageRaster turned = doc::render_page(dir.file("turned.pdf"), 300);
  EXPECT_EQ(turned.size, (doc::RasterSize{30001, 60001}));
  const int tw = turned.picture.width(), th = turned.picture.height();
  EXPECT_EQ(tw, doc::bounded_size(turned.size).width);
  EXPECT_EQ(th, doc::bounded_size(turned.size).height);
  // The last column and row are tw - 1 and th - 1. Corners are sampled because a reduced side is a
  // rounded number, and a scale that did not match it would leave a white strip along an edge.
  for (const auto& [x, y] : {std::pair{0, 0}, {tw - 1, 0}, {0, th - 1}, {tw - 1, th - 1}, {tw / 2, th / 2}}) {
    EXPECT_TRUE(is_black(turned.picture.pixel(x, y))) << x << "," << y;
  }

  // Written, the PNG is the bounded picture; the size returned is the page's at 300 dpi.
  const doc::RasterSize written = doc::rasterize_page(dir.file("largest.pdf"), 300, dir.file("largest.png"));
  EXPECT_EQ(written, raster.size);
  EXPECT_EQ(doc::Image::load_png(dir.file("largest.png")).width(), w);
}

TEST(Raster, PageBoxesWithoutSizeOrBeyondTheSheetLimitAreRefused) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("flat.pdf"), {{{0, 0, 595, 0}, {}, {}, 0, ""}});
  // One point over the 14400 that the test above still draws, so the limit itself is included.
  doc_test::make_pdf(dir.file("over.pdf"), {{{0, 0, 14401, 100}, {}, {}, 0, ""}});
  const std::string huge = TEST_FIXTURES_DIR "/bad-input/template_box_1e10.pdf";
  for (const std::string& pdf : {huge, dir.file("over.pdf"), dir.file("flat.pdf")}) {
    SCOPED_TRACE(pdf);
    try {
      doc::rasterize_page(pdf, 300, dir.file("p.png"));
      ADD_FAILURE() << "rendered";
    } catch (const doc::RasterError& error) {
      EXPECT_EQ(error.failure, doc::RasterFailure::page_size) << error.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.png")));
    // Measuring alone must refuse the page too, so a caller asking only for the size never gets a
    // number for a sheet that cannot be drawn.
    EXPECT_THROW(doc::PdfCanvas(pdf).raster_size(300), doc::RasterError);
  }
  try {
    doc::render_page(huge, 300);
    ADD_FAILURE() << "rendered";
  } catch (const doc::RasterError& error) {
    // The width in millimetres is above 2147483647, so it would not survive being put through a
    // 32-bit int on its way to the message. The limit is named as well: 14400 / 72 * 25.4 = 5080
    // mm.
    EXPECT_NE(std::string(error.what()).find("3527777778 x 297 мм"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("5080 мм"), std::string::npos) << error.what();
  }
}

TEST(Raster, APictureThatCannotBeWrittenSaysWhyInRussian) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("p.pdf"), {{{0, 0, 100, 100}, {}, {}, 0, ""}});
  // A folder, with something in it, where the picture would go.
  std::filesystem::create_directories(dir.file("p.png/inside"));
  try {
    doc::rasterize_page(dir.file("p.pdf"), 72, dir.file("p.png"));
    ADD_FAILURE() << "written";
  } catch (const doc::RasterError& error) {
    EXPECT_EQ(error.failure, doc::RasterFailure::write);
    const std::string message = error.what();
    EXPECT_NE(message.find("p.png"), std::string::npos) << message;
    EXPECT_NE(message.find("папка"), std::string::npos) << message;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("p.png/inside")));
  // The two names are p.pdf and the folder p.png.
  EXPECT_EQ(dir.names().size(), 2u);  // no temporary file left beside them
}

TEST(Raster, OwnerPasswordOnlyStillRenders) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("restricted.pdf"), {{{0, 0, 100, 100}, {}, {}, 0, ""}}, std::string(""));
  // No password is passed to either call, yet both the renderer and PdfSource have to open the
  // document, unlike the locked one above.
  const auto size = doc::rasterize_page(dir.file("restricted.pdf"), 72, dir.file("r.png"));
  EXPECT_EQ(size.width, 100);
  EXPECT_EQ(doc::PdfSource(dir.file("restricted.pdf")).page_count(), 1);
}

TEST(Raster, WriterImageKeepsItsPlaceAndProportions) {
  doc_test::ScratchDir dir;
  doc::Image::filled(100, 50, {255, 0, 0}).save_png(dir.file("red.png"));
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.image(dir.file("red.png"), 10, 20, 40);  // 40 mm wide, so 20 mm high
  pdf.output(dir.file("image.pdf"));
  doc::rasterize_page(dir.file("image.pdf"), 254, dir.file("image.png"));  // 10 pixels per mm
  const auto picture = doc::Image::load_png(dir.file("image.png"));
  // At 10 pixels per mm the image covers x 100 to 500 and y 200 to 400, with the writer measuring
  // y from the top, so nothing is flipped. Samples sit 5 pixels inside two opposite corners and 5
  // pixels outside each side, which catches a wrong height as well as a wrong place.
  EXPECT_EQ(picture.pixel(300, 300), (doc::Rgb8{255, 0, 0}));
  EXPECT_EQ(picture.pixel(105, 205), (doc::Rgb8{255, 0, 0}));
  EXPECT_EQ(picture.pixel(495, 395), (doc::Rgb8{255, 0, 0}));
  for (const auto& [x, y] : {std::pair{95, 300}, {505, 300}, {300, 195}, {300, 405}}) {
    EXPECT_TRUE(is_white(picture.pixel(x, y))) << x << "," << y;
  }
  EXPECT_THROW(pdf.image(dir.file("missing.png"), 0, 0), doc::PdfError);
}

TEST(Raster, MergedTemplateIsCutAtItsCropBox) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"),
                     {{{0, 0, 400, 400}, {100, 100, 300, 300}, {}, 0, "0 g 20 20 50 50 re f 150 150 50 50 re f\n"}});
  // The text page is left blank, so whatever is black in the result came from the template.
  doc::PdfWriter text("P", {210, 297});
  text.add_page();
  text.output(dir.file("text.pdf"));
  doc::merge_under_template(dir.file("text.pdf"), dir.file("template.pdf"), 0, 595, 841, 50, 60, dir.file("r.pdf"));
  const auto size = doc::rasterize_page(dir.file("r.pdf"), 72, dir.file("r.png"));
  // The page takes the 595 x 841 passed to the merge; the writer's own A4 box, 595.28 points wide,
  // would round up to 596.
  EXPECT_EQ(size.width, 595);
  EXPECT_EQ(size.height, 841);
  const auto picture = doc::Image::load_png(dir.file("r.png"));
  // Moved by (50, 60), the square at 20 to 70 is centred at (95, 105) and the one at 150 to 200 at
  // (225, 235). The shift counts from the template's origin, not from the corner of its crop box,
  // which would have put the second square at x 100 to 150.
  EXPECT_TRUE(is_white(picture.pixel(95, 841 - 105))) << "outside the crop box";
  EXPECT_TRUE(is_black(picture.pixel(225, 841 - 235))) << "inside, moved by (50, 60)";
  EXPECT_TRUE(is_white(picture.pixel(175, 841 - 175))) << "not at its own place";
}

}  // namespace
