// A print shop's whole numbering job on the real window, from the runnable folder's sample
// receipt: the template chosen through its dialog, ten copies a sheet grouped with crop marks,
// stack order, a series, then the print; the result is read back page by page.
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cifron/state.hpp"
#include "support/cifron_window_test.hpp"
#include "support/test_files.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/opener.hpp"

namespace {

namespace fs = std::filesystem;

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
};

TEST_F(NumberingJob, ReceiptsTenASheetGroupedWithCropMarksInStackOrder) {
  fs::create_directories(dir_ / "smples");
  fs::copy_file(fs::path(TEST_APP_DIR) / "smples" / "Квитанция.pdf", dir_ / "smples" / "Квитанция.pdf");
  start();
  cifron::State& s = state();

  dialogs_.answer((dir_ / "smples" / "Квитанция.pdf").string());
  s.maket_btn.call("invoke");
  interp().update();
  ASSERT_EQ(dialogs_.count("error"), 0) << dialogs_.last().message;
  ASSERT_EQ(s.filename_maket_cut.value_or(""), "Квитанция.pdf");
  EXPECT_EQ(s.maketXmm, 96);
  EXPECT_EQ(s.maketYmm, 56);
  // Choosing a template does not yet print it: that is the option's own tick.
  EXPECT_EQ(s.maket_vopros.get(), "нет");
  tick(s.checkbutton_maket, s.maket_vopros);

  tick(s.enabled_checkbutton, s.duplicat_vopros);
  set(s.total_duplicat_onX_tf, "2");
  set(s.total_duplicat_onY_tf, "5");
  interp().call({"event", "generate", s.total_duplicat_onY_tf.path(), "<Leave>"});
  tick(s.checkbutton_group, s.group_vopros);
  tick(s.checkbutton_crop, s.crop_vopros);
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
      const std::string number = std::string(6 - std::to_string(d + 1 + 10 * p).size(), '0') +
                                 std::to_string(d + 1 + 10 * p);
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

}  // namespace
