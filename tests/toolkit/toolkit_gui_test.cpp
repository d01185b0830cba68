// The toolkit's widgets under a real Tk (run under Xvfb): scroll host, loading screen,
// hints, entry checks, clipboard shortcuts in the Russian layout, icons, update icon,
// close handler.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cifron/main_window/toolkit_layout.hpp"
#include "imprinta/main_window/toolkit_layout.hpp"
#include "support/private_x_server.hpp"
#include "support/test_files.hpp"
#include "support/tiny_http_server.hpp"
#include "support/x_keyboard.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/entry_checks.hpp"
#include "toolkit/ui/font_catalogue.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/keyboard.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/scroll_host.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/ui/tk_setup.hpp"
#include "toolkit/ui/update_check.hpp"
#include "toolkit/web.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::lines_of;

// Lets Tk handle what is pending, several times, so that configure and key events from
// the X server arrive.
void settle(tk::Interp& interp, int rounds = 10) {
  // The pause gives the X server time to answer: an event it sends after a request may not be
  // queued yet at the first update. Ten rounds wait about 50 ms in all.
  for (int i = 0; i < rounds; ++i) {
    interp.update();
    usleep(5000);
  }
}

// A working folder with the pictures the icons load, drawn here.
fs::path working_folder_with_pictures(tk::Interp& interp) {
  // The process id keeps test programs that run at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("toolkit_gui_test_app_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  for (const char* name : {"page_size_P_P.png", "page_size_A_P.png", "page_size_P.png", "page_size_A.png", "delete.png",
                           "new_version_cifron.png"}) {
    // Plain grey, 16 by 16 pixels with three bytes each: 768 bytes in rows of 48. The tests look
    // at canvas sizes and positions, not at the picture itself.
    std::vector<std::uint8_t> pixels(16 * 16 * 3, 90);
    auto photo = tk::Photo::from_pixels(interp, 16, 16, pixels.data(), 3, 16 * 3);
    interp.call({photo.name(), "write", (folder / "data" / name).string(), "-format", "png"});
    photo.release();
  }
  platform::set_working_dir(folder);
  return folder;
}

// Gives a test a live interpreter, its main window and a Shared whose console lines land in a
// string stream. Member order matters: window is built from interp and shared points to console,
// so each is declared after what it uses and destroyed before it. The layout starts as imprinta's;
// tests of the other one assign shared.layout later.
class ToolkitGui : public ::testing::Test {
 protected:
  ToolkitGui() : window(interp, ".") {
    shared.console = &console;
    shared.layout = imprinta::toolkit_layout();
  }
  ~ToolkitGui() override {
    // The overload with an error code does not throw when a removal fails, and an exception must
    // not leave a destructor.
    std::error_code ignored;
    for (const fs::path& folder : folders) fs::remove_all(folder, ignored);
  }
  void use_working_folder_with_pictures() { folders.push_back(working_folder_with_pictures(interp)); }
  std::vector<fs::path> folders;  // removed at the end
  tk::Interp interp;
  tk::Widget window;
  std::ostringstream console;
  toolkit::Shared shared;
};

// Full size is 1920 by 1000: the bars show when either side is one pixel short, as at 1919x1000
// and 1920x999, and go once both are reached.
TEST_F(ToolkitGui, ScrollBarsOnlyWhileTheWindowIsSmallerThanFullSize) {
  toolkit::build_scroll_host(shared, window);
  // Content taller than any window, so that the canvas can scroll.
  auto tall = tk::make("frame", shared.second_frame, "tall", {{"-width", "2500"}, {"-height", "3000"}});
  tall.grid({{"-row", "0"}, {"-column", "0"}});
  toolkit::bind_window_resize(shared);
  // The new size reaches the handler only with the Configure event from the X server, so the
  // checks must wait for settle.
  const auto set_size = [&](const std::string& geometry) {
    interp.call({"wm", "geometry", ".", geometry});
    settle(interp);
  };
  const auto shown = [&] {
    // exists() comes first because winfo ismapped on a destroyed widget is a Tcl error. Bars that
    // are gone and bars that are merely unmapped both count as not shown.
    const bool x = shared.x_scrollbar.exists() && shared.x_scrollbar.winfo("ismapped") == "1";
    const bool y = shared.y_scrollbar.exists() && shared.y_scrollbar.winfo("ismapped") == "1";
    EXPECT_EQ(x, y) << "the bars come and go together";
    return x && y;
  };

  set_size("1919x1000");
  EXPECT_EQ(shared.scrollsbar_status, "on");
  EXPECT_TRUE(shown());
  EXPECT_EQ(shared.x_scrollbar.path(), ".super_main_frame.sec.x_scrollbar");
  EXPECT_EQ(shared.y_scrollbar.path(), ".super_main_frame.y_scrollbar");
  EXPECT_NE(shared.my_canvas.cget("-scrollregion"), "");

  // The wheel over an inner widget scrolls the canvas: Button-5 (delta -120) moves down.
  const std::string top = interp.call({"lindex", shared.my_canvas.call("yview"), "0"});
  interp.call({"event", "generate", tall.path(), "<Button-5>"});
  settle(interp, 2);
  const std::string after_wheel = interp.call({"lindex", shared.my_canvas.call("yview"), "0"});
  // yview answers with the top and bottom of the view as fractions of the scroll region, so moving
  // down makes the first one grow.
  EXPECT_GT(std::stod(after_wheel), std::stod(top));

  // An inner widget's configure event changes nothing, whatever its size.
  interp.call({"event", "generate", shared.second_frame.path(), "<Configure>", "-width", "3000", "-height", "3000"});
  settle(interp, 2);
  EXPECT_EQ(shared.scrollsbar_status, "on");

  set_size("1920x1000");
  EXPECT_EQ(shared.scrollsbar_status, "off");
  EXPECT_FALSE(shown());
  // The wheel binding sits on the tag all and must be taken off with the bars. The content is 3000
  // pixels tall and still exceeds the window, so a binding left behind would move the view away
  // from 0.
  EXPECT_EQ(interp.call({"bind", "all", "<Button-5>"}), "");
  shared.my_canvas.call("yview", {"moveto", "0"});
  interp.call({"event", "generate", tall.path(), "<Button-5>"});
  settle(interp, 2);
  EXPECT_EQ(std::stod(interp.call({"lindex", shared.my_canvas.call("yview"), "0"})), 0.0);

  set_size("1920x999");
  EXPECT_TRUE(shown());
  set_size("1920x1080");
  EXPECT_FALSE(shown());
}

