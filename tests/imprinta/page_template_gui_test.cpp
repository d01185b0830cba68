// Option sections 1 and 2, the preview and the font dialog on the real window, under Xvfb:
// the sheet size and orientation picks, the template choice, removal and refusal, the preview
// picture on disk and on screen, and the font dialog's Return, OK, close and colour paths.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/production.hpp"
#include "support/imprinta_window_host.hpp"
#include "support/private_x_server.hpp"
#include "tests/support/tk_focus.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/text/json_text.hpp"

namespace {

namespace fs = std::filesystem;
namespace pt = imprinta::page_template;
using nlohmann::json;

// The text that stands for "no file" in both the template fields and the list's filename_csv. It
// is compared byte for byte with the settings file and the state, so changing a letter here breaks
// the comparisons.
constexpr const char* kNotChosen = "НЕ ВЫБРАН";

// Reads the whole file as bytes, so pictures and settings can be compared exactly. A file that
// cannot be opened gives an empty string, not an error; callers that must tell a missing file from
// an empty one check fs::exists first.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A one-page PDF of w x h points filled with one colour.
void write_filled_pdf(const fs::path& path, double w, double h, double r, double g, double b) {
  // Sizes are in points, 72 to the inch: 595.28 x 841.89 is 210 x 297 mm, and 283.46 is 283.46 /
  // 72 x 25.4 = 100 mm.
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  // The context holds a reference to the surface, so both are released. Dropping the last one
  // finishes the PDF, which makes the file complete when the function returns.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The settings document as far as the template handlers read it: eight titled sections, the
// template section at its defaults.
json settings_document() {
  // The version record takes index 0, so section n sits at index n. In section 2, item 1 is the
  // print flag, and items 2 to 6 are the template's path, folder, file name, width and height in
  // mm.
  json document = json::array();
  document.push_back({"Настройки 1-го раздела", "1.7"});
  document.push_back({"Настройки 1-го раздела", "А4", "Портретная", 210, 297});
  document.push_back({"Настройки 2-го раздела", 0, kNotChosen, kNotChosen, kNotChosen, 0, 0});
  for (int section = 3; section <= 7; ++section) document.push_back({"Раздел " + std::to_string(section)});
  return document;
}

// Gives a test a started window and the means to drive it as a user would: values go into the
// widgets, then a command or an event runs the handler. The outcome is read back from the state,
// the files under dir(), the scripted dialogs and the console text.
class PageTemplateWindow : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<testing_support::ImprintaWindowHost>(
        std::string("page_") + testing::UnitTest::GetInstance()->current_test_info()->name(), TEST_APP_DIR);
    window_->start();
    // Set after start(), so the handlers under test begin from this document and not from whatever
    // the start left in the state.
    state().settings_all = settings_document();
  }
  // The window must go here and not wait for the destructor. Members of a derived fixture are
  // destroyed before those of this class, so the private X server of KeyedPageTemplateWindow would
  // otherwise end while the window still used it.
  void TearDown() override { window_.reset(); }

  imprinta::State& state() { return window_->state(); }
  tk::Interp& interp() { return window_->interp(); }
  tk::ScriptedDialogs& dialogs() { return window_->dialogs; }
  const fs::path& dir() { return window_->dir; }
  std::string console() { return window_->console.str(); }
  std::string find(const std::string& suffix) { return window_->find(suffix); }

  fs::path sample_template() { return dir() / "samples" / "Макет.pdf"; }
  // data/sample_p.png, once the last refresh has written it.
  fs::path sample_png() {
    // Waiting first matters for removals too: a test that deletes the picture and then looks for a
    // new one would be misled if an earlier refresh were still writing it.
    state().working_picture.wait();
    return dir() / "data" / "sample_p.png";
  }
  fs::path maket_png() { return dir() / "data" / "maket_p.png"; }

  // The template dialog answered with `path` ("" cancels), through the button's command.
  void choose(const std::string& path) {
    // The answer has to be ready before the command runs, because the dialog is asked for inside
    // invoke and the scripted one replies at once.
    dialogs().answer(path);
    state().maket_btn.call("invoke");
    interp().update();
  }

  // The widgets of variable rows 1..rows, as the list reader builds them, at X 10 and Y 60, 70, ….
  void make_variable_rows(int rows) {
    // Stands in for the list reader, which is not run in these tests. Rows beyond `rows` keep no
    // widgets, a case the production snapshot has to cope with.
    const tk::Widget frame = tk::make("frame", state().frame_main, "test_variable_rows");
    for (int k = 1; k <= rows; ++k) {
      auto& row = state().variable_row(k);
      row.tabX_tf = tk::make("entry", frame, "variable_tabX_tf_" + std::to_string(k));
      row.tabX_tf.call("insert", {"0", "10"});
      row.tabY_tf = tk::make("entry", frame, "variable_tabY_tf_" + std::to_string(k));
      row.tabY_tf.call("insert", {"0", std::to_string(50 + 10 * k)});
    }
  }

  json settings_on_disk() {
    // The file appears with the first write by a handler. Until then the defaults stand in for it,
    // so a test can compare "before" and "after" even when nothing should have been written.
    const fs::path file = dir() / "settings-i.isf";
    return fs::exists(file) ? text::parse_json(read_file(file)) : settings_document();
  }

  // Path, folder, file name, width and height, in that order, with the two sizes turned into text
  // so that one vector comparison covers the five. A size stored as a string makes get<int> throw,
  // which also fails the test.
  std::vector<std::string> section_2_template_items() {
    const json section = settings_on_disk()[2];
    return {section[2].get<std::string>(), section[3].get<std::string>(), section[4].get<std::string>(),
            std::to_string(section[5].get<int>()), std::to_string(section[6].get<int>())};
  }

  // Collects the five template values of the state so that they can be compared as one. A refused
  // or cancelled choice has to leave the whole set as it was, not just the path.
  pt::TemplateState template_state() {
    return {state().filename_maket, state().filename_maket_path, state().filename_maket_cut, state().maketXmm,
            state().maketYmm};
  }

  // Counts the frame's direct children whose path ends in "icon_delete". Looking at the children,
  // not at the stored icon, also reveals an old icon left under a new one. The length test comes
  // first because size() - 11 would wrap round on a shorter path.
  int cancel_icons() {
    const std::string children = interp().call({"winfo", "children", state().maket_frame.path()});
    int count = 0;
    for (int i = 0; i < tk::to_int(interp().call({"llength", children})); ++i) {
      const std::string child = interp().call({"lindex", children, std::to_string(i)});
      if (child.size() >= 11 && child.compare(child.size() - 11, 11, "icon_delete") == 0) ++count;
    }
    return count;
  }

  bool loading_screen_shown() { return state().shared.frame_loading.exists(); }

  // Tk ignores insert and delete on a disabled entry, and the size entries are disabled for preset
  // sheets. The entry is therefore opened for the edit and then given back the state it had. No
  // key event is sent, so handlers bound to keys do not run.
  void set_entry(const tk::Widget& entry, const std::string& text) {
    const std::string before = entry.cget("-state");
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
    entry.configure({{"-state", before}});
  }

  // Setting a ttk combobox from a script does not raise <<ComboboxSelected>>, so the event is sent
  // by hand. Without it the value would change and the handler would not run.
  void pick(const tk::Widget& combobox, const std::string& value) {
    combobox.call("set", {value});
    interp().call({"event", "generate", combobox.path(), "<<ComboboxSelected>>"});
    interp().update();
  }

  // Replaces the text without refreshing the preview. The new text shows at the next refresh, so
  // tests call this before the step that causes one.
  void set_fixed_text(int n, const std::string& text) {
    const tk::Widget& box = state().fixed_row(n).text_box.text;
    box.call("delete", {"1.0", "end"});
    box.call("insert", {"1.0", text});
  }

