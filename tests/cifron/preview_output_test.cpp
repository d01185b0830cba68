// Output assembly cores: the text-position correction and where the glued template copies go.
#include "cifron/preview_output/assembly.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/doc/pdf_error.hpp"

namespace po = cifron::preview_output;
using cifron::composition::Layout;

namespace {

// ---------------------------------------------------------------- text-position correction

const std::string kMeasuringFont = TEST_APP_DIR "/data/Arial.ttf";

TEST(Correction, WorkedExampleHalvesInRealNumbers) {
  const po::Correction c = po::correction_of(24, 6, 5);
  EXPECT_DOUBLE_EQ(c.y_mm, 2.0995);
  EXPECT_NE(c.y_mm, (29 / 2 - 6) * 0.247);  // 1.976, the whole-number halving
  EXPECT_DOUBLE_EQ(c.x_mm, 1.566);
}

TEST(Correction, XKeepsItsOrderOfOperations) {
  const po::Correction c = po::correction_of(30, 0, 0);
  EXPECT_EQ(c.x_mm, 1.62);
  EXPECT_NE(c.x_mm, 30 * 0.054);  // the next lower double
}

TEST(Correction, HalfHeightBelowDescentMovesDownUnclamped) {
  EXPECT_DOUBLE_EQ(po::correction_of(1, 1, 0).y_mm, -0.1235);
}

TEST(Correction, PixelSizesTruncate) {
  const struct {
    int pt, px;
  } cases[] = {{1, 1}, {10, 13}, {12, 16}, {20, 26}, {72, 96}};
  for (const auto& c : cases) EXPECT_EQ(po::correction_pixel_size(c.pt), c.px) << c.pt << " pt";
}

TEST(Correction, MeasuresTheBuildsFont) {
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

TEST(Correction, RefusesSizesBelowOnePointAndUnreadableFonts) {
  EXPECT_THROW(po::correction_coordinate(kMeasuringFont, 0, "000001"), std::invalid_argument);
  EXPECT_THROW(po::correction_coordinate(kMeasuringFont, -12, "000001"), std::invalid_argument);
  EXPECT_THROW(po::correction_coordinate("/no/such/font.ttf", 12, "000001"), doc::PdfError);
}

// ---------------------------------------------------------------- template sheet

const double kA4Width = 210 / 25.4 * 72;
const double kA4Height = 297 / 25.4 * 72;

doc::PageBoxes boxes(doc::PdfBox media, doc::PdfBox trim) {
  doc::PageBoxes b;
  b.media = media;
  b.crop = media;
  b.trim = trim;
  return b;
}

const doc::PdfBox kPlain{0, 0, 255, 141, {}};
const doc::PdfBox kBled{-8.5, -8.5, 263.5, 149.5, {}};

TEST(CopyTranslations, TwoByFiveOnA4InMergingOrder) {
  const struct {
    const char* name;
    doc::PageBoxes boxes;
    Layout layout;
    std::vector<double> xs, ys;
  } cases[] = {
      {"cells", boxes(kPlain, kPlain), Layout::cells, {21.319, 318.957}, {13.689, 182.067, 350.445, 518.823, 687.201}},
      {"grouped", boxes(kPlain, kPlain), Layout::grouped, {42.638, 297.638},
       {68.445, 209.445, 350.445, 491.445, 632.445}},
      // An even bleed around a trim box at the origin: the media box is the copy.
      {"cells, bleed", boxes(kBled, kPlain), Layout::cells, {21.319, 318.957},
       {13.689, 182.067, 350.445, 518.823, 687.201}},
      {"grouped, bleed", boxes(kBled, kPlain), Layout::grouped, {34.138, 306.138},
       {34.445, 192.445, 350.445, 508.445, 666.445}},
  };
  for (const auto& c : cases) {
    const auto got = po::copy_translations(kA4Width, kA4Height, c.boxes, 2, 5, c.layout);
    ASSERT_EQ(got.size(), 10u) << c.name;
    for (std::size_t r = 0; r < 5; ++r) {
      for (std::size_t col = 0; col < 2; ++col) {
        const po::Translation& t = got[r * 2 + col];
        EXPECT_NEAR(t.x, c.xs[col], 5e-4) << c.name << " row " << r + 1 << " column " << col + 1;
        EXPECT_NEAR(t.y, c.ys[r], 5e-4) << c.name << " row " << r + 1 << " column " << col + 1;
      }
    }
  }
}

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

TEST(CopyTranslations, RefusesCountsBelowOne) {
  const struct {
    long long nX, nY;
  } cases[] = {{0, 1}, {1, 0}, {-1, 2}, {0, 0}};
  for (const auto& c : cases) {
    for (const Layout layout : {Layout::cells, Layout::grouped}) {
      EXPECT_THROW(po::copy_translations(kA4Width, kA4Height, boxes(kPlain, kPlain), c.nX, c.nY, layout),
                   std::invalid_argument)
          << c.nX << " x " << c.nY;
    }
  }
}

}  // namespace