TEST_F(ToolkitGui, ScrollRegionFollowsTheContentWhenItGrows) {
  toolkit::build_scroll_host(shared, window);
  toolkit::bind_window_resize(shared);
  interp.call({"wm", "geometry", ".", "1000x700"});
  auto first = tk::make("frame", shared.second_frame, "first", {{"-width", "1200"}, {"-height", "800"}});
  first.grid({{"-row", "0"}, {"-column", "0"}});
  settle(interp);
  ASSERT_EQ(shared.scrollsbar_status, "on");
  EXPECT_EQ(shared.my_canvas.cget("-scrollregion"), "0 0 1200 800");
  // Content added after the bars came (the rest of the start-up, a list's rows) is reached too.
  auto wider = tk::make("frame", shared.second_frame, "wider", {{"-width", "1972"}, {"-height", "300"}});
  wider.grid({{"-row", "1"}, {"-column", "0"}});
  settle(interp);
  // The frames stand in two grid rows: the width is the larger of 1200 and 1972, the height 800 +
  // 300.
  EXPECT_EQ(shared.my_canvas.cget("-scrollregion"), "0 0 1972 1100");
  shared.my_canvas.call("xview", {"moveto", "1"});
  settle(interp, 2);
  // The second fraction is the right edge of the view; 1.0 means that it reached the end of the
  // scroll region.
  EXPECT_EQ(interp.call({"lindex", shared.my_canvas.call("xview"), "1"}), "1.0");
}

TEST_F(ToolkitGui, TkSpeaksRussianAndCountsPointsAt96DpiWhateverTheSystemSays) {
  toolkit::prepare_tk(interp);
  EXPECT_EQ(interp.call({"::msgcat::mclocale"}), "ru");
  // The texts of the stock boxes and dialogs, as Tk looks them up.
  EXPECT_EQ(interp.call({"namespace", "eval", "::tk", "::msgcat::mc OK"}), "ОК");
  // msgcat looks a text up by the namespace of the caller, so the query runs inside ::tk, where
  // Tk's own dialogs ask.
  EXPECT_EQ(interp.call({"namespace", "eval", "::tk", "::msgcat::mc Cancel"}), "Отмена");
  // Tk's scaling is pixels per point, and a point is 1/72 inch: 96 / 72 is about 1.333.
  EXPECT_DOUBLE_EQ(std::stod(interp.call({"tk", "scaling"})), 96.0 / 72.0);
  // Every text the colour chooser, the file dialogs and the message boxes look up, read from
  // Tk's own scripts, has a Russian form: no English word is left in them.
  const std::string keys = interp.call({"apply", R"tcl({files} {
    set keys {&Red &Green &Blue}
    foreach name $files {
      set in [open [file join $::tk_library $name]]
      fconfigure $in -encoding utf-8
      set script [regsub -all {\\\n\s*} [read $in] { }]
      close $in
      foreach {- key} [regexp -all -inline {\[mc "((?:[^"\\]|\\.)*)"} $script] {
        lappend keys [subst -nocommands -novariables $key]
      }
    }
    lsort -unique $keys
  })tcl",
                                        "clrpick.tcl tkfbox.tcl msgbox.tcl dialog.tcl"});
  const int count = tk::to_int(interp.call({"llength", keys}));
  // Without this floor, a pattern that no longer matches Tk's scripts would yield almost no keys,
  // and the loop would pass having checked next to nothing.
  EXPECT_GT(count, 20);
  for (int i = 0; i < count; ++i) {
    const std::string key = interp.call({"lindex", keys, std::to_string(i)});
    // A key without a translation comes back from mc unchanged, so its English letters are caught
    // by the search below.
    const std::string shown = interp.call({"apply", "{key} {::msgcat::mc $key} ::tk", key});
    // What is left once the placeholders are out must hold no Latin letter.
    std::string words = std::regex_replace(shown, std::regex("%[0-9]+\\$s"), "");
    EXPECT_FALSE(std::regex_search(words, std::regex("[A-Za-z]"))) << key << " -> " << shown;
  }
  EXPECT_EQ(interp.call({"apply", "{key} {::msgcat::mc $key} ::tk", "&Selection:"}), "&Выбранный цвет:");
  // The characters the layout counts its widths in are 6 pixels wide.
  EXPECT_EQ(interp.call({"font", "measure", "TkDefaultFont", "0"}), "6");
}

