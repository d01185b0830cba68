// The Imprinta main window as start-up builds it, under a real Tk on Xvfb.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tk.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/state.hpp"
#include "support/imprinta_window_test.hpp"
#include "support/screen_child.hpp"
#include "support/start_up_watch.hpp"
#include "support/tiny_http_server.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::lines_of;

// Adds one helper to the shared window fixture: a file named cifron in the test's folder. A test
// that wants the other program present writes it before start(), because start-up looks for the
// file once, while it builds the icon column.
class MainWindow : public testing_support::ImprintaWindowTest {
 protected:
  // The mode decides which case a test plays: owner_all makes a script that can be started, owner
  // read and write alone makes a file that is found but cannot be run.
  void write_sibling(const std::string& content, fs::perms perms) {
    const fs::path file = dir_ / "cifron";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement. A
    // script still open for writing could not be executed.
    std::ofstream(file) << content;
    // Without further options this replaces the whole mode, so the umask of the test run has no
    // influence on it.
    fs::permissions(file, perms);
  }
};

// ---------------------------------------------------------------- geometry

TEST(WindowGeometry, ScreenWidthAloneDecides) {
  struct Case {
    int screen_width;
    int width, height;
    bool zoomed;
    const char* line;
  };
  // 1919 and 1921 stand on either side of the one special width. Exactly 1920 gives 1900 x 1002,
  // anything narrower 1000 x 700, anything wider 1920 x 1080 without maximising.
  const Case cases[] = {
      {1920, 1900, 1002, true, "Используется экран c разрешением FullHD"},
      {1919, 1000, 700, true, "Используется экран c разрешением меньше чем FullHD"},
      {1366, 1000, 700, true, "Используется экран c разрешением меньше чем FullHD"},
      {1921, 1920, 1080, false, "Используется экран c разрешением более чем FullHD"},
      {2560, 1920, 1080, false, "Используется экран c разрешением более чем FullHD"},
  };
  for (const auto& c : cases) {
    // A plain function of the width, so these cases need neither a display nor the fixture.
    const auto geometry = imprinta::window_geometry(c.screen_width);
    EXPECT_EQ(geometry.width, c.width) << c.screen_width;
    EXPECT_EQ(geometry.height, c.height) << c.screen_width;
    EXPECT_EQ(geometry.zoomed, c.zoomed) << c.screen_width;
    EXPECT_EQ(geometry.console_line, c.line) << c.screen_width;
  }
}

// The first three lines are checked by position. The later ones are searched for in order, so
// other lines may stand between them without failing the test.
TEST_F(MainWindow, StartUpConsoleLinesComeInOrder) {
  start();
  const auto lines = lines_of(console_.str());
  // Stops here when output is short, since the next checks index the first three lines directly.
  ASSERT_GE(lines.size(), 3u);
  // The screen of the test run is 1920 x 1080.
  EXPECT_EQ(lines[0], "1920");
  EXPECT_EQ(lines[1], "1080");
  EXPECT_EQ(lines[2], "Используется экран c разрешением FullHD");
  // The font count is taken from the state, so the test does not depend on the fonts installed on
  // the machine. The line about the absent program is expected because this test writes no cifron
  // file.
  const std::vector<std::string> expected = {
      "Найдено и отсортировано шрифтов: " + std::to_string(state().shared.font_names.size()),
      "Файл программы Цифрон - не найден",
      "Файл настроек не найден. Создаю новый с установками по-умолчанию.",
      "Не удалось проверить актуальность версии программы.",
      "Удаляю заставку",
  };
  // The search begins behind the three screen lines checked above.
  std::size_t at = 3;
  // The position moves forward and is never reset. If one expected line is found at index 5, the
  // next is searched for from 6 on, so a line printed too early is not found and the position runs
  // to the end of the output.
  for (const auto& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << line << "\n" << console_.str();
    // Steps past the match, so that one printed line cannot satisfy two expectations.
    ++at;
  }
  // The search alone would allow output after the last expected line; this check does not.
  EXPECT_EQ(lines.back(), "Удаляю заставку");
}

// Before the slow steps the loading screen is on the screen, not only in the widget tree; the
// update check's request has reached the server while the window is still being built, and
// its line stands where it always stood.
// On a screen of its own: the windows of tests run beside it would cover the loading screen.
TEST_F(MainWindow, TheLoadingScreenIsDrawnAndTheUpdateCheckRunsWhileTheWindowIsBuilt) {
  // The second argument must be the full name of the child test and the third the variable which
  // that test reads. Renaming either in one place leaves the child unselected or skipped.
  testing_support::run_test_on_screen("1920x1080x24", "MainWindow.LoadingScreenChild", "IMPRINTA_LOADING_SCREEN_CHILD");
}

// Runs only as the child of the test above.
TEST_F(MainWindow, LoadingScreenChild) {
  // In an ordinary run of the whole program the variable is not set, and the body ends here before
  // it touches the display.
  if (std::getenv("IMPRINTA_LOADING_SCREEN_CHILD") == nullptr) GTEST_SKIP() << "runs inside the loading-screen test";
  // The page is delivered but holds none of the searched keys. Start-up therefore reports a
  // missing key, not the failed check that the console test above expects.
  testing_support::TinyHttpServer server(testing_support::http_answer("<p>страница без ключей</p>"));
  testing_support::FontLineProbe probe;
  // The text on the loading screen is passed as a function and not as a value: the state does not
  // exist yet at this point and is created a few lines below. The console is created first because
  // the state takes it in its constructor.
  testing_support::WatchedConsole console(testing_support::at_font_line(
      probe,
      [&] { return testing_support::shown_text(interp(), state().shared.frame_loading.child_path("loading_window")); },
      server));
  // The steps are done by hand instead of through start(), so that the state gets the watched
  // console and the server's address can be set between construction and start-up.
  interp_ = std::make_unique<tk::Interp>(true, imprinta::kAppName);
  state_ = std::make_unique<imprinta::State>(*interp_, dialogs_, console);
  // Has to come before start_up(), which makes the request for the update check while it builds
  // the window.
  state_->shared.web.site_url = server.url();
  imprinta::start_up(state());
  // The probe was filled while start_up() was running; by now the loading screen is gone and could
  // not be examined any more.
  testing_support::expect_drawn_and_fetched(probe);
  // The version check and the lookup of the video address each print their own line below, yet
  // both work from one fetched page.
  EXPECT_EQ(server.requests(), 1);
  const auto lines = lines_of(console.str());
  // Both web lines end with the remark about the missing key, which proves that the page was
  // received and searched.
  const std::vector<std::string> expected = {
      "Найдено и отсортировано шрифтов: " + std::to_string(state().shared.font_names.size()),
      "Файл настроек не найден. Создаю новый с установками по-умолчанию.",
      "Не удалось проверить актуальность версии программы. Не найден поисковый ключ.",
      "Не удалось узнать адрес Официального видеоканала. Не найден поисковый ключ.",
      "Удаляю заставку",
  };
  // Starts at the first line, because the screen lines are not checked by position in this test.
  // The forward search is the same as in the console order test.
  std::size_t at = 0;
  for (const auto& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << line << "\n" << console.str();
    ++at;
  }
  EXPECT_EQ(lines.back(), "Удаляю заставку");
  state_.reset();  // the console goes with this test
  // The interpreter goes after the state, which was constructed on it.
  interp_.reset();
}

