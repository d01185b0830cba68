// The production run over faked services: its checks and their boxes, one number per page and
// sheets of several numbers as the PDF shows them, the gluing hand-over, the preview's
// pictures, and the end of a print.
#include "cifron/composition/production.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/cifron_run_fakes.hpp"
#include "support/doc_fixtures.hpp"
#include "support/small_disk.hpp"
#include "support/test_files.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/dialogs.hpp"

namespace cc = cifron::composition;
namespace fs = std::filesystem;

namespace {

using testing_support::FakeServices;
using testing_support::FakeUi;
using testing_support::Log;
using testing_support::page_texts;
using testing_support::read_bytes;
using testing_support::write_bytes;

// Calls print_pdf with faked services and a scratch folder, then reads back what it left: text and
// positions in the PDF, files, boxes and console lines. The Run fixture holds a plain job that
// each test alters before calling run(). The fakes write to one shared log, so comparing it checks
// the order of screen, raster, boxes, gluing and save against each other. Tests with tables of
// cases put the base input back before each case. Expected positions are worked out in millimetres
// from the sheet's left and top edges.
constexpr double kSize16 = 16 * 25.4 / 72;  // 16 pt in mm
// In millimetres. The expected left edges of words below add it to the position; the expected
// baselines do not.
constexpr double kCellMargin = 1.000125;
// Serves as a name to hand on; choose_template lays down the raster that goes with it.
constexpr const char* kTemplatePdf = "/shop/maket.pdf";

// A working folder with data/arial.ttf, the fakes, and a run input of 7 to 120, one per page,
// no template, A4, Arial 16 at (10, 20).
class Run : public ::testing::Test {
 public:
  Run() {
    in.mode = "print";
    in.first_number = "7";
    in.end_number = "120";
    in.total_digits = "6";
    in.font_size = "16";
    in.number_posX = "10";
    in.number_posY = "20";
    // "нет" switches an option off, and the values that go with it are then not read. A test that
    // needs a count or a position must set the option to "да" as well.
    in.duplicat_vopros = "нет";
    in.total_duplicat_onX = in.total_duplicat_onY = "1";
    in.number_copy_vopros = "нет";
    in.number_copy = "1";
    in.seriya_vopros = "нет";
    in.seriya_posX = in.seriya_posY = "0";
    in.page_sizeX = "210";
    in.page_sizeY = "297";
    // "да" is stack order, which makes a difference only with several numbers on a sheet.
    in.type_numeration_vopros = "да";
    in.group_vopros = "нет";
    in.crop_vopros = "нет";
    in.maket_vopros = "нет";
  }
  cc::RunResult run() {
    // Log, boxes and opened files are emptied so that they tell of the latest run alone. The
    // console, services.saved, services.glued and the files stay, and a test that runs twice must
    // clear those it checks.
    log.clear();
    ui.boxes.shown.clear();
    folder_.opener().opened.clear();
    return cc::print_pdf(in, context);
  }
  // A template chosen whose raster is there, with its size as the last raster left it.
  void choose_template() {
    in.filename_maket = kTemplatePdf;
    // Taken at this moment. A test that changes services.raster_size afterwards relies on the
    // print making the raster afresh to get the new size.
    in.maket = services.raster_size;
    // The pixels have the proportions of the 100 × 150 mm template. The preview test reads this
    // width back, so the two must change together.
    doc::Image::filled(1181, 1772, {200, 30, 30}).save_png(file("data/maket_n.png").string());
  }
  fs::path file(const std::string& name) const { return folder_.file(name); }
  std::vector<std::string> files_in(const std::string& folder) const {
    std::vector<std::string> names;
    // Directory order is not defined, so the result suits a test for emptiness, for a single file,
    // or a search, not a comparison of several names.
    for (const auto& entry : fs::directory_iterator(file(folder))) names.push_back(entry.path().filename());
    return names;
  }
  const std::vector<std::string>& opened() { return folder_.opener().opened; }

  cc::RunInput in;
  Log log;
  FakeUi ui{log};
  FakeServices services{log};
  toolkit::Busy busy;
  cc::RunMemory memory;
  std::ostringstream console;
  // Built from the members above it, so it has to stay below them.
  cc::RunContext context{services, ui, busy, memory, console};

 private:
  testing_support::RunFolder folder_;
};

// poppler's word box starts the font's ascender (whole thousandths of the em) above the baseline.
double baseline_of(const doc_test::Word& word, double size_mm) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  FT_New_Face(library, doc_test::arial_path().c_str(), 0, &face);
  // Example: an ascender of 1854 on an em of 2048 is 0.90527, rounded to 0.905. At 16 pt, 5.644
  // mm, the baseline then lies 5.108 mm below the top of the word box.
  const double ratio = std::round(1000.0 * face->ascender / face->units_per_EM) / 1000;
  // The face is released before the library: FT_Done_FreeType also frees the faces still open in
  // it, so the other order would release this one twice.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return word.top + ratio * size_mm;
}

// The lines of text of every page of a PDF.
std::vector<std::vector<std::string>> page_lines(const fs::path& pdf) {
  std::vector<std::vector<std::string>> pages;
  // page_texts serves only to count the pages; the lines come from lines_on_page, whose page index
  // starts at 0.
  for (std::size_t p = 0; p < page_texts(pdf).size(); ++p)
    pages.push_back(doc_test::lines_on_page(pdf.string(), static_cast<int>(p)));
  return pages;
}

// The straight lines drawn on a page ("x y m x y l" pairs of the content).
int lines_drawn(const fs::path& pdf, int page) {
  std::istringstream content(doc_test::page_content(pdf.string(), page));
  int count = 0;
  // Split at white space, only a token that is exactly "l" counts, the PDF operator for a line to
  // a point. Each mark has one, so the count is the number of marks.
  for (std::string word; content >> word;)
    if (word == "l") ++count;
  return count;
}

// ---------------------------------------------------------------- one number per page

TEST_F(Run, OneNumberPerPageFromSevenTo120) {
  const cc::RunResult result = run();
  ASSERT_TRUE(result.finished);
  const fs::path pdf = file("pdf/Numbers-7-120.pdf");
  EXPECT_EQ(result.file_name, pdf);
  const std::vector<std::string> texts = page_texts(pdf);
  // Both ends count: 120 - 7 + 1 = 114 pages.
  ASSERT_EQ(texts.size(), 114u);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    std::string expected = std::to_string(k + 7);
    // Pads to the six digits of the job: page 1 expects "7" with five zeros before it, 000007, and
    // the last page 000120.
    expected.insert(0, 6 - expected.size(), '0');
    EXPECT_NE(texts[k].find(expected), std::string::npos) << "page " << k + 1 << ": " << texts[k];
  }
  // The end of a print, in its order, behind the loading screen.
  EXPECT_EQ(log, (Log{"screen", "correction Arial 16", "box Инфо", "save", "screen removed"}));
  EXPECT_EQ(ui.boxes.last().message, toolkit::kPrintDoneMessage);
  EXPECT_EQ(opened(), (std::vector<std::string>{"pdf\\Numbers-7-120.pdf"}));
  // What is saved is the last number of the run, here as typed, since nothing was raised.
  EXPECT_EQ(services.saved, (std::vector<long long>{120}));
  EXPECT_FALSE(result.raised_end_number);
  EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
}

