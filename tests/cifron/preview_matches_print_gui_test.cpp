// The previews predict the print: a card of fractional millimetres with 2 mm of bleed, whose
// crop box is its trim box, chosen through the window and printed 2 × 5 grouped with crop marks.
// The print's page 1 and both previews' composites are drawn at 300 dpi, and the card's own
// marks, the number and a crop mark are found in each; they stand alike within one pixel of the
// picture the preview shows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "cifron/preview_output/preview_output.hpp"
#include "cifron/state.hpp"
#include "support/cifron_window_test.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/doc_fixtures.hpp"

namespace po = cifron::preview_output;
namespace fs = std::filesystem;

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPxPerMm = 300 / 25.4;

// The card: 85.6 × 53.98 mm trimmed, 2 mm of bleed, media box from the origin.
constexpr double kBleedMm = 2;
constexpr double kWidthMm = 85.6 + 2 * kBleedMm, kHeightMm = 53.98 + 2 * kBleedMm;  // 89.6 × 57.98
// Its own marks, black squares in millimetres from its media box's top-left corner: one in
// the bleed, one inside.
constexpr double kBleedMarkMm[] = {0.5, 0.5, 1};   // x, y, side
constexpr double kInnerMarkMm[] = {60, 40, 1.5};
// The number, red, typed at this point of the copy.
constexpr double kNumberXMm = 20, kNumberYMm = 30;

struct PointMm {
  double x = 0, y = 0;
};
struct AreaMm {
  double left, top, right, bottom;
};

bool black(const doc::Rgb8& p) { return p.r + p.g + p.b < 240; }
bool red(const doc::Rgb8& p) { return p.r > 150 && p.g < 110 && p.b < 110; }

// The centre of the pixels that `is` picks within `area` of a 300-dpi picture whose top-left
// corner stands at `origin` (mm); nothing when none is there.
template <class Pick>
std::optional<PointMm> centre_of(const doc::Image& picture, PointMm origin, AreaMm area, Pick is) {
  const auto px = [](double mm) { return static_cast<int>(std::lround(mm * kPxPerMm)); };
  double sx = 0, sy = 0;
  long count = 0;
  for (int y = std::max(0, px(origin.y + area.top)); y < std::min(picture.height(), px(origin.y + area.bottom)); ++y)
    for (int x = std::max(0, px(origin.x + area.left)); x < std::min(picture.width(), px(origin.x + area.right)); ++x)
      if (is(picture.pixel(x, y))) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++count;
      }
  if (count == 0) return std::nullopt;
  return PointMm{sx / count / kPxPerMm - origin.x, sy / count / kPxPerMm - origin.y};
}

// What the test looks for on one copy, in mm from that copy's media-box corner.
struct CopyFinds {
  std::optional<PointMm> bleed_mark, inner_mark, number;
};
CopyFinds copy_finds(const doc::Image& picture, PointMm copy) {
  CopyFinds f;
  f.bleed_mark = centre_of(picture, copy, {0, 0, 2, 2}, black);
  f.inner_mark = centre_of(picture, copy, {58, 38, 63, 43}, black);
  f.number = centre_of(picture, copy, {15, 22, 55, 36}, red);
  return f;
}

void make_card(const std::string& path) {
  const double w = kWidthMm * kPtPerMm, h = kHeightMm * kPtPerMm, b = kBleedMm * kPtPerMm;
  const auto square = [&](const double (&m)[3]) {
    return std::to_string(m[0] * kPtPerMm) + " " + std::to_string(h - (m[1] + m[2]) * kPtPerMm) + " " +
           std::to_string(m[2] * kPtPerMm) + " " + std::to_string(m[2] * kPtPerMm) + " re f\n";
  };
  doc_test::PageSpec card;
  card.media = {0, 0, w, h};
  card.crop = {b, b, w - b, h - b};
  card.trim = card.crop;
  // A tint over the whole page, bleed included, a thin grey frame on the trim line, the marks.
  card.content = "0.85 0.92 1 rg 0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f 0.6 G 0.4 w " +
                 std::to_string(b) + " " + std::to_string(b) + " " + std::to_string(w - 2 * b) + " " +
                 std::to_string(h - 2 * b) + " re S 0 g " + square(kBleedMarkMm) + square(kInnerMarkMm);
  doc_test::make_pdf(path, {card});
}

class PreviewAndPrint : public testing_support::CifronWindowTest {
 protected:
  void set(const tk::Widget& entry, const std::string& text) {
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
  }
  void tick(const tk::Widget& box, const tk::Var& variable) {
    ASSERT_NE(box.cget("-state"), "disabled") << box.path();
    if (variable.get() != "да") box.call("invoke");
    interp().update();
    ASSERT_EQ(variable.get(), "да") << box.path();
  }
  doc::Image composite() const { return doc::Image::load_png((dir_ / "data" / "sample_n.png").string()); }
};

void expect_same(const std::optional<PointMm>& print, const std::optional<PointMm>& preview, double pixel_mm,
                 const std::string& what) {
  ASSERT_TRUE(print) << what << " is not in the print";
  ASSERT_TRUE(preview) << what << " is not in the preview";
  EXPECT_NEAR(preview->x, print->x, pixel_mm) << what << ", x";
  EXPECT_NEAR(preview->y, print->y, pixel_mm) << what << ", y";
}

