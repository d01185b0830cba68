// The production run's loading screen under a real Tk (run under Xvfb): drawn over the columns
// while the print works and its boxes are up, gone on every way out.
#include <gtest/gtest.h>
#include <tk.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cifron/composition/production.hpp"
#include "cifron/main_window/toolkit_layout.hpp"
#include "cifron/preview_output/run_window.hpp"
#include "cifron/settings/settings.hpp"
#include "cifron/toolkit_run_ui.hpp"
#include "support/cifron_run_fakes.hpp"
#include "support/cifron_window_test.hpp"
#include "support/test_files.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/scroll_host.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/web.hpp"

namespace cc = cifron::composition;
namespace fs = std::filesystem;

namespace {

// Runs prints under a real Tk and checks what the user is left with: loading screen, boxes,
// entries, settings file and PDF. RunScreen puts just a scroll host in a bare interpreter and
// calls print_pdf with faked services, so the screen's life is tested on its own.
// PrintOverTheWindow starts the whole window, fills its entries and prints through its button or
// preview_output, and StopThePrint adds acts in the middle of a print. The timing comes from
// hooks: on_box looks at the screen while a box is up, and LineWatch makes a console line the
// moment to act.
class RunScreen : public ::testing::Test {
 protected:
  RunScreen() : window(interp, ".") {
    shared.layout = cifron::toolkit_layout();
    shared.console = &console;
    toolkit::build_scroll_host(shared, window);
    // The range gives the result the name Numbers-1-3.pdf, which the tests below look for or
    // block.
    in.first_number = "1";
    in.end_number = "3";
    in.total_digits = "3";
    in.font_size = "16";
    in.number_posX = in.number_posY = "20";
    in.page_sizeX = "210";
    in.page_sizeY = "297";
  }
  // Whether a loading screen of the run stands now, drawn.
  bool screen_shown() {
    // Looked up by path at each call, since a run creates and destroys the screen. exists() goes
    // first because Tk raises an error when asked whether a missing window is mapped.
    const tk::Widget screen(interp, shared.second_frame.child_path("frame_loading"));
    return screen.exists() && screen.winfo("ismapped") == "1";
  }