TEST_F(Run, RepeatsFollowEachOtherAndASampleHoldsTheFirstNumbersPages) {
  in.first_number = "5";
  in.end_number = "7";
  in.total_digits = "1";
  in.number_copy_vopros = "да";
  in.number_copy = "2";
  ASSERT_TRUE(run().finished);
  const std::vector<std::string> texts = page_texts(file("pdf/Numbers-5-7.pdf"));
  ASSERT_EQ(texts.size(), 6u);
  // Repeats of a number stand together, 5 5 6 6 7 7; the range is not run through twice.
  const char* expected[] = {"5", "5", "6", "6", "7", "7"};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(testing_support::lines_of(texts[k]).at(0), expected[k]) << k;

  // The print's result is removed so that the empty pdf/ below shows that the preview wrote
  // nothing there.
  fs::remove(file("pdf/Numbers-5-7.pdf"));
  in.mode = "sample";
  const cc::RunResult sample = run();
  ASSERT_TRUE(sample.finished);
  EXPECT_EQ(sample.file_name, file("data/sample_n.pdf"));
  const std::vector<std::string> preview = page_texts(file("data/sample_n.pdf"));
  // The preview stops after the first number but keeps its repeats, hence two pages, both with 5.
  ASSERT_EQ(preview.size(), 2u);
  for (const std::string& page : preview) EXPECT_EQ(testing_support::lines_of(page).at(0), "5");
  EXPECT_TRUE(ui.boxes.shown.empty());
  EXPECT_EQ(log, (Log{"correction Arial 16"})) << "no screen, no save";
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(files_in("pdf").empty());
  EXPECT_FALSE(sample.under) << "no template";
}

TEST_F(Run, NumberPointLessTheCorrectionsPlusTheTemplateOffset) {
  // The round without a template must come first, because choose_template changes the input and
  // nothing takes it back.
  for (const bool with_template : {false, true}) {
    SCOPED_TRACE(with_template ? "template 100 x 150, option нет" : "no template");
    if (with_template) choose_template();
    in.first_number = in.end_number = "3";
    ASSERT_TRUE(run().finished);
    const auto words = doc_test::words_on_page(file("pdf/Numbers-3-3.pdf").string());
    ASSERT_EQ(words.size(), 1u);
    // The template is centred on the sheet: (210 - 100) / 2 = 55 and (297 - 150) / 2 = 73.5 mm.
    const double dx = with_template ? 55 : 0, dy = with_template ? 73.5 : 0;
    // Without a template this is 10 - 1.5 + 1.000125 = 9.500125 mm, with it 64.500125 mm.
    EXPECT_NEAR(words[0].left, 10 - 1.5 + kCellMargin + dx, 2e-3);
    // 18 is the typed 20 less a correction of 2. With 0.3 of the type size added, the baseline
    // lies at 19.69 mm without a template and at 93.19 mm with one.
    EXPECT_NEAR(baseline_of(words[0], kSize16), 18 + 0.3 * kSize16 + dy, 2e-3);
    EXPECT_TRUE(services.glued.empty()) << "option нет: written directly";
  }
  // run() clears the log, so this is the order of the second round, the one with the template.
  EXPECT_EQ(log.front(), "screen");
  EXPECT_EQ(log.at(1), "raster") << "a print rasterises a chosen template afresh";
}

TEST_F(Run, TheSeriesFollowsTheNumberAndStaysExtractable) {
  in.first_number = in.end_number = "1";
  in.seriya_vopros = "да";
  in.seriya_name = "АА";
  in.seriya_posX = "40";
  in.seriya_posY = "20";
  // fs::remove deletes a directory only when it is empty, which pdf/ is before the first run.
  fs::remove(file("pdf"));
  ASSERT_TRUE(run().finished) << "pdf/ is made when missing";
  const auto words = doc_test::words_on_page(file("pdf/Numbers-1-1.pdf").string());
  // Number and series come back as two words, in the order they are written.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "000001");
  EXPECT_EQ(words[1].text, "АА");
  EXPECT_NEAR(words[1].left, 40 - 1.5 + kCellMargin, 0.01) << "the А's box starts a little left of its origin";
}

// ---------------------------------------------------------------- sheets of several numbers

TEST_F(Run, OnFiftyNumbersOnNineCellsTheLastIsRaisedOnce) {
  in.first_number = "1";
  in.end_number = "50";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = in.total_duplicat_onY = "3";
  const cc::RunResult result = run();
  ASSERT_TRUE(result.finished);
  // 50 numbers on 9 cells need 6 sheets, and 6 × 9 = 54.
  EXPECT_EQ(result.raised_end_number, 54);
  EXPECT_EQ(ui.boxes.count("info"), 2);
  EXPECT_EQ(ui.boxes.shown.at(0).message, cc::kCountRaisedMessage);
  EXPECT_EQ(ui.boxes.shown.at(1).message, toolkit::kPrintDoneMessage);
  EXPECT_EQ(page_texts(file("pdf/Numbers-1-54.pdf")).size(), 6u);
  EXPECT_EQ(opened(), (std::vector<std::string>{"pdf\\Numbers-1-54.pdf"}));
  EXPECT_EQ(services.saved, (std::vector<long long>{54}));

  // The run returns the raised number and leaves the input alone; its caller has to put the number
  // into the entry.
  in.end_number = "54";  // written back by the wiring
  const cc::RunResult next = run();
  ASSERT_TRUE(next.finished);
  EXPECT_FALSE(next.raised_end_number);
  // The one box left is the done box: 54 already fills its sheets.
  EXPECT_EQ(ui.boxes.count("info"), 1) << "no notice";

  // The notice shows in a preview too, and the preview is the first sheet.
  in.end_number = "50";
  in.mode = "sample";
  const cc::RunResult sample = run();
  // The number is raised from the whole range in a preview too, although only one sheet of it is
  // made.
  EXPECT_EQ(sample.raised_end_number, 54);
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].message, cc::kCountRaisedMessage);
  EXPECT_EQ(page_texts(file("data/sample_n.pdf")).size(), 1u);
}

