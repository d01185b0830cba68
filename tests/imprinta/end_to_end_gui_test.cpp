// A print shop's whole job on the real window, from the runnable folder's samples: a list and a
// template chosen through the dialogs, fixed texts typed, a font picked in the font dialog, the
// template option ticked, then the print.
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "imprinta/state.hpp"
#include "support/imprinta_window_host.hpp"
#include "support/test_files.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/text/pytext.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerMm = 72.0 / 25.4;

TEST(EndToEnd, ListTemplateTextsAndFontBecomeOnePagePerRecordOnTheTemplate) {
  testing_support::ImprintaWindowHost window("end_to_end", TEST_APP_DIR);
  auto opener = std::make_shared<platform::RecordingOpener>();
  auto previous_opener = platform::set_opener(opener);
  window.start();
  imprinta::State& state = window.state();
  tk::Interp& interp = window.interp();
  const fs::path list = window.dir / "samples" / "Список.csv";

  window.dialogs.answer(list.string());
  state.load_csv_button.call("invoke");
  interp.update();
  ASSERT_EQ(state.print_btn.cget("-state"), "normal");
  ASSERT_EQ(state.total_people, 10);

  window.dialogs.answer((window.dir / "samples" / "Макет.pdf").string());
  state.maket_btn.call("invoke");
  interp.update();
  ASSERT_EQ(state.filename_maket_cut, "Макет.pdf");
  state.checkbutton_maket.call("invoke");
  ASSERT_EQ(state.maket_vopros.get(), "1");

  state.fixed_row(1).text_box.text.call("insert", {"1.0", "Награждается"});
  state.fixed_row(4).text_box.text.call("insert", {"1.0", "Директор"});

  // Variable text 1 (the surname) in a serif font at 20 pt, picked in its font dialog.
  const auto serif = std::find_if(state.shared.font_names.begin(), state.shared.font_names.end(),
                                  [](const std::string& name) { return name.find("Serif") != std::string::npos; });
  ASSERT_NE(serif, state.shared.font_names.end());
  state.font_button(5).call("invoke");
  interp.update();
  const tk::Widget font_name(interp, ".window_font.font_frame.font_name_cmb");
  const tk::Widget font_size(interp, ".window_font.font_frame.font_size_tf");
  ASSERT_TRUE(font_name.exists());
  font_name.call("set", {*serif});
  interp.call({"event", "generate", font_name.path(), "<<ComboboxSelected>>"});
  font_size.call("delete", {"0", "end"});
  font_size.call("insert", {"0", "20"});
  tk::Widget(interp, ".window_font.font_frame.close_button").call("invoke");
  interp.update();
  ASSERT_EQ(state.font_button(5).cget("-text"), "20, " + *serif);

  state.print_btn.call("invoke");
  interp.update();
  ASSERT_EQ(window.dialogs.count("error"), 0) << window.dialogs.last().message;
  EXPECT_EQ(window.dialogs.last().title, "Инфо");
  const fs::path result = window.dir / "pdf" / "Imprinted.pdf";
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(platform::open_argument(opener->opened[0]), fs::absolute(result).string());
  EXPECT_FALSE(state.shared.frame_loading.exists());

  const std::vector<std::string> records = text::split_lines(text::decode_cp1251(testing_support::read_bytes(list)));
  const std::vector<std::string> pages = testing_support::page_texts(result);
  ASSERT_EQ(pages.size(), 10u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string surname = text::split(records[p + 1], ";")[0];
    EXPECT_NE(pages[p].find("СЕРТИФИКАТ"), std::string::npos) << "template on page " << p + 1;
    EXPECT_NE(pages[p].find("Награждается"), std::string::npos) << p + 1;
    EXPECT_NE(pages[p].find("Директор"), std::string::npos) << p + 1;
    EXPECT_NE(pages[p].find(surname), std::string::npos) << surname << " on page " << p + 1;
  }

  // The first fixed text sits where its row says: centred on the A4 sheet, its line starting
  // 10 mm down (the glyphs' box begins above the baseline at 12.49 mm).
  const auto document = testing_support::open_pdf(result);
  ASSERT_TRUE(document);
  const std::unique_ptr<poppler::page> page(document->create_page(0));
  bool found = false;
  for (const poppler::text_box& box : page->text_list()) {
    if (testing_support::utf8(box.text()) != "Награждается") continue;
    found = true;
    const poppler::rectf r = box.bbox();
    EXPECT_NEAR((r.x() + r.width() / 2) / kPointsPerMm, 105.0, 0.5);
    EXPECT_GT(r.y() / kPointsPerMm, 6.0);
    EXPECT_LT((r.y() + r.height()) / kPointsPerMm, 14.5);
  }
  EXPECT_TRUE(found);
  platform::set_opener(previous_opener);
}

}  // namespace