  // The order of these members matters: window is built from interp, the fakes from log, and
  // context from the members above it.
  tk::Interp interp;
  tk::Widget window;
  std::ostringstream console;
  toolkit::Shared shared;
  testing_support::Log log;
  testing_support::LoggingDialogs boxes{log};
  testing_support::FakeServices services{log};
  cc::ToolkitRunUi ui{shared, interp, boxes};
  toolkit::Busy busy;
  cc::RunMemory memory;
  cc::RunContext context{services, ui, busy, memory, console};
  cc::RunInput in;
  testing_support::RunFolder folder;
};

TEST_F(RunScreen, StandsUnderTheBoxesOfAPrintAndGoesAtItsEnd) {
  std::vector<bool> shown_in_boxes;
  // One look is stored per box, so comparing with a one-element vector below checks both that a
  // single box came up and what stood behind it.
  boxes.on_box = [&] { shown_in_boxes.push_back(screen_shown()); };
  ASSERT_TRUE(cc::print_pdf(in, context).finished);
  EXPECT_EQ(shown_in_boxes, std::vector<bool>{true}) << "the done box over the screen";
  EXPECT_FALSE(tk::Widget(interp, shared.second_frame.child_path("frame_loading")).exists());
  // A missing widget could also mean that no screen was ever made; this line tells that the run
  // took one away.
  EXPECT_NE(console.str().find("Удаляю заставку загрузки"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(folder.file("pdf/Numbers-1-3.pdf")));
}

TEST_F(RunScreen, GoesBeforeTheBoxOfAFailure) {
  std::vector<bool> shown_in_boxes;
  boxes.on_box = [&] { shown_in_boxes.push_back(screen_shown()); };
  // A directory under the result's name cannot be opened as a file, so the run takes the result
  // for one held open. Unlike a read-only file, it stops root too.
  fs::create_directories(folder.file("pdf/Numbers-1-3.pdf"));
  EXPECT_FALSE(cc::print_pdf(in, context).finished);
  EXPECT_EQ(shown_in_boxes, std::vector<bool>{false});
  EXPECT_EQ(boxes.last().message, cc::result_held_open_message(1, 3));
  EXPECT_FALSE(tk::Widget(interp, shared.second_frame.child_path("frame_loading")).exists());
}

TEST_F(RunScreen, APreviewShowsNone) {
  in.mode = "sample";
  // Starts as true, so the test passes only if a box came up and found no screen.
  bool shown = true;
  boxes.on_box = [&] { shown = screen_shown(); };
  in.end_number = "0";  // the range notice
  EXPECT_FALSE(cc::print_pdf(in, context).finished);
  EXPECT_FALSE(shown);
  EXPECT_EQ(boxes.last().message, cc::kRangeMessage);
  // No removal was reported either, so the preview did not put a screen up and take it away before
  // the box, as a failed print does.
  EXPECT_EQ(console.str().find("Удаляю заставку"), std::string::npos);
}

// ---------------------------------------------------------------- the run over the window

// The console of the window under test, line by line, with a look at the window as each line
// is written.
class LineWatch : public std::streambuf {
 public:
  // May be empty. It gets the buffer's own string by reference, so a hook that causes more console
  // output must read the line before it does so.
  std::function<void(const std::string&)> on_line;
  std::vector<std::string> lines;

 protected:
  // No put area is set, so the stream hands over its characters one at a time and a line is
  // complete as soon as its '\n' is written, without a flush. Text after the last '\n' waits in
  // line_ and is not in lines. The bytes of UTF-8 arrive as 0 to 255 and are cast back to char.
  int overflow(int c) override {
    if (c == '\n') {
      // Stored before the hook is called, so the hook finds the current line at the end of lines.
      lines.push_back(line_);
      if (on_line) on_line(line_);
      line_.clear();
    } else if (c != traits_type::eof()) {
      line_ += static_cast<char>(c);
    }
    return c;
  }

 private:
  std::string line_;
};

class PrintOverTheWindow : public testing_support::CifronWindowTest {
 protected:
  void SetUp() override {
    CifronWindowTest::SetUp();
    testing_support::make_cifron(interp_, state_, dialogs_, watched_, "http://127.0.0.1:9/");
    cifron::start_up(*state_);
    // Handles the pending events, so the widgets are laid out and drawn before a test looks at
    // them or clicks on them.
    interp_->update();
  }
  // Types into an entry as the user would (the entry's filter applies).
  void type(const tk::Widget& entry, const std::string& text) {
    // A disabled Tk entry ignores insert and delete without an error, so it is made writable
    // first.
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
    // Fails when the entry's filter has refused the text. As with every ASSERT in a helper, it
    // leaves only this function: the calling test goes on.
    ASSERT_EQ(entry.call("get"), text);
  }
  // 1 to 50 on sheets of 2 × 3 numbers, no template (no template size, as a load without one
  // leaves it), nothing else.
  void type_sheet_run() {
    auto& s = state();
    s.maketXmm = s.maketYmm = 0;
    s.font_name_combobox.call("set", {"Arial"});
    type(s.first_number_tf, "1");
    // 50 numbers at 6 a sheet fill 8 sheets and begin a ninth, so a print of this job raises the
    // last number to 9 × 6 = 54. Tests that want no notice type a multiple of 6 over it.
    type(s.end_number_tf, "50");
    type(s.total_digits_tf, "6");
    type(s.font_size_tf, "16");
    s.number_posX_mm.set("20");
    s.number_posY_mm.set("15");
    s.duplicat_vopros.set("да");
    type(s.total_duplicat_onX_tf, "2");
    type(s.total_duplicat_onY_tf, "3");
    s.number_copy_vopros.set("нет");
    s.seriya_vopros.set("нет");
    type(s.page_sizeX_tf, "210");
    type(s.page_sizeY_tf, "297");
    // With "нет" the numbers run along the rows of one sheet before the next begins: 000001 000002
    // is the first row.
    s.type_numeration_vopros.set("нет");
    s.group_vopros.set("нет");
    s.crop_vopros.set("нет");
    s.maket_vopros.set("нет");
  }
  // Asks only for existence, so a screen that is hidden but not destroyed counts as left.
  bool loading_left() { return tk::Widget(interp(), state().second_frame.child_path("frame_loading")).exists(); }
  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    // Kind, title and message in one string let a single comparison check the number of boxes,
    // their order and their texts.
    for (const auto& box : dialogs_.shown) out.push_back(box.kind + " " + box.title + ": " + box.message);
    return out;
  }

  // The stream below keeps a pointer to this buffer, so the buffer is declared first and outlives
  // it.
  LineWatch watch_;
  std::ostream watched_{&watch_};
};

TEST_F(PrintOverTheWindow, PrintsTheRangeRaisedToWholeSheetsAndSavesTheRaisedNumber) {
  type_sheet_run();
  cifron::preview_output::print_pdf(state(), "print", "Arial", "data\\arial.ttf");

  EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("info Инфо: ") + cifron::composition::kCountRaisedMessage,
                                               std::string("info Инфо: ") + toolkit::kPrintDoneMessage}));
  EXPECT_EQ(state().end_number_tf.call("get"), "54");
  // The opener gets the path as the program spells it, with a backslash; the file itself is looked
  // for below under the real folder.
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"pdf\\Numbers-1-54.pdf"});
  // The settings written at the end of the print hold the raised last number.
  const nlohmann::json saved = cifron::settings::read_settings_file((dir_ / "settings-c.csf").string());
  // The item is compared as a string, since the entry's text is what is saved. The whole row is
  // printed on a failure, which shows whether the value or its place is off.
  EXPECT_EQ(saved[4][2], nlohmann::json("54")) << saved[4].dump();
  EXPECT_FALSE(loading_left());
  const fs::path result = dir_ / "pdf" / "Numbers-1-54.pdf";
  EXPECT_EQ(state().file_name, platform::resolve("pdf\\Numbers-1-54.pdf"));
  ASSERT_TRUE(fs::is_regular_file(result));
  const std::vector<std::string> first_sheet = doc_test::lines_on_page(result.string(), 0);
  EXPECT_EQ(first_sheet, (std::vector<std::string>{"000001 000002", "000003 000004", "000005 000006"}));
  // Pages count from 0, so this is the ninth and last sheet: its first number is 8 × 6 + 1 = 49.
  EXPECT_EQ(doc_test::lines_on_page(result.string(), 8),
            (std::vector<std::string>{"000049 000050", "000051 000052", "000053 000054"}));
}