TEST_F(Run, StackAndRunningOrderAndRepeatsReadBack) {
  in.first_number = "1";
  in.end_number = "12";
  in.total_digits = "2";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = in.total_duplicat_onY = "2";
  using Pages = std::vector<std::vector<std::string>>;
  struct Case {
    const char* order;
    const char* repeats;
    // Pages, then rows from the top, then the numbers of a row from left to right in one string.
    Pages pages;
  };
  // 12 numbers on 4 cells make 3 sheets. In stack order each cell counts on from sheet to sheet:
  // the first cell holds 01, 02, 03 and the second begins at 04, so cut stacks laid on each other
  // run on. In running order each sheet takes the next four numbers. Repeats copy the whole sheet,
  // one after the other.
  const Case cases[] = {
      {"да", "1", {{"01 04", "07 10"}, {"02 05", "08 11"}, {"03 06", "09 12"}}},
      {"нет", "1", {{"01 02", "03 04"}, {"05 06", "07 08"}, {"09 10", "11 12"}}},
      {"да",
       "2",
       {{"01 04", "07 10"},
        {"01 04", "07 10"},
        {"02 05", "08 11"},
        {"02 05", "08 11"},
        {"03 06", "09 12"},
        {"03 06", "09 12"}}},
      {"нет",
       "3",
       {{"01 02", "03 04"},
        {"01 02", "03 04"},
        {"01 02", "03 04"},
        {"05 06", "07 08"},
        {"05 06", "07 08"},
        {"05 06", "07 08"},
        {"09 10", "11 12"},
        {"09 10", "11 12"},
        {"09 10", "11 12"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stack ") + c.order + ", repeats " + c.repeats);
    in.type_numeration_vopros = c.order;
    in.number_copy_vopros = "да";
    in.number_copy = c.repeats;
    // All cases write Numbers-1-12.pdf, so each print has to replace the result of the one before.
    ASSERT_TRUE(run().finished);
    EXPECT_EQ(page_lines(file("pdf/Numbers-1-12.pdf")), c.pages);
  }
}

TEST_F(Run, CropMarksOnEveryPageAndTheSeriesInEveryCell) {
  choose_template();
  // Set after choose_template, so the input still holds the old template size. The positions below
  // come out right only if the print takes the size of the fresh raster.
  services.raster_size = {50, 50, 60};
  in.first_number = "1";
  in.end_number = "8";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = "2";
  in.total_duplicat_onY = "2";
  in.group_vopros = "да";
  in.crop_vopros = "да";
  in.seriya_vopros = "да";
  in.seriya_name = "АА";
  in.seriya_posX = "30";
  in.seriya_posY = "20";
  ASSERT_TRUE(run().finished);
  const fs::path pdf = file("pdf/Numbers-1-8.pdf");
  // 8 numbers on 2 × 2 cells make two full sheets.
  ASSERT_EQ(page_texts(pdf).size(), 2u);
  for (int page = 0; page < 2; ++page) {
    // Two copies side by side have three cutting edges, each marked at both ends. Columns and rows
    // together give 4 × 3 = 12.
    EXPECT_EQ(lines_drawn(pdf, page), 12) << "3 marks a side on 2 x 2, page " << page + 1;
    // Grouped copies 50 × 60 from (55, 88.5): the number, then the series, in each cell.
    const auto words = doc_test::words_on_page(pdf.string(), page);
    // Four cells with a number and a series each. The words alternate, so the odd indexes are the
    // series.
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ(words[1].text, "АА");
    EXPECT_NEAR(words[1].left, 55 + 30 - 1.5 + kCellMargin, 0.01);
    // The second copy begins one template width further right, 55 + 50 = 105, because grouped
    // copies touch.
    EXPECT_NEAR(words[3].left, 105 + 30 - 1.5 + kCellMargin, 0.01);
  }
}

// Typed counts run no rule until the pointer leaves their entry: a print can still find the
// marks ticked over several copies in cells, where they would frame nothing. None are drawn.
TEST_F(Run, NoCropMarksOverSeveralCopiesInCells) {
  choose_template();
  services.raster_size = {50, 50, 60};
  in.first_number = "1";
  in.end_number = "4";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = "2";
  in.total_duplicat_onY = "2";
  // Ungrouped copies each stand in their own cell, so no cutting edge runs through the whole
  // sheet; the marks stay switched on in the input.
  in.group_vopros = "нет";
  in.crop_vopros = "да";
  ASSERT_TRUE(run().finished);
  const fs::path pdf = file("pdf/Numbers-1-4.pdf");
  ASSERT_EQ(page_texts(pdf).size(), 1u);
  EXPECT_EQ(lines_drawn(pdf, 0), 0);
}

TEST_F(Run, SwitchedOffOptionsAreNotRead) {
  // The series off: its positions are not read. Copies per sheet off: one copy's marks
  // whatever the counts say. Repeats off: one page per number.
  choose_template();
  in.first_number = "1";
  in.end_number = "2";
  // Text that would be refused if it were read; the 0 repeats below is out of range in the same
  // way.
  in.seriya_posX = "abc";
  in.total_duplicat_onX = "3";
  in.total_duplicat_onY = "2";
  in.number_copy = "0";
  in.crop_vopros = "да";
  ASSERT_TRUE(run().finished);
  const fs::path pdf = file("pdf/Numbers-1-2.pdf");
  ASSERT_EQ(page_texts(pdf).size(), 2u);
  // One copy has two edges each way, marked at both ends: 2 × 4 = 8. Counts of 3 by 2, if they
  // were read, would give 14.
  EXPECT_EQ(lines_drawn(pdf, 0), 8);
  EXPECT_EQ(lines_drawn(pdf, 1), 8);
}

// ---------------------------------------------------------------- template and gluing

TEST_F(Run, WithTheTemplateOptionTheNumbersAreGluedUnderTheRaisedName) {
  choose_template();
  in.maket_vopros = "да";
  in.first_number = "1";
  in.end_number = "5";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = "2";
  in.total_duplicat_onY = "3";
  in.group_vopros = "да";
  // Put there by hand, so that the check at the end sees a deletion and not merely a file that was
  // never made.
  write_bytes(file("data/makets.png"), "old picture");
  const cc::RunResult result = run();
  ASSERT_TRUE(result.finished);
  ASSERT_EQ(services.glued.size(), 1u);
  const cc::GluingInput& glued = services.glued[0];
  EXPECT_EQ(glued.numbers_pdf, file("data/Numbers_.pdf"));
  // 5 is raised to 6, which fills one sheet of 2 × 3. The layer of numbers is read after the run,
  // so a finished print leaves it in data/.
  EXPECT_EQ(page_texts(glued.numbers_pdf).size(), 1u);
  EXPECT_EQ(glued.filename_maket, kTemplatePdf);
  EXPECT_EQ(glued.sheet.width, 210);
  EXPECT_EQ(glued.sheet.height, 297);
  EXPECT_EQ(glued.nX, 2);
  EXPECT_EQ(glued.nY, 3);
  EXPECT_EQ(glued.layout, cc::Layout::grouped);
  // The gluing already gets the name with the raised number, and that same path is returned and
  // opened.
  EXPECT_EQ(glued.result, file("pdf/Numbers-1-6.pdf"));
  EXPECT_EQ(result.file_name, glued.result);
  EXPECT_EQ(opened(), (std::vector<std::string>{"pdf\\Numbers-1-6.pdf"}));
  // The first box is the notice of the raised number, shown after the raster and before the
  // gluing; the second is the done box.
  EXPECT_EQ(log,
            (Log{"screen", "raster", "correction Arial 16", "box Инфо", "glue", "box Инфо", "save", "screen removed"}));
  EXPECT_FALSE(fs::exists(file("data/makets.png"))) << "deleted at the end of a print with the template";
}

// A stop asked at the first look of the writing after the last page (the writer finishing the
// document), or at the gluing's: no result, the earlier one as it was, no data/Numbers_.pdf, no
// temporary file, nothing saved or opened, the stopped box.
TEST_F(Run, AStopWhileTheFileIsWrittenLeavesTheEarlierResultAndChangesNothing) {
  struct Case {
    const char* name;
    bool glued;
    // 0 stands for a look that is not known beforehand and has to be counted first.
    long long stop_at;  // the look of the writing that sees the stop
    bool glue_reached;
  };
  for (const Case& c : {Case{"the writer", false, 1, false}, Case{"the writer of the layer", true, 1, false},
                        Case{"the gluing", true, 0, true}}) {
    SCOPED_TRACE(c.name);
    choose_template();
    in.maket_vopros = c.glued ? "да" : "нет";
    // The earlier files are written for each case, so a result that was replaced or removed shows
    // in the bytes.
    write_bytes(file("pdf/Numbers-7-120.pdf"), "earlier result");
    write_bytes(file("data/Numbers_.pdf"), "earlier layer");
    long long looks = 0;
    long long stop_at = c.stop_at;
    // The callback names progress itself, which works because it is first called during the run,
    // when the object is complete. The zero interval keeps the number of looks from depending on
    // how fast the machine is.
    toolkit::PrintProgress progress(
        [&](long long, long long) {
          // Looks taken while the pages are still being made do not count; the stop has to fall
          // into the writing.
          if (!progress.writing()) return;
          ++looks;
          if (looks == stop_at) progress.request_stop();
        },
        std::chrono::nanoseconds(0));
    if (stop_at == 0) {
      // The gluing's look: the one after every look of the layer's writing.
      toolkit::PrintProgress count([&](long long, long long) { ++looks; }, std::chrono::nanoseconds(0));
      ui.writing_progress = &count;
      in.maket_vopros = "да";
      // A full run without a stop, only to count. It has to finish, or the count would not reach
      // the gluing.
      ASSERT_TRUE(run().finished);
      stop_at = looks;  // the layer's looks and the gluing's one
      // The counting run used the same counter and replaced the earlier result, so both are set
      // back before the run under test.
      looks = 0;
      write_bytes(file("pdf/Numbers-7-120.pdf"), "earlier result");
    }
    ui.writing_progress = &progress;
    // The counting run has saved its last number; without this the check for an empty list would
    // see it.
    services.saved.clear();
    const cc::RunResult result = run();
    // progress lives only for this round of the loop, so the fake must not keep its address.
    ui.writing_progress = nullptr;
    EXPECT_FALSE(result.finished);
    // Equal, not just reached: after the look that asked for the stop the writing takes no further
    // one.
    EXPECT_EQ(looks, stop_at);
    EXPECT_EQ(read_bytes(file("pdf/Numbers-7-120.pdf")), "earlier result");
    EXPECT_EQ(files_in("pdf"), std::vector<std::string>{"Numbers-7-120.pdf"}) << "no temporary file";
    if (c.glued) {
      // Even the layer left by an earlier run goes, so no half-made or outdated one can be glued
      // later.
      EXPECT_FALSE(fs::exists(file("data/Numbers_.pdf")));
    }
    for (const std::string& name : files_in("data")) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_TRUE(services.saved.empty());
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(ui.boxes.last().message, toolkit::kPrintStoppedMessage);
    // Tells which part was stopped: the writer before the gluing began, or the gluing itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), "glue"), c.glue_reached ? 1 : 0);
    EXPECT_FALSE(ui.screen_up);
  }
}

// ---------------------------------------------------------------- checks

struct CheckCase {
  const char* name;
  std::function<void(Run&)> set_up;  // breaks one input
  const char* kind;                  // "info" or "error"
  const char* title;
  std::string text;
  bool screen;  // the loading screen was shown (and removed)
};

TEST_F(Run, EachCheckStopsTheRunWithItsBoxAndWritesNothing) {
  // The last field marks where in the run each check stands: a bad font or a missing template is
  // found before the loading screen goes up, while a held result, a lost raster and a reversed
  // range are found behind it.
  const CheckCase cases[] = {
      {"a font the writer cannot embed",
       [](Run& r) {
         r.in.font_name = "Broken";
         r.in.font_path = "data\\broken.ttf";
         write_bytes(r.file("data/broken.ttf"), "not a font");
       },
       "info", "Инфо",
       "Мне очень жаль, но выбранный вами шрифт:\n Broken - не поддерживается! \n\nВыберите другой шрифт.", false},
      {"the template option without a template", [](Run& r) { r.in.maket_vopros = "да"; }, "error", "Ошибка",
       toolkit::kNoTemplateMessage, false},
      {"the result held open", [](Run& r) { fs::create_directories(r.file("pdf/Numbers-7-120.pdf")); }, "error",
       "Ошибка",
       "Файл Numbers-7-120.pdf уже был создан ранее и он ОТКРЫТ. \n"
       "Закройте этот файл, затем снова нажмите кнопку 'Распечатать в PDF'.",
       true},
      {"the template raster gone",
       [](Run& r) {
         r.choose_template();
         // Two steps are needed: the fake must not write a new raster, and the one laid down by
         // choose_template must go.
         r.services.raster_writes_png = false;
         fs::remove(r.file("data/maket_n.png"));
       },
       "error", "Ошибка", cc::kRasterMissingMessage, true},
      {"the last number below the first", [](Run& r) { r.in.end_number = "6"; }, "info", "Инфо", cc::kRangeMessage,
       true},
      // The first fault found is the one told.
      {"a bad font and no template",
       [](Run& r) {
         r.in.font_path = "data\\none.ttf";
         r.in.maket_vopros = "да";
       },
       "info", "Инфо", cc::font_not_supported_message("Arial"), false},
      {"no template and a reversed range",
       [](Run& r) {
         r.in.maket_vopros = "да";
         r.in.end_number = "1";
       },
       "error", "Ошибка", toolkit::kNoTemplateMessage, false},
  };
  const cc::RunInput base = in;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    in = base;
    // One case switches this off, and the base input does not cover the services.
    services.raster_writes_png = true;
    c.set_up(*this);
    const cc::RunResult result = run();
    EXPECT_FALSE(result.finished);
    // One box even when two things are wrong, as in the last two cases.
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].kind, c.kind);
    EXPECT_EQ(ui.boxes.shown[0].title, c.title);
    EXPECT_EQ(ui.boxes.shown[0].message, c.text);
    EXPECT_EQ(!log.empty() && log.front() == "screen", c.screen);
    EXPECT_FALSE(ui.screen_up);
    if (c.screen) {
      // The box is the last entry, so the removal has to stand just before it.
      EXPECT_EQ(log.at(log.size() - 2), "screen removed") << "removed before the box";
    }
    EXPECT_TRUE(services.saved.empty());
    EXPECT_TRUE(opened().empty());
    // Asks for a regular file because one case puts a directory under this very name.
    EXPECT_FALSE(fs::is_regular_file(file("pdf/Numbers-7-120.pdf")));
    EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
    std::error_code ignored;
    // Takes away that directory as well, so the next case starts with an empty pdf/.
    fs::remove_all(file("pdf"), ignored);
    fs::create_directories(file("pdf"));
  }
}

