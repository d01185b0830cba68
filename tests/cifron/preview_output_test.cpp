// Output assembly cores: the text-position correction and where the glued template copies go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cifron/preview_output/assembly.hpp"
#include "support/cifron_run_fakes.hpp"
#include "support/doc_fixtures.hpp"
#include "support/test_files.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"

namespace po = cifron::preview_output;
using cifron::composition::Layout;

namespace {

// ---------------------------------------------------------------- text-position correction

const std::string kMeasuringFont = TEST_APP_DIR "/data/Arial.ttf";

// The first and third arguments add up to the height, 24 + 5 = 29. Half of it less the second
// argument, at 0.247 mm a pixel, gives y: (14.5 - 6) * 0.247 = 2.0995. The whole 29 at 0.054 gives
// x = 1.566.
TEST(Correction, WorkedExampleHalvesInRealNumbers) {
  const po::Correction c = po::correction_of(24, 6, 5);
  EXPECT_DOUBLE_EQ(c.y_mm, 2.0995);
  // Both operands here are int, so 29 / 2 is 14; a correction that halves before converting to
  // double would land on this value.
  EXPECT_NE(c.y_mm, (29 / 2 - 6) * 0.247);  // 1.976, the whole-number halving
  EXPECT_DOUBLE_EQ(c.x_mm, 1.566);
}

TEST(Correction, XKeepsItsOrderOfOperations) {
  const po::Correction c = po::correction_of(30, 0, 0);
  // Compared exactly, because EXPECT_DOUBLE_EQ accepts doubles up to four steps apart and could
  // not tell 1.62 from the neighbour ruled out below.
  EXPECT_EQ(c.x_mm, 1.62);
  EXPECT_NE(c.x_mm, 30 * 0.054);  // the next lower double
}

// Height 1 + 0 halves to 0.5, and 0.5 - 1 = -0.5 pixel, times 0.247 is -0.1235 mm. The sign must
// survive, as small sizes really reach it.
TEST(Correction, HalfHeightBelowDescentMovesDownUnclamped) {
  EXPECT_DOUBLE_EQ(po::correction_of(1, 1, 0).y_mm, -0.1235);
}

// Points become pixels at 96 to 72 with the fraction dropped: 20 pt is 26.67 and gives 26, where
// rounding would give 27.
TEST(Correction, PixelSizesTruncate) {
  const struct { int pt, px; } cases[] = {{1, 1}, {10, 13}, {12, 16}, {20, 26}, {72, 96}};
  for (const auto& c : cases) EXPECT_EQ(po::correction_pixel_size(c.pt), c.px) << c.pt << " pt";
}

TEST(Correction, MeasuresTheBuildsFont) {
  // The expected values go back to whole pixels measured in the font: at 12 pt, x is 19 * 0.054 =
  // 1.026 and y is 5.5 * 0.247 = 1.3585. Another font file, or another way of measuring it, shifts
  // them by whole or half pixels.
  const struct {
    int pt;
    double y_mm, x_mm;
  } cases[] = {{10, 1.1115, 0.81}, {12, 1.3585, 1.026}, {20, 2.223, 1.62}, {72, 8.0275, 5.778}};
  for (const auto& c : cases) {
    const po::Correction got = po::correction_coordinate(kMeasuringFont, c.pt, "000001");
    EXPECT_NEAR(got.y_mm, c.y_mm, 1e-9) << c.pt << " pt";
    EXPECT_NEAR(got.x_mm, c.x_mm, 1e-9) << c.pt << " pt";
  }
  EXPECT_NEAR(po::correction_coordinate(kMeasuringFont, 1, "000001").y_mm, -0.1235, 1e-9);  // not clamped
}

// The two failures have different types: a size below one point is the caller's mistake and throws
// std::invalid_argument, while a font that cannot be read throws doc::PdfError.
TEST(Correction, RefusesSizesBelowOnePointAndUnreadableFonts) {
  EXPECT_THROW(po::correction_coordinate(kMeasuringFont, 0, "000001"), std::invalid_argument);
  EXPECT_THROW(po::correction_coordinate(kMeasuringFont, -12, "000001"), std::invalid_argument);
  EXPECT_THROW(po::correction_coordinate("/no/such/font.ttf", 12, "000001"), doc::PdfError);
}

// ---------------------------------------------------------------- template sheet

const double kA4Width = 210 / 25.4 * 72;
// In points A4 is about 595.276 x 841.890; the expected positions below are worked out from these
// unrounded values.
const double kA4Height = 297 / 25.4 * 72;

// The crop box is set equal to the media box, so in the cases built here only the media and trim
// boxes can differ.
doc::PageBoxes boxes(doc::PdfBox media, doc::PdfBox trim) {
  doc::PageBoxes b;
  b.media = media;
  b.crop = media;
  b.trim = trim;
  return b;
}

// Edges run left, bottom, right, top in points: this copy is 255 x 141. The bled one below reaches
// 8.5 pt further on each side, 272 x 158, so its lower left corner is negative.
const doc::PdfBox kPlain{0, 0, 255, 141, {}};
const doc::PdfBox kBled{-8.5, -8.5, 263.5, 149.5, {}};

// Cells centre each copy in its share of the sheet: 595.276 / 2 = 297.638 wide, so x starts at
// (297.638 - 255) / 2 = 21.319. Grouped copies touch and the block is centred: (595.276 - 510) / 2
// = 42.638, then 255 further. With bleed the media box is what is placed, and its negative corner
// is added back: (595.276 - 544) / 2 + 8.5 = 34.138.
TEST(CopyTranslations, TwoByFiveOnA4InMergingOrder) {
  const struct {
    const char* name;
    doc::PageBoxes boxes;
    Layout layout;
    std::vector<double> xs, ys;
  } cases[] = {
      {"cells", boxes(kPlain, kPlain), Layout::cells, {21.319, 318.957}, {13.689, 182.067, 350.445, 518.823, 687.201}},
      {"grouped",
       boxes(kPlain, kPlain),
       Layout::grouped,
       {42.638, 297.638},
       {68.445, 209.445, 350.445, 491.445, 632.445}},
      // An even bleed around a trim box at the origin: the media box is the copy.
      {"cells, bleed",
       boxes(kBled, kPlain),
       Layout::cells,
       {21.319, 318.957},
       {13.689, 182.067, 350.445, 518.823, 687.201}},
      {"grouped, bleed",
       boxes(kBled, kPlain),
       Layout::grouped,
       {34.138, 306.138},
       {34.445, 192.445, 350.445, 508.445, 666.445}},
  };
  for (const auto& c : cases) {
    // The result is row by row, columns running fastest, and starts with the bottom row because y
    // grows upwards on a PDF page.
    const auto got = po::copy_translations(kA4Width, kA4Height, c.boxes, 2, 5, c.layout);
    ASSERT_EQ(got.size(), 10u) << c.name;
    for (std::size_t r = 0; r < 5; ++r) {
      for (std::size_t col = 0; col < 2; ++col) {
        const po::Translation& t = got[r * 2 + col];
        // Half a unit of the third decimal, since the table is written to three decimals.
        EXPECT_NEAR(t.x, c.xs[col], 5e-4) << c.name << " row " << r + 1 << " column " << col + 1;
        EXPECT_NEAR(t.y, c.ys[r], 5e-4) << c.name << " row " << r + 1 << " column " << col + 1;
      }
    }
  }
}

// A translation moves the page's origin, not its corner, so the media box's left and bottom are
// subtracted after centring. For the bled page x is (595.276 - 272) / 2 + 8.5 = 170.138.
TEST(CopyTranslations, OneCellCentresTheMediaBox) {
  const struct {
    doc::PageBoxes boxes;
    double w, h;
  } cases[] = {
      {boxes(kPlain, kPlain), 255, 141},
      {boxes(kBled, kPlain), 272, 158},
      // The trim box plays no part, wherever it lies.
      {boxes(kPlain, {10, 10, 605, 852, {}}), 255, 141},
  };
  for (const auto& c : cases) {
    const auto got = po::copy_translations(kA4Width, kA4Height, c.boxes, 1, 1, Layout::cells);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].x, (kA4Width - c.w) / 2 - c.boxes.media.left);
    EXPECT_DOUBLE_EQ(got[0].y, (kA4Height - c.h) / 2 - c.boxes.media.bottom);
  }
}