TEST_F(ToolkitGui, FittedTextIsWholeOrCutWithAnEllipsis) {
  const std::string font = "Arial 9";
  const auto width = [&](const std::string& text) { return tk::to_int(interp.call({"font", "measure", font, text})); };
  struct Case {
    std::string text;
    int width_px;
  };
  const Case cases[] = {
      {"16, Arial", 140},                         // fits: unchanged
      {"16, Liberation Serif Bold Italic", 112},  // cut after a whole Latin letter
      {"16, Шрифт с очень длинным именем", 100},  // cut between two Cyrillic letters
      {"Шрифт", 1},                               // nothing fits: the ellipsis alone
  };
  for (const auto& c : cases) {
    const std::string fitted = toolkit::fitted_text(interp, font, c.text, c.width_px);
    // Whether a text fits depends on the installed font, so the measured width picks the branch,
    // not the row.
    if (width(c.text) <= c.width_px) {
      EXPECT_EQ(fitted, c.text);
      continue;
    }
    // The ellipsis is one character of three bytes in UTF-8. The check also keeps the subtraction
    // below from wrapping on a shorter result.
    ASSERT_GE(fitted.size(), 3u) << c.text;
    const std::string kept = fitted.substr(0, fitted.size() - 3);
    EXPECT_EQ(fitted.substr(kept.size()), "…") << c.text;
    EXPECT_EQ(c.text.rfind(kept, 0), 0u) << fitted;
    // Whole characters only: Tk reads the kept part back as the same text.
    EXPECT_EQ(interp.call({"string", "range", kept, "0", "end"}), kept);
    // With a limit of 1 pixel the ellipsis alone is already too wide, so the limit is checked only
    // when some text was kept.
    if (!kept.empty()) {
      EXPECT_LE(width(fitted), c.width_px) << fitted;
    }
  }
}

TEST_F(ToolkitGui, LoadingScreenCoversTheColumnsAndGoes) {
  toolkit::build_scroll_host(shared, window);
  interp.call({"wm", "geometry", ".", "1920x1080"});
  std::vector<tk::Widget> columns;
  for (int column = 0; column < 4; ++column) {
    auto frame = tk::make("frame", shared.second_frame, "column" + std::to_string(column),
                          {{"-width", "300"}, {"-height", "500"}, {"-background", "red"}});
    frame.grid({{"-row", "0"}, {"-column", std::to_string(column)}});
    columns.push_back(frame);
  }
  toolkit::view_loading_window(shared, "Подождите, идет загрузка программы...");
  settle(interp);
  // Copied, because shared.frame_loading names the second screen later, while this one still has
  // to be checked.
  const tk::Widget screen = shared.frame_loading;
  EXPECT_EQ(screen.path(), ".super_main_frame.my_canvas.second_frame.frame_loading");
  const auto info = screen.grid_info();
  EXPECT_EQ(info.at("-row"), "0");
  EXPECT_EQ(info.at("-column"), "1");
  EXPECT_EQ(info.at("-columnspan"), "3");
  // The screen starts in column 1 and spans three, so it must reach from the left edge of
  // columns[1] to the right edge of columns[3]. columns[0] is 300 pixels wide and has to end
  // before the screen begins.
  const int left = std::stoi(screen.winfo("x"));
  const int right = left + std::stoi(screen.winfo("width"));
  EXPECT_LE(left, std::stoi(columns[1].winfo("x")));
  EXPECT_GE(right, std::stoi(columns[3].winfo("x")) + std::stoi(columns[3].winfo("width")));
  EXPECT_LE(std::stoi(columns[0].winfo("x")) + 300, left) << "the left column stays visible";
  const tk::Widget canvas(interp, screen.child_path("loading_window"));
  EXPECT_EQ(canvas.cget("-width"), "1640");
  EXPECT_EQ(canvas.cget("-height"), "1050");
  const std::string item = canvas.call("find", {"all"});
  EXPECT_EQ(canvas.call("itemcget", {item, "-text"}), "Подождите, идет загрузка программы...");
  // The text is centred across the canvas: 820 is half of 1640.
  EXPECT_EQ(canvas.call("coords", {item}), "820.0 490.0");

  // A second screen stacks on the first; a removal takes the newest only.
  toolkit::view_loading_window(shared, "Подождите, пытаюсь прочитать список...");
  EXPECT_EQ(shared.frame_loading.name(), "frame_loading_2");
  toolkit::clear_loading_window(shared);
  EXPECT_TRUE(screen.exists());
  // Shared has one field for the screen, so the older one is put back by hand before the next call
  // can take it.
  shared.frame_loading = screen;
  toolkit::clear_loading_window(shared);
  toolkit::clear_loading_window(shared);  // gone already: no error, the line again
  EXPECT_FALSE(screen.exists());
  EXPECT_EQ(lines_of(console.str()), std::vector<std::string>(3, "Удаляю заставку"));

  console.str("");
  shared.layout = cifron::toolkit_layout();
  {
    // The guard draws the screen when it is made and removes it at the end of the block without a
    // console line. Calling clear() does write one, as checked below.
    toolkit::LoadingScreen guard(shared, "Подождите, идет печать в PDF...");
    EXPECT_EQ(shared.frame_loading.winfo("ismapped"), "1") << "Cifron draws the screen at once";
  }
  EXPECT_FALSE(shared.frame_loading.exists());
  EXPECT_EQ(console.str(), "");
  toolkit::LoadingScreen guard(shared, "x");
  guard.clear();
  EXPECT_EQ(lines_of(console.str()), std::vector<std::string>{"Удаляю заставку загрузки"});
}