TEST_F(Run, AFieldWithoutAFittingNumberIsNamedInAPrintAndOnlyOnTheConsoleInAPreview) {
  // The ending shared by the messages about entries; those about the sheet size close without it.
  const std::string again = ", затем снова нажмите кнопку 'Распечатать в PDF'.";
  struct Case {
    std::function<void(cc::RunInput&)> set_up;
    std::string text;
  };
  const Case cases[] = {
      {[](cc::RunInput& i) { i.first_number = ""; },
       "Не заполнено поле «Нумерация начнется с НОМЕРА».\nВведите целое число не больше 18 цифр" + again},
      {[](cc::RunInput& i) { i.end_number = "1234567890123456789"; },
       "В поле «Нумерация закончится на НОМЕРЕ» записано «1234567890123456789».\nВведите целое число не больше 18 "
       "цифр" +
           again},
      {[](cc::RunInput& i) { i.total_digits = "-2"; },
       "В поле «Сколько знаков в номере включая нули» записано «-2».\nВведите целое число от 0 до 1000" + again},
      {[](cc::RunInput& i) { i.total_digits = "999999999"; },
       "В поле «Сколько знаков в номере включая нули» записано «999999999».\nВведите целое число от 0 до 1000" + again},
      {[](cc::RunInput& i) {
         // The counts are read only while this option is on, so every case with a bad count
         // switches it on first.
         i.duplicat_vopros = "да";
         i.total_duplicat_onX = "abc";
       },
       "В поле «Сколько квитанций по горизонтали (шт.)» записано «abc».\nВведите целое число от 1 до 210" + again},
      {[](cc::RunInput& i) {
         i.duplicat_vopros = "да";
         // One more than the sheet's 210 mm. The upper limit in the message equals the sheet's
         // width here, and its height of 297 in the vertical cases.
         i.total_duplicat_onX = "211";
       },
       "В поле «Сколько квитанций по горизонтали (шт.)» записано «211».\nВведите целое число от 1 до 210" + again},
      {[](cc::RunInput& i) {
         i.duplicat_vopros = "да";
         i.total_duplicat_onY = "1000";
       },
       "В поле «Сколько квитанций по вертикали (шт.)» записано «1000».\nВведите целое число от 1 до 297" + again},
      {[](cc::RunInput& i) {
         i.duplicat_vopros = "да";
         i.total_duplicat_onY = "0";
       },
       "В поле «Сколько квитанций по вертикали (шт.)» записано «0».\nВведите целое число от 1 до 297" + again},
      {[](cc::RunInput& i) {
         i.number_copy_vopros = "да";
         i.number_copy = "0";
       },
       "В поле «Сколько раз повторять один и тот же номер» записано «0».\nВведите целое число от 1 до 1000000" + again},
      {[](cc::RunInput& i) {
         i.number_copy_vopros = "да";
         // One above the limit of a million; the case before tries the value just below the lower
         // limit.
         i.number_copy = "1000001";
       },
       "В поле «Сколько раз повторять один и тот же номер» записано «1000001».\nВведите целое число от 1 до 1000000" +
           again},
      {[](cc::RunInput& i) { i.font_size = "0"; },
       "В поле «Высота НОМЕРА и СЕРИИ (pt)» записано «0».\nВведите целое число от 1 до 14400" + again},
      {[](cc::RunInput& i) { i.font_size = "14401"; },
       "В поле «Высота НОМЕРА и СЕРИИ (pt)» записано «14401».\nВведите целое число от 1 до 14400" + again},
      {[](cc::RunInput& i) { i.number_posX = "12,5"; },
       "В поле «Расстояние от левого края листа до НОМЕРА по оси Х (мм)» записано «12,5».\n"
       "Введите число, вместо запятой используйте точку" +
           again},
      {[](cc::RunInput& i) { i.number_posY = "inf"; },
       "В поле «Расстояние от верхнего края листа до НОМЕРА по оси Y (мм)» записано «inf».\n"
       "Введите число, вместо запятой используйте точку" +
           again},
      {[](cc::RunInput& i) {
         i.seriya_vopros = "да";
         i.seriya_posY = "";
       },
       "Не заполнено поле «Расстояние от верхнего края листа до СЕРИИ по оси Y (мм)».\n"
       "Введите число, вместо запятой используйте точку" +
           again},
      // Beyond the largest sheet a position lies off every page: the same answer.
      {[](cc::RunInput& i) { i.number_posX = "1e308"; },
       "В поле «Расстояние от левого края листа до НОМЕРА по оси Х (мм)» записано «1e308».\n"
       "Введите число, вместо запятой используйте точку" +
           again},
      {[](cc::RunInput& i) {
         i.seriya_vopros = "да";
         // Just outside 5080 mm, the largest side a sheet may have. The limit holds for negative
         // positions too.
         i.seriya_posY = "-5080.01";
       },
       "В поле «Расстояние от верхнего края листа до СЕРИИ по оси Y (мм)» записано «-5080.01».\n"
       "Введите число, вместо запятой используйте точку" +
           again},
      {[](cc::RunInput& i) { i.page_sizeX = ""; },
       "Ширина листа не указана. Укажите размер листа целым числом миллиметров от 1 до 5080."},
      {[](cc::RunInput& i) { i.page_sizeY = "6000"; },
       "Высота листа «6000» не подходит. Укажите размер листа целым числом миллиметров от 1 до 5080."},
  };
  const cc::RunInput base = in;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each fault is tried in both modes, because they differ only in where they tell it.
    for (const char* mode : {"print", "sample"}) {
      in = base;
      c.set_up(in);
      in.mode = mode;
      // run() does not empty the console, and text from the case before could satisfy the search
      // below.
      console.str("");
      const cc::RunResult result = run();
      EXPECT_FALSE(result.finished);
      // In a print the box is the only entry, and a preview leaves the log empty: entries are
      // checked before any screen, raster or measuring.
      EXPECT_EQ(log, in.mode == "print" ? Log{"box Ошибка"} : Log{}) << "no loading screen, nothing measured";
      EXPECT_TRUE(files_in("pdf").empty());
      EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
      if (in.mode == "print") {
        ASSERT_EQ(ui.boxes.shown.size(), 1u);
        EXPECT_EQ(ui.boxes.shown[0].kind, "error");
        EXPECT_EQ(ui.boxes.shown[0].title, "Ошибка");
        EXPECT_EQ(ui.boxes.shown[0].message, c.text);
      } else {
        EXPECT_TRUE(ui.boxes.shown.empty());
        // The console gets the same full text that a print puts in its box.
        EXPECT_NE(console.str().find(c.text), std::string::npos) << console.str();
      }
    }
  }
}