  // A key event as the user's key gives it: to the widget that has the focus.
  void key(const tk::Widget& widget, const std::string& sequence) {
    // Tk sends a generated key event to the widget with the focus, whatever path is named. If the
    // focus had not arrived yet, the key would go elsewhere and the test would fail now and then.
    testing_support::focus_and_wait(interp(), widget.path());
    interp().call({"event", "generate", widget.path(), sequence});
    interp().update();
  }

  // When this returns the handler has run, but the picture may still be on its way to disk. Read
  // the file through sample_png(), which waits for it.
  void refresh() {
    // As the refresh button does it: through a callback, whose failures become boxes.
    interp().call({"event", "generate", state().refresh_sample_blank_btn.path(), "<Button-1>"});
    interp().update();
  }

  std::unique_ptr<testing_support::ImprintaWindowHost> window_;
};

// Tests that send key presses run on an X server of their own: the focus they give is not
// taken away by a test running beside them.
class KeyedPageTemplateWindow : public PageTemplateWindow {
 protected:
  testing_support::PrivateXServer server_;  // made before SetUp starts the window
};

// ---------------------------------------------------------------- sheet size and orientation

TEST_F(PageTemplateWindow, SizeAndOrientationPicksSetTheEntries) {
  struct Case {
    const char* name;
    const char* size_before;   // "" keeps "А4"
    const char* width_before;  // "" keeps the entries
    const char* height_before;
    const char* pick_size;         // "" picks nothing
    const char* pick_orientation;  // "" picks nothing
    const char* width;
    const char* height;
    const char* entries_state;
    const char* orientation;  // after the refresh that follows
    const char* title;
  };
  // The rows share one window and each starts from what the row before left, so their order
  // matters. Row 1 leaves the sheet landscape, which is why A3 then gives 420 x 297, and row 3
  // turns that into 297 x 420. The square keeps 250 x 250, and the refresh sets the orientation
  // back to portrait because the width is not the greater number.
  const std::vector<Case> cases = {
      {"A4 turned landscape", "", "", "", "", "Альбомная", "297", "210", "disabled", "Альбомная", "Превью листа (А4)"},
      {"A3 while landscape", "", "", "", "А3", "", "420", "297", "disabled", "Альбомная", "Превью листа (А3)"},
      {"A3 back to portrait", "", "", "", "", "Портретная", "297", "420", "disabled", "Портретная",
       "Превью листа (А3)"},
      {"custom keeps the numbers", "", "", "", "Свой размер", "", "297", "420", "normal", "Портретная",
       "Превью листа (Свой размер)"},
      {"custom 300 x 200 made portrait", "", "300", "200", "", "Портретная", "200", "300", "normal", "Портретная",
       "Превью листа (Свой размер)"},
      {"custom square is never swapped", "", "250", "250", "", "Альбомная", "250", "250", "normal", "Портретная",
       "Превью листа (Свой размер)"},
      {"A4 after custom numbers", "", "123", "456", "А4", "", "210", "297", "disabled", "Портретная",
       "Превью листа (А4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty string means "leave alone", tested by its first character. Width and height are set
    // together, so a row that gives one must give the other.
    if (*c.width_before) {
      set_entry(state().page_sizeX_tf, c.width_before);
      set_entry(state().page_sizeY_tf, c.height_before);
    }
    if (*c.pick_size) pick(state().page_size_combobox, c.pick_size);
    if (*c.pick_orientation) pick(state().page_orientation_combobox, c.pick_orientation);
    EXPECT_EQ(state().page_sizeX_tf.call("get"), c.width);
    EXPECT_EQ(state().page_sizeY_tf.call("get"), c.height);
    EXPECT_EQ(state().page_sizeX_tf.cget("-state"), c.entries_state);
    EXPECT_EQ(state().page_sizeY_tf.cget("-state"), c.entries_state);
    EXPECT_EQ(state().page_sizeX_lb.cget("-state"), c.entries_state);
    EXPECT_EQ(state().page_orientation_combobox.call("get"), c.orientation);
    EXPECT_EQ(state().title_sample_lb.cget("-text"), c.title);
    // The orientation picture follows the choice the refresh leaves.
    const bool portrait = std::string(c.orientation) == "Портретная";
    // The canvas is 45 px wide for the upright sheet and 57 px for the sheet on its side.
    EXPECT_EQ(state().shared.icon_page_size.canvas.cget("-width"), portrait ? "45" : "57");
    EXPECT_EQ(dialogs().count("error"), 0);
  }
}

TEST_F(KeyedPageTemplateWindow, CustomSheetOrientationFollowsTheNumbersAtEachRefresh) {
  pick(state().page_size_combobox, "Свой размер");
  struct Case {
    const char* width;
    const char* height;
    const char* orientation;
    const char* line;
  };
  // The sizes must be compared as numbers: as text "1000" sorts before "297" and "99" after "100",
  // which would turn both answers round. Equal sides count as portrait and give the line for the
  // greater height.
  const std::vector<Case> cases = {{"1000", "297", "Альбомная", "Ширина бумаги больше высоты"},
                                   {"99", "100", "Портретная", "Высота бумаги больше ширины"},
                                   {"250", "250", "Портретная", "Высота бумаги больше ширины"}};
  for (const Case& c : cases) {
    // Cleared for each row, since rows 2 and 3 expect the same line and would otherwise find the
    // one written earlier.
    window_->console.str("");
    set_entry(state().page_sizeX_tf, c.width);
    set_entry(state().page_sizeY_tf, c.height);
    key(state().page_sizeX_tf, "<Return>");
    EXPECT_EQ(state().page_orientation_combobox.call("get"), c.orientation) << c.width << " x " << c.height;
    EXPECT_NE(console().find(c.line), std::string::npos) << console();
    EXPECT_NE(console().find("Поменял ориентацию листа"), std::string::npos);
  }
  // A very wide sheet is shown 750 px wide.
  set_entry(state().page_sizeX_tf, "1000");
  // The width sets the scale here: 750 / 1000 = 0.75 px per mm, so the height of 100 mm becomes 75
  // px.
  set_entry(state().page_sizeY_tf, "100");
  refresh();
  EXPECT_EQ(state().sample_picture.width(), 750);
  EXPECT_EQ(state().sample_picture.height(), 75);
}

// The shown sizes come from 210 x 297 mm: upright, 800 x 210 / 297 = 565.7, cut to 565; on its
// side, 750 x 210 / 297 = 530.3, cut to 530. The picture on disk is at 300 dots per inch, where
// 210 mm is 2480.3 and 297 mm is 3507.9, counted up to 2481 and 3508.
TEST_F(PageTemplateWindow, PresetSheetRefreshLeavesOrientationAndWritesNoCheckLines) {
  window_->console.str("");
  refresh();
  EXPECT_EQ(console().find("бумаги больше"), std::string::npos);
  EXPECT_EQ(console().find("Поменял ориентацию листа"), std::string::npos);
  EXPECT_EQ(state().sample_picture.width(), 565);
  EXPECT_EQ(state().sample_picture.height(), 800);
  pick(state().page_orientation_combobox, "Альбомная");
  EXPECT_EQ(state().sample_picture.width(), 750);
  EXPECT_EQ(state().sample_picture.height(), 530);
  const doc::Image page = doc::Image::load_png(sample_png().string());
  EXPECT_EQ(page.width(), 3508);
  EXPECT_EQ(page.height(), 2481);
}

TEST_F(KeyedPageTemplateWindow, EmptyOrZeroSheetEntriesChangeNothingAndRaiseNothing) {
  pick(state().page_size_combobox, "Свой размер");
  refresh();
  // The baseline is taken after a good refresh. A successful refresh gives the shown picture a new
  // name, so an unchanged name and file time together tell that nothing was drawn. sample_png()
  // waits, so a late write cannot shift the time after it is noted.
  const std::string shown = state().sample_picture.name();
  const auto written = fs::last_write_time(sample_png());
  // "000" is not empty and yet is zero, so a check for empty text or for the single digit "0"
  // would let it through.
  for (const char* width : {"", "0", "000"}) {
    SCOPED_TRACE(std::string("width '") + width + "'");
    set_entry(state().page_sizeX_tf, width);
    set_entry(state().page_sizeY_tf, "297");
    pick(state().page_orientation_combobox, "Альбомная");  // the swap cannot compare them
    EXPECT_EQ(state().page_sizeX_tf.call("get"), width);
    EXPECT_EQ(state().page_sizeY_tf.call("get"), "297");
    key(state().page_sizeY_tf, "<Return>");
    refresh();
    EXPECT_EQ(dialogs().count("error"), 0);
    EXPECT_EQ(state().sample_picture.name(), shown);
    EXPECT_EQ(fs::last_write_time(sample_png()), written);
    EXPECT_EQ(state().title_sample_lb.cget("-text"), "Превью листа (Свой размер)");
  }
}

// ---------------------------------------------------------------- preview

TEST_F(PageTemplateWindow, PreviewShowsTemplateUnderTheTexts) {
  const fs::path red = dir() / "red.pdf";
  // The template has the size of the default A4 sheet, so it has to reach the corners that are
  // looked at below.
  write_filled_pdf(red, 595.28, 841.89, 1, 0, 0);
  // Fixed text 1: a row of heavy letters, centred, at 50 mm.
  set_fixed_text(1, "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");
  // Text and position are set before the template is chosen, because the refresh that follows the
  // choice is the one that draws them.
  set_entry(state().fixed_row(1).tabY_tf, "50");
  choose(red.string());
  ASSERT_EQ(dialogs().count("error"), 0) << dialogs().last().message;

  const doc::Image page = doc::Image::load_png(sample_png().string());
  ASSERT_EQ(page.width(), 2481);
  ASSERT_EQ(page.height(), 3508);
  // The template covers the sheet: its red is under every corner and at the middle.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{5, 5}, {2475, 5}, {5, 3500}, {2475, 3500}, {1240, 2500}}) {
    const doc::Rgb8 p = page.pixel(x, y);
    EXPECT_GT(p.r, 240) << x << "," << y;
    EXPECT_LT(p.g, 15) << x << "," << y;
  }
  // The text lies on top: black pixels in its line (50 mm is 590 px), none red-free elsewhere.
  int black = 0;
  // The band of rows 480 to 619 surrounds the text line at 50 / 25.4 x 300 = 590 px. Every second
  // column is enough for a count with so wide a margin. The red ground fails the test on p.r, so
  // it adds nothing to the count.
  for (int y = 480; y < 620; ++y) {
    for (int x = 0; x < page.width(); x += 2) {
      const doc::Rgb8 p = page.pixel(x, y);
      if (p.r < 40 && p.g < 40 && p.b < 40) ++black;
    }
  }
  EXPECT_GT(black, 500);
  // The shown picture is the page at 565 x 800, with the same template under it.
  EXPECT_EQ(state().sample_picture.width(), 565);
  EXPECT_EQ(state().sample_picture.height(), 800);
  EXPECT_EQ(interp().call({state().img_paper.path(), "cget", "-image"}), state().sample_picture.name());
  EXPECT_EQ(interp().call({"winfo", "class", state().img_paper.path()}), "Label");
  EXPECT_EQ(state().img_paper.grid_info().at("-row"), "1");
  EXPECT_EQ(state().img_paper.grid_info().at("-sticky"), "new");
  // A photo image answers "get" with the three colour values as text, so this reads the picture on
  // screen and not the file.
  const std::string corner = interp().call({state().sample_picture.name(), "get", "3", "3"});
  EXPECT_EQ(corner, "255 0 0");
  EXPECT_EQ(state().mode, "sample");
}