// Both layouts must refuse, and one bad count is enough even when the other is valid.
TEST(CopyTranslations, RefusesCountsBelowOne) {
  const struct { long long nX, nY; } cases[] = {{0, 1}, {1, 0}, {-1, 2}, {0, 0}};
  for (const auto& c : cases) {
    for (const Layout layout : {Layout::cells, Layout::grouped}) {
      EXPECT_THROW(po::copy_translations(kA4Width, kA4Height, boxes(kPlain, kPlain), c.nX, c.nY, layout),
                   std::invalid_argument)
          << c.nX << " x " << c.nY;
    }
  }
}

// ---------------------------------------------------------------- template raster and bleed

TEST(TemplateBleed, IsTheMediaBoxsLeftEdgeAsAnAmount) {
  // The amount is the left edge without its sign, so 5 and -5 would give the same bleed. Pixels
  // are points times about 1.32835, and millimetres are rounded to a tenth: 5 pt is 1.764 mm and
  // gives 1.8.
  const struct {
    double left, pt, px, mm;
  } cases[] = {
      {-8.5, 8.5, 11.291, 3.0},
      {0, 0, 0, 0},
      {5, 5, 6.642, 1.8},
      {-0.0, 0, 0, 0},
      // 0.1417 pt is 0.04999 mm: rounds down, never to a negative tenth.
      {-0.1417, 0.1417, 0.188, 0.0},
  };
  for (const auto& c : cases) {
    // Only the left edge varies; the other three stay fixed with a bleed of their own, so a result
    // taken from one of them would show.
    const po::Bleed b = po::bleed_of({c.left, -8.5, 263.5, 149.5, {}});
    EXPECT_DOUBLE_EQ(b.pt, c.pt) << c.left;
    EXPECT_NEAR(b.px, c.px, 5e-4) << c.left;
    EXPECT_DOUBLE_EQ(b.mm, c.mm) << c.left;
    // The comparisons above treat -0.0 and 0.0 as equal, so the sign bit is checked separately; a
    // negative zero would otherwise reach the console as "-0.0".
    EXPECT_FALSE(std::signbit(b.pt) || std::signbit(b.px) || std::signbit(b.mm)) << c.left;
  }
  // Whole values keep one decimal on the console, and a negative zero loses its sign.
  EXPECT_EQ(po::console_number(po::bleed_of({-8.5, 0, 1, 1, {}}).mm), "3.0");
  EXPECT_EQ(po::console_number(-0.0), "0.0");
  EXPECT_EQ(po::console_number(8.5), "8.5");
}