// The limits are answered before anything is shown, measured or written, the entries as typed.
TEST_F(Run, JobsBeyondTheLimitsAreRefusedBeforeAnythingHappens) {
  struct Case {
    const char* what;
    std::function<void(cc::RunInput&)> set_up;
    const char* modes;  // "print", or "both" when a preview refuses it too
    std::string text;
  };
  const Case cases[] = {
      {"last number raised beyond 18 digits",
       [](cc::RunInput& i) {
         // Five numbers on nine cells: filling the sheet adds four to the last one, which takes it
         // past 18 digits.
         i.first_number = "999999999999999995";
         i.end_number = "999999999999999999";
         i.duplicat_vopros = "да";
         i.total_duplicat_onX = i.total_duplicat_onY = "3";
       },
       "both", cc::raised_number_too_long_message(999999999999999999, 9)},
      {"ten billion pages",
       [](cc::RunInput& i) {
         i.first_number = "1";
         i.end_number = "99999999999";
       },
       "print", "не больше 1 000 000 листов, а в этой печати их 99 999 999 999."},
      {"a million and one pages through repeats",
       [](cc::RunInput& i) {
         // 1001 numbers, 1000 times each, are 1 001 000 pages: repeats count towards the limit.
         i.first_number = "1";
         i.end_number = "1001";
         i.number_copy_vopros = "да";
         i.number_copy = "1000";
       },
       "print", "а в этой печати их 1 001 000."},
      {"more sheets than the limit",
       [](cc::RunInput& i) {
         // 4 000 001 numbers on 4 cells need 1 000 001 sheets, one above the limit. Sheets are
         // counted, not numbers.
         i.first_number = "1";
         i.end_number = "4000001";
         i.duplicat_vopros = "да";
         i.total_duplicat_onX = "2";
         i.total_duplicat_onY = "2";
       },
       "print", "а в этой печати их 1 000 001."},
  };
  const cc::RunInput base = in;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* mode : {"print", "sample"}) {
      in = base;
      c.set_up(in);
      in.mode = mode;
      console.str("");
      const cc::RunResult result = run();
      // A preview makes only the first sheet, so the limit on pages does not stop it; a last
      // number that cannot be raised stops both modes.
      const bool refused = in.mode == "print" || std::string(c.modes) == "both";
      EXPECT_EQ(result.finished, !refused);
      if (refused) {
        EXPECT_FALSE(result.raised_end_number) << "the entry keeps what was typed";
      }
      // Holds for the previews that go through as well: a preview saves no number.
      EXPECT_TRUE(services.saved.empty());
      EXPECT_TRUE(files_in("pdf").empty());
      if (in.mode == "print") {
        EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
        EXPECT_EQ(log, Log{"box Ошибка"}) << "no loading screen, no raster";
        ASSERT_EQ(ui.boxes.shown.size(), 1u);
        EXPECT_NE(ui.boxes.shown[0].message.find(c.text), std::string::npos) << ui.boxes.shown[0].message;
      } else if (std::string(c.modes) == "both") {
        EXPECT_TRUE(ui.boxes.shown.empty());
        EXPECT_NE(console.str().find(c.text), std::string::npos) << console.str();
        EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
      }
      std::error_code ignored;
      // A preview that went through leaves this file, and the next case's print checks that there
      // is none.
      fs::remove(file("data/sample_n.pdf"), ignored);
    }
  }
}