TEST_F(PageTemplateWindow, FailedPreviewKeepsPictureAndTitleAndSaysWhyOnTheConsole) {
  pick(state().page_size_combobox, "Свой размер");
  const std::string shown = state().sample_picture.name();
  ASSERT_FALSE(shown.empty());
  const std::string title_after_pick = state().title_sample_lb.cget("-text");
  // A size choice changes the title at once; the failed refresh must not put its own.
  state().page_size_combobox.call("set", {"А3"});
  // The failure is arranged by pointing item 4 of the block's record, its font file, at a file
  // that does not exist. The block is given text so that the font is needed for drawing.
  set_fixed_text(1, "Текст");
  (*state().font_list[1])[4] = "data\\нет_такого.ttf";
  refresh();
  EXPECT_EQ(dialogs().count("error"), 0) << dialogs().last().message;
  const std::vector<std::string> lines = testing_support::lines_of(console());
  // Searches from the end for the latest reason. rfind with position 0 matches at the start of the
  // line and nowhere else.
  const auto reason = std::find_if(lines.rbegin(), lines.rend(),
                                   [](const std::string& line) { return line.rfind("Превью не обновлено: ", 0) == 0; });
  ASSERT_NE(reason, lines.rend()) << console();
  EXPECT_NE(reason->find("нет_такого.ttf"), std::string::npos) << *reason;
  EXPECT_EQ(state().sample_picture.name(), shown);
  EXPECT_EQ(state().title_sample_lb.cget("-text"), title_after_pick);
  EXPECT_TRUE(state().img_paper.exists());
}

TEST_F(PageTemplateWindow, LongestValuesOptionRecomputesAndRefreshes) {
  state().list_csv = {"Фамилия;Имя\n", "Ли;Анна\n", "Константинопольский;Ян\n", "Пак;Мария-Луиза\n"};
  state().total_people = 3;
  state().total_variable_parametrs = 2;
  make_variable_rows(2);
  // The click that turns the option off has to recompute the values as well, as the expected texts
  // below show.
  state().checkbutton_max_variable.call("invoke");  // off
  EXPECT_EQ(state().variable_row(1).max_variable, "Константинопольский");
  EXPECT_EQ(state().variable_row(2).max_variable, "Мария-Луиза");
  EXPECT_EQ(state().variable_row(3).max_variable, "");
  EXPECT_TRUE(fs::exists(sample_png()));
  EXPECT_EQ(dialogs().count("error"), 0);
}

