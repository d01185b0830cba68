// Numbered sheet composition: the number text, the count raised to whole sheets, which number
// lands in which cell and where the texts of a cell are placed.
#include "cifron/composition/composition.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/text/pytext.hpp"

namespace cc = cifron::composition;

namespace {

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

}  // namespace