TEST_F(Run, AResultThatCannotFitTheDiskIsRefusedWithNothingWritten) {
  // 114 pages of about 750 bytes are some 85 000 bytes, more than the 65 536 of this disk. It is
  // mounted over pdf/, so only the results are short of space.
  testing_support::SmallDisk disk(file("pdf"), "64k", false);
  if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
  for (const bool glued : {false, true}) {
    SCOPED_TRACE(glued ? "glued" : "numbers only");
    in.maket_vopros = glued ? "да" : "нет";
    if (glued) choose_template();
    const cc::RunResult result = run();  // 114 pages of about 750 bytes
    EXPECT_FALSE(result.finished);
    ASSERT_EQ(ui.boxes.shown.size(), 1u);
    EXPECT_EQ(ui.boxes.shown[0].title, "Ошибка");
    const std::string& said = ui.boxes.shown[0].message;
    // rfind with position 0 looks only at the start of the text. The sizes that follow are not
    // compared, as they depend on the disk.
    EXPECT_EQ(said.rfind("Для 114 листов нужно около ", 0), 0u) << said;
    EXPECT_NE(said.find(", а на диске свободно "), std::string::npos) << said;
    EXPECT_EQ(log, Log{"box Ошибка"}) << "no loading screen, no raster";
    EXPECT_TRUE(files_in("pdf").empty());
    EXPECT_FALSE(fs::exists(file("data/Numbers_.pdf")));
    EXPECT_TRUE(services.saved.empty());
  }
  // 20 - 7 + 1 = 14 pages, about 10 500 bytes, on the same disk: the refusal depends on the size
  // of the job.
  in.end_number = "20";  // 14 pages fit
  in.maket_vopros = "нет";
  EXPECT_TRUE(run().finished) << (ui.boxes.shown.empty() ? "" : ui.boxes.shown[0].message);
}