TEST_F(PrintOverTheWindow, TheButtonPrintsWithTheFontChosenNow) {
  type_sheet_run();
  // Six numbers fill one sheet, so no notice of a raised number comes in between.
  type(state().end_number_tf, "6");
  state().font_name = "Liberation Serif";
  fs::copy_file(doc_test::serif_path(), dir_ / "data" / "serif.ttf");
  state().font_path = "data\\serif.ttf";
  // The start-up has already written to the same console; lines from this index on belong to the
  // print.
  const std::size_t before = watch_.lines.size();
  // invoke runs the button's command and returns after it, so the print is over on the next line.
  state().print_btn.call("invoke");
  const std::vector<std::string> lines(watch_.lines.begin() + static_cast<std::ptrdiff_t>(before), watch_.lines.end());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "print");
  EXPECT_EQ(lines[1], "Liberation Serif data\\serif.ttf");
  EXPECT_EQ(state().mode, "print");
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"pdf\\Numbers-1-6.pdf"});
  EXPECT_EQ(state().end_number_tf.call("get"), "6");
  EXPECT_FALSE(loading_left());
}

TEST_F(PrintOverTheWindow, GluesTheTemplateUnderEveryCopyOfTheSheet) {
  type_sheet_run();
  type(state().end_number_tf, "6");
  // 100 × 50 mm with a word 10 pt from its left edge
  const fs::path maket = dir_ / "maket.pdf";
  // 283.46 × 141.73 pt is the 100 × 50 mm page: 283.46 × 25.4 / 72 = 100.0.
  doc_test::make_pdf(maket.string(), {{{0, 0, 283.46, 141.73}, {}, {}, 0, doc_test::text_at(10, 60, "MAKET")}});
  state().filename_maket = maket.string();
  state().maket_vopros.set("да");
  cifron::preview_output::print_pdf(state(), "print", "Arial", "data\\arial.ttf");

  EXPECT_EQ(boxes(), std::vector<std::string>{std::string("info Инфо: ") + toolkit::kPrintDoneMessage});
  // type_sheet_run left both sizes at 0, so 100 and 50 can only have been set during this run.
  EXPECT_EQ(state().maketXmm, 100);  // from the raster made afresh
  EXPECT_EQ(state().maketYmm, 50);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "data" / "maket_n.png"));
  EXPECT_FALSE(fs::exists(dir_ / "data" / "makets.png"));
  const std::string result = (dir_ / "pdf" / "Numbers-1-6.pdf").string();
  ASSERT_TRUE(fs::is_regular_file(result));
  std::vector<double> template_left;
  std::vector<std::string> numbers;
  // Template and numbers lie on one page, so the words are sorted by text; the numbers can then be
  // compared in reading order.
  for (const auto& word : doc_test::words_on_page(result, 0)) {
    if (word.text == "MAKET")
      template_left.push_back(word.left);
    else
      numbers.push_back(word.text);
  }
  // each copy centred in its cell of 105 × 99 mm: 2.5 mm in, then 105 mm apart
  ASSERT_EQ(template_left.size(), 6u);
  // 10 pt is 3.53 mm, so the word is expected at 6.03 mm in the first column and 111.03 mm in the
  // second.
  EXPECT_NEAR(template_left[0], 2.5 + 10 * 25.4 / 72, 0.3);
  EXPECT_NEAR(template_left[1], 107.5 + 10 * 25.4 / 72, 0.3);
  EXPECT_EQ(numbers, (std::vector<std::string>{"000001", "000002", "000003", "000004", "000005", "000006"}));
}