// Sets a distinct value in the places the snapshot reads, then checks that each arrives in its own
// slot. Mixed-up rows or swapped X and Y would therefore show.
TEST_F(PageTemplateWindow, ProductionSnapshotReadsTheWindow) {
  pick(state().page_size_combobox, "Свой размер");
  set_entry(state().page_sizeX_tf, "300");
  set_entry(state().page_sizeY_tf, "200");
  set_fixed_text(2, "Второй\nтекст");
  set_entry(state().fixed_row(2).tabY_tf, "25.5");
  set_entry(state().fixed_row(2).tabX_tf, "12");
  state().fixed_row(2).align = "L";
  make_variable_rows(2);
  state().variable_row(1).align = "C";
  state().list_csv = {"А;Б\n", "один;два\n"};
  state().total_people = 1;
  state().filename_maket = "/tmp/макет.pdf";
  state().maketXmm = 100;
  state().maketYmm = 50;
  state().maket_vopros.set("1");
  state().checkbutton_max_variable_enabled.set("0");
  state().variable_row(2).max_variable = "самое длинное";
  (*state().font_list[7])[1] = "40";

  // The state counts from 1 and the input from 0. Blocks 0 to 3 are fixed rows 1 to 4, and blocks
  // 4 to 8 are variable rows 1 to 5. Variable row 2 is thus blocks[5], with Y 50 + 10 x 2 = 70,
  // and font_list[7] of the state becomes font_list[6] here.
  const imprinta::ProductionInput input = imprinta::production_snapshot(state(), "print");
  EXPECT_EQ(input.mode, "print");
  EXPECT_EQ(input.page_sizeX, "300");
  EXPECT_EQ(input.page_sizeY, "200");
  EXPECT_EQ(input.blocks[0].text, "\n");  // an empty box, as the text widget returns it
  EXPECT_EQ(input.blocks[1].text, "Второй\nтекст\n");
  EXPECT_EQ(input.blocks[1].align, "L");
  EXPECT_EQ(input.blocks[1].x_mm, "12");
  EXPECT_EQ(input.blocks[1].y_mm, "25.5");
  EXPECT_EQ(input.blocks[3].y_mm, "40");
  EXPECT_EQ(input.blocks[4].align, "C");
  EXPECT_EQ(input.blocks[4].x_mm, "10");
  EXPECT_EQ(input.blocks[5].y_mm, "70");
  // Rows the list does not fill have no widgets: they count as empty.
  for (std::size_t block = 6; block < 9; ++block) {
    EXPECT_EQ(input.blocks[block].x_mm, "") << block + 1;
    EXPECT_EQ(input.blocks[block].y_mm, "") << block + 1;
  }
  EXPECT_EQ(input.font_list[6].height, "40");
  EXPECT_EQ(input.font_list[0], imprinta::BlockFont());
  EXPECT_EQ(input.list_csv, state().list_csv);
  EXPECT_EQ(input.total_people, 1);
  EXPECT_EQ(input.filename_maket, "/tmp/макет.pdf");
  EXPECT_TRUE(input.maket_vopros);
  EXPECT_EQ(input.maketXmm, 100);
  EXPECT_EQ(input.maketYmm, 50);
  EXPECT_FALSE(input.max_variable_enabled);
  EXPECT_EQ(input.max_variable[1], "самое длинное");
  // Comes from item 1 of the settings document's first record.
  EXPECT_EQ(input.version, "1.7");
}

// ---------------------------------------------------------------- template choice and removal

TEST_F(PageTemplateWindow, ChoosingTemplateWritesSection2AndShowsIt) {
  state().maket_vopros.set("1");  // a choice leaves the stored print flag alone
  const std::string path = sample_template().string();
  choose(path);
  ASSERT_EQ(dialogs().count("error"), 0) << dialogs().last().message;

  const pt::TemplateState expected{path, (dir() / "samples").string(), "Макет.pdf", 210, 297};
  EXPECT_EQ(template_state(), expected);
  EXPECT_EQ(state().maket_lb.cget("-text"), "Выбран макет: Макет.pdf");
  EXPECT_EQ(section_2_template_items(),
            (std::vector<std::string>{path, (dir() / "samples").string(), "Макет.pdf", "210", "297"}));
  // The stored flag stays 0 although the variable was set to 1 above: a choice writes items 2 to 6
  // of the section and leaves item 1 as it was.
  EXPECT_EQ(settings_on_disk()[2][1], 0);
  EXPECT_EQ(state().maket_vopros.get(), "1");
  EXPECT_NE(console().find("Перезапись настроек по-умолчанию, из-за выбранного нового файла макета, прошла успешно!"),
            std::string::npos);

  // The dialog as asked: its title, the samples folder, patterns that match on X11.
  ASSERT_EQ(dialogs().file_requests.size(), 1u);
  const tk::FileDialogRequest& request = dialogs().file_requests[0];
  EXPECT_EQ(request.title, "Открыть файл макета");
  EXPECT_EQ(fs::path(request.initial_dir).filename(), "samples");
  ASSERT_EQ(request.file_types.size(), 1u);
  EXPECT_EQ(request.file_types[0].label, "Файлы макетов");
  // Both spellings are needed because file patterns on X11 tell upper from lower case, and "*.pdf"
  // alone would hide a file named in capitals.
  EXPECT_EQ(request.file_types[0].patterns, "*.pdf *.PDF");

  // The raster, the cancel icon, the loading screen gone, printing by the list rule.
  const doc::Image raster = doc::Image::load_png(maket_png().string());
  EXPECT_EQ(raster.width(), 2481);
  EXPECT_EQ(raster.height(), 3508);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(state().shared.icon_delete.canvas.grid_info().at("-column"), "3");
  EXPECT_EQ(state().icon_delete_status, "on");
  EXPECT_FALSE(loading_screen_shown());
  // A template alone does not enable printing. No list has been chosen in this test, so the button
  // stays disabled.
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");

  // A second choice replaces the icon instead of stacking another one.
  choose(path);
  EXPECT_EQ(cancel_icons(), 1);
}