TEST_F(Run, TheResultFileIsTestedUnderTheRaisedNumber) {
  in.first_number = "1";
  in.end_number = "50";
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = in.total_duplicat_onY = "3";
  // Blocks the raised name only: 50 numbers on 9 cells end at 54. A run that tested the typed name
  // would miss it.
  fs::create_directories(file("pdf/Numbers-1-54.pdf"));
  const cc::RunResult result = run();
  EXPECT_FALSE(result.finished);
  ASSERT_EQ(ui.boxes.shown.size(), 1u) << "no notice before the stop";
  EXPECT_EQ(ui.boxes.shown[0].message, cc::result_held_open_message(1, 54));
  EXPECT_NE(ui.boxes.shown[0].message.find("Numbers-1-54.pdf"), std::string::npos);
  EXPECT_FALSE(ui.screen_up);
  // Nothing appears under the number as typed either.
  EXPECT_FALSE(fs::exists(file("pdf/Numbers-1-50.pdf")));
}

TEST_F(Run, ARunStartedFromABoxOfARunReturnsAtOnceAndHotKeysWait) {
  in.first_number = in.end_number = "1";
  cc::RunResult nested;
  bool busy_in_box = false;
  // Called while the outer run waits in its box, as a key or button handled then would be.
  ui.boxes.on_box = [&] {
    busy_in_box = busy.held();
    cc::RunInput again = in;
    again.mode = "sample";
    // The same context, and with it the same busy flag, which is what tells this run that another
    // one is under way.
    nested = cc::print_pdf(again, context);
  };
  ASSERT_TRUE(run().finished);
  // nested sets this return apart from a run that a check has stopped; both have finished false.
  EXPECT_TRUE(nested.nested);
  EXPECT_FALSE(nested.finished);
  EXPECT_TRUE(busy_in_box);
  EXPECT_FALSE(busy.held());
  EXPECT_FALSE(fs::exists(file("data/sample_n.pdf")));
  // Taken off so that the next run is a plain one; the hook also refers to local variables of this
  // test.
  ui.boxes.on_box = nullptr;
  in.mode = "sample";
  EXPECT_TRUE(run().finished) << "the next run goes ahead";
}

// ---------------------------------------------------------------- failures no check foresees

TEST_F(Run, AFailedGluingKeepsTheEarlierResultAndTellsWhy) {
  choose_template();
  in.maket_vopros = "да";
  write_bytes(file("pdf/Numbers-7-120.pdf"), "earlier result");
  services.glue_fails = true;
  const cc::RunResult result = run();
  EXPECT_FALSE(result.finished);
  // The earlier result has to survive byte for byte, so it may be replaced only once the gluing
  // has succeeded.
  EXPECT_EQ(read_bytes(file("pdf/Numbers-7-120.pdf")), "earlier result");
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_EQ(ui.boxes.shown[0].title, "Ошибка");
  // The reason given by the failed gluing reaches the user in the box, not just the fact of a
  // failure.
  EXPECT_NE(ui.boxes.shown[0].message.find("макет не прочитан"), std::string::npos);
  EXPECT_FALSE(ui.screen_up);
  EXPECT_TRUE(services.saved.empty());
  EXPECT_TRUE(opened().empty());
}

TEST_F(Run, AFailedSettingsSaveIsToldAndTheResultStays) {
  in.first_number = in.end_number = "1";
  services.save_fails = true;
  const cc::RunResult result = run();
  // The PDF is made by the time the save fails, so the run still counts as finished.
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(page_texts(file("pdf/Numbers-1-1.pdf")).size(), 1u);
  // The done box comes first and the failure second, in line with the save coming after the done
  // box.
  ASSERT_EQ(ui.boxes.shown.size(), 2u);
  EXPECT_EQ(ui.boxes.shown[1].title, "Ошибка");
  EXPECT_NE(ui.boxes.shown[1].message.find("диск только для чтения"), std::string::npos);
  EXPECT_FALSE(ui.screen_up);
}

TEST_F(Run, ColourPartsAreDecimalsTruncatedAndAnUnreadableColourIsTold) {
  in.first_number = in.end_number = "1";
  in.font_color_RGB = "(12.7, 0, 255)";
  ASSERT_TRUE(run().finished);
  // 12.7 is cut to 12, and 12 / 255 = 0.0470588; 255 becomes 1. "rg" is the PDF operator that sets
  // the fill colour.
  EXPECT_NE(doc_test::page_content(file("pdf/Numbers-1-1.pdf").string()).find("0.0470588 0 1 rg"), std::string::npos)
      << "12/255";
  // The second run would write the same name, so the first result must go before its absence can
  // mean anything.
  fs::remove(file("pdf/Numbers-1-1.pdf"));
  in.font_color_RGB = "(red)";
  EXPECT_FALSE(run().finished);
  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  EXPECT_NE(ui.boxes.shown[0].message.find("«(red)»"), std::string::npos);
  EXPECT_FALSE(fs::exists(file("pdf/Numbers-1-1.pdf")));
}

TEST_F(Run, NegativePositionsStayWhereTheySay) {
  choose_template();
  in.first_number = in.end_number = "1";
  in.number_posX = "-5";
  in.number_posY = "30";
  ASSERT_TRUE(run().finished);
  const auto words = doc_test::words_on_page(file("pdf/Numbers-1-1.pdf").string());
  ASSERT_EQ(words.size(), 1u);
  // 55 - 5 - 1.5 + 1.000125 = 49.500125 mm: a negative position counts back from the template's
  // left edge, not from the sheet's right one.
  EXPECT_NEAR(words[0].left, 55 - 5 - 1.5 + kCellMargin, 2e-3) << "left of the template, not wrapped";
}

// ---------------------------------------------------------------- the preview's pictures