TEST_F(PrintOverTheWindow, ATemplateThatCannotBeReadStopsTheRun) {
  type_sheet_run();
  doc_test::write_file((dir_ / "maket.pdf").string(), "not a pdf");
  state().filename_maket = (dir_ / "maket.pdf").string();
  fs::remove(dir_ / "data" / "sample_n.pdf");  // the start-up preview's
  struct Case {
    const char* mode;
    std::size_t boxes;
  };
  // Both modes must stop at the same fault, but only the print shows a box; the preview tells it
  // on the console.
  for (const Case c : {Case{"print", 1}, Case{"sample", 0}}) {
    dialogs_.shown.clear();
    const std::size_t before = watch_.lines.size();
    cifron::preview_output::print_pdf(state(), c.mode, "Arial", "data\\arial.ttf");
    ASSERT_EQ(dialogs_.shown.size(), c.boxes) << c.mode;
    if (c.boxes != 0) {
      EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
      EXPECT_EQ(dialogs_.shown[0].message.rfind("Не удалось прочитать файл макета квитанции.", 0), 0u);
    }
    // Guards the index below. The line at before is the first one this run writes, and it must
    // already name the fault.
    ASSERT_GT(watch_.lines.size(), before) << c.mode;
    EXPECT_NE(watch_.lines[before].find("Не удалось прочитать файл макета квитанции."), std::string::npos);
    EXPECT_FALSE(loading_left());
    EXPECT_TRUE(fs::is_empty(dir_ / "pdf")) << c.mode;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "sample_n.pdf")) << c.mode;
  }
}

// ---------------------------------------------------------------- stopping a print