TEST_F(PageTemplateWindow, PrintButtonFollowsTheListRuleAfterAChoiceOrACancel) {
  struct Case {
    const char* name;
    const char* filename_csv;
    bool cancel;
    const char* print_state;
  };
  // The window is shared, so the cancelled rows run with the template of the first two rows still
  // in place. The expected state depends on filename_csv and not on how the dialog ended.
  const std::vector<Case> cases = {{"chosen without a list", kNotChosen, false, "disabled"},
                                   {"chosen with a list", "/tmp/список.csv", false, "normal"},
                                   {"cancelled without a list", kNotChosen, true, "disabled"},
                                   {"cancelled with a list", "/tmp/список.csv", true, "normal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().filename_csv = c.filename_csv;
    // The button is first put into the opposite state. A handler that left it alone would
    // otherwise pass whenever the state happened to be right.
    state().print_btn.configure({{"-state", std::string(c.print_state) == "normal" ? "disabled" : "normal"}});
    choose(c.cancel ? "" : sample_template().string());
    EXPECT_EQ(state().print_btn.cget("-state"), c.print_state);
    EXPECT_FALSE(loading_screen_shown());
  }
}

TEST_F(PageTemplateWindow, CancelledDialogKeepsTheTemplateChosenBefore) {
  // No template yet: everything stays "НЕ ВЫБРАН", the preview is refreshed.
  choose("");
  EXPECT_EQ(state().filename_maket, kNotChosen);
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_TRUE(fs::exists(sample_png()));
  EXPECT_EQ(cancel_icons(), 0);

  // Template A, then B, then a cancelled dialog: B stays, with its raster.
  const fs::path a = dir() / "a.pdf";
  const fs::path b = dir() / "b.pdf";
  write_filled_pdf(a, 595.28, 841.89, 0, 1, 0);
  write_filled_pdf(b, 283.46, 283.46, 0, 0, 1);  // 100 x 100 mm
  choose(a.string());
  choose(b.string());
  const pt::TemplateState chosen_b = template_state();
  EXPECT_EQ(chosen_b.filename_maket_cut, "b.pdf");
  EXPECT_EQ(chosen_b.maketXmm, 100);
  EXPECT_EQ(chosen_b.maketYmm, 100);
  // The picture and the settings are kept as bytes, so that a cancel which falls back to template
  // A, or to none, shows in the files as well as in the state.
  const std::string raster_b = read_file(maket_png());
  const std::string file_b = read_file(dir() / "settings-i.isf");
  choose("");
  EXPECT_EQ(template_state(), chosen_b);
  EXPECT_EQ(state().maket_lb.cget("-text"), "Выбран макет: b.pdf");
  EXPECT_EQ(read_file(maket_png()), raster_b);
  EXPECT_EQ(read_file(dir() / "settings-i.isf"), file_b);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(dialogs().count("error"), 0);
}

TEST_F(PageTemplateWindow, RemovingTheTemplateClearsSection2AndTheIcon) {
  choose(sample_template().string());
  ASSERT_EQ(cancel_icons(), 1);
  // Set to 1 so that the "0" expected below can come from nothing but the removal, which resets
  // the flag, unlike a choice.
  state().maket_vopros.set("1");
  window_->console.str("");
  interp().call({"event", "generate", state().shared.icon_delete.canvas.path(), "<Button-1>", "-x", "3", "-y", "3"});
  interp().update();

  EXPECT_EQ(template_state(), pt::no_template());
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(state().maket_vopros.get(), "0");
  const json section = settings_on_disk()[2];
  EXPECT_EQ(section, json({"Настройки 2-го раздела", 0, kNotChosen, kNotChosen, kNotChosen, 0, 0}));
  EXPECT_EQ(cancel_icons(), 0);
  EXPECT_EQ(state().icon_delete_status, "off");
  EXPECT_TRUE(fs::exists(maket_png()));  // kept for the next choice to overwrite
  EXPECT_NE(console().find("Отменяю выбранный макет"), std::string::npos);
  EXPECT_NE(console().find("из-за отмены выбранного файла макета, прошла успешно!"), std::string::npos);
  // The preview is the bare sheet again.
  const doc::Image page = doc::Image::load_png(sample_png().string());
  // A point near the left edge at half the height, 3508 / 2 = 1754. It must be plain white once
  // the template is gone.
  EXPECT_EQ(page.pixel(150, 1754), (doc::Rgb8{255, 255, 255}));
  EXPECT_EQ(dialogs().count("error"), 0);
}

TEST_F(PageTemplateWindow, UnreadableTemplateShowsTheBoxAndPutsBackTheTemplateBefore) {
  // Not a PDF, a damaged one, an encrypted one, one without pages.
  const fs::path text = dir() / "text.pdf";
  std::ofstream(text) << "это не PDF";
  const fs::path damaged = dir() / "damaged.pdf";
  // The first 300 bytes keep the PDF header but lose the end of the file, where a reader looks for
  // the table of objects. The file looks like a PDF and still cannot be read as a whole.
  std::ofstream(damaged, std::ios::binary) << read_file(sample_template()).substr(0, 300);
  const fs::path locked = dir() / "locked.pdf";
  {
    QPDF source;
    // The user password is not empty, so the file cannot be opened without it. That makes this the
    // one file whose message carries the password advice.
    source.processFile(sample_template().c_str());
    QPDFWriter writer(source, locked.c_str());
    writer.setR6EncryptionParameters("секрет", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
  }
  const fs::path empty = dir() / "empty.pdf";
  {
    // emptyPDF() gives a well-formed document with no pages. It opens without an error, so the
    // refusal has to come from looking for a page.
    QPDF none;
    none.emptyPDF();
    QPDFWriter writer(none, empty.c_str());
    writer.write();
  }
  // A page box of 1e10 points, a folder and a FIFO, which opening for reading would wait on.
  const fs::path huge = TEST_FIXTURES_DIR "/bad-input/template_box_1e10.pdf";
  const fs::path folder = dir() / "folder.pdf";
  fs::create_directory(folder);
  const fs::path fifo = dir() / "fifo.pdf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string password_advice = "Выберите файл PDF, который открывается без пароля.";

  // The first pass runs with no template and the second after a good choice. The order cannot be
  // turned round, because the window is shared and nothing here removes a template once chosen.
  for (const bool template_before : {false, true}) {
    if (template_before) choose(sample_template().string());
    const pt::TemplateState before = template_state();
    const std::string label = state().maket_lb.cget("-text");
    const std::string section = settings_on_disk()[2].dump();
    // A missing picture counts as an empty string. The comparison after a refusal then covers both
    // "still absent" and "still the same bytes".
    const std::string raster = fs::exists(maket_png()) ? read_file(maket_png()) : "";
    const int icons = cancel_icons();
    for (const fs::path& bad : {text, damaged, locked, empty, huge, folder, fifo}) {
      SCOPED_TRACE(bad.filename().string() + (template_before ? " after a template" : " without a template"));
      // The count runs on through the whole test, so a refusal is recognised by exactly one box
      // more than before it.
      const int boxes = dialogs().count("error");
      choose(bad.string());
      EXPECT_EQ(dialogs().count("error"), boxes + 1);
      EXPECT_EQ(dialogs().last().title, "Ошибка");
      const std::string& message = dialogs().last().message;
      EXPECT_NE(message.find(bad.filename().string()), std::string::npos) << message;
      // Compares two yes-or-no answers: the advice must be there for the locked file and absent
      // for the six others, where looking for an unlocked PDF would not help.
      EXPECT_EQ(message.find(password_advice) != std::string::npos, bad == locked) << message;
      if (bad == huge) {
        EXPECT_NE(message.find("5080 мм"), std::string::npos) << message;
      }
      EXPECT_EQ(template_state(), before);
      EXPECT_EQ(state().maket_lb.cget("-text"), label);
      EXPECT_EQ(settings_on_disk()[2].dump(), section);
      EXPECT_EQ(fs::exists(maket_png()) ? read_file(maket_png()) : "", raster);
      EXPECT_EQ(cancel_icons(), icons);
      EXPECT_FALSE(loading_screen_shown());
      EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
    }
  }
  // The window is still usable: the template can be chosen again.
  state().filename_csv = "/tmp/список.csv";
  choose(sample_template().string());
  EXPECT_EQ(state().maket_lb.cget("-text"), "Выбран макет: Макет.pdf");
  EXPECT_EQ(state().print_btn.cget("-state"), "normal");
}

TEST_F(PageTemplateWindow, TemplatePictureThatCannotBeWrittenGivesTheCauseAndNoTemplateAdvice) {
  choose(sample_template().string());
  const pt::TemplateState before = template_state();
  const std::string section = settings_on_disk()[2].dump();
  // A folder, not empty, where the picture goes: the rename cannot replace it.
  fs::remove(maket_png());
  // The child folder is what makes this work: a folder with something in it cannot be replaced by
  // renaming a file onto it. The failure thus comes after the template itself has been read
  // without trouble.
  fs::create_directories(maket_png() / "inside");
  const fs::path other = dir() / "other.pdf";
  write_filled_pdf(other, 300, 400, 0, 0, 1);
  choose(other.string());
  ASSERT_EQ(dialogs().count("error"), 1);
  const std::string& message = dialogs().last().message;
  EXPECT_NE(message.find("maket_p.png"), std::string::npos) << message;
  EXPECT_NE(message.find("папка"), std::string::npos) << message;
  // The template is fine and the target is at fault, so the message must not tell the user to
  // choose another file.
  EXPECT_EQ(message.find("Выберите"), std::string::npos) << message;
  // The state and settings return to the earlier template although its picture was deleted above,
  // so the handler cannot be relying on that picture to restore them.
  EXPECT_EQ(template_state(), before);
  EXPECT_EQ(settings_on_disk()[2].dump(), section);
  EXPECT_TRUE(fs::is_directory(maket_png() / "inside"));
}

// Sheets from 5 mm to the 5080 mm limit under an A4 template, and a 5080 mm template: each
// preview is made, the pictures stay within doc::bounded_size and the shown size, and the
// template's middle shows at the sheet's middle.
TEST_F(PageTemplateWindow, TinyAndLargestSheetsAndTemplatesArePreviewed) {
  // A4, red, with a green square of 2 x 2 mm in the middle.
  const fs::path a4 = dir() / "a4.pdf";
  {
    cairo_surface_t* surface = cairo_pdf_surface_create(a4.c_str(), 595.28, 841.89);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    // 5.67 points are 2 mm. The page's middle is at 297.64, 420.945, and taking half the side,
    // 2.835, from both gives the corner that centres the square.
    cairo_rectangle(cr, 297.64 - 2.835, 420.945 - 2.835, 5.67, 5.67);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  const auto shown_pixel = [&](int x, int y) {
    const std::string rgb = interp().call({state().sample_picture.name(), "get", std::to_string(x), std::to_string(y)});
    return rgb;
  };
  pick(state().page_size_combobox, "Свой размер");
  choose(a4.string());
  ASSERT_EQ(dialogs().count("error"), 0) << dialogs().last().message;
  struct Case {
    int side_mm;
    int sample_px;       // the written picture's side
    std::string middle;  // shown at (400, 400): the green square, or the red beside it on the largest sheet
  };
  // At 300 dots per inch 5 mm is 59.06 px, counted up to 60, and 10 mm is 118.1, counted up to
  // 119. On the 5080 mm sheet 800 px make 0.157 px per mm, so the A4 template is about 33 x 47 px.
  // Row 415 lies 15 px below the middle, still inside its red and clear of the green.
  const Case cases[] = {
      {5, 60, "0 255 0"}, {10, 119, "0 255 0"}, {5080, doc::bounded_size({60001, 60001}).width, "255 0 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side_mm) + " mm");
    set_entry(state().page_sizeX_tf, std::to_string(c.side_mm));
    set_entry(state().page_sizeY_tf, std::to_string(c.side_mm));
    const std::string before = state().sample_picture.name();
    refresh();
    // A failed refresh raises no box and leaves the old picture in place, so the changed name is
    // the proof that this size was drawn. Without it the checks below could pass on the picture of
    // the row before.
    ASSERT_NE(state().sample_picture.name(), before) << console();
    EXPECT_EQ(state().sample_picture.width(), 800);
    EXPECT_EQ(state().sample_picture.height(), 800);
    const doc::Image page = doc::Image::load_png(sample_png().string());
    EXPECT_EQ(page.width(), c.sample_px);
    EXPECT_EQ(page.height(), c.sample_px);
    // On the largest sheet the template is 33 px wide and its green square under a pixel.
    EXPECT_EQ(shown_pixel(400, c.side_mm < 100 ? 400 : 415), c.middle);
    // A 5 and a 10 mm sheet lie inside the red; the 5080 mm sheet is white around the template.
    EXPECT_EQ(shown_pixel(2, 2), c.side_mm < 100 ? "255 0 0" : "255 255 255");
  }

  // The largest template: measured whole, its picture bounded.
  const fs::path largest = dir() / "largest.pdf";
  // 14400 points are 200 inches, or 5080 mm. The sheet still has that size from the last row
  // above, so the template covers it, and both the middle and the corner must be blue.
  write_filled_pdf(largest, 14400, 14400, 0, 0, 1);
  choose(largest.string());
  ASSERT_EQ(dialogs().count("error"), 0) << dialogs().last().message;
  EXPECT_EQ(state().maketXmm, 5080);
  EXPECT_EQ(state().maketYmm, 5080);
  const doc::Image raster = doc::Image::load_png(maket_png().string());
  EXPECT_EQ(raster.width(), doc::bounded_size({60001, 60001}).width);
  EXPECT_EQ(shown_pixel(400, 400), "0 0 255");
  EXPECT_EQ(shown_pixel(2, 2), "0 0 255");
}

TEST_F(PageTemplateWindow, PrintTemplateOptionRefreshesOnlyWithATemplate) {
  // The picture is deleted before each click so that its presence afterwards answers whether a
  // refresh took place. sample_png() waits for a write in progress, so the answer does not depend
  // on timing.
  fs::remove(sample_png());
  state().checkbutton_maket.call("invoke");
  EXPECT_EQ(state().maket_vopros.get(), "1");
  EXPECT_FALSE(fs::exists(sample_png()));
  choose(sample_template().string());
  fs::remove(sample_png());
  // The flag is 1 from the first click, so the two clicks bring it to 0 and then back to 1.
  for (const char* value : {"0", "1"}) {
    state().checkbutton_maket.call("invoke");
    EXPECT_EQ(state().maket_vopros.get(), value);
    EXPECT_TRUE(fs::exists(sample_png()));
    fs::remove(sample_png());
  }
}

// ---------------------------------------------------------------- font dialog

class FontDialog : public KeyedPageTemplateWindow {
 protected:
  // Opens the dialog for the block of this number through its own button. The dialog's widgets
  // exist from here until it is closed, so field() is of use in between.
  void open(int number) {
    state().font_button(number).call("invoke");
    interp().update();
  }
  // Builds a handle from the fixed path without asking Tk whether the widget is there.
  // dialog_open() relies on the same thing to ask about a window that may be gone.
  tk::Widget field(const std::string& name) { return tk::Widget(interp(), ".window_font.font_frame." + name); }
  bool dialog_open() { return tk::Widget(interp(), ".window_font").exists(); }
  // A copy, so a record saved as "before" does not change with later edits. The items are the font
  // name, height, colour as an RGB text, colour as hex, font file, a number left at 0 here, and
  // the line height.
  json record(int number) { return *state().font_list[number]; }

  // Replaces the text from a script, so the entry's check of its input runs but no key event does.
  // A test that needs the key handlers calls key() afterwards.
  void type(const std::string& name, const std::string& text) {
    const tk::Widget entry = field(name);
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
  }
  // This overload hides the fixture's key(), so the call names the class. Without that it would
  // look for a match here and not find one.
  void key(const std::string& name, const std::string& sequence) { PageTemplateWindow::key(field(name), sequence); }
  void ok() {
    field("close_button").call("invoke");
    interp().update();
  }
  void close_from_title_bar() {
    // Asks Tk for the command registered for the title bar's close button and runs it. No window
    // manager has to send the message.
    interp().call({interp().call({"wm", "protocol", ".window_font", "WM_DELETE_WINDOW"})});
    interp().update();
  }
};

TEST_F(FontDialog, OpensOverTheBlocksRecordAsAModalWindow) {
  (*state().font_list[2])[3] = "#336699";
  open(2);
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(interp().call({"wm", "title", ".window_font"}), "Шрифт");
  EXPECT_EQ(interp().call({"winfo", "width", ".window_font"}), "400");
  EXPECT_EQ(interp().call({"winfo", "height", ".window_font"}), "170");
  EXPECT_EQ(interp().call({"grab", "current"}), ".window_font");
  EXPECT_EQ(field("font_name_cmb").call("get"), "Arial");
  EXPECT_EQ(field("font_size_tf").call("get"), "16");
  EXPECT_EQ(field("font_interlignage_tf").call("get"), "6");
  EXPECT_EQ(field("font_color_canvas").cget("-background"), "#336699");
  EXPECT_EQ(field("close_button").cget("-text"), "ОК");
  EXPECT_EQ(state().old_font_list, record(2));
  // The list is printed with each backslash doubled, so the path shows two of them and the C++
  // literal needs four.
  EXPECT_NE(console().find("Старый список настроек текста № 2: ['Arial', '16', '(0, 0, 0)', '#336699', "
                           "'data\\\\arial.ttf', 0, '6']"),
            std::string::npos)
      << console();
  // One dialog at a time.
  pt::font_window(state(), 3);
  // Block 3 was asked for while the dialog of block 2 was open. The saved record must still be
  // that of block 2, because closing puts back whatever is saved there.
  EXPECT_EQ(state().old_font_list, record(2));
  EXPECT_EQ(field("font_size_tf").call("get"), "16");
  close_from_title_bar();
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(interp().call({"grab", "current"}), "");
}

TEST_F(FontDialog, LineHeightFollowsTheTypedHeight) {
  open(1);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"16", "7"}, {"22", "10"}, {"1", "0"}, {"33", "14"}, {"110", "49"}};
  for (const auto& [height, line_height] : cases) {
    type("font_size_tf", height);
    // type() sends no key event, so the release is generated here. It is the event after which the
    // line height is worked out anew.
    key("font_size_tf", "<KeyRelease>");
    EXPECT_EQ(field("font_interlignage_tf").call("get"), line_height) << height;
  }
  // An empty height leaves the line height as it is.
  type("font_size_tf", "");
  key("font_size_tf", "<KeyRelease>");
  EXPECT_EQ(field("font_interlignage_tf").call("get"), "49");
  // Letters are refused by the digit check.
  type("font_size_tf", "1a");
  // The field was cleared first and "1a" is inserted as one piece. The check refuses the whole
  // piece, so the field stays empty and does not keep the "1".
  EXPECT_EQ(field("font_size_tf").call("get"), "");
  EXPECT_EQ(record(1), pt::default_font_record());  // typing stores nothing
}

TEST_F(FontDialog, ReturnStoresBothFieldsAndRefreshesWithoutTouchingTheButton) {
  set_fixed_text(3, "Текст");
  open(3);
  // Deleted after the dialog has opened, so that the file found below must come from the Return
  // key.
  fs::remove(sample_png());
  type("font_size_tf", "022");
  type("font_interlignage_tf", "9");
  key("font_interlignage_tf", "<Return>");
  // The height is stored as typed, with its leading zero. The button keeps its old "16, Arial"
  // because a Return updates the record and the preview but not the button.
  EXPECT_EQ(record(3)[1], "022");
  EXPECT_EQ(record(3)[6], "9");
  EXPECT_TRUE(fs::exists(sample_png()));
  EXPECT_EQ(state().font_button(3).cget("-text"), "16, Arial");
  EXPECT_TRUE(dialog_open());
  // An empty field is not stored.
  type("font_size_tf", "");
  type("font_interlignage_tf", "12");
  key("font_size_tf", "<Return>");
  EXPECT_EQ(record(3)[1], "022");
  EXPECT_EQ(record(3)[6], "12");
  EXPECT_EQ(dialogs().count("error"), 0);
}

TEST_F(FontDialog, OkConfirmsTheFieldsIntoTheRecordButtonAndMark) {
  dialogs().answer("#ff0000");
  open(1);
  interp().call({"event", "generate", field("font_color_canvas").path(), "<Button-1>", "-x", "3", "-y", "3"});
  interp().update();
  type("font_size_tf", "18");  // typed without Return
  type("font_interlignage_tf", "8");
  window_->console.str("");
  ok();
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(interp().call({"grab", "current"}), "");
  // The chosen colour is kept in two forms that have to agree, the RGB text and the hex value. The
  // heights stay text, as they were typed.
  EXPECT_EQ(record(1), json({"Arial", "18", "(255, 0, 0)", "#ff0000", "data\\arial.ttf", 0, "8"}));
  EXPECT_EQ(state().font_button(1).cget("-text"), "18, Arial");
  EXPECT_EQ(state().color_label(1).cget("-foreground"), "#ff0000");
  EXPECT_EQ(state().color_label(1).grid_info().at("-sticky"), "e");
  EXPECT_EQ(state().color_label(2).cget("-foreground"), state().color_label(3).cget("-foreground"));
  EXPECT_NE(state().color_label(2).cget("-foreground"), "#ff0000");
  EXPECT_NE(console().find("normal"), std::string::npos);  // block 1 writes its weight word
  const std::string button_font = state().font_button(1).cget("-font");
  EXPECT_EQ(interp().call({"lindex", button_font, "0"}), "Arial");
  // The button is drawn at size 9 although the block's height is 18, so a large font does not blow
  // up the button.
  EXPECT_EQ(interp().call({"lindex", button_font, "1"}), "9");
}

// The chooser is given the colour in Tk's long form, so "#F00" opens as "#ff0000". When the answer
// equals the colour it opened at, the record must keep its own spelling and not be rewritten.
TEST_F(FontDialog, TheColourChooserOpensAtTheBlocksColourAndOkUnchangedKeepsIt) {
  // The colour the block's marks show; a loaded record may spell it in any form Tk reads.
  const struct {
    std::string rgb, hex, opened_at;
  } cases[] = {
      {"(51, 102, 153)", "#336699", "#336699"},
      {"(255, 0, 0)", "#F00", "#ff0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    (*state().font_list[3])[2] = c.rgb;
    (*state().font_list[3])[3] = c.hex;
    const json before = record(3);
    open(3);
    dialogs().answer(c.opened_at);  // OK without touching anything
    interp().call({"event", "generate", field("font_color_canvas").path(), "<Button-1>", "-x", "3", "-y", "3"});
    interp().update();
    ASSERT_EQ(dialogs().last().kind, "color");
    EXPECT_EQ(dialogs().last().title, "Выберите цвет");
    EXPECT_EQ(dialogs().last().message, c.opened_at);
    EXPECT_EQ(record(3), before);
    ok();
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(record(3)[2], c.rgb);
    EXPECT_EQ(record(3)[3], c.hex);
  }
  // Another colour still reaches the record in both forms.
  open(3);
  dialogs().answer("#00ff00");
  interp().call({"event", "generate", field("font_color_canvas").path(), "<Button-1>", "-x", "3", "-y", "3"});
  interp().update();
  // The record still holds "#F00" from the last row, so the chooser opens at red before green is
  // picked.
  EXPECT_EQ(dialogs().last().message, "#ff0000");
  ok();
  EXPECT_EQ(record(3)[2], "(0, 255, 0)");
  EXPECT_EQ(record(3)[3], "#00ff00");
}

TEST_F(FontDialog, OkWithAnEmptyFieldShowsTheBoxAndKeepsTheDialog) {
  struct Case {
    const char* height;
    const char* line_height;
  };
  open(4);
  // A refused OK leaves the dialog open, so the three rows type into the same window. If one of
  // them closed it, the next row would have no fields to fill.
  for (const Case& c : std::vector<Case>{{"", "6"}, {"16", ""}, {"", ""}}) {
    const int boxes = dialogs().count("error");
    type("font_size_tf", c.height);
    type("font_interlignage_tf", c.line_height);
    ok();
    EXPECT_EQ(dialogs().count("error"), boxes + 1);
    EXPECT_EQ(dialogs().last().title, "Ошибка");
    EXPECT_TRUE(dialog_open());
    EXPECT_EQ(record(4)[1], "16");
    EXPECT_EQ(record(4)[6], "6");
    EXPECT_EQ(state().font_button(4).cget("-text"), "16, Arial");
  }
  type("font_size_tf", "20");
  type("font_interlignage_tf", "9");
  ok();
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(state().font_button(4).cget("-text"), "20, Arial");
}

TEST_F(FontDialog, CloseButtonPutsBackTheRecordHeldAtOpening) {
  // A font picked and a colour chosen: both reach the record at once and leave with the close.
  const auto other = std::find_if(state().shared.font_names.begin(), state().shared.font_names.end(),
                                  [](const std::string& name) { return name != "Arial"; });
  // Checked with ASSERT because the iterator is dereferenced below; a machine that offered no font
  // but Arial would otherwise lead to undefined behaviour.
  ASSERT_NE(other, state().shared.font_names.end());
  const json before = record(2);
  open(2);
  field("font_name_cmb").call("set", {*other});
  interp().call({"event", "generate", field("font_name_cmb").path(), "<<ComboboxSelected>>"});
  interp().update();
  EXPECT_EQ(record(2)[0], *other);
  EXPECT_EQ(record(2)[4], state().shared.fonts_map.at(*other));
  EXPECT_EQ(state().font_name, *other);

  dialogs().answer("#00ff00");
  interp().call({"event", "generate", field("font_color_canvas").path(), "<Button-1>", "-x", "3", "-y", "3"});
  interp().update();
  EXPECT_EQ(record(2)[2], "(0, 255, 0)");
  EXPECT_EQ(field("font_color_canvas").cget("-background"), "#00ff00");
  // The mark beside the block still has the colour of its untouched neighbour. The record takes
  // the colour at once, but the mark is painted with OK.
  EXPECT_EQ(state().color_label(2).cget("-foreground"), state().color_label(1).cget("-foreground"));

  // A cancelled colour chooser changes nothing.
  dialogs().answer("");
  interp().call({"event", "generate", field("font_color_canvas").path(), "<Button-1>", "-x", "3", "-y", "3"});
  interp().update();
  EXPECT_EQ(record(2)[3], "#00ff00");

  type("font_size_tf", "40");  // typed, never stored
  // Deleted so that the file seen after closing proves that the close drew the preview again.
  fs::remove(sample_png());
  close_from_title_bar();
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(record(2), before);
  EXPECT_TRUE(fs::exists(sample_png()));  // refreshed with the old record
  EXPECT_EQ(state().font_name, *other);   // the working font is not put back
  EXPECT_EQ(state().font_button(2).cget("-text"), "16, Arial");
  EXPECT_EQ(dialogs().count("error"), 0);
}

// Height 0 cannot be laid out: each Return says so on the console, with no box, and the
// picture stays; OK closes the dialog all the same.
TEST_F(FontDialog, APreviewThatCannotBeDrawnAtEachReturnShowsNoBox) {
  set_fixed_text(1, "Текст");
  open(1);
  const std::string shown = state().sample_picture.name();
  type("font_size_tf", "0");
  // The "0" is not empty, so Return stores it and tries to draw. Three presses must give three
  // console lines, which shows that a failure does not stop later attempts.
  for (int press = 0; press < 3; ++press) key("font_size_tf", "<Return>");
  EXPECT_EQ(dialogs().count("error"), 0) << dialogs().last().message;
  const std::vector<std::string> lines = testing_support::lines_of(console());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind("Превью не обновлено: ", 0) == 0; }),
            3)
      << console();
  EXPECT_EQ(state().sample_picture.name(), shown);
  ok();
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(dialogs().count("error"), 0);
}

