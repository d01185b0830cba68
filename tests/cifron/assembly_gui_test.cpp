// The output assembly in the real window (run under Xvfb): the print button glues the template
// under the numbers with the font chosen at the press, and a template raster that cannot be
// made changes nothing and says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cifron/preview_output/assembly.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "support/cifron_window_test.hpp"
#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/platform/paths.hpp"

namespace {

namespace fs = std::filesystem;
namespace po = cifron::preview_output;

// SetUp leaves a started window behind for each test. type_template_run then fills in a complete,
// printable job, and the failure tests spoil one thing on disk before they press the button; maket
// is empty until that helper has run.
class AssemblyOverTheWindow : public testing_support::CifronWindowTest {
 protected:
  void SetUp() override {
    CifronWindowTest::SetUp();
    start();
  }
  void type(const tk::Widget& entry, const std::string& text) {
    // Tk ignores insert and delete on a disabled entry, so the entry is enabled first; it stays
    // enabled afterwards.
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
    // Reading the text back catches an entry check that turned it down. A failed ASSERT in a
    // helper leaves only the helper, so the calling test still runs on.
    ASSERT_EQ(entry.call("get"), text);
  }
  // 1 to 10 on an A4 sheet of 2 × 5 grouped numbers over an A4-wide template with 3 mm bleed.
  void type_template_run() {
    auto& s = state();
    maket = dir_ / "maket.pdf";
    // The outer box measures 272 × 158 pt, from -8.5 to 263.5 and from -8.5 to 149.5; the inner
    // one of 255 × 141 pt lies 8.5 pt inside it on every side.
    doc_test::make_pdf(maket.string(),
                       {{{-8.5, -8.5, 263.5, 149.5}, {}, {0, 0, 255, 141}, 0, doc_test::text_at(10, 60, "TMARK")}});
    s.filename_maket = maket.string();
    s.maket_vopros.set("да");
    s.font_name_combobox.call("set", {"Arial"});
    type(s.first_number_tf, "1");
    type(s.end_number_tf, "10");
    type(s.total_digits_tf, "6");
    type(s.font_size_tf, "12");
    s.number_posX_mm.set("20");
    s.number_posY_mm.set("15");
    s.duplicat_vopros.set("да");
    // 2 × 5 copies give ten places, so the numbers 1 to 10 fill exactly one sheet.
    type(s.total_duplicat_onX_tf, "2");
    type(s.total_duplicat_onY_tf, "5");
    s.number_copy_vopros.set("нет");
    s.seriya_vopros.set("нет");
    type(s.page_sizeX_tf, "210");
    type(s.page_sizeY_tf, "297");
    s.type_numeration_vopros.set("нет");
    s.group_vopros.set("да");
    s.crop_vopros.set("нет");
  }
  // Asks Tk by widget path, so the answer does not depend on a handle kept in State.
  bool loading_left() { return tk::Widget(interp(), state().second_frame.child_path("frame_loading")).exists(); }
  bool has_line(const std::string& wanted) const {
    const auto lines = lines_since_mark();
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  }

