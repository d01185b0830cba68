// The preview refresh over the window (run under Xvfb): the blank sheet until the first
// picture, the two views with their titles and shown sizes, the hint over a template, and the
// builders that stop early, which leave the picture and the title as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cifron/composition/production.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "support/cifron_window_test.hpp"
#include "support/doc_fixtures.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"

namespace po = cifron::preview_output;
namespace fs = std::filesystem;

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

class CifronPreview : public testing_support::CifronWindowTest {
 protected:
  // Types `text` into `entry`, whatever its state.
  static void type(const tk::Widget& entry, const std::string& text) {
    const std::string was = entry.cget("-state");
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
    entry.configure({{"-state", was}});
  }
  void refresh() { po::refresh_sample(state()); }
  // data/sample_n.png once the last refresh has written it.
  doc::Image working_picture() {
    state().working_picture.wait();
    return doc::Image::load_png((dir_ / "data" / "sample_n.png").string());
  }
  std::string title() { return state().title_sample_lb.cget("-text"); }
  std::string shown_photo() { return state().img_paper.cget("-image"); }
  std::string shown_size() {
    return std::to_string(state().sample_picture.width()) + "x" + std::to_string(state().sample_picture.height());
  }

  // A template of width x height mm (a grey frame around a black block), its 300-dpi raster in
  // data/maket_n.png and the sizes that raster gives, chosen with its print switched on.
  void choose_template(double width_mm, double height_mm, double bleed_mm = 0) {
    const double w = width_mm * kPtPerMm, h = height_mm * kPtPerMm, b = bleed_mm * kPtPerMm;
    doc_test::PageSpec page;
    page.media = {-b, -b, w - b, h - b};
    page.trim = {0, 0, w - 2 * b, h - 2 * b};
    page.content = "0.6 g " + std::to_string(-b) + " " + std::to_string(-b) + " " + std::to_string(w) + " " +
                   std::to_string(h) + " re f 0 g " + std::to_string(w * 0.25) + " " + std::to_string(h * 0.25) + " " +
                   std::to_string(w * 0.25) + " " + std::to_string(h * 0.25) + " re f\n" +
                   doc_test::text_at(10, h * 0.6, "KVITANCIYA", 14);
    const std::string file = (dir_ / "maket.pdf").string();
    doc_test::make_pdf(file, {page});
    const doc::RasterSize size = doc::rasterize_page(file, 300, (dir_ / "data" / "maket_n.png").string(), 0);
    state().filename_maket = file;
    state().maketXmm = static_cast<int>(size.width * 2.54 / 300 * 10);
    state().maketYmm = static_cast<int>(size.height * 2.54 / 300 * 10);
    state().maket_vopros.set("да");
    state().mode_preview.set(cifron::kModeTemplateOnly);
  }
};

TEST_F(CifronPreview, TheBlankSheetStandsUntilAPictureCanBeDrawnAndTheStartGoesOn) {
  make();
  // the start-up refresh cannot write its PDF: a folder has its name
  fs::create_directories(dir_ / "data" / "sample_n.pdf");
  cifron::start_up(state());
  interp().update();
  EXPECT_FALSE(state().shared.frame_loading.exists());  // the start-up ended
  EXPECT_EQ(state().img_paper.winfo("class"), "Canvas");
  EXPECT_EQ(state().img_paper.cget("-width"), "588");
  EXPECT_EQ(state().img_paper.cget("-height"), "831");
  // made before the settings were loaded, when the size box was still empty
  EXPECT_EQ(title(), "Превью листа ()");
  EXPECT_EQ(dialogs_.shown.size(), 0u);
  bool said = false;
  for (const std::string& line : console_lines()) said = said || line.rfind("Превью не обновлено: ", 0) == 0;
  EXPECT_TRUE(said) << console_.str();

  fs::remove(dir_ / "data" / "sample_n.pdf");
  refresh();
  EXPECT_EQ(state().img_paper.winfo("class"), "Label");
  EXPECT_EQ(shown_size(), "565x800");
  const std::string grid = interp().call({"grid", "info", state().img_paper.path()});
  EXPECT_NE(grid.find("-row 2"), std::string::npos) << grid;
  EXPECT_NE(grid.find("-column 0"), std::string::npos) << grid;
  EXPECT_NE(grid.find("-sticky nw"), std::string::npos) << grid;
  // one preview widget in row 2
  EXPECT_EQ(interp().call({"grid", "slaves", state().img_blank_frame.path(), "-row", "2"}), state().img_paper.path());
}