TEST(TemplateTrim, IsTheTrimBoxInsideTheMediaBoxInMillimetres) {
  const double mm = 72 / 25.4;
  // The insets are listed left, right, top, bottom, whereas a box is left, bottom, right, top. The
  // off-centre case has four different insets so that a swapped pair cannot pass.
  const struct {
    const char* name;
    doc::PdfBox media, trim;
    cifron::composition::TrimInsets want;
  } cases[] = {
      {"the receipt", {-8.5, -8.5, 263.62, 150.23, {}}, {0, 0, 255.12, 141.73, {}}, {3, 3, 3, 3}},
      {"a card, media from the origin", {0, 0, 253.98, 164.35, {}}, {5.67, 5.67, 248.31, 158.68, {}}, {2, 2, 2, 2}},
      {"off the centre", {0, 0, 300, 200, {}}, {2 * mm, 4 * mm, 300 - 5 * mm, 200 - 1 * mm, {}}, {2, 5, 1, 4}},
      {"no trim box", {0, 0, 300, 200, {}}, {0, 0, 300, 200, {}}, {0, 0, 0, 0}},
      // A trim box beyond the page is cut to it.
      {"beyond the media box", {0, 0, 300, 200, {}}, {-10, 10 * mm, 400, 250, {}}, {0, 0, 0, 10}},
  };
  for (const auto& c : cases) {
    doc::PageBoxes boxes;
    boxes.media = c.media;
    boxes.crop = c.trim;
    boxes.trim = c.trim;
    const cifron::composition::TrimInsets got = po::trim_insets_of(boxes);
    const double tolerance = 0.01 * 25.4 / 72;  // the boxes above are written to 0.01 pt
    EXPECT_NEAR(got.left, c.want.left, tolerance) << c.name;
    EXPECT_NEAR(got.right, c.want.right, tolerance) << c.name;
    EXPECT_NEAR(got.top, c.want.top, tolerance) << c.name;
    EXPECT_NEAR(got.bottom, c.want.bottom, tolerance) << c.name;
  }
}

// Each test gets its own scratch folder holding the template and the picture made from it; the
// console stream collects what the run prints.
class TemplateRasterTest : public ::testing::Test {
 protected:
  std::string maket() const { return dir.file("maket.pdf"); }
  std::string png() const { return dir.file("maket_n.png"); }
  doc_test::ScratchDir dir;
  std::ostringstream console;
};