// Two sizes are in play. The state keeps the 1900 x 1002 chosen for a 1920 wide screen, while the
// window itself fills all 1920 x 1080 pixels because it is maximised.
TEST_F(MainWindow, FullHdScreenGivesMaximisedWindow1900x1002) {
  start();
  EXPECT_EQ(interp().call({"wm", "title", "."}), "Импринтор 1.7");
  EXPECT_EQ(interp().call({"winfo", "class", "."}), "Imprinta");
  // Tk answers with the requested state even though no window manager has acted on it, which is
  // why the real size is checked separately below.
  EXPECT_EQ(interp().call({"wm", "attributes", ".", "-zoomed"}), "1");
  // The test display has no window manager to act on the maximised state: the window takes
  // the whole screen itself, as a maximised window does.
  ASSERT_FALSE(tk::window_manager_running(interp()));
  EXPECT_EQ(interp().call({"winfo", "width", "."}), "1920");
  EXPECT_EQ(interp().call({"winfo", "height", "."}), "1080");
  // These are the numbers from window_geometry, not the measured size of the window.
  EXPECT_EQ(state().window_width, 1900);
  EXPECT_EQ(state().window_height, 1002);
  // The loading screen is gone; the close handler is installed.
  EXPECT_FALSE(state().shared.frame_loading.exists());
  // An empty answer would mean that no handler is set and Tk would simply destroy the window. What
  // the handler does is checked in the test of the close button at the end.
  EXPECT_NE(interp().call({"wm", "protocol", ".", "WM_DELETE_WINDOW"}), "");
}

// A start on another screen runs in a child process of this test program (a test selected by
// its filter) on an X server of that size: Tk keeps a display connection for the life of the
// process.
constexpr const char* kWideChildVariable = "IMPRINTA_WIDE_SCREEN_CHILD";
// Each child has its own variable, so setting one of them does not let the other child tests run
// on the wrong screen.
constexpr const char* kSmallChildVariable = "IMPRINTA_SMALL_SCREEN_CHILD";

// A width of 2560 is above 1920 and takes the branch with a fixed size and no maximising, which
// the ordinary test display of 1920 x 1080 cannot show.
TEST_F(MainWindow, WiderScreenGivesWindow1920x1080NotMaximised) {
  testing_support::run_test_on_screen("2560x1440x24", "MainWindow.WideScreenChild", kWideChildVariable);
}

// Runs only as the child of the test above, on its 2560 x 1440 screen.
TEST_F(MainWindow, WideScreenChild) {
  // Without the variable this would run on the ordinary display, where the expected 2560 and 1440
  // cannot come out.
  if (std::getenv(kWideChildVariable) == nullptr) GTEST_SKIP() << "runs inside WiderScreenGives…";
  start();
  const auto lines = lines_of(console_.str());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2560");
  EXPECT_EQ(lines[1], "1440");
  EXPECT_EQ(lines[2], "Используется экран c разрешением более чем FullHD");
  // The window keeps its own size and leaves part of the 2560 x 1440 screen free, unlike the
  // maximised cases, where it grows to the whole screen.
  EXPECT_EQ(interp().call({"winfo", "width", "."}), "1920");
  EXPECT_EQ(interp().call({"winfo", "height", "."}), "1080");
  EXPECT_EQ(interp().call({"wm", "attributes", ".", "-zoomed"}), "0");
  // Without maximising, the kept size and the measured size agree.
  EXPECT_EQ(state().window_width, 1920);
  EXPECT_EQ(state().window_height, 1080);
}

// ---------------------------------------------------------------- the window on a screen

// The icons of the column that start-up builds, with the other program beside ours.
const char* const kColumnIcons[] = {"icon_save",         "icon_load",    "icon_reset", "icon_folder_with_pdf",
                                    "icon_cifron_small", "icon_youtube", "icon_adobe"};

// Edges in screen pixels. Right and bottom lie just past the last pixel: a widget 34 wide at x 100
// has left 100 and right 134.
struct Box {
  int left, top, right, bottom;
};

// Uses root coordinates, so widgets with different parents can be compared directly, and a
// scrolled widget is reported where it now stands. Tk must have finished the layout before the
// call; after a change that takes an update().
Box box_of(tk::Interp& interp, const std::string& path) {
  const int x = tk::to_int(interp.call({"winfo", "rootx", path})),
            y = tk::to_int(interp.call({"winfo", "rooty", path}));
  return {x, y, x + tk::to_int(interp.call({"winfo", "width", path})),
          y + tk::to_int(interp.call({"winfo", "height", path}))};
}

// Touching edges count as inside, so a widget that ends exactly at the border of the window
// passes.
bool inside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// The existence test has to come first: asking Tk whether a missing widget is mapped is an error,
// not a "0". A bar that was never created thus counts as not shown.
bool bar_shown(const tk::Widget& bar) { return bar.exists() && bar.winfo("ismapped") == "1"; }

// The test display is 1920 x 1080.
TEST_F(MainWindow, OnAFullHdScreenEveryWidgetIsInTheWindowWithoutScrollBars) {
  // Needed for the small cifron icon, which is in the list of icons and is built when the file is
  // present. The script itself is not run in this test.
  write_sibling("#!/bin/sh\n", fs::perms::owner_all);
  start();
  EXPECT_EQ(state().shared.scrollsbar_status, "off");
  EXPECT_FALSE(bar_shown(state().shared.x_scrollbar));
  EXPECT_FALSE(bar_shown(state().shared.y_scrollbar));
  const Box window = box_of(interp(), ".");
  for (const char* icon : kColumnIcons) {
    // The lookup goes by the end of the path and gives an empty string when no widget matches.
    const std::string path = find("frame_icons." + std::string(icon));
    ASSERT_NE(path, "") << icon;
    // Checked apart from the position, because a widget that is not on the screen still has
    // coordinates and could pass the box check.
    EXPECT_EQ(interp().call({"winfo", "ismapped", path}), "1") << icon;
    EXPECT_TRUE(inside(box_of(interp(), path), window)) << icon;
  }
  // Not only the icons: every widget of the columns, the hint label and the preview included.
  std::vector<std::string> paths;
  // Gathers the paths from the content frame downwards; the frame's own path may be among them and
  // is passed over in the loop.
  testing_support::collect_widgets(interp(), state().shared.second_frame.path(), paths);
  for (const auto& path : paths) {
    // Widgets that are not mapped are skipped, as their position says nothing about what the user
    // sees.
    if (path == state().shared.second_frame.path() || interp().call({"winfo", "ismapped", path}) != "1") continue;
    EXPECT_TRUE(inside(box_of(interp(), path), window)) << path;
  }
}

TEST_F(MainWindow, OnASmallScreenTheScrollBarsReachEveryIcon) {
  // 1366 x 768 is too small for the whole content, so this is the screen on which the scroll bars
  // have to appear.
  testing_support::run_test_on_screen("1366x768x24", "MainWindow.SmallScreenChild", kSmallChildVariable);
}