  fs::path maket;
};

TEST_F(AssemblyOverTheWindow, ThePrintButtonGluesTheTemplateUnderTheNumbersInTheFontOfThePress) {
  type_template_run();
  fs::copy_file(doc_test::serif_path(), dir_ / "data" / "serif.ttf");
  state().font_name = "Liberation Serif";
  // The combo box still says Arial from type_template_run. The numbers can come out in Serif only
  // if the print takes its font from these two fields.
  state().font_path = "data\\serif.ttf";
  mark();
  state().print_btn.call("invoke");

  ASSERT_EQ(dialogs_.shown.size(), 1u) << dialogs_.shown.front().message;
  EXPECT_EQ(dialogs_.shown[0].title, "Инфо");
  EXPECT_FALSE(loading_left());
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"pdf\\Numbers-1-10.pdf"});
  EXPECT_TRUE(has_line("Запущена склейка PDF"));
  EXPECT_TRUE(has_line("Liberation Serif data\\serif.ttf"));
  EXPECT_EQ(state().crop_size_pt, 8.5);
  // 8.5 pt are 2.9986 mm, kept as 3.0.
  EXPECT_EQ(state().crop_size_mm, 3.0);
  EXPECT_EQ(state().maketXmm, 96);  // 272 pt: 1134 px, 96.01 mm
  // Whole millimetres are cut, not rounded: 55.79 becomes 55.
  EXPECT_EQ(state().maketYmm, 55);  // 158 pt: 659 px, 55.79 mm
  EXPECT_EQ(state().print_btn.cget("-state"), "normal");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "Cifron-makets-paper.pdf"));

  const std::string result = (dir_ / "pdf" / "Numbers-1-10.pdf").string();
  ASSERT_EQ(doc::PdfSource(result).page_count(), 1);
  std::vector<double> marker_left, number_left;
  std::vector<std::string> numbers;
  for (const auto& word : doc_test::words_on_page(result, 0)) {
    // TMARK is the template's only word, so every other word counts as a number. A stray text on
    // the page would break the count of ten below.
    if (word.text == "TMARK") {
      marker_left.push_back(word.glyph_left.at(0));
    } else {
      numbers.push_back(word.text);
      number_left.push_back(word.glyph_left.at(0));
      EXPECT_NE(word.font.find("Serif"), std::string::npos) << word.text << " in " << word.font;
    }
  }
  EXPECT_EQ(numbers.size(), 10u);
  ASSERT_EQ(marker_left.size(), 10u);
  std::sort(marker_left.begin(), marker_left.end());
  // The block of media boxes 2 × 272 pt centred on the sheet; the page origin 8.5 pt in.
  const double first = ((210 / 25.4 * 72 - 544) / 2 + 8.5 + 10) * 25.4 / 72;
  // In numbers: the sheet is 595.28 pt wide, which leaves a margin of 25.64 pt; with 18.5 pt
  // added, the left column's marker stands at 44.14 pt, or 15.57 mm. The right column follows
  // 95.96 mm later.
  EXPECT_NEAR(marker_left.front(), first, 0.3);
  EXPECT_NEAR(marker_left.back(), first + 272 * 25.4 / 72, 0.3);
  // The numbers stand on their copies: 20 mm into each media box, less the correction of 12 pt
  // (1.026 mm), plus the text cell's inner margin of 1 mm.
  std::sort(number_left.begin(), number_left.end());
  // Taking the 18.5 pt off again gives the left edge of the first media box, about 9.04 mm, from
  // which the numbers are measured.
  const double media_left = first - (8.5 + 10) * 25.4 / 72;
  EXPECT_NEAR(number_left.front() - media_left, 20 - 1.026 + 1, 0.3);
  EXPECT_NEAR(number_left.back() - number_left.front(), 272 * 25.4 / 72, 0.3);
}

TEST_F(AssemblyOverTheWindow, ARasterThatCannotBeMadeChangesNothing) {
  auto& s = state();
  s.print_btn.configure({{"-state", "disabled"}});
  // Made-up values that this template could not produce, so that any write before the throw shows
  // up in the checks below.
  s.maketXmm = 123;
  s.maketYmm = 45;
  s.crop_size_mm = 7.0;
  // The file exists but cannot be read as a PDF, so the failure comes from its content and not
  // from a missing path.
  doc_test::write_file((dir_ / "bad.pdf").string(), "not a pdf");
  s.filename_maket = (dir_ / "bad.pdf").string();
  mark();
  EXPECT_THROW(po::refresh_maket_img(s, 300), toolkit::UserError);
  EXPECT_EQ(s.maketXmm, 123);
  EXPECT_EQ(s.maketYmm, 45);
  EXPECT_EQ(s.crop_size_mm, 7.0);
  EXPECT_EQ(s.print_btn.cget("-state"), "disabled");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "maket_n.png"));
  EXPECT_TRUE(lines_since_mark().empty());
}