TEST_F(TemplateRasterTest, MeasuresPageOneAndWritesElevenLines) {
  // A4 with 3 mm of bleed around it, and a second page that plays no part.
  doc_test::make_pdf(
      maket(), {{{-8.5, -8.5, 603.78, 850.39}, {}, {0, 0, 595.28, 841.89}, 0, ""}, {{0, 0, 300, 300}, {}, {}, 0, ""}});
  // At 300 dpi the page's 612.28 pt are 2551.2 pixels and its 858.89 pt are 3578.7; both are
  // rounded up, giving 2552 x 3579.
  const po::TemplateRaster r = po::make_template_raster(maket(), 300, png(), console);
  EXPECT_EQ(r.bleed.pt, 8.5);
  EXPECT_EQ(r.bleed.mm, 3.0);
  EXPECT_EQ(r.maketXmm, 216);  // 612.28 pt: 2552 px, 216.07 mm
  // Whole millimetres come from the picture, with the fraction dropped: 3579 pixels are 303.02 mm.
  // The exact page height is 302.997 mm and would drop to 302.
  EXPECT_EQ(r.maketYmm, 303);
  // The exact size comes from the media box and not from the pixels, so it carries no rounding to
  // the 300 dpi grid.
  EXPECT_NEAR(r.width_mm, 612.28 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(r.height_mm, 858.89 * 25.4 / 72, 1e-9);
  EXPECT_EQ(r.trim, po::trim_insets_of(doc::PdfSource(maket()).boxes(0)));
  EXPECT_NEAR(r.trim.left, 8.5 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(r.trim.top, 8.5 * 25.4 / 72, 1e-9);
  const doc::Image picture = doc::Image::load_png(png());
  EXPECT_EQ(picture.width(), 2552);
  EXPECT_EQ(picture.height(), 3579);
  // The lines are the bleed in points, pixels and millimetres, a separator, four single edges and
  // three boxes. The page has no crop box of its own, so the first and last box both read as the
  // media box, with the trim box between them.
  EXPECT_EQ(testing_support::lines_of(console.str()),
            (std::vector<std::string>{"8.5", po::console_number(8.5 * 1.32835201328353), "3.0", "--", "850.39", "-8.5",
                                      "603.78", "-8.5", "[-8.5, -8.5, 603.78, 850.39]", "[0, 0, 595.28, 841.89]",
                                      "[-8.5, -8.5, 603.78, 850.39]"}));
}

// A failed run must leave an earlier picture byte for byte, print nothing and raise an error that
// names the template file.
TEST_F(TemplateRasterTest, AnUnreadableTemplateLeavesThePictureAndSaysWhy) {
  doc_test::write_file(png(), "earlier picture");
  // The cases share one template path and run in this order; the last one removes the file, and
  // the count of names after the loop relies on that.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"not a pdf", [&] { doc_test::write_file(maket(), "not a pdf"); }},
      {"no page", [&] { doc_test::make_pdf_without_pages(maket()); }},
      {"missing", [&] { std::filesystem::remove(maket()); }},
  };
  for (const auto& c : cases) {
    c.make();
    console.str("");
    try {
      po::make_template_raster(maket(), 300, png(), console);
      ADD_FAILURE() << c.name;
    } catch (const toolkit::UserError& error) {
      EXPECT_EQ(error.title, "Ошибка") << c.name;
      EXPECT_NE(std::string(error.what()).find("maket.pdf"), std::string::npos) << c.name << ": " << error.what();
    }
    EXPECT_EQ(doc_test::read_file(png()), "earlier picture") << c.name;
    EXPECT_EQ(console.str(), "") << c.name;
  }
  // The template is gone after the last case, so the one name left is the earlier picture.
  EXPECT_EQ(dir.names().size(), 1u);  // no temporary picture left
}

// ---------------------------------------------------------------- gluing

const doc::PdfBox kMarkedMedia{-8.5, -8.5, 263.5, 149.5, {}};

// The template: a marker word and a black square, on a page with bleed.
void make_marked_template(const std::string& path) {
  // The word and the square give each copy a place to be found by, both measured from the page's
  // origin. The second page's word would turn up among the other words if that page were ever
  // glued.
  doc_test::make_pdf(path, {{{-8.5, -8.5, 263.5, 149.5},
                             {},
                             {0, 0, 255, 141},
                             0,
                             doc_test::text_at(10, 60, "TMARK") + "0 0 0 rg 100 100 20 20 re f\n"},
                            {{0, 0, 100, 100}, {}, {}, 0, doc_test::text_at(10, 10, "PAGETWO")}});
}

// Numbers pages of the A4 sheet: a word each, and a red square over the first copy's black one.
void make_numbers(const std::string& path, int pages, const po::Translation& first_copy) {
  // The template's black square covers 100 to 120 pt of a copy in both directions. The red one
  // covers 95 to 125, so it hides the black one with 5 pt to spare on each side.
  std::vector<doc_test::PageSpec> specs;
  for (int p = 1; p <= pages; ++p) {
    const std::string square =
        "1 0 0 rg " + std::to_string(first_copy.x + 95) + " " + std::to_string(first_copy.y + 95) + " 30 30 re f\n";
    specs.push_back(
        {{0, 0, kA4Width, kA4Height}, {}, {}, 0, doc_test::text_at(300, 420, "N" + std::to_string(p)) + square});
  }
  doc_test::make_pdf(path, specs);
}

// Each test starts with a marked template and three numbers pages for a grouped 2 x 5 sheet. The
// translations are computed before the numbers file, because its red square is placed by the first
// of them.
class Gluing : public ::testing::Test {
 protected:
  Gluing() {
    make_marked_template(folder.file("maket.pdf").string());
    translations = po::copy_translations(kA4Width, kA4Height, boxes(kMarkedMedia, kPlain), 2, 5, Layout::grouped);
    make_numbers(folder.file("data/Numbers_.pdf").string(), 3, translations[0]);
  }
  // The first and last number only form the result's name here. The page count comes from the
  // numbers file, so 7 to 120 still glues three pages.
  cifron::composition::GluingInput input(long long first, long long last) const {
    cifron::composition::GluingInput in;
    in.numbers_pdf = folder.file("data/Numbers_.pdf");
    in.filename_maket = folder.file("maket.pdf").string();
    in.sheet = {210, 297};
    in.nX = 2;
    in.nY = 5;
    in.layout = Layout::grouped;
    in.result = platform::resolve(cifron::composition::result_file_name(first, last));
    return in;
  }
  std::vector<std::string> names_in(const std::string& sub) const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder.file(sub))) out.push_back(e.path().filename());
    // A directory iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  }

  testing_support::RunFolder folder;
  std::vector<po::Translation> translations;
  std::ostringstream console;
};