TEST_F(ToolkitGui, HintShowsAndClears) {
  auto frame_left = tk::make("frame", window, "frame_left");
  frame_left.grid({{"-row", "0"}, {"-column", "0"}});
  toolkit::build_tip_label(shared, frame_left, "В этой области будут отображаться подсказки.");
  auto first = tk::make("button", frame_left, "first", {{"-text", "1"}});
  auto second = tk::make("button", frame_left, "second", {{"-text", "2"}});
  auto plain = tk::make("button", frame_left, "plain", {{"-text", "3"}});
  for (const auto& button : {first, second, plain}) button.grid();
  std::string razdel = "Раздел 1";
  toolkit::bind_hint(shared, first, razdel + ": параметры печати");
  razdel = "Раздел 2";  // the hint keeps the text it had when it was bound
  toolkit::bind_hint(shared, second, "Отменить выбор макета.");
  settle(interp, 2);
  const auto hint = [&] { return shared.tip_lb.cget("-text"); };
  EXPECT_EQ(hint(), "В этой области будут отображаться подсказки.");
  // event generate runs the bindings before it returns, so the label can be read at once without
  // settle.
  interp.call({"event", "generate", first.path(), "<Enter>"});
  EXPECT_EQ(hint(), "Раздел 1: параметры печати");
  interp.call({"event", "generate", first.path(), "<Leave>"});
  EXPECT_EQ(hint(), "");
  interp.call({"event", "generate", second.path(), "<Enter>"});
  EXPECT_EQ(hint(), "Отменить выбор макета.");
  interp.call({"event", "generate", second.path(), "<Leave>"});
  // The button plain was given no hint: entering it must leave the label as the last Leave left
  // it, empty.
  interp.call({"event", "generate", plain.path(), "<Enter>"});
  EXPECT_EQ(hint(), "");
  EXPECT_EQ(shared.tip_lb.path(), ".frame_left.tip_lb");
  EXPECT_EQ(shared.tip_lb.cget("-wraplength"), "180");
}