TEST_F(CifronPreview, TheWholeSheetIsShownBySheetEntriesAndTheCompositeIsWrittenAt300Dpi) {
  start();
  // the template-only word with a template size of 0 x 0 (the default settings') shows the sheet
  state().mode_preview.set(cifron::kModeTemplateOnly);
  ASSERT_EQ(state().maketXmm, 0);
  refresh();
  EXPECT_EQ(title(), "Превью листа (А4)");
  EXPECT_EQ(shown_size(), "565x800");
  const doc::Image composite = working_picture();
  EXPECT_EQ(composite.width(), 2481);
  EXPECT_EQ(composite.height(), 3508);

  const struct {
    const char* width;
    const char* height;
    const char* shown;
  } cases[] = {{"297", "210", "750x530"}, {"300", "300", "800x800"}, {"210", "297", "565x800"}};
  for (const auto& c : cases) {
    type(state().page_sizeX_tf, c.width);
    type(state().page_sizeY_tf, c.height);
    refresh();
    EXPECT_EQ(shown_size(), c.shown) << c.width << " x " << c.height;
  }

  // a sheet too large for a 300-dpi picture is written smaller, in proportion
  type(state().page_sizeX_tf, "1000");
  type(state().page_sizeY_tf, "1000");
  refresh();
  EXPECT_EQ(shown_size(), "800x800");
  const doc::Image large = working_picture();
  EXPECT_LE(static_cast<long long>(large.width()) * large.height(), doc::kMaxPicturePixels);
  EXPECT_EQ(large.width(), large.height());

  // a sheet entry being typed: the picture stays, the console says why
  const std::string photo = shown_photo();
  type(state().page_sizeY_tf, "");
  mark();
  refresh();
  EXPECT_EQ(shown_photo(), photo);
  EXPECT_EQ(lines_since_mark().back(), "Превью не обновлено: ширина и высота листа не указаны целыми числами");
}

TEST_F(CifronPreview, TheTemplateViewIsTheTemplateSizedWithItsTitleAndHint) {
  start();
  // without a template the picture leaves the hint label as it is
  const std::string hint_before = state().shared.tip_lb.cget("-text");
  interp().call({"event", "generate", state().img_paper.path(), "<Enter>"});
  EXPECT_EQ(state().shared.tip_lb.cget("-text"), hint_before);
  interp().call({"event", "generate", state().img_paper.path(), "<Leave>"});
  EXPECT_EQ(state().shared.tip_lb.cget("-text"), hint_before);

  choose_template(100, 50);
  ASSERT_EQ(state().maketXmm, 100);
  ASSERT_EQ(state().maketYmm, 50);
  mark();
  refresh();
  EXPECT_EQ(title(), "Превью макета (100 x 50 мм)");
  EXPECT_EQ(shown_size(), "750x375");
  EXPECT_EQ(hint_of(state().img_paper.path()), po::kPreviewTemplateHint);
  const auto lines = lines_since_mark();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], state().number_posX_mm.get());
  EXPECT_EQ(lines.back(), "Создан превью");
  EXPECT_EQ(state().file_name, platform::resolve("data\\sample_n.pdf"));

  // the composite: the template under the texts, at 300 dpi over the template's page
  const doc::Image composite = working_picture();
  EXPECT_EQ(composite.width(), 1182);
  EXPECT_EQ(composite.height(), 591);
  EXPECT_EQ(composite.pixel(10, 580), (doc::Rgb8{153, 153, 153}));  // the grey frame
  EXPECT_EQ(composite.pixel(400, 400), (doc::Rgb8{0, 0, 0}));       // the block

  // the template's print switched off: the preview still lays it under the texts; no template
  // chosen: the texts alone
  state().maket_vopros.set("нет");
  refresh();
  EXPECT_EQ(working_picture().pixel(400, 400), (doc::Rgb8{0, 0, 0}));
  state().filename_maket = cifron::kNotChosen;
  refresh();
  EXPECT_EQ(title(), "Превью макета (100 x 50 мм)");
  EXPECT_EQ(working_picture().pixel(400, 400), (doc::Rgb8{255, 255, 255}));
  const std::string hint_now = state().shared.tip_lb.cget("-text");
  interp().call({"event", "generate", state().img_paper.path(), "<Enter>"});
  EXPECT_EQ(state().shared.tip_lb.cget("-text"), hint_now);
  state().filename_maket = (dir_ / "maket.pdf").string();

  // a tiny template is scaled up to 750 wide
  choose_template(20, 10);
  refresh();
  EXPECT_EQ(title(), "Превью макета (20 x 10 мм)");
  EXPECT_EQ(state().sample_picture.width(), 750);

  // the whole sheet: the sheet's title, and the hint while a template is chosen
  state().mode_preview.set(cifron::kModeWholeSheet);
  refresh();
  EXPECT_EQ(title(), "Превью листа (А4)");
  EXPECT_EQ(shown_size(), "565x800");
  EXPECT_EQ(hint_of(state().img_paper.path()), po::kPreviewTemplateHint);
}