TEST_F(FontDialog, TheProgramsOwnFontsArePickedBackUnderTheirSettingsNames) {
  for (const char* name : {"Arial", "Arial Bold", "Arial Italic", "Arial Bold Italic", "Times New Roman",
                           "Times New Roman Bold", "Times New Roman Italic", "Times New Roman Bold Italic"}) {
    EXPECT_NE(std::find(state().shared.font_names.begin(), state().shared.font_names.end(), name),
              state().shared.font_names.end())
        << name;
  }
  const auto pick_font = [&](const std::string& name) {
    field("font_name_cmb").call("set", {name});
    interp().call({"event", "generate", field("font_name_cmb").path(), "<<ComboboxSelected>>"});
    interp().update();
  };
  open(1);
  pick_font("Liberation Serif");
  ok();
  EXPECT_EQ(state().font_button(1).cget("-text"), "16, Liberation Serif");
  // Back to the default font, and on to another of the program's own.
  open(1);
  pick_font("Arial");
  ok();
  // Comparing the whole record shows that picking Arial again restores the font file in its
  // settings form, "data\arial.ttf", and not the path of some file on this machine.
  EXPECT_EQ(record(1), pt::default_font_record());
  EXPECT_EQ(state().font_button(1).cget("-text"), "16, Arial");
  open(1);
  pick_font("Times New Roman Bold");
  ok();
  EXPECT_EQ(record(1)[4], "data\\timesbd.ttf");
  EXPECT_EQ(dialogs().count("error"), 0) << dialogs().last().message;
}