TEST_F(Gluing, EveryNumbersPageOverTheSheetOfCopies) {
  po::skleyka_pdf(input(7, 120), console);
  EXPECT_EQ(console.str(), "Запущена склейка PDF\n");
  const std::string result = folder.file("pdf/Numbers-7-120.pdf").string();
  ASSERT_TRUE(std::filesystem::is_regular_file(result));
  EXPECT_EQ(names_in("pdf"), std::vector<std::string>{"Numbers-7-120.pdf"});

  // The copies are first laid on a one-page sheet of their own, which stays in the data folder;
  // each numbers page is then combined with it.
  const doc::PdfSource sheet(folder.file("data/Cifron-makets-paper.pdf").string());
  EXPECT_EQ(sheet.page_count(), 1);
  const doc::PdfSource glued(result);
  ASSERT_EQ(glued.page_count(), 3);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    const doc::PdfBox media = glued.boxes(page).media;
    EXPECT_EQ(media.left, 0);
    EXPECT_EQ(media.bottom, 0);
    EXPECT_NEAR(media.right, 595.276, 5e-4);
    EXPECT_NEAR(media.top, 841.89, 5e-4);
    std::vector<std::pair<double, double>> markers;  // (left, baseline) in points
    std::vector<std::string> others;
    // Words are reported in millimetres from the top of the page, so the position is turned into
    // points and flipped to count from the bottom, like the translations.
    for (const auto& word : doc_test::words_on_page(result, page)) {
      if (word.text == "TMARK")
        markers.push_back({word.glyph_left.at(0) * doc_test::kPtPerMm, kA4Height - word.bottom * doc_test::kPtPerMm});
      else
        others.push_back(word.text);
    }
    EXPECT_EQ(others, std::vector<std::string>{"N" + std::to_string(page + 1)});  // same order, page 2 of T unused
    ASSERT_EQ(markers.size(), 10u);
    // Neighbouring copies lie 272 pt apart across and 158 pt up, far beyond the tolerances. Ten
    // markers and ten places found therefore mean one marker for each copy.
    for (const po::Translation& t : translations) {
      const bool found = std::any_of(markers.begin(), markers.end(), [&](const auto& m) {
        return std::abs(m.first - (t.x + 10)) < 1.0 && std::abs(m.second - (t.y + 60)) < 4.0;
      });
      EXPECT_TRUE(found) << "copy at " << t.x << ", " << t.y;
    }
  }
  // The numbers lie over the template: the red square hides the first copy's black one, the
  // second copy's stays black.
  const doc::Image picture = doc::render_page(result, 72, 0).picture;
  // This samples the middle of the template's square, 110 pt from the copy's origin. At 72 dpi a
  // pixel is a point, and y is flipped because picture rows run downwards.
  const auto at = [&](const po::Translation& t) {
    return picture.pixel(static_cast<int>(t.x + 110), static_cast<int>(kA4Height - (t.y + 110)));
  };
  EXPECT_EQ(at(translations[0]), (doc::Rgb8{255, 0, 0}));
  EXPECT_EQ(at(translations[1]), (doc::Rgb8{0, 0, 0}));
}