// Runs only as the child of the test above, on its 1366 x 768 screen.
TEST_F(MainWindow, SmallScreenChild) {
  if (std::getenv(kSmallChildVariable) == nullptr) GTEST_SKIP() << "runs inside OnASmallScreen…";
  // Puts the cifron icon into the column, so that the check covers the full list of icons.
  write_sibling("#!/bin/sh\n", fs::perms::owner_all);
  start();
  // Maximised on a screen without a window manager: the window takes the screen.
  EXPECT_EQ(interp().call({"winfo", "width", "."}), "1366");
  EXPECT_EQ(interp().call({"winfo", "height", "."}), "768");
  // Everything below scrolls the canvas, so the test ends here if scrolling was not switched on.
  ASSERT_EQ(state().shared.scrollsbar_status, "on");
  EXPECT_TRUE(bar_shown(state().shared.x_scrollbar));
  EXPECT_TRUE(bar_shown(state().shared.y_scrollbar));
  const tk::Widget& canvas = state().shared.my_canvas;
  // The scroll region is the whole content as it stands after the start-up.
  const tk::Widget& content = state().shared.second_frame;
  // A region measured before the last widgets were placed would be too small, and the part beyond
  // it could not be reached with the bars. Comparing with the present size of the content catches
  // that.
  EXPECT_EQ(canvas.cget("-scrollregion"), "0 0 " + content.winfo("width") + " " + content.winfo("height"));
  // Scrolled to the right, the whole column is in view.
  canvas.call("xview", {"moveto", "1"});
  // The argument is the fraction of the content that lies before the view: 0 shows the top, and 1
  // goes as far as the end allows.
  canvas.call("yview", {"moveto", "0"});
  // Tk moves the embedded content when it handles pending events. Coordinates read before this
  // call would still be the old ones.
  interp().update();
  // Measured on the canvas and not on the window, because content beyond the canvas is cut off
  // even where the window goes on.
  const Box view = box_of(interp(), canvas.path());
  for (const char* icon : kColumnIcons) {
    const std::string path = find("frame_icons." + std::string(icon));
    ASSERT_NE(path, "") << icon;
    EXPECT_TRUE(inside(box_of(interp(), path), view)) << icon;
  }
  // Scrolled down as well, the bottom of the preview column is in view.
  canvas.call("yview", {"moveto", "1"});
  // The same wait as after the first scroll, before new coordinates are read.
  interp().update();
  // The box measured earlier is still right: scrolling moves the content and leaves the canvas
  // where it is.
  EXPECT_TRUE(inside(box_of(interp(), state().refresh_sample_blank_btn.path()), view));
}

// ---------------------------------------------------------------- the widget tree

// A widget and what its grid cell, options and hint must be.
struct Expect {
  // Names the parent as well where the last part is not unique: razdel_lb, for one, exists in four
  // different sections.
  std::string suffix;                          // end of the widget's path
  // Items not named here are not compared, and an empty map skips the grid check altogether.
  std::map<std::string, std::string> grid;     // grid info items that must match
  // The key "get" is not an option: it stands for the widget's current value, as in entries and
  // comboboxes.
  std::map<std::string, std::string> options;  // cget values that must match
  // The mark is needed because an empty string is itself a checkable expectation, namely a widget
  // without hint text.
  std::string hint = "-";                      // "-": not checked
};

// Lets a test describe the widgets as a table and compares the table with the running window.
class MainWindowTree : public MainWindow {
 protected:
  // Must be called after start(). A failed ASSERT leaves this method but not the calling test: the
  // remaining rows of the table go unchecked, while the test continues with its next statement.
  void check(const std::vector<Expect>& expectations) {
    for (const auto& e : expectations) {
      const std::string path = find(e.suffix);
      ASSERT_NE(path, "") << e.suffix;
      // Rows without grid items are also used for widgets of which just the options matter, such
      // as the text widget inside its box.
      if (!e.grid.empty()) {
        const auto info = tk::Widget(interp(), path).grid_info();
        for (const auto& [key, value] : e.grid) {
          auto it = info.find(key);
          // A widget that is not in a grid has no items at all, so the missing key is reported as
          // such and the iterator is not dereferenced.
          ASSERT_NE(it, info.end()) << e.suffix << " not gridded";
          EXPECT_EQ(it->second, value) << e.suffix << " grid " << key;
        }
      }
      for (const auto& [option, value] : e.options) {
        // The value of an entry or combobox is read with its get command; cget knows no such
        // option.
        if (option == "get") {
          EXPECT_EQ(interp().call({path, "get"}), value) << e.suffix;
        } else {
          // Values are compared as the text Tcl returns, so an uneven padding appears as "10 40"
          // and list items with spaces appear in braces.
          EXPECT_EQ(interp().call({path, "cget", option}), value) << e.suffix << " " << option;
        }
      }
      if (e.hint != "-") {
        EXPECT_EQ(hint_of(path), e.hint) << e.suffix;
      }
    }
  }
};