// The check removes the last character, wherever the wrong one stands: 1a23 becomes 1a2, which is
// still no number. A lone minus and an empty entry bring up the box as well. In the row with ж the
// removed character is two bytes long, so the cut goes by characters.
TEST_F(ToolkitGui, CheckFloatDropsTheLastCharacterAndShowsTheBox) {
  // Takes the place of the real message boxes, which would wait for a click, and keeps a count and
  // the last texts.
  tk::ScriptedDialogs dialogs;
  auto entry = tk::make("entry", window, "fixed_tabX_tf_1");
  entry.grid();
  struct Case {
    std::string typed;
    std::string after;
    bool box;
  };
  const std::vector<Case> cases{{"12,5", "12,", true}, {"12.5", "12.5", false}, {"-3", "-3", false},
                                {"1e2", "1e2", false}, {" 7 ", " 7 ", false},   {"-", "", true},
                                {"", "", true},        {"1a23", "1a2", true},   {"inf", "in", true},
                                {"nan", "na", true},   {"12,ж", "12,", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", c.typed});
    const int boxes = dialogs.count("error");
    toolkit::check_float(dialogs, entry);
    EXPECT_EQ(entry.call("get"), c.after);
    EXPECT_EQ(dialogs.count("error") - boxes, c.box ? 1 : 0);
  }
  EXPECT_EQ(dialogs.last().title, "Ошибка");
  EXPECT_EQ(dialogs.last().message, "Здесь можно вводить только цифры. \nВместо запятой используйте точку.");
}

// Tk runs the command before each edit and drops the edit when the answer is false. The Arabic
// digit is refused although Unicode classes it as a digit, and the text in brackets must reach the
// command as data, not as a script.
TEST_F(ToolkitGui, DigitEntriesRefuseAnythingButDigits) {
  toolkit::register_vcmd_digits(shared, interp);
  auto entry =
      tk::make("entry", window, "page_sizeX_tf", {{"-validate", "key"}, {"-validatecommand", shared.vcmd_digits}});
  entry.call("insert", {"0", "210"});
  EXPECT_EQ(entry.call("get"), "210");
  for (const char* bad : {"-", ".", ",", " ", "а", "٣", "[exec touch /tmp/x]"}) {
    entry.call("insert", {"end", bad});
    EXPECT_EQ(entry.call("get"), "210") << bad;
  }
  // An empty entry has to pass, or the user could not clear the field to type a new number.
  entry.call("delete", {"0", "end"});
  EXPECT_EQ(entry.call("get"), "");
  // Tk switches -validate to none when the validation command ends in an error, so key shows that
  // no input above caused one.
  EXPECT_EQ(entry.cget("-validate"), "key");
}

// Tests that type on the keyboard run on an X server of their own, with the layouts us
// and ru, the Russian group locked unless a test unlocks it.
class KeyboardGui : public ::testing::Test {
 protected:
  KeyboardGui() : window(interp, ".") { shared.console = &console; }
  void SetUp() override {
    // A failed ASSERT in SetUp skips the test body, which means nothing without the server and its
    // layouts.
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(testing_support::set_keyboard_layouts("us,ru"));
    // Groups are numbered from 0 in the order given above: 0 is us, 1 is ru.
    lock_group(1);
  }
  void lock_group(int group) {
    testing_support::lock_keyboard_group(interp, group);
    settle(interp, 3);
  }
  void press_ctrl_with(char letter) {
    testing_support::press_ctrl_with_letter(interp, letter);
    settle(interp);
  }
  std::string keycode(char letter) { return std::to_string(testing_support::keycode_of_letter(interp, letter)); }
  // Key events go to the widget with the focus. The first settle lets the widget appear, the
  // second lets the focus change arrive; -force takes the focus even if another program holds it.
  void focus(const tk::Widget& widget) {
    settle(interp);
    interp.call({"focus", "-force", widget.path()});
    settle(interp);
  }
  testing_support::PrivateXServer server;  // before the interpreter, which connects to it
  tk::Interp interp;
  tk::Widget window;
  std::ostringstream console;
  toolkit::Shared shared;
};

// The check runs while the user types: the comma is dropped as soon as it comes, with one box. On
// the way to 12.5 the entry holds 12. for a moment, which counts as a number, so the box count
// stays at 1.
TEST_F(KeyboardGui, TypingACommaInAPositionEntry) {
  lock_group(0);
  tk::ScriptedDialogs dialogs;
  auto entry = tk::make("entry", window, "fixed_tabX_tf_1");
  entry.grid();
  toolkit::bind_check_float(dialogs, entry);
  focus(entry);
  testing_support::type_keys(interp, "12,");
  EXPECT_EQ(entry.call("get"), "12");
  EXPECT_EQ(dialogs.count("error"), 1);
  testing_support::type_keys(interp, ".5");
  EXPECT_EQ(entry.call("get"), "12.5");
  EXPECT_EQ(dialogs.count("error"), 1);
}

TEST_F(KeyboardGui, CtrlShortcutsWorkByPhysicalKeyInTheRussianLayout) {
  auto box = tk::make("text", window, "fixed_parametr_frame_1", {{"-width", "30"}, {"-height", "3"}});
  box.grid();
  toolkit::build_context_menu(shared, window);
  toolkit::bind_text_box_aids(shared, box);
  interp.call({"clipboard", "clear"});
  interp.call({"clipboard", "append", "Иванов Иван"});
  focus(box);
  ASSERT_TRUE(platform::is_russian_layout_active(interp));
  EXPECT_EQ(platform::latin_letter_of_key(interp, testing_support::keycode_of_letter(interp, 'v')), 'v');

  // Ctrl with the key of V pastes, once.
  press_ctrl_with('v');
  // Tk has a paste binding of its own beside the toolkit's handler, so the text could come twice.
  // end-1c leaves out the newline that a text widget keeps at its end.
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "Иванов Иван");

  // Ctrl with the key of A selects everything.
  press_ctrl_with('a');
  EXPECT_EQ(box.call("tag", {"ranges", "sel"}), "1.0 2.0");

  // A key press that arrives with its Cyrillic keysym (no Latin fallback for Control) is
  // mapped by its physical key: Ctrl + "м" is Ctrl+V.
  box.call("tag", {"remove", "sel", "1.0", "end"});
  // With no selection and the cursor at the end, a paste appends a second copy instead of
  // replacing the first.
  box.call("mark", {"set", "insert", "end"});
  tk::Event cyrillic;
  cyrillic.widget = box.path();
  cyrillic.keycode = testing_support::keycode_of_letter(interp, 'v');
  cyrillic.keysym = "Cyrillic_em";
  // As X reports it: 4 is the Control mask, and bit 13 (8192) carries the keyboard group, here 1
  // for ru.
  cyrillic.state = 4 | 8192;
  toolkit::keys(interp, cyrillic);
  settle(interp, 2);
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "Иванов ИванИванов Иван");
  tk::Event other = cyrillic;
  // The handler has nothing to do for the key of Q, so the text must stay at two copies.
  other.keycode = testing_support::keycode_of_letter(interp, 'q');
  other.keysym = "Cyrillic_shorti";
  toolkit::keys(interp, other);
  settle(interp, 2);
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "Иванов ИванИванов Иван");

  // Under the English layout the handler does nothing: Tk's own bindings apply.
  lock_group(0);
  EXPECT_FALSE(platform::is_russian_layout_active(interp));
  // The same event as before, now under us. If it were handled here too, a real Ctrl+V would paste
  // twice, once by the handler and once by Tk; the third copy below comes from Tk's binding.
  toolkit::keys(interp, cyrillic);
  settle(interp, 2);
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "Иванов ИванИванов Иван");
  press_ctrl_with('v');
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "Иванов ИванИванов ИванИванов Иван");
}