TEST_F(FontDialog, AFontWhoseFileIsNoLongerARegularFileIsRefusedWithTheCause) {
  // A folder with a font's name, entered in the map by hand, stands for a font file that was
  // replaced after the fonts were listed. The name resolves to a path, so the refusal has to come
  // from looking at what lies there.
  fs::create_directory(dir() / "gone.ttf");
  state().shared.fonts_map["Пропавший"] = (dir() / "gone.ttf").string();
  open(1);
  const json before = record(1);
  field("font_name_cmb").call("set", {"Пропавший"});
  interp().call({"event", "generate", field("font_name_cmb").path(), "<<ComboboxSelected>>"});
  interp().update();
  ASSERT_EQ(dialogs().count("error"), 1);
  EXPECT_NE(dialogs().last().message.find("gone.ttf"), std::string::npos) << dialogs().last().message;
  EXPECT_NE(dialogs().last().message.find("папка"), std::string::npos) << dialogs().last().message;
  EXPECT_EQ(record(1), before);
  // The combobox already showed the refused name, so the handler has to put the old one back for
  // the dialog to agree with the record.
  EXPECT_EQ(field("font_name_cmb").call("get"), "Arial");
  EXPECT_EQ(state().font_name, "Arial");
  close_from_title_bar();
}

TEST_F(FontDialog, UnknownFontNameChangesNothing) {
  open(1);
  const json before = record(1);
  field("font_name_cmb").call("set", {"Нет такого шрифта"});
  // The handler is called directly with a name that has no entry in the font map. It must report
  // that on the console and return before it changes the record.
  pt::on_font_selected(state(), 1);
  EXPECT_EQ(record(1), before);
  EXPECT_NE(console().find("ОШИБКА: не найден путь для имени: 'Нет такого шрифта'"), std::string::npos);
  close_from_title_bar();
}