TEST_F(CifronPreview, ABuilderThatStopsKeepsThePictureAndTheTitle) {
  start();
  choose_template(100, 50);
  refresh();
  ASSERT_EQ(title(), "Превью макета (100 x 50 мм)");
  const std::string photo = shown_photo();
  const auto unchanged = [&](const std::string& why) {
    EXPECT_EQ(shown_photo(), photo) << why;
    EXPECT_EQ(title(), "Превью макета (100 x 50 мм)") << why;
    EXPECT_EQ(state().img_paper.winfo("class"), "Label") << why;
  };

  // font size 0: a console line naming the field, no box
  type(state().font_size_tf, "0");
  dialogs_.shown.clear();
  mark();
  refresh();
  unchanged("font size 0");
  EXPECT_TRUE(dialogs_.shown.empty());
  ASSERT_FALSE(lines_since_mark().empty());
  EXPECT_EQ(lines_since_mark().back().rfind("Превью не обновлено: ", 0), 0u);
  EXPECT_NE(lines_since_mark().back().find("«Высота НОМЕРА и СЕРИИ (pt)»"), std::string::npos);
  type(state().font_size_tf, "16");

  // a font the writer rejects: its "Инфо" box with the name
  doc_test::write_file((dir_ / "data" / "broken.ttf").string(), "not a font");
  state().font_path = "data\\broken.ttf";
  state().font_name_combobox.call("set", {"Broken Font"});
  dialogs_.shown.clear();
  refresh();
  unchanged("rejected font");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Инфо");
  EXPECT_EQ(dialogs_.shown[0].message, cifron::composition::font_not_supported_message("Broken Font"));
  state().font_path = "data\\arial.ttf";
  state().font_name_combobox.call("set", {"Arial"});

  // the template's raster has gone
  fs::remove(dir_ / "data" / "maket_n.png");
  dialogs_.shown.clear();
  refresh();
  unchanged("raster gone");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  EXPECT_EQ(dialogs_.shown[0].message, cifron::composition::kRasterMissingMessage);

  // and a good build replaces both again
  choose_template(100, 50);
  refresh();
  EXPECT_NE(shown_photo(), photo);

  // the whole sheet: a run that stops at its range notice keeps them too
  state().mode_preview.set(cifron::kModeWholeSheet);
  refresh();
  ASSERT_EQ(title(), "Превью листа (А4)");
  const std::string sheet_photo = shown_photo();
  type(state().end_number_tf, "0");
  dialogs_.shown.clear();
  state().mode_preview.set(cifron::kModeTemplateOnly);
  state().maketXmm = 0;  // a template size of 0 takes the whole-sheet view under the other word
  refresh();
  EXPECT_EQ(shown_photo(), sheet_photo);
  EXPECT_EQ(title(), "Превью листа (А4)");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].message, cifron::composition::kRangeMessage);
}

// The window tests count refreshes and compare whole console sequences through the fixture's
// fold; here it is held to what the refresh really writes.
TEST_F(CifronPreview, EachRefreshFoldsIntoOneLineAndTheLinesAroundItStay) {
  start();
  auto& s = state();
  s.page_size_combobox.call("set", {"Свой размер"});
  s.page_orientation_combobox.call("set", {"Портретная"});
  type(s.page_sizeX_tf, "400");
  type(s.page_sizeY_tf, "300");
  mark();
  console_ << "before" << std::endl;
  refresh();  // turns the sheet landscape first: the check's lines are the refresh's too
  EXPECT_EQ(s.page_orientation_combobox.call("get"), "Альбомная");
  type(s.page_sizeY_tf, "");
  refresh();  // stops at the emptied entry
  choose_template(100, 50);
  refresh();
  console_ << "after" << std::endl;
  const std::vector<std::string> lines = lines_since_mark();
  EXPECT_EQ(fold_refreshes(lines),
            (std::vector<std::string>{"before", refresh_line(s.font_name, s.font_path),
                                      "Превью не обновлено: ширина и высота листа не указаны целыми числами",
                                      std::string(testing_support::kTemplateViewRefresh), "after"}))
      << console_.str();
  EXPECT_EQ(refreshes(), 3);
  // a refresh cut short has no end line: its lines stay for the test to see
  const std::vector<std::string> cut(lines.begin(), lines.begin() + 4);
  EXPECT_EQ(fold_refreshes(cut), cut);
  EXPECT_EQ(testing_support::count_refreshes(cut), 0);
}

}  // namespace