TEST_F(ToolkitGui, ContextMenuShowsItsOneEntryAtThePointer) {
  auto box = tk::make("text", window, "fixed_parametr_frame_1", {{"-width", "30"}, {"-height", "3"}});
  box.grid();
  toolkit::build_context_menu(shared, window);
  toolkit::bind_text_box_aids(shared, box);
  settle(interp);
  EXPECT_EQ(shared.m.path(), ".m");
  // The last index is 0, so the menu has one entry; a tear-off line would take index 0 and push
  // the entry to 1.
  EXPECT_EQ(shared.m.call("index", {"end"}), "0");
  EXPECT_EQ(shared.m.call("entrycget", {"0", "-label"}), "Для вставки текста нажмите: Ctrl+V");
  interp.call({"event", "generate", box.path(), "<Button-3>", "-rootx", "200", "-rooty", "150", "-x", "5", "-y", "5"});
  settle(interp);
  EXPECT_EQ(shared.m.winfo("ismapped"), "1");
  // The menu must not hold a grab, which would keep clicks from the other widgets while it is up.
  EXPECT_EQ(interp.call({"grab", "current"}), "");
  // The entry only tells the user about the shortcut, so invoking it must not put text into the
  // box.
  shared.m.call("invoke", {"0"});
  shared.m.call("unpost");
  settle(interp);
  EXPECT_EQ(box.call("get", {"1.0", "end-1c"}), "");
}