TEST_F(Gluing, ASecondPrintReplacesTheResult) {
  po::skleyka_pdf(input(7, 120), console);
  // One page instead of three makes replacing distinguishable from appending or from keeping the
  // old file.
  make_numbers(folder.file("data/Numbers_.pdf").string(), 1, translations[0]);
  po::skleyka_pdf(input(7, 120), console);
  EXPECT_EQ(doc::PdfSource(folder.file("pdf/Numbers-7-120.pdf").string()).page_count(), 1);
  EXPECT_EQ(names_in("pdf"), std::vector<std::string>{"Numbers-7-120.pdf"});
}

TEST_F(Gluing, MakesItsFoldersWhenMissing) {
  std::filesystem::remove_all(folder.file("pdf"));
  po::skleyka_pdf(input(1, 3), console);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("pdf/Numbers-1-3.pdf")));
}

TEST_F(Gluing, AResultThatCannotBeWrittenLeavesNoFile) {
  // A folder standing under the result's name makes the final write fail, whatever rights the test
  // runs with. It must still be there afterwards, with no temporary file beside it.
  std::filesystem::create_directories(folder.file("pdf/Numbers-7-120.pdf"));
  EXPECT_THROW(po::skleyka_pdf(input(7, 120), console), doc::PdfError);
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("pdf/Numbers-7-120.pdf")));
  EXPECT_EQ(names_in("pdf"), std::vector<std::string>{"Numbers-7-120.pdf"});
}

// Templates the choice takes whose page is inverted or damaged: the inverted one is a page
// like any other, the damaged one is named with its damage, and the earlier result stays.
TEST_F(Gluing, InvertedAndDamagedTemplatesFromTheChoiceToThePrint) {
  const std::string fixtures = std::string(TEST_FIXTURES_DIR) + "/bad-input/";
  std::filesystem::copy_file(fixtures + "template_box_negative.pdf", folder.file("negative.pdf"));
  // The inverted page must measure as a positive size: 255 pt is 1062.5 pixels, rounded up to
  // 1063, which is 90.0007 mm and gives 90.
  const po::TemplateRaster raster = po::make_template_raster(folder.file("negative.pdf").string(), 300,
                                                             folder.file("data/maket_n.png").string(), console);
  EXPECT_EQ(raster.maketXmm, 90);  // 255 x 141 pt: 90 x 49 mm by its picture, exactly 89.96 x 49.74
  EXPECT_NEAR(raster.width_mm, 255 * 25.4 / 72, 1e-9);
  EXPECT_NEAR(raster.height_mm, 141 * 25.4 / 72, 1e-9);
  // The same input is used for all three templates, so the damaged ones aim at the result path
  // that the good one has just written.
  auto in = input(7, 120);
  in.filename_maket = folder.file("negative.pdf").string();
  po::skleyka_pdf(in, console);
  EXPECT_EQ(doc::PdfSource(in.result.string()).page_count(), 3);

  for (const char* name : {"template_bad_deflate_content.pdf", "template_damaged_trailer.pdf"}) {
    SCOPED_TRACE(name);
    std::filesystem::copy_file(fixtures + name, folder.file(name));
    // The choice takes it: its boxes read, its picture drawn (blank where the content is lost).
    (void)po::make_template_raster(folder.file(name).string(), 300, folder.file("data/maket_n.png").string(), console);
    in.filename_maket = folder.file(name).string();
    // Known bytes replace the good result, so that any write by the failing run shows in the
    // comparison at the end of the loop.
    testing_support::write_bytes(in.result, "earlier result");
    try {
      po::skleyka_pdf(in, console);
      ADD_FAILURE() << "glued";
    } catch (const doc::PdfError& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(name), std::string::npos) << what;
      EXPECT_NE(what.find("исходный файл PDF повреждён"), std::string::npos) << what;
      // The message must blame the source file; wording about writing would send the user to look
      // at the output folder instead.
      EXPECT_EQ(what.find("при записи"), std::string::npos) << what;
    }
    EXPECT_EQ(testing_support::read_bytes(in.result), "earlier result");
  }
}