// Covers the outer frames and the order of the sections. The preview frame and the icon column
// share row 0, column 2: the icons are held to the north-east corner of that cell.
TEST_F(MainWindowTree, FrameColumnsRowsAndLogo) {
  start();
  // Rows with two empty maps check nothing but that the widget exists. The two spacers repeat the
  // frame's size of 800 x 960, one side each, with 1 pixel in the other direction.
  std::vector<Expect> table = {
      {"super_main_frame", {}, {}},
      {"super_main_frame.sec", {}, {}},
      {"super_main_frame.my_canvas", {}, {{"-highlightthickness", "0"}}},
      {"second_frame.frame_left",
       {{"-row", "0"}, {"-column", "0"}, {"-sticky", "ne"}, {"-padx", "20"}, {"-pady", "20"}},
       {}},
      {"second_frame.frame_main",
       {{"-row", "0"}, {"-column", "1"}, {"-sticky", "ns"}, {"-padx", "30"}, {"-pady", "20"}},
       {}},
      {"second_frame.frame_right",
       {{"-row", "0"}, {"-column", "2"}, {"-sticky", "ns"}, {"-padx", "10 40"}, {"-pady", "30"}},
       {{"-width", "800"}, {"-height", "960"}}},
      {"second_frame.frame_icons",
       {{"-row", "0"}, {"-column", "2"}, {"-sticky", "ne"}, {"-padx", "0 20"}, {"-pady", "15"}},
       {{"-width", "1"}}},
      {"frame_right.vertical_spacer",
       {{"-row", "0"}, {"-column", "1"}, {"-rowspan", "3"}, {"-sticky", "new"}},
       {{"-width", "1"}, {"-height", "960"}, {"-highlightthickness", "0"}}},
      {"frame_right.horizontal_spacer",
       {{"-row", "0"}, {"-column", "0"}, {"-sticky", "new"}, {"-padx", "0"}},
       {{"-width", "800"}, {"-height", "1"}, {"-highlightthickness", "0"}}},
      {"frame_left.logo_frame",
       {{"-row", "0"}, {"-column", "0"}, {"-sticky", "ne"}, {"-pady", "20"}},
       {{"-padx", "0"}}},
      {"frame_right.tips_frame",
       {{"-row", "0"}, {"-column", "2"}, {"-rowspan", "3"}, {"-padx", "30"}, {"-sticky", "nesw"}},
       {{"-padx", "5"}, {"-pady", "5"}}},
      {"frame_right.sample_title_frame",
       {{"-row", "3"}, {"-column", "2"}, {"-rowspan", "1"}, {"-sticky", "s"}, {"-pady", "10"}},
       {{"-padx", "20"}, {"-pady", "0"}}},
      {"frame_right.img_blank_frame", {{"-row", "1"}, {"-column", "0"}, {"-padx", "0"}}, {{"-padx", "0"}}},
      {"frame_main.page_size_frame", {{"-row", "2"}, {"-column", "0"}}, {{"-padx", "0"}, {"-pady", "7"}}},
      {"frame_main.maket_frame", {{"-row", "4"}, {"-column", "0"}}, {{"-padx", "0"}, {"-pady", "5"}}},
      {"frame_main.fixed_parametr_frame", {{"-row", "6"}, {"-column", "0"}, {"-sticky", "ew"}}, {{"-pady", "5"}}},
      {"frame_main.csv_frame",
       {{"-row", "9"}, {"-column", "0"}, {"-sticky", "ew"}},
       {{"-pady", "5"}, {"-width", "710"}}},
      {"frame_main.variable_parametr_frame",
       {{"-row", "11"}, {"-column", "0"}, {"-sticky", "ew"}},
       {{"-padx", "10"}, {"-pady", "0"}}},
      {"frame_main.button_print_frame", {{"-row", "13"}, {"-column", "0"}}, {{"-padx", "0"}, {"-pady", "0"}}},
      {"frame_main.icon_logo_frame", {{"-row", "3"}, {"-column", "5"}}, {{"-padx", "0"}, {"-pady", "0"}}},
      {"logo_frame.logo_canvas",
       {{"-row", "0"}, {"-column", "0"}, {"-rowspan", "10"}, {"-sticky", "ne"}, {"-padx", "25"}},
       {{"-width", "150"}, {"-height", "232"}},
       imprinta::about_text("1.7")},
      {"frame_left.tip_lb",
       {{"-row", "1"}, {"-column", "0"}, {"-sticky", "w"}},
       {{"-justify", "left"}, {"-wraplength", "180"}, {"-font", "Arial 9"}}},
  };
  // The separators take the odd rows between the sections up to 7, and then row 10 below the list
  // section in row 9.
  for (int row : {1, 3, 5, 7, 10}) {
    // Name and grid row carry the same number: 3 gives frame_main.line_3 in row 3.
    table.push_back({"frame_main.line_" + std::to_string(row),
                     {{"-row", std::to_string(row)}, {"-column", "0"}},
                     {{"-background", "red"}, {"-width", "710"}, {"-height", "2"}}});
  }
  check(table);
  // Row 8 and row 12 stay empty; the variable section's line will go to row r.
  EXPECT_EQ(interp().call({"grid", "slaves", state().frame_main.path(), "-row", "8"}), "");
  // Grid answers with an empty list for a row in which no widget stands.
  EXPECT_EQ(interp().call({"grid", "slaves", state().frame_main.path(), "-row", "12"}), "");
  EXPECT_EQ(state().r, 12);
  EXPECT_EQ(state().r2, 11);
  // One entry for each of the five rows checked in the loop above.
  EXPECT_EQ(state().separator_lines.size(), 5u);
  // The context menu has its one entry and no tear-off.
  EXPECT_EQ(interp().call({".m", "cget", "-tearoff"}), "0");
  // The index of the last entry is 0, so there is exactly one entry; a tear-off would take index 0
  // itself and push the end to 1.
  EXPECT_EQ(interp().call({".m", "index", "end"}), "0");
  EXPECT_EQ(interp().call({".m", "entrycget", "0", "-label"}), "Для вставки текста нажмите: Ctrl+V");
  // The logo opens the makers' site.
  click(state().logo_canvas.path());
  // The recorded list is checked before it is indexed, and a size of 1 also shows that one click
  // does not open the address twice.
  ASSERT_EQ(opener_->opened.size(), 1u);
  EXPECT_EQ(opener_->opened[0], state().shared.web.site_url);
}

TEST_F(MainWindowTree, AboutTextAndStartHint) {
  const std::string about = imprinta::about_text("1.7");
  // Searching backwards from position 0 can match at the very beginning alone, so a result of 0
  // means that the text starts with these words. The long hints below are checked in the same way.
  EXPECT_EQ(about.rfind("Импринтор 1.7 Программа для персонализации", 0), 0u);
  // The space before the line breaks belongs to the text and is compared too.
  EXPECT_NE(about.find("прочего. \n\nПрограмма поддерживает"), std::string::npos);
  EXPECT_NE(about.find("в нужном месте.\n\nПрограмма создана \nв 2023 году."), std::string::npos);
  // The text about the program is available without a window; the start hint exists once start-up
  // has built its label.
  start();
  EXPECT_EQ(state().shared.tip_lb.cget("-text"),
            "В этой области будут отображаться подсказки. \n\nДля этого наведи курсор мыши на номер раздела, на "
            "некоторые иконки или кнопки...");
}

// Checks the state after the settings have been loaded with defaults: A4 upright, 210 x 297, no
// template.
TEST_F(MainWindowTree, PageAndTemplateSections) {
  start();
  // The size entries are disabled as long as a named format is selected, but their values can
  // still be read. In the list of formats the last one is in braces because its name contains a
  // space.
  check({
      {"page_size_frame.razdel_lb",
       {{"-row", "0"}, {"-column", "0"}, {"-rowspan", "3"}, {"-sticky", "nw"}, {"-padx", "0"}},
       {{"-text", "1"}, {"-font", "Candara 34"}, {"-compound", "top"}},
       "Раздел 1 \nПАРАМЕТРЫ ПЕЧАТИ\n\nВ этом разделе вы можете указать формат (размер) и ориентацию бумаги на "
       "которой всё будет печататься."},
      {"page_size_frame.page_size_lb",
       {{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}, {"-padx", "10"}},
       {{"-text", "Размер листа на котором печатаем:  "}, {"-width", "45"}}},
      {"page_size_frame.page_size_combobox",
       {{"-row", "0"}, {"-column", "4"}},
       {{"get", "А4"}, {"-width", "13"}, {"-state", "readonly"}, {"-values", "А4 А3 {Свой размер}"}}},
      {"page_size_frame.page_sizeX_lb",
       {{"-row", "0"}, {"-column", "5"}, {"-padx", "0"}},
       {{"-text", "Ширина (мм): "}, {"-state", "disabled"}}},
      {"page_size_frame.page_sizeX_tf",
       {{"-row", "0"}, {"-column", "6"}, {"-pady", "7"}, {"-sticky", "w"}},
       {{"get", "210"}, {"-width", "5"}, {"-state", "disabled"}, {"-validate", "key"}}},
      {"page_size_frame.page_sizeY_lb",
       {{"-row", "1"}, {"-column", "5"}, {"-padx", "5"}},
       {{"-text", "Высота (мм): "}, {"-state", "disabled"}}},
      {"page_size_frame.page_sizeY_tf",
       {{"-row", "1"}, {"-column", "6"}, {"-pady", "7"}, {"-sticky", "e"}},
       {{"get", "297"}, {"-width", "5"}, {"-state", "disabled"}, {"-validate", "key"}}},
      {"page_size_frame.page_orientation_lb",
       {{"-row", "1"}, {"-column", "3"}, {"-padx", "10"}},
       {{"-text", "Ориентация листа на котором печатаем: "}}},
      {"page_size_frame.page_orientation_combobox",
       {{"-row", "1"}, {"-column", "4"}},
       {{"get", "Портретная"}, {"-width", "13"}, {"-state", "readonly"}, {"-values", "Портретная Альбомная"}}},
      // Built with sticky "ws"; the settings load ends by placing the orientation picture anew,
      // with sticky "e".
      {"page_size_frame.icon_page_size",
       {{"-row", "0"}, {"-column", "7"}, {"-rowspan", "4"}, {"-padx", "27"}, {"-sticky", "e"}},
       {{"-width", "45"}, {"-height", "57"}}},
      {"maket_frame.razdel_lb",
       {{"-row", "0"}, {"-column", "2"}, {"-rowspan", "2"}, {"-sticky", "nw"}},
       {{"-text", "2"}, {"-font", "Candara 34"}, {"-width", "1"}}},
      {"maket_frame.checkbutton_maket",
       {{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}, {"-padx", "30"}, {"-sticky", "w"}},
       {{"-text", "Печатать макет (грамоты, листовки, бланка и т.п.)"},
        {"-variable", "maket_vopros"},
        {"-width", "69"}}},
      {"maket_frame.maket_lb",
       {{"-row", "1"}, {"-column", "3"}, {"-columnspan", "2"}},
       {{"-text", "Макет: НЕ ВЫБРАН"}, {"-width", "75"}}},
      {"maket_frame.maket_btn",
       {{"-row", "0"}, {"-column", "4"}, {"-pady", "5"}, {"-padx", "15"}, {"-sticky", "w"}},
       {{"-text", "Выбрать макет"}, {"-width", "18"}, {"-padx", "0"}, {"-state", "normal"}},
       "Выберите свой файл PDF с макетом диплома или грамоты."},
  });
  // This hint is long, so its beginning and two passages are checked instead of the whole text.
  const std::string section2 = hint_of(find("maket_frame.razdel_lb"));
  EXPECT_EQ(section2.rfind("Раздел 2 \nМАКЕТ\n\nВ этом разделе вы можете выбрать файл PDF", 0), 0u);
  EXPECT_NE(section2.find("поставте галочку \"Печатать макет...\", затем нажмите кнопку \"Выбрать макет\""),
            std::string::npos);
  EXPECT_NE(section2.find("только макеты в формате PDF (без вылетов). "), std::string::npos);
  // The variable has the name that the checkbox gives in its option above; 0 means not ticked.
  EXPECT_EQ(interp().get_var("maket_vopros"), "0");
  EXPECT_EQ(state().filename_maket, "НЕ ВЫБРАН");
  // The size entries take digits only (the validator is registered with %P).
  EXPECT_NE(state().page_sizeX_tf.cget("-validatecommand").find("%P"), std::string::npos);
  // The selection handlers are bound.
  EXPECT_NE(interp().call({"bind", state().page_size_combobox.path(), "<<ComboboxSelected>>"}), "");
  // A binding that is not empty shows that a handler is attached. What it does when called is not
  // checked here.
  EXPECT_NE(interp().call({"bind", state().page_orientation_combobox.path(), "<<ComboboxSelected>>"}), "");
  EXPECT_NE(state().checkbutton_maket.cget("-command"), "");
  EXPECT_NE(state().maket_btn.cget("-command"), "");
}