TEST_F(ToolkitGui, PageSizeIconFollowsTheOrientation) {
  use_working_folder_with_pictures();
  auto page_size_frame = tk::make("frame", window, "page_size_frame");
  page_size_frame.grid();
  auto combobox =
      tk::make("ttk::combobox", page_size_frame, "page_orientation_combobox", {{"-values", "Портретная Альбомная"}});
  struct Case {
    toolkit::WindowLayout layout;
    std::string orientation;
    std::string width, height, column, rowspan, padx, line;
  };
  // Portrait appears twice in a row: choosing the same orientation again still replaces the icon
  // and writes both lines. The layout decides size, column, row span, padding and wording.
  const std::vector<Case> cases{
      {imprinta::toolkit_layout(), "Альбомная", "57", "45", "7", "4", "20", "Загружена новая картинка Aльбом"},
      {imprinta::toolkit_layout(), "Портретная", "45", "57", "7", "4", "27", "Загружена новая картинка Портрет"},
      {imprinta::toolkit_layout(), "Портретная", "45", "57", "7", "4", "27", "Загружена новая картинка Портрет"},
      {cifron::toolkit_layout(), "Портретная", "57", "72", "5", "5", "10", "Загружена новая картинка Портретная"},
      {cifron::toolkit_layout(), "Альбомная", "59", "47", "5", "5", "10", "Загружена новая картинка Aльбомная"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    console.str("");
    shared.layout = c.layout;
    combobox.call("set", {c.orientation});
    toolkit::replace_paper_size_ico(shared, page_size_frame, combobox);
    const tk::Widget& canvas = shared.icon_page_size.canvas;
    EXPECT_EQ(canvas.path(), ".page_size_frame.icon_page_size");
    EXPECT_EQ(canvas.cget("-width"), c.width);
    EXPECT_EQ(canvas.cget("-height"), c.height);
    const auto info = canvas.grid_info();
    EXPECT_EQ(info.at("-row"), "0");
    EXPECT_EQ(info.at("-column"), c.column);
    EXPECT_EQ(info.at("-rowspan"), c.rowspan);
    EXPECT_EQ(info.at("-padx"), c.padx);
    EXPECT_EQ(info.at("-sticky"), "e");
    EXPECT_EQ(canvas.call("coords", {canvas.call("find", {"all"})}), "0.0 0.0");
    EXPECT_EQ(lines_of(console.str()), (std::vector<std::string>{"Удалена картинка", c.line}));
    // The combobox and one icon: a canvas left behind by an earlier replacement would make it
    // three.
    EXPECT_EQ(interp.call({"llength", interp.call({"winfo", "children", page_size_frame.path()})}), "2");
  }
  // A missing picture is reported and the icon shown stays.
  fs::remove(platform::working_dir() / "data" / "page_size_P.png");
  // The layout is still cifron's, whose portrait icon needs the removed picture. Loading must fail
  // before the old icon is destroyed, so the landscape one, 59 pixels wide, remains.
  combobox.call("set", {"Портретная"});
  EXPECT_THROW(toolkit::replace_paper_size_ico(shared, page_size_frame, combobox), toolkit::UserError);
  EXPECT_TRUE(shared.icon_page_size.canvas.exists());
  EXPECT_EQ(shared.icon_page_size.canvas.cget("-width"), "59");
}

TEST_F(ToolkitGui, TemplateCancelIconIsOneAndClickable) {
  use_working_folder_with_pictures();
  auto frame_left = tk::make("frame", window, "frame_left");
  toolkit::build_tip_label(shared, frame_left, "");
  auto maket_frame = tk::make("frame", window, "maket_frame");
  maket_frame.grid();
  int clicks = 0;
  // Created twice with a handler each. One canvas and one click afterwards show that the second
  // call took the first icon away together with its binding.
  toolkit::create_icon_delete(shared, maket_frame, [&](const tk::Event&) { ++clicks; });
  toolkit::create_icon_delete(shared, maket_frame, [&](const tk::Event&) { ++clicks; });
  settle(interp, 2);
  EXPECT_EQ(interp.call({"winfo", "children", maket_frame.path()}), ".maket_frame.icon_delete");
  const tk::Widget icon = shared.icon_delete.canvas;
  EXPECT_EQ(icon.cget("-cursor"), "hand1");
  EXPECT_EQ(icon.cget("-width"), "20");
  EXPECT_EQ(icon.grid_info().at("-column"), "3");
  EXPECT_EQ(icon.call("coords", {icon.call("find", {"all"})}), "2.0 2.0");
  interp.call({"event", "generate", icon.path(), "<Enter>"});
  EXPECT_EQ(shared.tip_lb.cget("-text"), "Отменить выбор макета.");
  interp.call({"event", "generate", icon.path(), "<Button-1>"});
  EXPECT_EQ(clicks, 1);

  // The new layout shows only in an icon made after the change, so the icon is created again
  // before its grid options are read.
  shared.layout = cifron::toolkit_layout();
  toolkit::create_icon_delete(shared, maket_frame, [](const tk::Event&) {});
  const auto info = shared.icon_delete.canvas.grid_info();
  EXPECT_EQ(info.at("-row"), "1");
  EXPECT_EQ(info.at("-rowspan"), "10");
  EXPECT_EQ(info.at("-padx"), "10");
}

TEST_F(ToolkitGui, BlankSheetReplacesThePreviewWidget) {
  auto img_blank_frame = tk::make("frame", window, "img_blank_frame");
  img_blank_frame.grid();
  auto title = tk::make("label", img_blank_frame, "title_sample_lb");
  auto combobox = tk::make("ttk::combobox", window, "page_size_combobox");
  combobox.call("set", {"Свой размер"});
  // Starts at 0 by 0, so the sizes below can only come from the call. The path stays the same, so
  // code that looks the preview up by name still finds it.
  tk::Widget img_paper = tk::make("canvas", img_blank_frame, "img_paper", {{"-width", "0"}, {"-height", "0"}});
  toolkit::create_sample_paper(shared, img_blank_frame, title, img_paper, combobox);
  EXPECT_EQ(title.cget("-text"), "Превью листа (Свой размер)");
  EXPECT_EQ(title.grid_info().at("-sticky"), "s");
  EXPECT_EQ(img_paper.path(), ".img_blank_frame.img_paper");
  EXPECT_EQ(img_paper.cget("-width"), "588");
  EXPECT_EQ(img_paper.cget("-height"), "831");
  EXPECT_EQ(img_paper.grid_info().at("-row"), "1");
  const std::string rectangle = img_paper.call("find", {"all"});
  EXPECT_EQ(img_paper.call("coords", {rectangle}), "2.0 2.0 588.0 831.0");
  EXPECT_EQ(img_paper.call("itemcget", {rectangle, "-outline"}), "#C8C6C6");
  EXPECT_EQ(img_paper.call("itemcget", {rectangle, "-fill"}), "white");

  shared.layout = cifron::toolkit_layout();
  toolkit::create_sample_paper(shared, img_blank_frame, title, img_paper, combobox);
  EXPECT_EQ(img_paper.grid_info().at("-row"), "2");
  EXPECT_EQ(title.grid_info().at("-sticky"), "");
  // The title and one preview: two calls must not leave two sheets. The combobox belongs to the
  // main window and is not counted.
  EXPECT_EQ(interp.call({"llength", interp.call({"winfo", "children", img_blank_frame.path()})}), "2");
}

// Builds a page as read_info_with_site reads it, with the version, the changes and the video
// address each between marks. The changes begin with a line break, which the hint and
// tavrek_changes are expected to keep. The video address stands between two OFFICIAL_VIDEO marks,
// with no END_ form.
std::string page(const std::string& version) {
  return "<p><!-- LAST_VERSION_TAVREKS -->" + version +
         "<!-- END_LAST_VERSION_TAVREKS --></p><!-- TAVREK_CHANGES -->\n- новые шрифты<!-- END_TAVREK_CHANGES -->"
         "<!-- OFFICIAL_VIDEO >https://video.example/c<!-- OFFICIAL_VIDEO -->";
}

TEST_F(ToolkitGui, NewVersionIconOnlyForANewerVersion) {
  use_working_folder_with_pictures();
  // Records addresses instead of starting a browser. The opener is set outside the fixture, so it
  // has to be reset at the end of the test.
  auto opener = std::make_shared<platform::RecordingOpener>();
  platform::set_opener(opener);
  auto frame_left = tk::make("frame", window, "frame_left");
  toolkit::build_tip_label(shared, frame_left, "");
  auto frame_icons = tk::make("frame", window, "frame_icons");
  frame_icons.grid();

  testing_support::TinyHttpServer same(testing_support::http_answer(page("1.7")));
  shared.web.site_url = same.url();
  toolkit::read_info_with_site(shared, frame_icons, "1.7");
  // An equal version makes no icon, but the video address and the version from the page are stored
  // all the same.
  EXPECT_FALSE(shared.icon_new_version.canvas.exists());
  EXPECT_EQ(shared.video_URL, "https://video.example/c");
  EXPECT_EQ(shared.actual_version_tavreks, "1.7");

  testing_support::TinyHttpServer newer(testing_support::http_answer(page("1.8")));
  shared.web.site_url = newer.url();
  shared.web.download_url = "https://makers.example/#Download";
  shared.layout = cifron::toolkit_layout();
  toolkit::read_info_with_site(shared, frame_icons, "1.7");
  // Asked twice, the second time without the video, and still only one icon may stand in the
  // frame.
  toolkit::read_info_with_site(shared, frame_icons, "1.7", toolkit::SiteCheck::without_video);
  settle(interp, 2);
  EXPECT_EQ(interp.call({"winfo", "children", frame_icons.path()}), ".frame_icons.icon_new_version");
  const tk::Widget icon = shared.icon_new_version.canvas;
  const auto info = icon.grid_info();
  EXPECT_EQ(info.at("-row"), "14");
  EXPECT_EQ(info.at("-padx"), "7");
  EXPECT_EQ(info.at("-pady"), "15 0");
  EXPECT_EQ(icon.cget("-width"), "39");
  EXPECT_EQ(icon.cget("-height"), "60");
  interp.call({"event", "generate", icon.path(), "<Enter>"});
  EXPECT_EQ(shared.tip_lb.cget("-text"), toolkit::new_version_hint("1.8", "\n- новые шрифты"));
  interp.call({"event", "generate", icon.path(), "<Button-1>"});
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://makers.example/#Download"});
  EXPECT_EQ(shared.tavrek_changes, "\n- новые шрифты");

  // An offline start: nothing new, nothing lost.
  shared.web.site_url = testing_support::url_without_server();
  toolkit::read_info_with_site(shared, frame_icons, "1.7");
  // A failed check is only reported on the console: the address from the last good answer stays,
  // and no exception reaches the caller.
  EXPECT_EQ(shared.video_URL, "https://video.example/c");
  EXPECT_EQ(lines_of(console.str()).back(), "Не удалось проверить актуальность версии программы.");
  platform::set_opener(nullptr);
}

TEST_F(ToolkitGui, CloseHandlerDestroysTheWindowThenSweeps) {
  const fs::path folder = fs::temp_directory_path() / ("toolkit_gui_test_caches_" + std::to_string(::getpid()));
  // Listed before anything is created, so the destructor removes the folder even if a check below
  // ends the test early.
  folders.push_back(folder);
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "arial.ttf") << "x";
  std::ofstream(folder / "arial.pkl") << "x";
  shared.font_cache_folder = folder;
  toolkit::build_scroll_host(shared, window);
  toolkit::bind_close_handler(shared);
  settle(interp, 2);
  // Asking Tk for the registered command and calling it does what happens when the window manager
  // asks the window to close.
  const std::string command = interp.call({"wm", "protocol", ".", "WM_DELETE_WINDOW"});
  interp.call({command});
  // Once the main window is destroyed, winfo itself no longer works and the call may fail. That
  // gives an empty result, which value_or turns into 0, so a failed call and a plain 0 both count
  // as closed.
  EXPECT_NE(interp.try_call({"winfo", "exists", "."}).value_or("0"), "1");
  EXPECT_FALSE(fs::exists(folder / "arial.pkl"));
  EXPECT_EQ(lines_of(console.str()), std::vector<std::string>{"Папка с шрифтами успешно очищена от мусора!"});
}

}  // namespace
