// A print shop's whole numbering job on the real window, from the runnable folder's sample
// receipt: the template chosen through its dialog, ten copies a sheet grouped with crop marks,
// stack order, a series, then the print; the result is read back page by page. And a bled
// card printed the same way, whose print both previews foretell.
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cifron/preview_output/preview_output.hpp"
#include "cifron/state.hpp"
#include "support/cifron_window_test.hpp"
#include "support/doc_fixtures.hpp"
#include "support/test_files.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/opener.hpp"

namespace {

namespace fs = std::filesystem;
namespace po = cifron::preview_output;

constexpr double kPtPerMm = 72.0 / 25.4;
// Where the number's letters stand from the receipt title's letters on one copy: typed 42 mm
// right of and 10 mm below the title's baseline start, less the text correction of 16 pt and
// the difference of the letters' side bearings and heights, as measured once.
constexpr double kNumberRightOfTitleMm = 41.6;
constexpr double kNumberBelowTitleMm = 9.08;

class NumberingJob : public testing_support::CifronWindowTest {
 protected:
  void set(const tk::Widget& entry, const std::string& text) {
    ASSERT_EQ(entry.cget("-state"), "normal") << entry.path();
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
  }
  // Ticks a check box through its command, as a click does, when it is not ticked yet.
  void tick(const tk::Widget& box, const tk::Var& variable) {
    ASSERT_NE(box.cget("-state"), "disabled") << box.path();
    if (variable.get() != "да") box.call("invoke");
    interp().update();
    ASSERT_EQ(variable.get(), "да") << box.path();
  }
  // Chooses the template at `path` through the template dialog.
  void choose_template(const fs::path& path) {
    dialogs_.answer(path.string());
    state().maket_btn.call("invoke");
    interp().update();
    ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  }
  // Ten copies a sheet, 2 × 5 grouped, with crop marks.
  void two_by_five_grouped_with_marks() {
    cifron::State& s = state();
    tick(s.enabled_checkbutton, s.duplicat_vopros);
    set(s.total_duplicat_onX_tf, "2");
    set(s.total_duplicat_onY_tf, "5");
    interp().call({"event", "generate", s.total_duplicat_onY_tf.path(), "<Leave>"});
    tick(s.checkbutton_group, s.group_vopros);
    tick(s.checkbutton_crop, s.crop_vopros);
  }
};

TEST_F(NumberingJob, ReceiptsTenASheetGroupedWithCropMarksInStackOrder) {
  fs::create_directories(dir_ / "smples");
  fs::copy_file(fs::path(TEST_APP_DIR) / "smples" / "Квитанция.pdf", dir_ / "smples" / "Квитанция.pdf");
  start();
  cifron::State& s = state();

  ASSERT_NO_FATAL_FAILURE(choose_template(dir_ / "smples" / "Квитанция.pdf"));
  ASSERT_EQ(s.filename_maket_cut.value_or(""), "Квитанция.pdf");
  EXPECT_EQ(s.maketXmm, 96);
  EXPECT_EQ(s.maketYmm, 56);
  // Choosing a template does not yet print it: that is the option's own tick.
  EXPECT_EQ(s.maket_vopros.get(), "нет");
  tick(s.checkbutton_maket, s.maket_vopros);

  ASSERT_NO_FATAL_FAILURE(two_by_five_grouped_with_marks());
  ASSERT_EQ(s.type_numeration_vopros.get(), "да");
  tick(s.checkbutton_seriya, s.seriya_vopros);
  set(s.seriya_name_tf, "АБ");
  set(s.first_number_tf, "1");
  set(s.end_number_tf, "100");
  set(s.total_digits_tf, "6");

  const std::size_t boxes_before = dialogs_.shown.size();
  s.print_btn.call("invoke");
  interp().update();
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  ASSERT_GT(dialogs_.shown.size(), boxes_before);
  EXPECT_EQ(dialogs_.last().title, "Инфо");
  const fs::path result = dir_ / "pdf" / "Numbers-1-100.pdf";
  ASSERT_TRUE(fs::is_regular_file(result));
  ASSERT_EQ(opener_->opened.size(), 1u);
  EXPECT_FALSE(s.shared.frame_loading.exists());
  EXPECT_FALSE(s.print_btn.cget("-state") == "disabled");

  // Ten sheets; on sheet d (from 0) the cells hold d + 1, d + 11, …, d + 91 in stack order,
  // each on a copy of the receipt, with the series beside it.
  const auto document = testing_support::open_pdf(result);
  ASSERT_TRUE(document);
  ASSERT_EQ(document->pages(), 10);
  const doc::PdfSource glued(result.string());
  for (int d = 0; d < 10; ++d) {
    const doc::PdfBox media = glued.boxes(d).media;
    EXPECT_NEAR(media.right, 595.276, 0.01);
    EXPECT_NEAR(media.top, 841.89, 0.01);
    const std::unique_ptr<poppler::page> page(document->create_page(d));
    std::map<std::string, poppler::rectf> boxes;
    int receipts = 0, series = 0;
    std::vector<poppler::rectf> titles;
    for (const poppler::text_box& box : page->text_list()) {
      const std::string text = testing_support::utf8(box.text());
      if (text == "КВИТАНЦИЯ") {
        ++receipts;
        titles.push_back(box.bbox());
      }
      if (text == "АБ") ++series;
      boxes[text] = box.bbox();
    }
    EXPECT_EQ(receipts, 10) << "copies under sheet " << d + 1;
    EXPECT_EQ(series, 10) << "series on sheet " << d + 1;
    for (int p = 0; p < 10; ++p) {
      const std::string number =
          std::string(6 - std::to_string(d + 1 + 10 * p).size(), '0') + std::to_string(d + 1 + 10 * p);
      ASSERT_TRUE(boxes.count(number)) << number << " on sheet " << d + 1;
      // On its own copy: exactly one receipt title stands at the number's offset from it.
      const poppler::rectf at = boxes[number];
      int copies_under = 0;
      for (const poppler::rectf& title : titles) {
        const double dx = (at.x() - title.x()) / kPtPerMm, dy = (at.y() - title.y()) / kPtPerMm;
        if (std::abs(dx - kNumberRightOfTitleMm) < 0.3 && std::abs(dy - kNumberBelowTitleMm) < 0.3) ++copies_under;
      }
      EXPECT_EQ(copies_under, 1) << number << " on sheet " << d + 1;
    }
  }

  // The crop marks: left of the block (9 mm from the sheet's edge), 3 to 8 mm out, on the
  // first row's top trim line, 3 mm of bleed below the block's top edge at 8.5 mm; nothing of
  // the template reaches there.
  const doc::PdfCanvas canvas(result.string());
  const doc::Image sheet = canvas.render(2480, 3508);
  const auto px = [](double mm) { return static_cast<int>(mm / 25.4 * 300); };
  int dark = 0;
  for (int y = px(10.5); y <= px(12.5); ++y) {
    const doc::Rgb8 c = sheet.pixel(px(3.5), y);
    if (c.r < 128 && c.g < 128 && c.b < 128) ++dark;
  }
  EXPECT_GT(dark, 0) << "a crop mark on the top-left copy's top trim line";
  EXPECT_EQ(sheet.pixel(px(3.5), px(20)).r, 255) << "white between the marks";
  // Kept for a look beside the tests: the print as the shop gets it.
  const fs::path kept = fs::path(TEST_APP_DIR).parent_path() / "preview_print_pictures";
  fs::create_directories(kept);
  fs::copy_file(result, kept / "receipts_2x5.pdf", fs::copy_options::overwrite_existing);
}

// A card of fractional millimetres with 2 mm of bleed, whose crop box is its trim box, printed
// 2 × 5 grouped with crop marks: the print's page 1 and both previews' composites are drawn at
// 300 dpi, and the card's own marks, the number and a crop mark found in each stand alike
// within one pixel of the picture the preview shows.
constexpr double kPxPerMm = 300 / 25.4;

// ---------------------------------------------------------------- a card, previewed and printed

// The card: 85.6 × 53.98 mm trimmed, 2 mm of bleed, media box from the origin.
constexpr double kBleedMm = 2;
constexpr double kWidthMm = 85.6 + 2 * kBleedMm, kHeightMm = 53.98 + 2 * kBleedMm;  // 89.6 × 57.98
// Its own marks, black squares in millimetres from its media box's top-left corner: one in
// the bleed, one inside.
constexpr double kBleedMarkMm[] = {0.5, 0.5, 1};  // x, y, side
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
  const auto square = [&](const double(&m)[3]) {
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

void expect_same(const std::optional<PointMm>& print, const std::optional<PointMm>& preview, double pixel_mm,
                 const std::string& what) {
  ASSERT_TRUE(print) << what << " is not in the print";
  ASSERT_TRUE(preview) << what << " is not in the preview";
  EXPECT_NEAR(preview->x, print->x, pixel_mm) << what << ", x";
  EXPECT_NEAR(preview->y, print->y, pixel_mm) << what << ", y";
}

TEST_F(NumberingJob, BothPreviewsShowABledCardWhereThePrintPutsIt) {
  fs::create_directories(dir_ / "smples");
  make_card((dir_ / "smples" / "card.pdf").string());
  start();
  cifron::State& s = state();
  ASSERT_NO_FATAL_FAILURE(choose_template(dir_ / "smples" / "card.pdf"));
  ASSERT_EQ(s.maketXmm, 89);
  ASSERT_EQ(s.maketYmm, 57);
  tick(s.checkbutton_maket, s.maket_vopros);
  ASSERT_NO_FATAL_FAILURE(two_by_five_grouped_with_marks());
  set(s.first_number_tf, "1");
  set(s.end_number_tf, "10");
  set(s.total_digits_tf, "6");
  set(s.font_size_tf, "16");
  s.number_posX_mm.set(std::to_string(kNumberXMm));
  s.number_posY_mm.set(std::to_string(kNumberYMm));
  s.font_color_RGB = "(255, 0, 0)";

  // The template view: its composite is the copy alone, at 300 dpi over the card's page.
  s.mode_preview.set(cifron::kModeTemplateOnly);
  po::refresh_sample(s);
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  s.working_picture.wait();  // the composite is written on its worker
  const doc::Image copy_view = doc::Image::load_png((dir_ / "data" / "sample_n.png").string());
  EXPECT_NEAR(copy_view.width() / kPxPerMm, kWidthMm, 0.1);
  EXPECT_NEAR(copy_view.height() / kPxPerMm, kHeightMm, 0.1);
  const double copy_pixel = kWidthMm / s.sample_picture.width();  // shown 750 wide
  // The whole sheet: shown 800 high.
  s.mode_preview.set(cifron::kModeWholeSheet);
  po::refresh_sample(s);
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  s.working_picture.wait();  // the composite is written on its worker
  const doc::Image sheet_view = doc::Image::load_png((dir_ / "data" / "sample_n.png").string());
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