// The counts have to be checked before the sheet of copies is made, since that file is written
// ahead of the result.
TEST_F(Gluing, RefusesCountsBelowOneBeforeWritingAnything) {
  for (const auto& [nX, nY] : {std::pair<long long, long long>{0, 5}, {2, 0}}) {
    auto in = input(7, 120);
    in.nX = nX;
    in.nY = nY;
    EXPECT_THROW(po::skleyka_pdf(in, console), std::invalid_argument);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("data/Cifron-makets-paper.pdf")));
  EXPECT_TRUE(names_in("pdf").empty());
}

// A template whose crop box is its trim box (as several prepress programs write it) is laid
// whole, bleed included: grouped copies touch with their bleed, no white between them.
TEST_F(Gluing, ACopyIsItsWholeMediaBoxWhateverItsCropBox) {
  // A tinted page with 8.5 pt of bleed, its crop box drawn in to the trim box.
  doc_test::make_pdf(
      folder.file("maket.pdf").string(),
      {{{-8.5, -8.5, 263.5, 149.5}, {0, 0, 255, 141}, {0, 0, 255, 141}, 0, "0 0 1 rg -8.5 -8.5 272 158 re f\n"}});
  // The new template has the same media box as the fixture's, so the translations computed in the
  // constructor still describe this sheet.
  po::skleyka_pdf(input(1, 10), console);
  const doc::Image sheet = doc::render_page(folder.file("data/Cifron-makets-paper.pdf").string(), 72, 0).picture;
  // Inside the block everything is the template's blue, the seams between copies included.
  const po::Translation first = translations.front(), last = translations.back();
  int white = 0, blue = 0;
  // The media box spans -8.5 to 263.5 across and -8.5 to 149.5 up; the scan stays just inside the
  // block's outer edges, where pixels may be blended with the paper. The last copy is the top one,
  // so it gives the first picture row.
  for (int y = static_cast<int>(kA4Height - (last.y + 149)); y < static_cast<int>(kA4Height - (first.y - 7)); ++y)
    for (int x = static_cast<int>(first.x - 7); x < static_cast<int>(last.x + 262); ++x) {
      const doc::Rgb8 p = sheet.pixel(x, y);
      if (p == doc::Rgb8{255, 255, 255}) ++white;
      if (p.b > 200 && p.r < 60 && p.g < 60) ++blue;
    }
  EXPECT_EQ(white, 0);
  // The absence of white alone would not show what was drawn; some blue confirms that the scan ran
  // over the template's tint.
  EXPECT_GT(blue, 0);
}

TEST_F(Gluing, OneNumberPerPageCentresOneCopy) {
  // One copy in one cell does not use the fixture's translations; the marker's left edge is
  // expected at 161.638 + 8.5 + 10 = 180.138 pt.
  auto in = input(1, 3);
  in.nX = in.nY = 1;
  in.layout = Layout::cells;
  po::skleyka_pdf(in, console);
  const auto words = doc_test::words_on_page(folder.file("pdf/Numbers-1-3.pdf").string(), 0);
  const auto marker = std::find_if(words.begin(), words.end(), [](const auto& w) { return w.text == "TMARK"; });
  ASSERT_NE(marker, words.end());
  // (PW − 272) / 2 for the media box's corner; the page's origin lies 8.5 pt further in.
  EXPECT_NEAR(marker->glyph_left.at(0) * doc_test::kPtPerMm, (kA4Width - 272) / 2 + 8.5 + 10, 1.0);
}

}  // namespace