TEST_F(FontDialog, TheWindowHoldsItsWholeContent) {
  // Larger texts than the layout's own: the content needs more than 400 x 170.
  interp().call({"font", "configure", "TkDefaultFont", "-size", "14"});
  // Tk's named fonts are changed before the dialog opens, so that its widgets ask for their larger
  // sizes while the window is being laid out.
  interp().call({"font", "configure", "TkTextFont", "-size", "14"});
  open(1);
  ASSERT_TRUE(dialog_open());
  const tk::Widget window(interp(), ".window_font");
  const int width = tk::to_int(window.winfo("width")), height = tk::to_int(window.winfo("height"));
  // Makes sure the test has its effect: if the content still fitted into 400 px, the checks below
  // would pass without the window having grown.
  EXPECT_GT(tk::to_int(window.winfo("reqwidth")), 400);
  EXPECT_GE(width, tk::to_int(window.winfo("reqwidth")));
  EXPECT_GE(height, tk::to_int(window.winfo("reqheight")));
  // The combo box arrow and the "ОК" button lie inside the window.
  for (const char* name : {"font_name_cmb", "close_button"}) {
    const tk::Widget widget = field(name);
    // Right and bottom edges are compared in screen coordinates, because the widgets sit in a
    // frame and their own x and y would be relative to it.
    EXPECT_LE(tk::to_int(widget.winfo("rootx")) + tk::to_int(widget.winfo("width")),
              tk::to_int(window.winfo("rootx")) + width)
        << name;
    EXPECT_LE(tk::to_int(widget.winfo("rooty")) + tk::to_int(widget.winfo("height")),
              tk::to_int(window.winfo("rooty")) + height)
        << name;
  }
  close_from_title_bar();
}

}  // namespace