TEST_F(PreviewAndPrint, BothViewsShowTheCardWhereThePrintPutsIt) {
  fs::create_directories(dir_ / "smples");
  make_card((dir_ / "smples" / "card.pdf").string());
  start();
  cifron::State& s = state();
  dialogs_.answer((dir_ / "smples" / "card.pdf").string());
  s.maket_btn.call("invoke");
  interp().update();
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  ASSERT_EQ(s.maketXmm, 89);
  ASSERT_EQ(s.maketYmm, 57);
  tick(s.checkbutton_maket, s.maket_vopros);
  tick(s.enabled_checkbutton, s.duplicat_vopros);
  set(s.total_duplicat_onX_tf, "2");
  set(s.total_duplicat_onY_tf, "5");
  interp().call({"event", "generate", s.total_duplicat_onY_tf.path(), "<Leave>"});
  tick(s.checkbutton_group, s.group_vopros);
  tick(s.checkbutton_crop, s.crop_vopros);
  set(s.first_number_tf, "1");
  set(s.end_number_tf, "10");
  set(s.total_digits_tf, "6");
  set(s.font_size_tf, "16");
  s.number_posX_mm.set(std::to_string(kNumberXMm));
  s.number_posY_mm.set(std::to_string(kNumberYMm));
  s.font_color_RGB = "(255, 0, 0)";

  // The template view: its composite is the copy alone, at 300 dpi over the card's page.
  s.mode_preview.set(cifron::kModeTemplateOnly);
  po::refresh_sample(s, s.font_name, s.font_path);
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  const doc::Image copy_view = composite();
  EXPECT_NEAR(copy_view.width() / kPxPerMm, kWidthMm, 0.1);
  EXPECT_NEAR(copy_view.height() / kPxPerMm, kHeightMm, 0.1);
  const double copy_pixel = kWidthMm / s.sample_picture.width();  // shown 750 wide
  // The whole sheet: shown 800 high.
  s.mode_preview.set(cifron::kModeWholeSheet);
  po::refresh_sample(s, s.font_name, s.font_path);
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  const doc::Image sheet_view = composite();
  const double sheet_pixel = 297.0 / s.sample_picture.height();

  s.print_btn.call("invoke");
  interp().update();
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  const fs::path result = dir_ / "pdf" / "Numbers-1-10.pdf";
  ASSERT_TRUE(fs::is_regular_file(result));
  const doc::Image print = doc::render_page(result.string(), 300, 0).picture;

  // Copy (1, 1) of the grouped block holds the first number.
  const PointMm first{(210 - 2 * kWidthMm) / 2, (297 - 5 * kHeightMm) / 2};
  const CopyFinds in_print = copy_finds(print, first);
  const CopyFinds in_copy_view = copy_finds(copy_view, {0, 0});
  const CopyFinds in_sheet_view = copy_finds(sheet_view, first);
  ASSERT_TRUE(in_print.inner_mark);
  EXPECT_NEAR(in_print.inner_mark->x, kInnerMarkMm[0] + kInnerMarkMm[2] / 2, 0.05);
  EXPECT_NEAR(in_print.inner_mark->y, kInnerMarkMm[1] + kInnerMarkMm[2] / 2, 0.05);
  expect_same(in_print.bleed_mark, in_copy_view.bleed_mark, copy_pixel, "template view: the mark in the bleed");
  expect_same(in_print.inner_mark, in_copy_view.inner_mark, copy_pixel, "template view: the inner mark");
  expect_same(in_print.number, in_copy_view.number, copy_pixel, "template view: the number");
  expect_same(in_print.bleed_mark, in_sheet_view.bleed_mark, sheet_pixel, "sheet view: the mark in the bleed");
  expect_same(in_print.inner_mark, in_sheet_view.inner_mark, sheet_pixel, "sheet view: the inner mark");
  expect_same(in_print.number, in_sheet_view.number, sheet_pixel, "sheet view: the number");
  // The copies touch with their bleed: the bleed mark of copy (2, 1) stands right beside the
  // right edge of copy (1, 1).
  const CopyFinds second = copy_finds(print, {first.x + kWidthMm, first.y});
  expect_same(in_print.bleed_mark, second.bleed_mark, 0.05, "the bleed mark of the next copy");

  // The left crop mark on the first row's top trim line, 3 to 8 mm left of the block, in the
  // print and in the sheet view alike.
  const AreaMm left_mark{first.x - 8, first.y + kBleedMm - 1, first.x - 3, first.y + kBleedMm + 1};
  const std::optional<PointMm> mark_print = centre_of(print, {0, 0}, left_mark, black);
  ASSERT_TRUE(mark_print);
  EXPECT_NEAR(mark_print->y, first.y + kBleedMm, 0.1);
  expect_same(mark_print, centre_of(sheet_view, {0, 0}, left_mark, black), sheet_pixel, "the left crop mark");

  // Kept for a look beside the tests: the print, and both composites.
  const fs::path kept = fs::path(TEST_APP_DIR).parent_path() / "preview_print_pictures";
  fs::create_directories(kept);
  print.save_png((kept / "card_print.png").string());
  copy_view.save_png((kept / "card_template_view.png").string());
  sheet_view.save_png((kept / "card_sheet_view.png").string());
}

}  // namespace