// A click on `path` as the pointer makes it, queued behind what the window has to do: it is
// handled when the print next lets the window handle its events.
void queue_click(tk::Interp& interp, const std::string& path) {
  // A Tk button runs its command on the release only if the pointer has entered it and was pressed
  // on it, so all three events are needed, in this order.
  for (const char* event : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
    interp.call({"event", "generate", path, event, "-x", "5", "-y", "5", "-when", "tail"});
}

class StopThePrint : public PrintOverTheWindow {
 protected:
  std::string stop_button() {
    // The path is put together at each call, because every print makes its own loading screen; it
    // names a live button only while that screen stands.
    const tk::Widget canvas(interp(), state().shared.frame_loading.child_path("loading_window"));
    return canvas.child_path("stop_btn");
  }
  // Runs `act` once, when the pages are about to be made: the loading screen with its stop
  // button stands then.
  void when_pages_start(std::function<void()> act) {
    watch_.on_line = [this, act = std::move(act)](const std::string& line) {
      // Matches the line that names the layout at work, such as "Работает 5 или 6 вариант печати".
      // Other lines leave the hook in place.
      if (line.rfind("Работает ", 0) != 0) return;
      // Taking the hook off before the call also keeps console lines written during the act from
      // starting it again.
      const std::function<void()> once = act;
      watch_.on_line = nullptr;  // destroys this lambda: only `once` is used from here
      once();
    };
  }
  std::string settings_bytes() { return testing_support::read_bytes(dir_ / "settings-c.csf"); }
};

TEST_F(StopThePrint, TheButtonEndsThePrintAndLeavesNothing) {
  type_sheet_run();  // 1 to 50, raised to 54 for whole sheets
  const std::string settings_before = settings_bytes();
  const std::string file_name_before = state().file_name.string();
  std::string progress_shown;
  when_pages_start([&] {
    // A click on the print button meanwhile must not start another print.
    queue_click(interp(), state().print_btn.path());
    // Queued after the click on the print button, so that click is handled first, while the print
    // is still running.
    queue_click(interp(), stop_button());
    // Checked inside the hook because the button is gone once the run returns.
    EXPECT_EQ(tk::Widget(interp(), stop_button()).cget("-text"), "Остановить");
  });
  dialogs_.shown.clear();
  state().print_btn.call("invoke");

  EXPECT_EQ(boxes(), (std::vector<std::string>{std::string("info Инфо: ") + cifron::composition::kCountRaisedMessage,
                                               std::string("info Инфо: ") + toolkit::kPrintStoppedMessage}));
  EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
  // The layer of numbers is an intermediate file, and a stopped print must remove that too.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "Numbers_.pdf"));
  EXPECT_EQ(settings_bytes(), settings_before);
  EXPECT_EQ(state().end_number_tf.call("get"), "50") << "the raised number is not kept";
  EXPECT_EQ(state().file_name.string(), file_name_before);
  EXPECT_TRUE(opener_->opened.empty());
  EXPECT_FALSE(loading_left());
  // The queued click did not get as far as a second run, which would have reported that a print is
  // already going.
  for (const std::string& line : watch_.lines) EXPECT_EQ(line.find("Печать уже идет"), std::string::npos);
  // The session belongs to one print; it must be cleared on a stop too, or the next print would
  // find one standing.
  EXPECT_EQ(state().shared.print_session, nullptr);

  // The window is as before: the next print runs to its end.
  dialogs_.shown.clear();
  // The entry still says 50, so this print raises it to 54 afresh.
  state().print_btn.call("invoke");
  EXPECT_EQ(dialogs_.last().message, toolkit::kPrintDoneMessage);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "pdf" / "Numbers-1-54.pdf"));
}