TEST_F(Run, APreviewLeavesThePictureOutOfThePdfAndSaysWhereItGoes) {
  choose_template();
  in.mode = "sample";
  in.first_number = in.end_number = "1";
  const cc::RunResult page = run();
  ASSERT_TRUE(page.finished);
  ASSERT_TRUE(page.under);
  EXPECT_EQ(page.under->picture->width(), 1181);
  // The picture is placed where a print would put the template, centred: (210 - 100) / 2 and (297
  // - 150) / 2.
  EXPECT_DOUBLE_EQ(page.under->x_mm, 55);
  EXPECT_DOUBLE_EQ(page.under->y_mm, 73.5);
  EXPECT_DOUBLE_EQ(page.under->width_mm, 100);
  // The height follows the picture's own pixels, 150.04 mm, and not the template's rounded 150, so
  // the picture is not distorted.
  EXPECT_DOUBLE_EQ(page.under->height_mm, 100.0 * 1772 / 1181);
  // "Do" is the PDF operator that paints a picture.
  EXPECT_EQ(doc_test::page_content(file("data/sample_n.pdf").string()).find(" Do"), std::string::npos)
      << "no picture in the PDF";
  EXPECT_FALSE(fs::exists(file("data/makets.png"))) << "one per page needs no sheet picture";

  in.duplicat_vopros = "да";
  in.total_duplicat_onX = "2";
  in.total_duplicat_onY = "1";
  in.end_number = "2";
  const cc::RunResult sheet = run();
  ASSERT_TRUE(sheet.finished);
  ASSERT_TRUE(sheet.under);
  // With several copies the picture is the whole sheet, all templates in place, so it starts at 0
  // and is as wide as the page.
  EXPECT_EQ(sheet.under->picture->width(), cc::sheet_pixels(210));
  EXPECT_EQ(sheet.under->picture->height(), cc::sheet_pixels(297));
  EXPECT_DOUBLE_EQ(sheet.under->x_mm, 0);
  EXPECT_DOUBLE_EQ(sheet.under->width_mm, 210);
  const fs::path makets = file("data/makets.png");
  ASSERT_TRUE(fs::is_regular_file(makets));
  const auto written = fs::last_write_time(makets);

  // The same inputs: the picture is not made again. Other counts: it is.
  fs::last_write_time(makets, written - std::chrono::hours(1));
  ASSERT_TRUE(run().finished);
  EXPECT_EQ(fs::last_write_time(makets), written - std::chrono::hours(1));
  in.total_duplicat_onY = "2";
  // 2 × 2 cells hold four numbers, so the last number goes up with the count and nothing is
  // raised.
  in.end_number = "4";
  ASSERT_TRUE(run().finished);
  EXPECT_NE(fs::last_write_time(makets), written - std::chrono::hours(1));
  // The corner lies left of the first copy, which begins (105 - 100) / 2 = 2.5 mm in, so this is
  // the ground colour of the sheet picture.
  EXPECT_EQ(doc::Image::load_png(makets.string()).pixel(0, 0), (doc::Rgb8{250, 250, 250}));

  // A print with the template option deletes it; the next preview makes it again.
  in.mode = "print";
  in.maket_vopros = "да";
  ASSERT_TRUE(run().finished);
  EXPECT_FALSE(fs::exists(makets));
  in.mode = "sample";
  ASSERT_TRUE(run().finished);
  EXPECT_TRUE(fs::is_regular_file(makets));
}

// The console lines the sheet layouts write: every line the run writes, in order, without the
// lines of the steps before the layout.
TEST_F(Run, TheSheetLayoutsTellTheirCellsTheirSheetPictureAndTheirResult) {
  // Gives the console from the first line equal to the one asked for up to the end, or nothing
  // when there is no such line.
  const auto lines_from = [&](const std::string& first) {
    std::vector<std::string> lines;
    std::istringstream text(console.str());
    bool on = false;
    for (std::string line; std::getline(text, line);) {
      on = on || line == first;
      if (on) lines.push_back(line);
    }
    return lines;
  };
  in.duplicat_vopros = "да";
  in.total_duplicat_onX = "2";
  in.total_duplicat_onY = "1";
  in.first_number = "1";
  in.end_number = "6";

  // Without the series: one line per cell of the first sheet only, then the print's end.
  console.str("");
  ASSERT_TRUE(run().finished);
  // 6 numbers on 2 cells make 3 sheets in stack order, so the second cell of the first sheet
  // begins at 1 + 3 = 4.
  EXPECT_EQ(lines_from("Работает 5 или 6 вариант печати"),
            (std::vector<std::string>{"Работает 5 или 6 вариант печати", "000001 номер в момент записи",
                                      "000004 номер в момент записи"}));

  // With the series: the mode, the template option before its test, the result after writing.
  in.seriya_vopros = "да";
  in.seriya_name = "АБ";
  // "нет" goes first, as the template chosen in the second round stays chosen.
  for (const char* maket_vopros : {"нет", "да"}) {
    SCOPED_TRACE(maket_vopros);
    if (std::string(maket_vopros) == "да") choose_template();
    in.maket_vopros = maket_vopros;
    console.str("");
    ASSERT_TRUE(run().finished);
    // With the series no line per cell is written; the result's path comes last, spelled with a
    // backslash as the opener gets it.
    EXPECT_EQ(
        lines_from("Работает 7 или 8 вариант печати"),
        (std::vector<std::string>{"Работает 7 или 8 вариант печати", "print", maket_vopros, "pdf\\Numbers-1-6.pdf"}));
  }

  // A whole-sheet preview with a template: a row writes "вертикаль", each copy "горизонталь",
  // when the sheet picture is made; the preview's end writes the mode first.
  in.mode = "sample";
  // 2 × 3 cells take all six numbers, so the range is one sheet with three rows of two copies.
  in.total_duplicat_onY = "3";
  console.str("");
  ASSERT_TRUE(run().finished);
  const std::vector<std::string> three_rows = {"вертикаль",   "горизонталь", "горизонталь", "вертикаль",  "горизонталь",
                                               "горизонталь", "вертикаль",   "горизонталь", "горизонталь"};
  const std::vector<std::string> from_rows = lines_from("вертикаль");
  // The smaller of the two lengths keeps the range inside the vector when fewer than nine lines
  // came; the comparison then fails without reading past the end.
  EXPECT_EQ(std::vector<std::string>(from_rows.begin(), from_rows.begin() + std::min<std::size_t>(9, from_rows.size())),
            three_rows);
  // Counted over everything that follows too, so a picture made twice in one run would show.
  EXPECT_EQ(std::count(from_rows.begin(), from_rows.end(), "горизонталь"), 6);
  EXPECT_EQ(lines_from("Работает 7 или 8 вариант печати"),
            (std::vector<std::string>{"Работает 7 или 8 вариант печати", "sample", "Создан превью"}));
  // The picture made already is not made again, and tells nothing.
  console.str("");
  // Same inputs and the picture still in data/, so the run takes it as it is and goes through no
  // rows.
  ASSERT_TRUE(run().finished);
  EXPECT_TRUE(lines_from("вертикаль").empty());
}

}  // namespace
