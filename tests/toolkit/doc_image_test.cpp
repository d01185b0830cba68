/*
 * Tests the picture type and the font measuring against files made on the spot and values worked
 * out beforehand. PNG files go through a scratch folder, where the tests also look for leftovers,
 * and one is written directly with libpng to get a form that save_png does not produce. Cutting,
 * scaling and pasting are checked by single pixels of two-coloured pictures, so that a wrong shift
 * or stretch shows as a wrong colour. Failures are expected as doc::PdfError.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/image.hpp"

namespace {

// A small PNG written with libpng: 16-bit RGBA, the left half opaque blue, the right half
// fully transparent; interlaced.
void write_rgba16(const std::string& path, int width, int height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 16, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // A pixel takes 8 bytes, four channels of two bytes each. The zeros left in the right half are
  // black with alpha 0.
  std::vector<std::vector<png_byte>> rows(std::size_t(height), std::vector<png_byte>(std::size_t(width) * 8, 0));
  for (auto& row : rows) {
    for (int x = 0; x < width / 2; ++x) {
      row[std::size_t(x) * 8 + 4] = row[std::size_t(x) * 8 + 5] = 0xFF;  // blue
      row[std::size_t(x) * 8 + 6] = row[std::size_t(x) * 8 + 7] = 0xFF;  // opaque
    }
  }
  std::vector<png_bytep> pointers;
  // These point into the rows, so rows must not change until the picture is written.
  for (auto& row : rows) pointers.push_back(row.data());
  // libpng makes the interlace passes itself when it is given the whole picture at once.
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

TEST(Image, NewPicturesSaveAndLoadAsEightBitRgb) {
  doc_test::ScratchDir dir;
  const auto picture = doc::Image::filled(30, 20, {12, 200, 99});
  EXPECT_EQ(picture.width(), 30);
  EXPECT_EQ(picture.height(), 20);
  EXPECT_EQ(picture.pixel(29, 19), (doc::Rgb8{12, 200, 99}));
  picture.save_png(dir.file("p.png"));
  const std::string bytes = doc_test::read_file(dir.file("p.png"));
  // Byte 0 of a PNG signature is not a letter; "PNG" follows it.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // The signature takes 8 bytes, the chunk's length and name 8, width and height 8, which puts the
  // bit depth at offset 24, the colour type at 25 and the interlace method at 28.
  EXPECT_EQ(int(bytes[24]), 8);  // bit depth
  EXPECT_EQ(int(bytes[25]), 2);  // RGB
  EXPECT_EQ(int(bytes[28]), 0);  // not interlaced
  const auto back = doc::Image::load_png(dir.file("p.png"));
  EXPECT_EQ(back.width(), 30);
  EXPECT_EQ(back.pixel(0, 0), (doc::Rgb8{12, 200, 99}));
  const auto rgb = back.rgb();
  // Three bytes a pixel with no padding between rows: 30 * 20 * 3 = 1800.
  ASSERT_EQ(rgb.size(), 30u * 20 * 3);
  EXPECT_EQ(rgb[0], 12);
  EXPECT_EQ(rgb[1], 200);
  EXPECT_EQ(rgb[2], 99);
  // The picture is the only file in the folder, so saving left no temporary file.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"p.png"});
}

TEST(Image, LoadsDeepInterlacedTransparentPicturesOverWhite) {
  doc_test::ScratchDir dir;
  write_rgba16(dir.file("deep.png"), 40, 10);
  const auto picture = doc::Image::load_png(dir.file("deep.png"));
  EXPECT_EQ(picture.pixel(5, 5), (doc::Rgb8{0, 0, 255}));
  // The stored colour here is black with alpha 0; white shows that the alpha was applied and not
  // just dropped.
  EXPECT_EQ(picture.pixel(35, 5), (doc::Rgb8{255, 255, 255}));
}

TEST(Image, UnreadablePicturesAndUnwritablePlacesGiveErrors) {
  doc_test::ScratchDir dir;
  doc_test::write_file(dir.file("text.png"), "no picture here");
  EXPECT_THROW(doc::Image::load_png(dir.file("text.png")), doc::PdfError);
  EXPECT_THROW(doc::Image::load_png(dir.file("missing.png")), doc::PdfError);
  EXPECT_THROW(doc::Image::filled(0, 10, {}), doc::PdfError);
  EXPECT_THROW(doc::Image::filled(10, 10, {}).save_png(dir.file("no/such/folder/x.png")), doc::PdfError);
  EXPECT_THROW(doc::Image().save_png(dir.file("empty.png")), doc::PdfError);
  // A picture without pixels is refused before a file appears under its name.
  EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

TEST(Image, OnlyRegularFilesAreReadAsPictures) {
  doc_test::ScratchDir dir;
  std::filesystem::create_directory(dir.file("folder.png"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.png").c_str(), 0600), 0);  // reading it would wait for a writer
  struct Case {
    const char* file;
    const char* cause;
  };
  // The message has to tell the cause and the file, and the FIFO has to be refused before it is
  // opened for reading, or the test would hang.
  for (const Case& c : {Case{"folder.png", "папка"}, Case{"fifo.png", "не обычный файл"}}) {
    try {
      doc::Image::load_png(dir.file(c.file));
      ADD_FAILURE() << c.file << " read";
    } catch (const doc::PdfError& error) {
      EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
    }
  }
}

TEST(Image, VisiblePartIsCutToTheTargetWhateverTheStretch) {
  // Left half black, right half red.
  auto picture = doc::Image::filled(20, 10, {255, 0, 0});
  picture.paste(doc::Image::filled(10, 10, {0, 0, 0}), 0, 0);
  struct Case {
    double x, y, width, height;
    int left, top, part_width, part_height;
    std::vector<std::pair<std::pair<int, int>, doc::Rgb8>> pixels;  // in the part
  };
  const doc::Rgb8 black{0, 0, 0}, red{255, 0, 0};
  // The first case spans x 10.5 to 50.5 and y 20.5 to 40.5, which touches columns 10 to 50 and
  // rows 20 to 40: 41 x 21. In the stretched cases a source pixel is 1e5 wide and 2e5 high, so x =
  // 50 falls at 5.5e5 / 1e5 = 5.5, in black column 5, or at 15.5, in red column 15. The last case
  // keeps 10 of its 20 columns, the black half.
  const Case cases[] = {
      // Inside the 100 x 80 target, at half-pixel places: the touched pixels only.
      {10.5, 20.5, 40, 20, 10, 20, 41, 21, {{{5, 10}, black}, {{35, 10}, red}}},
      // Stretched 100,000 times over, the target within one black or one red source pixel: the
      // target, not the stretch, sizes the part.
      {50 - 5.5e5, 40 - 1.1e6, 2e6, 2e6, 0, 0, 100, 80, {{{0, 0}, black}, {{99, 79}, black}}},
      {50 - 15.5e5, 40 - 1.1e6, 2e6, 2e6, 0, 0, 100, 80, {{{0, 0}, red}, {{99, 79}, red}}},
      // Hanging over the right edge.
      {90, 0, 20, 10, 90, 0, 10, 10, {{{5, 5}, black}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    const doc::PicturePart part = doc::visible_part(picture, c.x, c.y, c.width, c.height, 100, 80);
    EXPECT_EQ(part.left, c.left);
    EXPECT_EQ(part.top, c.top);
    EXPECT_EQ(part.picture.width(), c.part_width);
    EXPECT_EQ(part.picture.height(), c.part_height);
    for (const auto& [at, colour] : c.pixels) EXPECT_EQ(part.picture.pixel(at.first, at.second), colour);
  }
  // Wholly outside, to the right (120 is past 100) or above (-30 to -20), leaves an empty picture
  // and raises no error.
  EXPECT_TRUE(doc::visible_part(picture, 120, 0, 20, 10, 100, 80).picture.empty());
  EXPECT_TRUE(doc::visible_part(picture, 0, -30, 20, 10, 100, 80).picture.empty());
}

TEST(Image, ScalingKeepsColoursAndProportionsOfTheParts) {
  auto picture = doc::Image::filled(200, 100, {255, 255, 255});
  picture.paste(doc::Image::filled(100, 100, {0, 0, 0}), 0, 0);  // left half black
  const auto small = picture.scaled(50, 25);
  EXPECT_EQ(small.width(), 50);
  EXPECT_EQ(small.height(), 25);
  // Column 5 of the small picture comes from about columns 20 to 23 of the large one, far from the
  // edge at 100 where black and white may mix.
  EXPECT_EQ(small.pixel(5, 12), (doc::Rgb8{0, 0, 0}));
  EXPECT_EQ(small.pixel(45, 12), (doc::Rgb8{255, 255, 255}));
  const auto large = doc::Image::filled(10, 10, {40, 80, 120}).scaled(35, 35);
  EXPECT_EQ(large.pixel(17, 17), (doc::Rgb8{40, 80, 120}));
  EXPECT_EQ(large.pixel(0, 34), (doc::Rgb8{40, 80, 120}));
}

TEST(Image, PasteCutsWhatFallsOutside) {
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> red, white;
  };
  // A 4 x 4 square at (2, 3) covers columns 2 to 5 and rows 3 to 6, so (5, 6) is its last pixel
  // and (6, 6) and (2, 7) lie just outside. At (-2, -2) only its last two columns and rows remain,
  // and at (20, 20) nothing.
  const Case cases[] = {
      {2, 3, {{2, 3}, {5, 6}}, {{1, 3}, {6, 6}, {2, 7}}},
      {-2, -2, {{0, 0}, {1, 1}}, {{2, 2}}},
      {8, 8, {{8, 8}, {9, 9}}, {{7, 7}}},
      {20, 20, {}, {{9, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    auto canvas = doc::Image::filled(10, 10, {255, 255, 255});
    // Taken before the paste, to show that changing one picture leaves its copy alone.
    const auto copy_before = canvas;
    canvas.paste(doc::Image::filled(4, 4, {255, 0, 0}), c.x, c.y);
    for (const auto& [x, y] : c.red) EXPECT_EQ(canvas.pixel(x, y), (doc::Rgb8{255, 0, 0})) << x << "," << y;
    for (const auto& [x, y] : c.white) EXPECT_EQ(canvas.pixel(x, y), (doc::Rgb8{255, 255, 255})) << x << "," << y;
    EXPECT_EQ(copy_before.pixel(3, 4), (doc::Rgb8{255, 255, 255})) << "a copy is a picture of its own";
  }
}

// Values of ImageFont.truetype(file, size) of the classic imaging library (basic layout) for
// the build's Arial (Liberation Sans): getmetrics() and getbbox(text).
TEST(FontMeasure, MatchesTheImagingLibrary) {
  struct Case {
    int size;
    std::string text;
    doc::FontMetrics metrics;
    doc::TextBox box;
  };
  // Box tops and bottoms count down from the top of the line, not from the baseline. The "j" of
  // size 16 therefore ends at 18, below the ascent of 15, and its left edge is negative because
  // the glyph reaches back past its starting point.
  const Case cases[] = {
      {13, "000001", {12, 3}, {0, 3, 42, 12}},    {16, "000001", {15, 4}, {0, 4, 54, 15}},
      {21, "000001", {20, 5}, {0, 6, 72, 20}},    {26, "000001", {24, 6}, {0, 6, 84, 24}},
      {96, "000001", {87, 21}, {0, 20, 318, 88}}, {21, "Жёлтый AVA Ty", {20, 5}, {0, 5, 158, 24}},
      {96, "j", {87, 21}, {-3, 17, 21, 107}},     {16, "j", {15, 4}, {-1, 3, 4, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + c.text);
    const auto m = doc::font_metrics(doc_test::arial_path(), c.size);
    EXPECT_EQ(m.ascent, c.metrics.ascent);
    EXPECT_EQ(m.descent, c.metrics.descent);
    const auto b = doc::text_bbox(doc_test::arial_path(), c.size, c.text);
    EXPECT_EQ(b.left, c.box.left);
    EXPECT_EQ(b.top, c.box.top);
    EXPECT_EQ(b.right, c.box.right);
    EXPECT_EQ(b.bottom, c.box.bottom);
  }
  EXPECT_THROW(doc::font_metrics("/no/such/font.ttf", 12), doc::PdfError);
  EXPECT_THROW(doc::text_bbox(doc_test::arial_path(), 0, "1"), doc::PdfError);
}

}  // namespace