TEST_F(AssemblyOverTheWindow, APrintWhoseRasterCannotBeWrittenShowsTheCause) {
  type_template_run();
  fs::create_directories(dir_ / "data" / "maket_n.png");  // a folder where the picture goes
  const int before_x = state().maketXmm;
  state().print_btn.call("invoke");

  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  // rfind with position 0 can match only at the start, so this checks that the message begins with
  // the sentence.
  EXPECT_EQ(dialogs_.shown[0].message.rfind("Не удалось подготовить макет квитанции к печати.\n", 0), 0u)
      << dialogs_.shown[0].message;
  EXPECT_NE(dialogs_.shown[0].message.find("maket_n.png"), std::string::npos) << dialogs_.shown[0].message;
  EXPECT_FALSE(loading_left());
  EXPECT_EQ(state().maketXmm, before_x);
  // is_empty throws when the path is missing, so this also needs the pdf folder itself to be
  // there.
  EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
  EXPECT_TRUE(opener_->opened.empty());
}

TEST_F(AssemblyOverTheWindow, AResultFolderOfTheSameNameIsRefusedAndNoFileLeft) {
  type_template_run();
  // The folder takes the very name the run from 1 to 10 gives its result.
  fs::create_directories(dir_ / "pdf" / "Numbers-1-10.pdf");
  state().print_btn.call("invoke");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  EXPECT_FALSE(loading_left());
  EXPECT_TRUE(fs::is_directory(dir_ / "pdf" / "Numbers-1-10.pdf"));
  // Listing the whole folder also catches a leftover under some other name, which a check of the
  // result path would miss.
  std::vector<fs::path> in_pdf;
  for (const auto& e : fs::directory_iterator(dir_ / "pdf")) in_pdf.push_back(e.path().filename());
  EXPECT_EQ(in_pdf, std::vector<fs::path>{"Numbers-1-10.pdf"});
  EXPECT_TRUE(opener_->opened.empty());
}

// The correction measures data\Arial.ttf, whatever its letter case, and not the font printed.
TEST_F(AssemblyOverTheWindow, TheCorrectionMeasuresTheProgramsArialInAnyLetterCase) {
  type_template_run();
  // Without a template the run depends on the fonts alone, so the second press can be tied to the
  // missing Arial.
  state().maket_vopros.set("нет");
  fs::copy_file(doc_test::serif_path(), dir_ / "data" / "serif.ttf");
  state().font_name = "Liberation Serif";
  state().font_path = "data\\serif.ttf";
  fs::remove(dir_ / "data" / "Arial.ttf");
  // Only the lower-case file may be left here; otherwise the first press would prove nothing about
  // letter case.
  ASSERT_TRUE(fs::is_regular_file(dir_ / "data" / "arial.ttf"));
  state().print_btn.call("invoke");
  ASSERT_EQ(dialogs_.shown.size(), 1u) << dialogs_.shown.back().message;
  EXPECT_EQ(dialogs_.shown[0].title, "Инфо");

  fs::remove(dir_ / "data" / "arial.ttf");
  // The first press's result and box are cleared away, so the checks below see only what the
  // second press does. It must fail although the Serif font to print with is still in place.
  fs::remove(dir_ / "pdf" / "Numbers-1-10.pdf");
  dialogs_.shown.clear();
  state().print_btn.call("invoke");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  EXPECT_NE(dialogs_.shown[0].message.find("Arial.ttf"), std::string::npos) << dialogs_.shown[0].message;
  EXPECT_FALSE(loading_left());
  EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
}

// The settings load meets a template it cannot rasterise: the box names the cause, the load
// goes on without the template, the loading screen is gone.
TEST_F(AssemblyOverTheWindow, ALoadedTemplateThatCannotBeRasterisedIsToldInABox) {
  // The window from SetUp is dropped, State with its widget handles before the interpreter,
  // because the settings have to be in place before start() builds a new one.
  state_.reset();
  interp_.reset();
  fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "settings-c-template.csf", dir_ / "settings-c.csf",
                fs::copy_options::overwrite_existing);
  fs::create_directories(dir_ / "smples");
  doc_test::write_file((dir_ / "smples" / "maket.pdf").string(), "not a pdf");
  dialogs_.shown.clear();
  start();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  EXPECT_NE(dialogs_.shown[0].message.find("maket.pdf"), std::string::npos) << dialogs_.shown[0].message;
  EXPECT_FALSE(state().shared.frame_loading.exists());
  // The unusable path is not kept: the field goes back to the value for no chosen template.
  EXPECT_EQ(state().filename_maket, cifron::kNotChosen);
  EXPECT_FALSE(fs::exists(dir_ / "data" / "maket_n.png"));
}

}  // namespace
