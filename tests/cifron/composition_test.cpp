// Numbered sheet composition: the number text, the count raised to whole sheets, which number
// lands in which cell, where the texts of a cell are placed, the picture of a sheet of
// template copies and the crop marks around the block.
#include "cifron/composition/composition.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/pytext.hpp"

namespace cc = cifron::composition;

namespace {

using cc::CropSide;
using cc::Layout;
using cc::NumberOrder;

// A template whose whole and exact sizes agree.
cc::TemplateSize whole_template(int width, int height) { return {width, double(width), double(height)}; }

const cc::SheetMm kA4{210, 297};

// ---------------------------------------------------------------- options

TEST(Options, GroupingAndSmartNumberingWords) {
  EXPECT_EQ(cc::layout_of("да"), Layout::grouped);
  EXPECT_EQ(cc::order_of("да"), NumberOrder::stack);
  for (const char* word : {"нет", "", "Да", "yes"}) {
    EXPECT_EQ(cc::layout_of(word), Layout::cells) << word;
    EXPECT_EQ(cc::order_of(word), NumberOrder::running) << word;
  }
}

// ---------------------------------------------------------------- number text

TEST(NumberText, PadsWithZerosAndNeverCuts) {
  struct Case {
    long long n;
    long long digits;
    std::string text;
  };
  const Case cases[] = {
      {1, 6, "000001"}, {7, 3, "007"}, {123, 2, "123"},     {123, 3, "123"}, {5, 0, "5"},
      {0, 3, "000"},    {0, 0, "0"},   {12345, 3, "12345"}, {42, -1, "42"},  {LLONG_MAX, 20, "09223372036854775807"},
  };
  for (const Case& c : cases) EXPECT_EQ(cc::number_text(c.n, c.digits), c.text) << c.n << " at " << c.digits;
}

// A typed first number loses its zeros when it is read and gets them back from the width.
TEST(NumberText, TypedLeadingZerosComeBackFromTheWidth) {
  const long long typed = text::parse_int("0042").value();
  EXPECT_EQ(typed, 42);
  EXPECT_EQ(cc::number_text(typed, 4), "0042");
  EXPECT_EQ(cc::number_text(typed, 2), "42");
}

// ---------------------------------------------------------------- template offset

TEST(TemplateOffset, CentresTheTemplateOnTheSheet) {
  const cc::PointMm offset = cc::template_offset(kA4, whole_template(100, 150));
  EXPECT_EQ(offset, (cc::PointMm{55, 73.5}));
  EXPECT_EQ((cc::PointMm{offset.x + 10, offset.y + 20}), (cc::PointMm{65, 93.5})) << "typed (10, 20)";
  // A template larger than the sheet keeps its negative offset.
  EXPECT_EQ(cc::template_offset({100, 100}, whole_template(150, 120)), (cc::PointMm{-25, -10}));
}

TEST(TemplateOffset, FollowsTheExactSizeAndOnlyTheWidthTellsATemplateIsThere) {
  // 255.1 × 141 pt: stored as 89 × 49 whole millimetres, laid as 89.99 × 49.74.
  const cc::TemplateSize maket{89, 255.1 * cc::kMmPerPt, 141 * cc::kMmPerPt};
  const cc::PointMm offset = cc::template_offset(kA4, maket);
  EXPECT_DOUBLE_EQ(offset.x, (210 - 255.1 * 25.4 / 72) / 2);
  EXPECT_DOUBLE_EQ(offset.y, (297 - 141 * 25.4 / 72) / 2);
  // With maketXmm 0 the texts are measured from the sheet, whatever else is known.
  EXPECT_EQ(cc::template_offset(kA4, {0, 90, 120}), (cc::PointMm{0, 0}));
  EXPECT_EQ(cc::template_offset(kA4, {0, 0, 0}), (cc::PointMm{0, 0}));
  EXPECT_THROW(cc::template_offset(kA4, {90, 0, 0}), std::invalid_argument);
}

// ---------------------------------------------------------------- count step

TEST(CountStep, RaisesTheCountToWholeSheets) {
  struct Case {
    long long first, end, nX, nY;
    cc::CountStep step;
  };
  const Case cases[] = {
      {1, 50, 3, 3, {54, 6, true}},
      {1, 54, 3, 3, {54, 6, false}},
      {1, 5, 3, 3, {9, 1, true}},
      {1, 10, 2, 2, {12, 3, true}},  // not 8: the count is never lowered
      {1, 6, 2, 2, {8, 2, true}},
      {1, 12, 2, 2, {12, 3, false}},
      {7, 120, 1, 1, {120, 114, false}},
      {5, 5, 1, 1, {5, 1, false}},
      {5, 5, 3, 2, {10, 1, true}},
      {0, 0, 1, 4, {3, 1, true}},
      // A range of 10^8 is counted, not listed.
      {0, 99'999'999, 3, 3, {100'000'007, 11'111'112, true}},
      // The raised last number may reach the largest 64-bit number, not beyond.
      {LLONG_MAX - 2, LLONG_MAX - 1, 3, 1, {LLONG_MAX, 1, true}},
      {LLONG_MAX - 3, LLONG_MAX, 2, 2, {LLONG_MAX, 1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cc::count_step(c.first, c.end, c.nX, c.nY), c.step)
        << c.first << "–" << c.end << " on " << c.nX << " x " << c.nY;
  }
}

TEST(CountStep, OneCellPerSheetIsNeverRaised) {
  for (long long first = 0; first < 20; ++first)
    for (long long end = first; end < first + 30; ++end)
      EXPECT_EQ(cc::count_step(first, end, 1, 1), (cc::CountStep{end, end - first + 1, false})) << first << "–" << end;
}

TEST(CountStep, RefusesSheetsWithoutCellsAReversedRangeAndOverflow) {
  struct Case {
    long long first, end, nX, nY;
    bool overflow;  // else a refused count or range
  };
  const Case cases[] = {
      {1, 10, 0, 2, false},
      {1, 10, 2, 0, false},
      {1, 10, -1, -1, false},
      {10, 9, 1, 1, false},
      {0, LLONG_MAX, 1, 1, true},              // the count itself
      {LLONG_MIN, LLONG_MAX, 1, 1, true},      // the difference
      {0, LLONG_MAX - 1, 2, 1, true},          // the raised count
      {LLONG_MAX - 1, LLONG_MAX, 3, 1, true},  // the raised last number
      {1, 1, 1LL << 32, 1LL << 32, true},      // cells per sheet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "–" + std::to_string(c.end) + " on " + std::to_string(c.nX) + " x " +
                 std::to_string(c.nY));
    if (c.overflow)
      EXPECT_THROW(cc::count_step(c.first, c.end, c.nX, c.nY), std::overflow_error);
    else
      EXPECT_THROW(cc::count_step(c.first, c.end, c.nX, c.nY), std::invalid_argument);
  }
}

// ---------------------------------------------------------------- which number lands where

// The numbers of every distinct sheet of a run, each sheet's cells row by row.
std::vector<std::vector<long long>> sheets(NumberOrder order, long long first, long long end, long long nX,
                                           long long nY) {
  const cc::CountStep step = cc::count_step(first, end, nX, nY);
  const long long P = nX * nY;
  std::vector<std::vector<long long>> out(static_cast<std::size_t>(step.number_group));
  for (long long d = 0; d < step.number_group; ++d)
    for (long long p = 0; p < P; ++p)
      out[std::size_t(d)].push_back(cc::cell_number(order, first, step.number_group, P, d, p));
  return out;
}

using Sheets = std::vector<std::vector<long long>>;

TEST(CellNumber, StackAndRunningOrder) {
  EXPECT_EQ(sheets(NumberOrder::stack, 1, 12, 2, 2), (Sheets{{1, 4, 7, 10}, {2, 5, 8, 11}, {3, 6, 9, 12}}));
  EXPECT_EQ(sheets(NumberOrder::running, 1, 12, 2, 2), (Sheets{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));

  const Sheets raised = sheets(NumberOrder::stack, 1, 50, 3, 3);
  ASSERT_EQ(raised.size(), 6u);
  EXPECT_EQ(raised.front(), (std::vector<long long>{1, 7, 13, 19, 25, 31, 37, 43, 49}));
  EXPECT_EQ(raised.back(), (std::vector<long long>{6, 12, 18, 24, 30, 36, 42, 48, 54}));

  for (const NumberOrder order : {NumberOrder::stack, NumberOrder::running})
    EXPECT_EQ(sheets(order, 7, 10, 1, 1), (Sheets{{7}, {8}, {9}, {10}})) << "one cell: first + d";
}

// Over many ranges and sheets: every number from the first to the raised last lands exactly
// once, and in stack order each cell's pieces, stacked in page order, run on without a gap.
TEST(CellNumber, EveryNumberOnceAndEveryStackWithoutAGap) {
  for (const NumberOrder order : {NumberOrder::stack, NumberOrder::running})
    for (const long long first : {0LL, 1LL, 7LL, 1000LL})
      for (long long count = 1; count <= 40; ++count)
        for (long long nX = 1; nX <= 4; ++nX)
          for (long long nY = 1; nY <= 3; ++nY) {
            SCOPED_TRACE(std::to_string(first) + " +" + std::to_string(count) + " on " + std::to_string(nX) + " x " +
                         std::to_string(nY) + (order == NumberOrder::stack ? " stack" : " running"));
            const cc::CountStep step = cc::count_step(first, first + count - 1, nX, nY);
            const Sheets all = sheets(order, first, first + count - 1, nX, nY);
            std::vector<int> seen(std::size_t(step.end_number - first + 1), 0);
            for (const auto& sheet : all)
              for (const long long n : sheet) {
                ASSERT_GE(n, first);
                ASSERT_LE(n, step.end_number);
                ++seen[std::size_t(n - first)];
              }
            ASSERT_EQ(std::set<int>(seen.begin(), seen.end()), std::set<int>{1});
            if (order == NumberOrder::stack) {
              for (std::size_t p = 0; p < all.front().size(); ++p)
                for (std::size_t d = 1; d < all.size(); ++d) ASSERT_EQ(all[d][p], all[d - 1][p] + 1) << "cell " << p;
            }
          }
}

TEST(CellNumber, RefusesACellOutsideTheRun) {
  EXPECT_EQ(cc::cell_number(NumberOrder::stack, 1, 3, 4, 2, 3), 12);
  EXPECT_THROW(cc::cell_number(NumberOrder::stack, 1, 3, 4, 3, 0), std::invalid_argument);
  EXPECT_THROW(cc::cell_number(NumberOrder::running, 1, 3, 4, 0, 4), std::invalid_argument);
  EXPECT_THROW(cc::cell_number(NumberOrder::running, 1, 3, 4, -1, 0), std::invalid_argument);
  EXPECT_THROW(cc::cell_number(NumberOrder::stack, 1, 3, 4, 0, -1), std::invalid_argument);
}

// ---------------------------------------------------------------- placement

TEST(TextPoint, GroupedAndCellLayoutsOfATemplate) {
  const cc::SheetMm sheet{297, 210};
  const cc::TemplateSize maket = whole_template(90, 100);
  struct Case {
    Layout layout;
    std::vector<double> columns;  // x of each column with Xe 0
    std::vector<double> rows;     // y of each row with Ye 0
  };
  const Case cases[] = {
      {Layout::grouped, {13.5, 103.5, 193.5}, {5, 105}},
      {Layout::cells, {4.5, 103.5, 202.5}, {2.5, 107.5}},  // cells 99 x 105
  };
  for (const Case& c : cases)
    for (const double Xe : {0.0, 7.25})
      for (const double Ye : {0.0, 12.5})
        for (long long col = 1; col <= 3; ++col)
          for (long long row = 1; row <= 2; ++row) {
            const cc::PointMm at = cc::text_point(c.layout, sheet, maket, 3, 2, col, row, Xe, Ye);
            EXPECT_DOUBLE_EQ(at.x, c.columns[std::size_t(col - 1)] + Xe)
                << (c.layout == Layout::grouped ? "grouped" : "cells") << " column " << col;
            EXPECT_DOUBLE_EQ(at.y, c.rows[std::size_t(row - 1)] + Ye)
                << (c.layout == Layout::grouped ? "grouped" : "cells") << " row " << row;
          }
}

// Without a template size both layouts stand on the bare grid of cells; grouped copies of no
// size would put every number of the sheet on one point.
TEST(TextPoint, WithoutATemplateSizeBothLayoutsUseTheGridOfCells) {
  const double Xn = 12, Yn = 30.5;
  for (const Layout layout : {Layout::cells, Layout::grouped}) {
    std::set<std::pair<double, double>> points;
    for (long long col = 1; col <= 3; ++col)
      for (long long row = 1; row <= 2; ++row) {
        const cc::PointMm at = cc::text_point(layout, kA4, {0, 0, 0}, 3, 2, col, row, Xn, Yn);
        EXPECT_DOUBLE_EQ(at.x, Xn + 70 * double(col - 1));
        EXPECT_DOUBLE_EQ(at.y, Yn + 148.5 * double(row - 1));
        points.insert({at.x, at.y});
      }
    EXPECT_EQ(points.size(), 6u) << (layout == Layout::grouped ? "grouped" : "cells");
  }
}

TEST(TextPoint, OneCopyAndBlocksWiderThanTheSheet) {
  const cc::TemplateSize maket = whole_template(90, 120);
  for (const Layout layout : {Layout::cells, Layout::grouped})
    EXPECT_EQ(cc::text_point(layout, kA4, maket, 1, 1, 1, 1, 3, 4), (cc::PointMm{(210 - 90) / 2.0 + 3, 88.5 + 4}));
  // 3 copies of 120 mm across 297 mm: the offset stays negative.
  const cc::TemplateSize wide = whole_template(120, 100);
  EXPECT_DOUBLE_EQ(cc::text_point(Layout::grouped, {297, 210}, wide, 3, 2, 1, 1, 2, 0).x, -31.5 + 2);
  EXPECT_DOUBLE_EQ(cc::text_point(Layout::cells, {297, 210}, wide, 3, 2, 1, 1, 2, 0).x, -10.5 + 2);
}

// A template 141 pt high is stored as 49 whole millimetres but glued 49.742 mm high: its
// numbers follow the exact size, in either layout, and keep to their copies row by row.
TEST(TextPoint, StepsByTheExactTemplateSize) {
  const cc::TemplateSize maket{90, 90, 141 * cc::kMmPerPt};
  const double row1 = cc::text_point(Layout::grouped, kA4, maket, 2, 5, 1, 1, 0, 0).y;
  const double row4 = cc::text_point(Layout::grouped, kA4, maket, 2, 5, 1, 4, 0, 0).y;
  EXPECT_NEAR(row1, (297 - 5 * 49.741667) / 2, 1e-5);
  EXPECT_NEAR(row4 - row1, 3 * 49.741667, 1e-5) << "not 3 x 49";
  EXPECT_NEAR(cc::text_point(Layout::cells, kA4, maket, 2, 5, 1, 1, 0, 0).y, (297 - 5 * 49.741667) / 10, 1e-5);
}

TEST(TextPoint, RefusesCellsThatAreNotThere) {
  const cc::TemplateSize maket = whole_template(90, 100);
  EXPECT_THROW(cc::text_point(Layout::cells, kA4, maket, 0, 2, 1, 1, 0, 0), std::invalid_argument);
  EXPECT_THROW(cc::text_point(Layout::grouped, kA4, maket, 2, 0, 1, 1, 0, 0), std::invalid_argument);
  EXPECT_THROW(cc::text_point(Layout::cells, kA4, maket, 2, 2, 3, 1, 0, 0), std::invalid_argument);
  EXPECT_THROW(cc::text_point(Layout::cells, kA4, maket, 2, 2, 1, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(cc::text_point(Layout::grouped, kA4, {90, 0, 0}, 2, 2, 1, 1, 0, 0), std::invalid_argument);
}

// ---------------------------------------------------------------- sheet picture

TEST(SheetImage, SheetPixelsTruncate) {
  struct Case {
    int mm;
    int px;
  };
  for (const Case& c : {Case{210, 2480}, Case{297, 3507}, Case{420, 4960}, Case{100, 1181}, Case{1, 11}})
    EXPECT_EQ(cc::sheet_pixels(c.mm), c.px) << c.mm;
}

constexpr doc::Rgb8 kBackground{250, 250, 250};
constexpr doc::Rgb8 kBody{40, 90, 160};
constexpr doc::Rgb8 kTopLeft{255, 0, 0};
constexpr doc::Rgb8 kTopRight{0, 255, 0};
constexpr doc::Rgb8 kBottomRight{0, 0, 255};

// A template raster of one colour with three of its corner pixels marked.
doc::Image marked_raster(int width, int height) {
  doc::Image raster = doc::Image::filled(width, height, kBody);
  raster.paste(doc::Image::filled(1, 1, kTopLeft), 0, 0);
  raster.paste(doc::Image::filled(1, 1, kTopRight), width - 1, 0);
  raster.paste(doc::Image::filled(1, 1, kBottomRight), width - 1, height - 1);
  return raster;
}

struct Probe {
  int x, y;
  doc::Rgb8 colour;
};

void expect_pixels(const doc::Image& picture, const std::vector<Probe>& probes) {
  for (const Probe& p : probes) {
    const doc::Rgb8 got = picture.pixel(p.x, p.y);
    EXPECT_EQ(got, p.colour) << "(" << p.x << ", " << p.y << ") is " << int(got.r) << "," << int(got.g) << ","
                             << int(got.b);
  }
}

TEST(SheetImage, CellLayoutOnA4) {
  // tabXpx 88.5 and tabYpx 168.25: copies at x 88, 1327 and y 168, 1921.
  const doc::Image picture = cc::sheet_image(marked_raster(1063, 1417), kA4, 2, 2, Layout::cells);
  ASSERT_EQ(picture.width(), 2480);
  ASSERT_EQ(picture.height(), 3507);
  expect_pixels(picture, {
                             {88, 168, kTopLeft},
                             {1150, 168, kTopRight},
                             {1150, 1584, kBottomRight},
                             {87, 168, kBackground},
                             {88, 167, kBackground},
                             {1151, 168, kBackground},
                             {1327, 168, kTopLeft},
                             {1326, 168, kBackground},
                             {2389, 1584, kBottomRight},
                             {2390, 1584, kBackground},
                             {88, 1921, kTopLeft},
                             {88, 1920, kBackground},
                             {1327, 1921, kTopLeft},
                             {2389, 3337, kBottomRight},
                             {2389, 3338, kBackground},
                             {1200, 1700, kBackground},
                             {0, 0, kBackground},
                             {2479, 3506, kBackground},
                         });
}

TEST(SheetImage, GroupedCopiesTouch) {
  // tabXpx 177 and tabYpx 336.5: copies at x 177, 1240 and y 336, 1753.
  const doc::Image picture = cc::sheet_image(marked_raster(1063, 1417), kA4, 2, 2, Layout::grouped);
  expect_pixels(picture, {
                             {177, 336, kTopLeft},
                             {176, 336, kBackground},
                             {177, 335, kBackground},
                             {1239, 336, kTopRight},
                             {1240, 336, kTopLeft},
                             {1239, 1752, kBottomRight},
                             {1240, 1753, kTopLeft},
                             {1239, 1753, kTopRight},
                             {2302, 1753, kTopRight},
                             {2302, 3169, kBottomRight},
                             {2303, 3169, kBackground},
                             {2302, 3170, kBackground},
                         });
}

TEST(SheetImage, OneCopyStandsAlikeInBothLayouts) {
  for (const Layout layout : {Layout::cells, Layout::grouped}) {
    const doc::Image picture = cc::sheet_image(marked_raster(1063, 1417), kA4, 1, 1, layout);
    // int(1417 / 2) and int(2090 / 2): (708, 1045).
    expect_pixels(picture, {{708, 1045, kTopLeft}, {707, 1045, kBackground}, {708, 1044, kBackground}});
  }
}

// Copies wider than their cells: the margin is -30, the copies start at -30 and 1210 and
// overlap by 60 pixels, the later one on top, both cut at the picture's edges.
TEST(SheetImage, CopiesWiderThanTheirCellsOverlapAndAreCut) {
  const doc::Image picture = cc::sheet_image(marked_raster(1300, 1417), kA4, 2, 1, Layout::cells);
  ASSERT_EQ(picture.width(), 2480);
  expect_pixels(picture, {
                             {0, 1045, kBody},  // the first copy reaches the left edge
                             {0, 1044, kBackground},
                             {1209, 1045, kBody},
                             {1210, 1045, kTopLeft},  // the second begins here, over the first
                             {1269, 1045, kBody},     // the first one's top-right corner lies under it
                             {1270, 1045, kBody},
                             {2479, 1045, kBody},  // the second is cut at the right edge
                             {2479, 2461, kBody},
                             {2479, 2462, kBackground},
                         });
}

// However many copies a block holds, only those that show are pasted, at the places the
// margins give: a block 10^12 copies wide fills the row, copy beside copy.
TEST(SheetImage, CountsFarBeyondTheSheetPasteOnlyWhatShows) {
  const doc::Image picture = cc::sheet_image(marked_raster(1063, 1417), kA4, 1'000'000'000'000, 1, Layout::grouped);
  // The block's left edge is (2480 - 1063·10^12) / 2 = 1240 - 531.5·10^12 pixels away; the
  // copies step by 1063 from there.
  const long long origin = 1240 - 531'500'000'000'000LL;
  const long long first_visible = ((origin % 1063) + 1063) % 1063;
  for (int x = 0; x < picture.width(); ++x) {
    const long long column = ((x - first_visible) % 1063 + 1063) % 1063;  // of the copy under x
    ASSERT_EQ(picture.pixel(x, 1045), column == 0 ? kTopLeft : column == 1062 ? kTopRight : kBody) << x;
  }
}

TEST(SheetImage, RefusesCountsBelowOneAndAnEmptyRaster) {
  const doc::Image raster = marked_raster(10, 10);
  for (const Layout layout : {Layout::cells, Layout::grouped}) {
    EXPECT_THROW(cc::sheet_image(raster, kA4, 0, 2, layout), std::invalid_argument);
    EXPECT_THROW(cc::sheet_image(raster, kA4, 2, -1, layout), std::invalid_argument);
    EXPECT_THROW(cc::sheet_image(doc::Image(), kA4, 1, 1, layout), std::invalid_argument);
  }
}

// ---------------------------------------------------------------- crop marks

using Marks = std::vector<cc::CropMark>;

TEST(CropMarks, OneCopyWithoutBleed) {
  EXPECT_EQ(cc::crop_segments(kA4, whole_template(90, 120), 1, 1), (Marks{
                                                                       {CropSide::top, 60, 80.5, 60, 85.5},
                                                                       {CropSide::top, 150, 80.5, 150, 85.5},
                                                                       {CropSide::bottom, 60, 211.5, 60, 216.5},
                                                                       {CropSide::bottom, 150, 211.5, 150, 216.5},
                                                                       {CropSide::left, 52, 88.5, 57, 88.5},
                                                                       {CropSide::left, 52, 208.5, 57, 208.5},
                                                                       {CropSide::right, 153, 88.5, 158, 88.5},
                                                                       {CropSide::right, 153, 208.5, 158, 208.5},
                                                                   }));
}

// 2 × 2 copies of 90 × 120 mm whose trim box is their media box: the top marks stand on the
// same copy edges as the bottom ones (not a bleed's width right of them, nor inside the block).
TEST(CropMarks, TopMarksMirrorTheBottomOnesWhateverTheBleed) {
  const Marks marks = cc::crop_segments(kA4, whole_template(90, 120), 2, 2);
  EXPECT_EQ(marks, (Marks{
                       {CropSide::top, 15, 20.5, 15, 25.5},
                       {CropSide::top, 105, 20.5, 105, 25.5},
                       {CropSide::top, 195, 20.5, 195, 25.5},
                       {CropSide::bottom, 15, 271.5, 15, 276.5},
                       {CropSide::bottom, 105, 271.5, 105, 276.5},
                       {CropSide::bottom, 195, 271.5, 195, 276.5},
                       {CropSide::left, 7, 28.5, 12, 28.5},
                       {CropSide::left, 7, 148.5, 12, 148.5},
                       {CropSide::left, 7, 268.5, 12, 268.5},
                       {CropSide::right, 198, 28.5, 203, 28.5},
                       {CropSide::right, 198, 148.5, 203, 148.5},
                       {CropSide::right, 198, 268.5, 203, 268.5},
                   }));
}

// The x of each mark of one side, in drawing order.
std::vector<double> xs_of(const Marks& marks, CropSide side) {
  std::vector<double> xs;
  for (const cc::CropMark& mark : marks)
    if (mark.side == side) xs.push_back(mark.x1);
  return xs;
}

TEST(CropMarks, ThreeAcrossAndABlockAsWideAsTheSheet) {
  const Marks three = cc::crop_segments(kA4, whole_template(60, 50), 3, 1);
  EXPECT_EQ(xs_of(three, CropSide::top), (std::vector<double>{15, 75, 135, 195}));
  EXPECT_EQ(xs_of(three, CropSide::bottom), (std::vector<double>{15, 75, 135, 195}));

  const Marks full = cc::crop_segments(kA4, whole_template(70, 99), 3, 3);
  EXPECT_EQ(xs_of(full, CropSide::top), (std::vector<double>{0, 70, 140, 210})) << "the outer ones on the page edges";
  EXPECT_EQ(xs_of(full, CropSide::left), (std::vector<double>{-8, -8, -8, -8})) << "wholly outside the page";
  EXPECT_EQ(xs_of(full, CropSide::right), (std::vector<double>{213, 213, 213, 213}));
}

TEST(CropMarks, ACountBelowOneLeavesItsSidesBare) {
  struct Case {
    long long nX, nY;
    std::size_t top_bottom, left_right;  // marks per side
  };
  for (const Case& c : {Case{0, 2, 0, 3}, Case{2, 0, 3, 0}, Case{0, 0, 0, 0}, Case{-1, 1, 0, 2}}) {
    const Marks marks = cc::crop_segments(kA4, whole_template(90, 120), c.nX, c.nY);
    EXPECT_EQ(xs_of(marks, CropSide::top).size(), c.top_bottom) << c.nX << " x " << c.nY;
    EXPECT_EQ(xs_of(marks, CropSide::bottom).size(), c.top_bottom) << c.nX << " x " << c.nY;
    EXPECT_EQ(xs_of(marks, CropSide::left).size(), c.left_right) << c.nX << " x " << c.nY;
    EXPECT_EQ(xs_of(marks, CropSide::right).size(), c.left_right) << c.nX << " x " << c.nY;
  }
}

// The marks stand on the edges of the copies whose corners the texts are measured from:
// with Xe = Ye = 0 a text point is a copy's top-left corner.
TEST(CropMarks, StandOnTheCopyEdgesOfTheNumbers) {
  const cc::TemplateSize maket{90, 90, 141 * cc::kMmPerPt};
  const Marks marks = cc::crop_segments(kA4, maket, 2, 5);
  std::vector<double> rows;  // the left side's marks, one on every horizontal copy edge
  for (const cc::CropMark& mark : marks)
    if (mark.side == CropSide::left) rows.push_back(mark.y1);
  const std::vector<double> columns = xs_of(marks, CropSide::top);
  ASSERT_EQ(rows.size(), 6u);
  ASSERT_EQ(columns.size(), 3u);
  for (long long r = 1; r <= 5; ++r)
    for (long long c = 1; c <= 2; ++c) {
      const cc::PointMm corner = cc::text_point(Layout::grouped, kA4, maket, 2, 5, c, r, 0, 0);
      EXPECT_NEAR(corner.x, columns[std::size_t(c - 1)], 1e-9) << c << ", " << r;
      EXPECT_NEAR(corner.y, rows[std::size_t(r - 1)], 1e-9) << c << ", " << r;
    }
}

// The y of each mark of one side, in drawing order.
std::vector<double> ys_of(const Marks& marks, CropSide side) {
  std::vector<double> ys;
  for (const cc::CropMark& mark : marks)
    if (mark.side == side) ys.push_back(mark.y1);
  return ys;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " #" << i;
}

// The sample receipt: 96 × 56 mm with 3 mm of bleed all round, 2 × 5 grouped on A4. The block
// starts at L = 9, T = 8.5; the marks stand on the trim lines, two per copy where bleed
// separates the neighbours' cuts, and 3 to 8 mm outside the block's media box.
TEST(CropMarks, MarkTheTrimLinesOfTheGroupedReceipts) {
  const cc::TemplateSize receipt{96, 96, 56, {3, 3, 3, 3}};
  const Marks marks = cc::crop_segments(kA4, receipt, 2, 5);
  ASSERT_EQ(marks.size(), 4u + 4u + 10u + 10u);
  const std::vector<double> columns{12, 102, 108, 198};
  const std::vector<double> rows{11.5, 61.5, 67.5, 117.5, 123.5, 173.5, 179.5, 229.5, 235.5, 285.5};
  expect_near_all(xs_of(marks, CropSide::top), columns, "top");
  expect_near_all(xs_of(marks, CropSide::bottom), columns, "bottom");
  expect_near_all(ys_of(marks, CropSide::left), rows, "left");
  expect_near_all(ys_of(marks, CropSide::right), rows, "right");
  // Drawing order top, bottom, left, right; each mark 5 mm long, 3 mm off the block's edge.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const cc::CropMark& m = marks[i];
    const CropSide side = i < 4 ? CropSide::top : i < 8 ? CropSide::bottom : i < 18 ? CropSide::left : CropSide::right;
    EXPECT_EQ(m.side, side) << i;
    switch (m.side) {
      case CropSide::top:
        EXPECT_EQ((std::array{m.y1, m.y2}), (std::array{0.5, 5.5})) << i;
        break;
      case CropSide::bottom:
        EXPECT_EQ((std::array{m.y1, m.y2}), (std::array{291.5, 296.5})) << i;
        break;
      case CropSide::left:
        EXPECT_EQ((std::array{m.x1, m.x2}), (std::array{1.0, 6.0})) << i;
        break;
      case CropSide::right:
        EXPECT_EQ((std::array{m.x1, m.x2}), (std::array{204.0, 209.0})) << i;
        break;
    }
  }
}

// A trim box not centred in its media box: every side keeps its own inset. Neighbours whose
// cuts meet (no bleed between them, or a difference far below a mark's width) share a mark.
TEST(CropMarks, FollowTrimBoxesOffTheCentre) {
  struct Case {
    const char* name;
    cc::TrimInsets trim;
    std::vector<double> columns, rows;
  };
  // 90 × 60 mm, 2 × 3 on A4: the block starts at L = 15, T = 58.5.
  const Case cases[] = {
      {"all four differ", {2, 5, 1, 4}, {17, 100, 107, 190}, {59.5, 114.5, 119.5, 174.5, 179.5, 234.5}},
      {"bleed left and top only", {3, 0, 2, 0}, {18, 105, 108, 195}, {60.5, 118.5, 120.5, 178.5, 180.5, 238.5}},
      {"no bleed", {0, 0, 0, 0}, {15, 105, 195}, {58.5, 118.5, 178.5, 238.5}},
      {"rounding of points",
       {0.001, 0.002, 0.003, 0.001},
       {15.001, 104.998, 194.998},
       {58.503, 118.499, 178.499, 238.499}},
  };
  for (const Case& c : cases) {
    const Marks marks = cc::crop_segments(kA4, cc::TemplateSize{90, 90, 60, c.trim}, 2, 3);
    expect_near_all(xs_of(marks, CropSide::top), c.columns, c.name);
    expect_near_all(xs_of(marks, CropSide::bottom), c.columns, c.name);
    expect_near_all(ys_of(marks, CropSide::left), c.rows, c.name);
    expect_near_all(ys_of(marks, CropSide::right), c.rows, c.name);
  }
  // One copy: its own four trim lines, the marks still outside its media box.
  const Marks one = cc::crop_segments(kA4, cc::TemplateSize{90, 90, 120, {2, 5, 1, 4}}, 1, 1);
  expect_near_all(xs_of(one, CropSide::top), {62, 145}, "one copy, top");
  expect_near_all(ys_of(one, CropSide::left), {89.5, 204.5}, "one copy, left");
  EXPECT_EQ(one[0].y2, 85.5);
}

// Ink of a rendered page: a pixel clearly darker than the paper.
bool ink(const doc::Image& page, int x, int y) {
  const doc::Rgb8 p = page.pixel(x, y);
  return p.r + p.g + p.b < 3 * 160;
}
int px(double mm) { return static_cast<int>(std::lround(mm * 300 / 25.4)); }
// Ink within two pixels of the point (x, y) mm.
bool ink_near(const doc::Image& page, double x_mm, double y_mm) {
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (ink(page, px(x_mm) + dx, px(y_mm) + dy)) return true;
  return false;
}

TEST(CropMarks, DrawnPageShowsTheMarksAndNothingInsideTheBlock) {
  const doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  cc::draw_crop_marks(pdf, cc::crop_segments(kA4, whole_template(90, 120), 1, 1));
  pdf.output(dir.file("marks.pdf"));
  const doc::Image page = doc::render_page(dir.file("marks.pdf"), 300).picture;
  EXPECT_TRUE(ink_near(page, 60, 83)) << "top mark at x 60";
  EXPECT_TRUE(ink_near(page, 54.5, 208.5)) << "left mark at y 208.5";
  EXPECT_TRUE(ink_near(page, 155.5, 88.5)) << "right mark at y 88.5";
  EXPECT_FALSE(ink_near(page, 60, 78)) << "a mark is 5 mm long";
  for (int y = px(88.5) + 3; y < px(208.5) - 3; y += 2)
    for (int x = px(60) + 3; x < px(150) - 3; x += 2) ASSERT_FALSE(ink(page, x, y)) << x << ", " << y;
}

// ---------------------------------------------------------------- crop-mark availability

TEST(CropMarks, OfferedOnlyOverOneBlock) {
  struct Case {
    bool chosen;
    const char* duplicat;
    long long nX, nY;
    const char* group;
    bool available;
  };
  const Case cases[] = {
      {false, "нет", 1, 1, "нет", false}, {false, "да", 1, 1, "да", false},  // no template, no marks
      {true, "нет", 3, 2, "нет", true},  // one copy per sheet, whatever the counts say
      {true, "да", 1, 1, "нет", true},    {true, "да", 2, 1, "нет", false},  // several in cells
      {true, "да", 2, 1, "да", true},     {true, "да", 3, 3, "", false},    {true, "да", 0, 5, "нет", false},
      {true, "да", 0, 0, "нет", false},   {true, "", 4, 4, "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cc::crop_marks_available(c.chosen, c.duplicat, c.nX, c.nY, c.group), c.available)
        << c.chosen << " " << c.duplicat << " " << c.nX << " x " << c.nY << " " << c.group;
}

// ---------------------------------------------------------------- a sheet to look at

// A template of 90 mm × 141 pt (stored as 49 mm high) as a tinted card with a frame, 2 × 5
// grouped on A4: the sheet picture, and a page over it with the numbers and crop marks,
// rendered at 300 dpi. Both PNGs are kept in composition_pictures/ of the build folder.
TEST(SheetPictures, GroupedCopiesTouchAndTheMarksLineUp) {
  const doc_test::ScratchDir dir;
  const std::filesystem::path kept = std::filesystem::path(TEST_APP_DIR).parent_path() / "composition_pictures";
  std::filesystem::create_directories(kept);
  const double width_pt = 90 / cc::kMmPerPt, height_pt = 141;
  doc_test::PageSpec card;
  card.media = {0, 0, width_pt, height_pt};
  card.content = "0.85 0.9 1 rg 0 0 " + std::to_string(width_pt) + " 141 re f 0 0 0.6 RG 2 w 1 1 " +
                 std::to_string(width_pt - 2) + " 139 re S\n";
  doc_test::make_pdf(dir.file("card.pdf"), {card});
  const doc::Image raster = doc::render_page(dir.file("card.pdf"), 300).picture;
  ASSERT_EQ(raster.width(), 1063);
  ASSERT_EQ(raster.height(), 588);

  const doc::Image sheet = cc::sheet_image(raster, kA4, 2, 5, Layout::grouped);
  sheet.save_png((kept / "grouped_2x5.png").string());
  // The block is 2126 × 2940 pixels from (177, 283): no background anywhere inside it.
  for (int y = 283; y < 283 + 2940; y += 7)
    for (int x = 177; x < 177 + 2126; x += 3) ASSERT_NE(sheet.pixel(x, y), kBackground) << x << ", " << y;
  expect_pixels(sheet, {{176, 283, kBackground}, {177, 282, kBackground}, {2303, 3222, kBackground}});

  const cc::TemplateSize maket{90, 90, 141 * cc::kMmPerPt};
  sheet.save_png(dir.file("makets.png"));
  doc::PdfWriter pdf("P", {210, 297});
  pdf.set_auto_page_break(false);
  pdf.add_page();
  pdf.image(dir.file("makets.png"), 0, 0, 210);
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.set_font("Arial", "", 14);
  const cc::CountStep step = cc::count_step(1, 10, 2, 5);
  for (long long r = 1; r <= 5; ++r)
    for (long long c = 1; c <= 2; ++c) {
      const cc::PointMm at = cc::text_point(Layout::grouped, kA4, maket, 2, 5, c, r, 60, 8);
      pdf.set_xy(at.x, at.y);
      const long long number = cc::cell_number(NumberOrder::stack, 1, step.number_group, 10, 0, (r - 1) * 2 + c - 1);
      pdf.cell(0, 0, "№ " + cc::number_text(number, 6), 0, 1, "B");
    }
  const std::vector<cc::CropMark> marks = cc::crop_segments(kA4, maket, 2, 5);
  cc::draw_crop_marks(pdf, marks);
  pdf.output(dir.file("page.pdf"));
  const doc::Image page = doc::render_page(dir.file("page.pdf"), 300).picture;
  page.save_png((kept / "marked_page.png").string());

  // Every top mark has a bottom mark in the same pixel column, and both stand where the
  // marks say; between them lies the block.
  const std::vector<double> top = xs_of(marks, CropSide::top), bottom = xs_of(marks, CropSide::bottom);
  ASSERT_EQ(top, bottom);
  const double T = (297 - 5 * 141 * cc::kMmPerPt) / 2;
  for (const double x : top) {
    EXPECT_TRUE(ink_near(page, x, T - 5.5)) << "top mark at x " << x;
    EXPECT_TRUE(ink_near(page, x, 297 - T + 5.5)) << "bottom mark at x " << x;
    EXPECT_FALSE(ink_near(page, x, T - 1.5)) << "nothing between the top marks and the block, x " << x;
  }
}

}  // namespace