// The four texts follow one pattern of three grid rows each: the caption and the text box in the
// first, the controls in the third. Most expectations can therefore be computed from the number of
// the text.
TEST_F(MainWindowTree, FixedTextRows) {
  start();
  // Starts with the two widgets that belong to the whole section; the loop adds those of the
  // single texts.
  std::vector<Expect> table = {
      {"fixed_parametr_frame.razdel_lb",
       {{"-row", "0"}, {"-column", "0"}, {"-rowspan", "2"}, {"-sticky", "nw"}},
       {{"-text", "3"}, {"-font", "Candara 34"}, {"-width", "1"}, {"-padx", "10"}},
       "Раздел 3 \nПОСТОЯННЫЙ ТЕКСТ \n\nВ этом разделе вы можете написать текст, который будет отображен, без "
       "изменений, на всех листах.\n\nПрограмма может работать максимум с 4-мя блоками текста, которые можно "
       "расположить в разные места, независимо друг от друга и по-разному отформатировать (изменить цвет, размер и "
       "т.п.)."},
      {"fixed_parametr_frame.icon_seriya_XY",
       {{"-row", "1"}, {"-column", "5"}, {"-padx", "0"}, {"-sticky", "e"}},
       {{"-width", "57"}, {"-height", "45"}, {"-cursor", "hand1"}},
       "Нажмите на эту иконку, чтобы обновить превью.\n\nВ повторяемом и переменном текстах - X и Y - это "
       "координаты начала первой строчки текста (на иконке это место отмечено зеленой точкой)."},
  };
  // Holds just what differs between the four texts; the rest follows from the number.
  struct Row {
    const char* caption;
    const char* width;
    const char* height;
    std::map<std::string, std::string> box_grid;
    const char* y;
  };
  // The first box spans columns 2 to 5 in grid row 1, where the coordinates icon also stands in
  // column 5. The box keeps to the west and the icon to the east. The other boxes have their row
  // to themselves and span one column more.
  const Row rows[] = {
      {"Первый\nповторяемый\nтекст: ",
       "45",
       "5",
       {{"-row", "1"}, {"-column", "2"}, {"-columnspan", "4"}, {"-pady", "10"}, {"-padx", "34"}, {"-sticky", "w"}},
       "10"},
      {"Второй\nповторяемый\nтекст: ",
       "50",
       "1",
       {{"-row", "4"}, {"-column", "2"}, {"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}, {"-sticky", ""}},
       "20"},
      {"Третий\nповторяемый\nтекст: ",
       "50",
       "1",
       {{"-row", "7"}, {"-column", "2"}, {"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}, {"-sticky", ""}},
       "30"},
      {"Четвертый\nповторяемый\nтекст: ",
       "50",
       "1",
       {{"-row", "10"}, {"-column", "2"}, {"-columnspan", "5"}, {"-pady", "5"}, {"-padx", "10"}, {"-sticky", ""}},
       "40"},
  };
  // Texts are numbered from 1 as in the widget names, the array from 0.
  for (int n = 1; n <= 4; ++n) {
    const Row& row = rows[n - 1];
    const std::string s = std::to_string(n);
    // Gives 1, 4, 7 and 10, the same rows as in the box grids above.
    const std::string text_line = std::to_string(3 * n - 2);
    // Gives 3, 6, 9 and 12, the row with alignment, position, font and colour.
    const std::string line = std::to_string(3 * n);
    table.push_back({"fixed_caption_lb_" + s,
                     {{"-row", text_line}, {"-column", "1"}, {"-padx", "10"}, {"-pady", "5"}},
                     {{"-text", row.caption}}});
    // The box is what stands in the grid; the text widget lies inside it and is checked by the
    // next entry for its options alone.
    table.push_back({"fixed_parametr_frame_" + s + "_box", row.box_grid, {}});
    table.push_back({"fixed_parametr_frame_" + s + "_box.fixed_parametr_frame_" + s,
                     {},
                     {{"-width", row.width}, {"-height", row.height}, {"-wrap", "word"}, {"-font", "Arial 12"}}});
    table.push_back(
        {"fixed_align_combobox_" + s,
         {{"-row", line}, {"-column", "2"}, {"-padx", "5"}},
         {{"get", "По центру"}, {"-width", "15"}, {"-state", "readonly"}, {"-values", "Произвольное {По центру}"}}});
    // The arrows are numbered up, down, left, right. The first two share column 3 with the Y
    // entry, the other two column 4 with the X entry, one at each side of the cell.
    table.push_back({"fixed_side_move_lb_" + s + "_1",
                     {{"-row", line}, {"-column", "3"}, {"-padx", "5 0"}, {"-sticky", "w"}},
                     {{"-text", "↑"}, {"-font", "Arial 13"}, {"-width", "3"}, {"-cursor", "hand1"}},
                     "Сдвинуть текст вверх."});
    // The Y entry can be edited from the start, beginning at 10 mm for the first text and 10 mm
    // lower for each further one.
    table.push_back({"fixed_tabY_tf_" + s,
                     {{"-row", line}, {"-column", "3"}, {"-pady", "5"}},
                     {{"get", row.y}, {"-width", "8"}, {"-state", "normal"}, {"-textvariable", "fixed_tabY_mm_" + s}}});
    table.push_back({"fixed_side_move_lb_" + s + "_2",
                     {{"-row", line}, {"-column", "3"}, {"-padx", "1 17"}, {"-sticky", "e"}},
                     {{"-text", "↓"}, {"-font", "Arial 13"}, {"-width", "1"}, {"-cursor", "hand1"}},
                     "Сдвинуть текст вниз на 1 мм."});
    table.push_back({"fixed_side_move_lb_" + s + "_3",
                     {{"-row", line}, {"-column", "4"}, {"-padx", "6 0"}, {"-sticky", "w"}},
                     {{"-text", "←"}, {"-font", "Arial 13"}, {"-width", "3"}, {"-cursor", "hand1"}},
                     "Сдвинуть текст влево на 1 мм."});
    // With centred alignment as the default, the X entry is disabled and holds 0.
    table.push_back({"fixed_tabX_tf_" + s,
                     {{"-row", line}, {"-column", "4"}, {"-pady", "5"}},
                     {{"get", "0"}, {"-width", "8"}, {"-state", "disabled"}, {"-textvariable", "fixed_tabX_mm_" + s}}});
    table.push_back({"fixed_side_move_lb_" + s + "_4",
                     {{"-row", line}, {"-column", "4"}, {"-padx", "1 17"}, {"-sticky", "e"}},
                     {{"-text", "→"}, {"-font", "Arial 13"}, {"-width", "1"}, {"-cursor", "hand1"}},
                     "Сдвинуть текст вправо на 1 мм."});
    // The caption shows size and font name in this order. The button shares its cell with the
    // colour label, which is placed at the east side.
    table.push_back({"font_button_" + s,
                     {{"-row", line}, {"-column", "5"}, {"-pady", "5"}},
                     {{"-text", "16, Arial"}, {"-width", "20"}, {"-font", "Arial 9 normal roman"}}});
    table.push_back({"color_label_" + s,
                     {{"-row", line}, {"-column", "5"}, {"-padx", "10"}, {"-pady", "5"}, {"-sticky", "e"}},
                     {{"-text", "  ■"}}});
  }
  // The table is complete only after the loop, so all four texts are checked in one pass.
  check(table);
  for (int n = 1; n <= 4; ++n) {
    // The code belongs to the "По центру" that the combobox shows in the table above.
    EXPECT_EQ(state().align_code(n), "C") << n;
    // Reads the variable behind the entry, so widget and variable are both known to hold 10, 20,
    // 30 and 40.
    EXPECT_EQ(state().fixed_row(n).tabY_mm.get(), std::to_string(10 * n));
    EXPECT_EQ(state().fixed_row(n).tabX_mm.get(), "0");
  }
  // The arrows find their entries through the table: item 2n-1 is row n's Y, 2n its X.
  const auto& tab = state().list_fixed_position_tab;
  // Two entries for each of four texts make eight, and the unused item 0 makes nine.
  ASSERT_EQ(tab.size(), 9u);
  EXPECT_FALSE(tab[0].valid());
  // Item 5 is 2 x 3 - 1, the Y entry of the third text; item 8 is 2 x 4, the X entry of the
  // fourth.
  EXPECT_EQ(tab[5].name(), "fixed_tabY_tf_3");
  EXPECT_EQ(tab[8].name(), "fixed_tabX_tf_4");
  for (int n = 1; n <= 4; ++n) {
    // Whole paths are compared, so an item pointing to a widget of the same name under another
    // parent would fail.
    EXPECT_EQ(tab[2 * n - 1].path(), state().fixed_row(n).tabY_tf.path());
    EXPECT_EQ(tab[2 * n].path(), state().fixed_row(n).tabX_tf.path());
  }
  // Text boxes carry the clipboard aids; position entries the float check and Return.
  for (int n = 1; n <= 4; ++n) {
    const auto& row = state().fixed_row(n);
    EXPECT_NE(interp().call({"bind", row.text_box.text.path(), "<Control-KeyPress>"}), "");
    EXPECT_NE(interp().call({"bind", row.text_box.text.path(), "<Button-3>"}), "");
    // The X entry has its bindings too, although it is disabled at the start, so they are in place
    // when it becomes editable.
    for (const auto* entry : {&row.tabY_tf, &row.tabX_tf}) {
      EXPECT_NE(interp().call({"bind", entry->path(), "<KeyRelease>"}), "") << entry->path();
      EXPECT_NE(interp().call({"bind", entry->path(), "<Return>"}), "") << entry->path();
    }
    // The colour field is a label and has no command, so its click has to come from a binding; the
    // font button uses its command.
    EXPECT_NE(interp().call({"bind", row.color_label.path(), "<Button-1>"}), "");
    EXPECT_NE(row.font_button.cget("-command"), "");
  }
  EXPECT_NE(interp().call({"bind", state().icon_seriya_XY.canvas.path(), "<Button-1>"}), "");
}

// State of the window without a list: printing is disabled, the preview is already drawn, and the
// option for the longest variables is on.
TEST_F(MainWindowTree, ListSectionPrintButtonAndPreview) {
  start();
  // The refresh button has an empty command on purpose of this check: its action hangs on the
  // mouse click binding tested further down.
  check({
      {"csv_frame.csv_lb",
       {{"-row", "1"}, {"-column", "1"}, {"-padx", "1"}},
       {{"-text", "Список с переменными: НЕ ВЫБРАН"}, {"-width", "64"}}},
      {"csv_frame.razdel_lb",
       {{"-row", "0"}, {"-column", "0"}, {"-rowspan", "2"}, {"-sticky", "nw"}},
       {{"-text", "4"}, {"-font", "Candara 34"}, {"-width", "1"}, {"-padx", "10"}}},
      {"csv_frame.load_csv_button",
       {{"-row", "1"}, {"-column", "2"}, {"-pady", "10"}},
       {{"-text", "Выбрать список"}, {"-width", "18"}, {"-padx", "10"}, {"-state", "normal"}},
       "Выберите заранее созданный список переменных в формате CSV.\n\nВ папке \"samle\", которая находится в "
       "папке c программой, находится образец списка. Вы можете открыть его в Excel и сделать на его основе свой. "
       "Делается он очень просто. \n\nНажав на находящуюся в правой части окна иконку YouTube, вы можете перейти на "
       "официальный YouTube-канал программы и посмотреть обучающее видео о том, как создать файл-список CSV."},
      {"button_print_frame.print_btn",
       {{"-row", "1"}, {"-column", "4"}, {"-pady", "10"}},
       {{"-text", "Распечатать в PDF"}, {"-state", "disabled"}}},
      {"img_blank_frame.title_sample_lb",
       {{"-row", "0"}, {"-column", "0"}, {"-pady", "10"}, {"-sticky", "s"}},
       {{"-text", "Превью листа (А4)"}, {"-font", "Candara 20"}}},
      // The settings load at the end of start-up has replaced the blank sheet by the preview.
      {"img_blank_frame.img_paper", {{"-row", "1"}, {"-column", "0"}, {"-sticky", "new"}}, {}},
      {"img_blank_frame.checkbutton_max_variable",
       {{"-row", "3"}, {"-column", "0"}, {"-pady", "15"}},
       {{"-text", "Отображать самые длинные переменные из списка"}, {"-variable", "checkbutton_max_variable_enabled"}}},
      {"img_blank_frame.refresh_sample_blank_btn",
       {{"-row", "4"}, {"-column", "0"}, {"-pady", "5"}},
       {{"-text", "Обновить превью"}, {"-width", "15"}, {"-command", ""}},
       "Внесите все параметры в программу и обновите превью этой кнопкой. \n\nТакже превью автоматически "
       "обновится если после ввода некоторых параметров нажать кнопку \"Enter\" на клавиатуре."},
  });
  // The picture's name is read from the label first, since its size has to be asked of the image
  // itself.
  const std::string preview_picture = state().img_paper.cget("-image");
  // An A4 sheet drawn 800 high is 800 x 210 / 297 = 565.66 wide, and the expected width is that
  // number cut to 565.
  EXPECT_EQ(interp().call({"image", "width", preview_picture}), "565");
  EXPECT_EQ(interp().call({"image", "height", preview_picture}), "800");
  const std::string section4 = hint_of(find("csv_frame.razdel_lb"));
  EXPECT_EQ(section4.rfind("Раздел 4 \nВЫБОР СПИСКА \n\nВ этом разделе вы можете выбрать файл списка", 0), 0u);
  EXPECT_NE(section4.find("больше - нет, программа проигнорирует лишнее."), std::string::npos);
  // The disabled print button still shows its hint.
  const std::string print_hint = hint_of(state().print_btn.path());
  EXPECT_EQ(print_hint.rfind("Распечатайте все в PDF файл. \n\n", 0), 0u);
  EXPECT_NE(print_hint.find("Если кнопка \"Распечатать в PDF\" неактивна"), std::string::npos);
  const std::string longest_hint = hint_of(state().checkbutton_max_variable.path());
  EXPECT_EQ(longest_hint.rfind("По-умолчания эта опция включена. \n\n", 0), 0u);
  // The option starts ticked, in line with what the beginning of its hint says.
  EXPECT_EQ(interp().get_var("checkbutton_max_variable_enabled"), "1");
  // Nothing but the title and the blank sheet stands in rows 0 to 2 of the preview column.
  EXPECT_EQ(interp().call({"grid", "slaves", state().img_blank_frame.path(), "-row", "2"}), "");
  EXPECT_EQ(state().mode, "sample");
  // Before a list is chosen, five placeholders take the place of the values from its first line.
  EXPECT_EQ(state().first_line_csv, std::vector<std::string>(5, "отсутствует"));
  EXPECT_EQ(state().total_people, 0);
  EXPECT_EQ(state().total_variable_parametrs, 0);
  // The counterpart of the empty command in the table: this binding is what makes the button work.
  EXPECT_NE(interp().call({"bind", state().refresh_sample_blank_btn.path(), "<Button-1>"}), "");
  // Both size entries have the binding from the start, although they are disabled while A4 is
  // selected.
  for (const auto* entry : {&state().page_sizeX_tf, &state().page_sizeY_tf}) {
    EXPECT_NE(interp().call({"bind", entry->path(), "<Return>"}), "") << entry->path();
  }
}

// ---------------------------------------------------------------- icon column

TEST_F(MainWindowTree, IconColumnWithoutSibling) {
  // No cifron file has been written, so row 9 of the column must stay free.
  start();
  // icon_otstyp is a blank spacer 250 high with no hand cursor, which separates the upper icons
  // from the lower ones.
  std::vector<Expect> table = {
      {"frame_icons.icon_save",
       {{"-row", "1"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "5"}, {"-sticky", "nw"}},
       {{"-width", "34"}, {"-height", "41"}, {"-cursor", "hand1"}},
       "Сохранить все текущие настройки Импринтора в файл.\n\nСохранять можно только после того, как всё "
       "настроено и хотябы 1 раз отпечатано в PDF. В противном случае иконку сохранения не будет видно."},
      {"frame_icons.icon_load",
       {{"-row", "2"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "5"}, {"-sticky", "nw"}},
       {{"-width", "34"}, {"-height", "41"}, {"-cursor", "hand1"}},
       "Загрузить настройки Импринтора из ранее сохраненного файла."},
      {"frame_icons.icon_reset",
       {{"-row", "3"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "10"}, {"-sticky", "nw"}},
       {{"-width", "30"}, {"-height", "39"}, {"-cursor", "hand1"}},
       "Сброс всех настроек Импринтора на параметры по-умолчанию."},
      {"frame_icons.icon_folder_with_pdf",
       {{"-row", "4"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "5 10"}, {"-sticky", "nw"}},
       {{"-width", "34"}, {"-height", "40"}, {"-cursor", "hand1"}},
       "Открыть папку с отпечататнными PDF."},
      {"frame_icons.icon_otstyp",
       {{"-row", "7"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "0"}, {"-sticky", "nw"}},
       {{"-width", "34"}, {"-height", "250"}, {"-cursor", ""}}},
      {"frame_icons.icon_youtube",
       {{"-row", "10"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "0 10"}, {"-sticky", "nw"}},
       {{"-width", "39"}, {"-height", "27"}},
       "Обучающие видео \nна официальном видеоканале программы, где вы сможете посмотреть, как работать с "
       "программой."},
      {"frame_icons.icon_adobe",
       {{"-row", "11"}, {"-column", "0"}, {"-padx", "7"}, {"-pady", "5 0"}, {"-sticky", ""}},
       {{"-width", "39"}, {"-height", "39"}, {"-cursor", "hand1"}}},
  };
  check(table);
  // Each picture is drawn once, its top-left corner at (2, 2); the spacer stays blank.
  for (const auto* icon : {&state().icon_save, &state().icon_load, &state().icon_reset, &state().icon_folder_with_pdf,
                           &state().icon_youtube, &state().icon_adobe}) {
    // With a single item the returned list is the same text as the item's id, so it can be passed
    // on to the calls below.
    const std::string items = icon->canvas.call("find", {"all"});
    // Has to stop the test when the count is wrong, as an empty or longer list is no valid id for
    // those calls.
    ASSERT_EQ(interp().call({"llength", items}), "1") << icon->canvas.path();
    // Canvas coordinates come back as decimal numbers, hence the text "2.0 2.0".
    EXPECT_EQ(icon->canvas.call("coords", {items}), "2.0 2.0") << icon->canvas.path();
    EXPECT_EQ(icon->canvas.call("itemcget", {items, "-anchor"}), "nw") << icon->canvas.path();
  }
  EXPECT_EQ(state().icon_otstyp.canvas.call("find", {"all"}), "");
  const std::string adobe_hint = hint_of(state().icon_adobe.canvas.path());
  EXPECT_EQ(adobe_hint.rfind("Нажав на эту иконку, вы перейдёте на страничку Adobe", 0), 0u);
  EXPECT_NE(adobe_hint.find("официальный просмотровщик файлов формата PDF."), std::string::npos);
  // No sibling: row 9 stays empty and the console says so; no new-version icon without a page.
  EXPECT_FALSE(state().isExist_cifron);
  EXPECT_EQ(find("icon_cifron_small"), "");
  // Asks by grid row, so a widget under any other name in this place would be noticed as well.
  EXPECT_EQ(interp().call({"grid", "slaves", state().frame_icons.path(), "-row", "9"}), "");
  EXPECT_EQ(interp().call({"grid", "slaves", state().frame_icons.path(), "-row", "14"}), "");
  EXPECT_NE(console_.str().find("Файл программы Цифрон - не найден\n"), std::string::npos);
  // The spacer has no hint binding; the video icon has no click without an address.
  EXPECT_EQ(interp().call({"bind", state().icon_otstyp.canvas.path()}), "");
  EXPECT_FALSE(state().shared.video_URL.has_value());
  // The click is bound just when the address is known, so an icon without an address does nothing.
  EXPECT_EQ(interp().call({"bind", state().icon_youtube.canvas.path(), "<Button-1>"}), "");
  // The web icons open their addresses.
  click(state().icon_adobe.canvas.path());
  // The order of the two clicks fixes the order of the recorded entries below.
  click(state().icon_folder_with_pdf.canvas.path());
  ASSERT_EQ(opener_->opened.size(), 2u);
  EXPECT_EQ(opener_->opened[0], state().shared.web.pdf_reader_url);
  // The folder is recorded as the handler passed it, with the trailing backslash.
  EXPECT_EQ(opener_->opened[1], "pdf\\");
}

TEST_F(MainWindowTree, IconColumnWithSibling) {
  // Written before start(), which looks for the file while building the column.
  write_sibling("#!/bin/sh\nexit 0\n", fs::perms::owner_all);
  start();
  EXPECT_TRUE(state().isExist_cifron);
  // The icon goes into row 9, the row that stays empty in the test without the file.
  check({{"frame_icons.icon_cifron_small",
          {{"-row", "9"}, {"-column", "0"}, {"-padx", "0"}, {"-pady", "10"}, {"-sticky", ""}},
          {{"-width", "39"}, {"-height", "60"}, {"-cursor", "hand1"}},
          "Перейти в Цифрон"}});
  // The notice about the missing program must not appear once the file is there.
  EXPECT_EQ(console_.str().find("Файл программы Цифрон - не найден"), std::string::npos);
}

TEST_F(MainWindowTree, PicturesAreDrawnWhereTheyBelong) {
  start();
  EXPECT_TRUE(state().window_icon.valid());
  EXPECT_TRUE(state().icon_logo.valid());
  // The logo canvas holds one picture, so this answer serves as the item's id in the next call.
  const std::string logo = state().logo_canvas.call("find", {"all"});
  EXPECT_EQ(state().logo_canvas.call("coords", {logo}), "1.0 1.0");
  // These two pictures start at the corner of their canvas, unlike the icons of the column, which
  // are set in by 2 pixels.
  for (const auto* icon : {&state().shared.icon_page_size, &state().icon_seriya_XY}) {
    const std::string items = icon->canvas.call("find", {"all"});
    ASSERT_EQ(interp().call({"llength", items}), "1") << icon->canvas.path();
    EXPECT_EQ(icon->canvas.call("coords", {items}), "0.0 0.0") << icon->canvas.path();
  }
}

TEST_F(MainWindowTree, MissingPicturesLeaveBlankIconsInPlace) {
  // Empties the picture folder before start-up, which is when the pictures are loaded; the folder
  // itself remains.
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) fs::remove(entry.path());
  start();
  EXPECT_FALSE(state().window_icon.valid());
  EXPECT_FALSE(state().icon_logo.valid());
  // Size, place and cursor belong to the canvas and not to the picture, so the layout stays the
  // same without the files.
  check({
      {"frame_icons.icon_save", {{"-row", "1"}}, {{"-width", "34"}, {"-height", "41"}, {"-cursor", "hand1"}}},
      {"page_size_frame.icon_page_size", {{"-row", "0"}, {"-column", "7"}}, {{"-width", "45"}}},
      {"fixed_parametr_frame.icon_seriya_XY", {{"-row", "1"}, {"-column", "5"}}, {{"-cursor", "hand1"}}},
  });
  // The canvas exists but nothing has been drawn on it.
  EXPECT_EQ(state().icon_save.canvas.call("find", {"all"}), "");
  // The start-up still ends with the loading screen removed.
  EXPECT_FALSE(state().shared.frame_loading.exists());
}

// ---------------------------------------------------------------- switching and closing

TEST_F(MainWindow, SwitchStartsSiblingInWorkingFolderAndEndsTheWindow) {
  // The sibling leaves a mark in its working folder and ends.
  write_sibling("#!/bin/sh\necho started > ran.txt\n", fs::perms::owner_all);
  // The script is already in place, so start-up builds the icon that is clicked next.
  start();
  click(state().icon_cifron_small.canvas.path());
  // The handler has waited for the sibling, and the main window is gone: the event loop ends.
  EXPECT_TRUE(fs::exists(dir_ / "ran.txt"));
  // Asks Tk for the number of main windows in the process, because the window's own commands are
  // gone together with it.
  EXPECT_EQ(Tk_GetNumMainWindows(), 0);
  interp().main_loop();  // returns at once
  EXPECT_EQ(dialogs_.count("error"), 0);
  // No settings written, no font-cache sweep: the close handler did not run.
  EXPECT_EQ(console_.str().find("Папка с шрифтами"), std::string::npos);
}

TEST_F(MainWindow, SiblingThatCannotStartGivesBoxAndWindowStays) {
  // Readable but without the right to execute: the icon is still built, since start-up looks at
  // the presence of the file, and the failure comes with the click.
  write_sibling("#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  start();
  // Clicking needs the canvas, so a missing icon ends the test here.
  ASSERT_TRUE(state().icon_cifron_small.canvas.valid());
  click(state().icon_cifron_small.canvas.path());
  interp().update();
  ASSERT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_NE(dialogs_.last().message.find("нет права на запуск файла"), std::string::npos) << dialogs_.last().message;
  EXPECT_EQ(interp().call({"winfo", "exists", "."}), "1");
  // The state "normal" also rules out a window that exists but was left hidden or minimised by the
  // failed attempt.
  EXPECT_EQ(interp().call({"wm", "state", "."}), "normal");
  // The sibling removed after start-up fails the same way.
  fs::remove(dir_ / "cifron");
  // The icon still reacts after the first failure. The count of error boxes runs on, so the second
  // one makes it 2.
  click(state().icon_cifron_small.canvas.path());
  ASSERT_EQ(dialogs_.count("error"), 2);
  // A missing file has its own message, different from the one for the missing right to execute.
  EXPECT_NE(dialogs_.last().message.find("файл программы не найден"), std::string::npos);
  EXPECT_EQ(interp().call({"wm", "state", "."}), "normal");
}

TEST_F(MainWindow, CloseButtonRunsTheCleanUp) {
  start();
  // Tk returns the installed handler as a script, and running it does what a window manager would
  // trigger with the close button. The test display has none to send that message.
  interp().call({"eval", interp().call({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
  EXPECT_EQ(Tk_GetNumMainWindows(), 0);
  // Shows that the clean-up ran and the window was not merely destroyed.
  EXPECT_NE(console_.str().find("Папка с шрифтами"), std::string::npos) << console_.str();
}

}  // namespace