TEST_F(StopThePrint, TheCloseBoxAsksAndNoLetsThePrintGoOnYesStopsAndCloses) {
  // "yes" must come last, as it closes the window that the other round still needs.
  for (const std::string answer : {"no", "yes"}) {
    type_sheet_run();
    type(state().end_number_tf, "60");  // whole sheets: no notice of a raised number
    // Emptied for each round, so the result of the "no" round cannot be taken for one left by the
    // stopped print.
    fs::remove_all(dir_ / "pdf");
    fs::create_directories(dir_ / "pdf");
    // Read anew in each round, because the finished print of the "no" round saves the settings.
    const std::string settings_before = settings_bytes();
    dialogs_.answer(answer);
    // wm protocol without a command returns the script bound to the close box. Run as an idle
    // callback, it waits until the print handles events instead of running inside the console
    // hook.
    when_pages_start([&] {
      // The close box, handled with the window's events while the pages are made.
      interp().call({"after", "idle", interp().call({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
    });
    dialogs_.shown.clear();
    state().print_btn.call("invoke");

    const std::string question = std::string("yes_no Вопрос: ") + toolkit::kStopAndCloseQuestion;
    if (answer == "no") {
      EXPECT_EQ(boxes(), (std::vector<std::string>{question, std::string("info Инфо: ") + toolkit::kPrintDoneMessage}));
      EXPECT_TRUE(fs::is_regular_file(dir_ / "pdf" / "Numbers-1-60.pdf"));
      // Tk's count of main windows tells whether the application window still exists, without
      // asking the window itself.
      EXPECT_EQ(Tk_GetNumMainWindows(), 1);
    } else {
      EXPECT_EQ(boxes(),
                (std::vector<std::string>{question, std::string("info Инфо: ") + toolkit::kPrintStoppedMessage}));
      EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
      EXPECT_EQ(settings_bytes(), settings_before);
      EXPECT_EQ(Tk_GetNumMainWindows(), 0) << "closed once the print has stopped";
    }
  }
}

}  // namespace

namespace {

// first 999999999999999995, last 999999999999999999 on 3 x 3: filling the last sheet would
// need the 19-digit 1000000000000000003. The print and the preview refuse it before the entry
// or the settings file change.
TEST_F(PrintOverTheWindow, ALastNumberThatWouldGrowBeyond18DigitsIsRefusedAsTheFixtureHoldsIt) {
  // The window made in SetUp has read its settings already, so it is taken down, state before
  // interpreter, and built again once the fixture is in place.
  state_.reset();
  interp_.reset();
  fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "bad-input" / "csf_18_digits_raised_to_19.csf", dir_ / "settings-c.csf",
                fs::copy_options::overwrite_existing);
  testing_support::make_cifron(interp_, state_, dialogs_, watched_, "http://127.0.0.1:9/");
  cifron::start_up(*state_);
  interp_->update();
  // Makes sure the fixture was really loaded; otherwise the checks that the entry is unchanged
  // would prove nothing.
  ASSERT_EQ(state().end_number_tf.call("get"), "999999999999999999");
  const std::string settings_bytes = testing_support::read_bytes(dir_ / "settings-c.csf");
  const std::string expected = cifron::composition::raised_number_too_long_message(999999999999999999, 9);

  dialogs_.shown.clear();
  state().print_btn.call("invoke");
  EXPECT_EQ(boxes(), std::vector<std::string>{"error Ошибка: " + expected});
  EXPECT_EQ(state().end_number_tf.call("get"), "999999999999999999");
  EXPECT_EQ(testing_support::read_bytes(dir_ / "settings-c.csf"), settings_bytes);
  EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
  EXPECT_FALSE(loading_left());

  // The preview says so on the console only, and keeps the entry too.
  dialogs_.shown.clear();
  // The font comes from the loaded state, so the preview gets the same job as the button's print.
  const cifron::composition::RunResult preview =
      cifron::preview_output::print_pdf(state(), "sample", state().font_name, state().font_path);
  EXPECT_FALSE(preview.finished);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(state().end_number_tf.call("get"), "999999999999999999");
  EXPECT_EQ(testing_support::read_bytes(dir_ / "settings-c.csf"), settings_bytes);

  // One number fewer on the sheet's last cell is printable: the count fits 18 digits.
  type(state().end_number_tf, "999999999999999994");
  // 986 to 994 in the last digits are nine numbers, just one full 3 × 3 sheet, so nothing has to
  // be raised.
  type(state().first_number_tf, "999999999999999986");
  dialogs_.shown.clear();
  state().print_btn.call("invoke");
  EXPECT_EQ(boxes().back(), std::string("info Инфо: ") + toolkit::kPrintDoneMessage);
}

TEST_F(PrintOverTheWindow, APrintOfMoreThanAMillionPagesAsksToSplitTheRange) {
  type_sheet_run();
  // One number per page makes the number of pages equal to the last number, 99 999 999 999. The
  // message groups its digits in threes.
  state().duplicat_vopros.set("нет");
  type(state().end_number_tf, "99999999999");
  const std::string settings_bytes =
      fs::exists(dir_ / "settings-c.csf") ? testing_support::read_bytes(dir_ / "settings-c.csf") : "";
  dialogs_.shown.clear();
  state().print_btn.call("invoke");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "Ошибка");
  EXPECT_NE(dialogs_.shown[0].message.find("не больше 1 000 000 листов, а в этой печати их 99 999 999 999."),
            std::string::npos)
      << dialogs_.shown[0].message;
  EXPECT_NE(dialogs_.shown[0].message.find("Разделите диапазон номеров"), std::string::npos);
  EXPECT_EQ(state().end_number_tf.call("get"), "99999999999");
  EXPECT_EQ(fs::exists(dir_ / "settings-c.csf") ? testing_support::read_bytes(dir_ / "settings-c.csf") : "",
            settings_bytes);
  EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
  EXPECT_FALSE(loading_left());
}

}  // namespace
