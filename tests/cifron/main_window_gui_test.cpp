// Cifron's main window under a real Tk: the start-up order on the console, the layout of the
// columns and sections, the widgets' names, options, texts and states before the settings load,
// the bindings to the handlers, the icon column, the switch to Imprinta and the update check.
#include <gtest/gtest.h>
#include <tk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cifron/main_window/app.hpp"
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "support/cifron_window_test.hpp"
#include "support/screen_child.hpp"
#include "support/start_up_watch.hpp"
#include "support/tiny_http_server.hpp"
#include "tests/support/tk_focus.hpp"

namespace {

namespace fs = std::filesystem;
using CifronMainWindow = testing_support::CifronWindowTest;

// Tk answers with one flat list of options and values, which callers take apart with Tcl's dict
// get.
std::string grid_text(tk::Interp& interp, const std::string& path) { return interp.call({"grid", "info", path}); }

// "-row 1 -column 2" style check of the grid options named in `expected`.
void expect_grid(tk::Interp& interp, const std::string& path, const std::map<std::string, std::string>& expected) {
  // A failed ASSERT returns from this helper only, so the calling test goes on with its next
  // check.
  ASSERT_NE(path, "");
  const std::string info = grid_text(interp, path);
  for (const auto& [option, value] : expected) {
    // Values are compared as Tk writes them, so a padding of 10 before and 0 after is "10 0". A
    // widget that is not in a grid has no options to look up and cannot pass as a match.
    const std::string actual = interp.call({"dict", "get", info, option});
    EXPECT_EQ(actual, value) << path << " " << option;
  }
}

TEST_F(CifronMainWindow, StartWithoutSettingsWritesTheConsoleInOrderAndEndsWithTheLoadingScreenGone) {
  start();
  const auto lines = fold_refreshes(console_lines());
  // Each entry is only the beginning of a line, so the number of fonts found, which follows the
  // colon, may differ from machine to machine.
  const std::vector<std::string> expected_in_order = {
      cifron::texts::kChangeNote1,
      cifron::texts::kChangeNote2,
      "",
      "1920 x 1080",
      "Используется экран c разрешением FullHD",
      "Файл импринтора не найден",
      "Найдено и отсортировано шрифтов: ",
      "Файл настроек не найден. Создаю новый с установками по-умолчанию.",
      "Запись настроек по-умолчанию прошла успешно!",
      "Версия программы в которой были созданы эти настройки: 1.7",
      "Error: 0",
      "refresh_sample(\"Arial\", \"data\\Arial.ttf\")",
      "Удаляю заставку загрузки",
  };
  // One forward scan proves the order: `at` never goes back, and lines that are not listed may
  // stand between the expected ones. A line that comes too early is passed over, so its entry is
  // then reported as missing or out of order.
  std::size_t at = 0;
  for (const auto& want : expected_in_order) {
    while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << console_.str();
    // Steps past the match, so that one console line cannot serve two entries.
    ++at;
  }
  // The scan above would accept the size further down as well; this pins it to the fourth line.
  EXPECT_EQ(lines[3], "1920 x 1080");  // one line, Imprinta writes two
  EXPECT_EQ(lines.back(), "Удаляю заставку загрузки");
  EXPECT_EQ(interp().call({"wm", "title", "."}), "Цифрон 1.7");
  EXPECT_FALSE(state().shared.frame_loading.exists());
  EXPECT_NE(interp().call({"wm", "protocol", ".", "WM_DELETE_WINDOW"}), "");
  EXPECT_EQ(interp().call({"winfo", "class", "."}), "Cifron");
  // On a screen of exactly 1920 x 1080 the state holds 1900 x 1002, and the window is zoomed
  // besides. The screen-size tests below cover one pixel to either side.
  EXPECT_EQ(state().window_width, 1900);
  EXPECT_EQ(state().window_height, 1002);
  EXPECT_EQ(interp().call({"wm", "attributes", ".", "-zoomed"}), "1");
}

// Before the slow steps the loading screen is on the screen, not only in the widget tree; the
// update check's request has reached the server while the window is still being built, and
// its lines stand where they always stood.
// On a screen of its own: the windows of tests run beside it would cover the loading screen.
TEST_F(CifronMainWindow, TheLoadingScreenIsDrawnAndTheUpdateCheckRunsWhileTheWindowIsBuilt) {
  // The second argument must name the child test and the third the variable which that test looks
  // for. If either is renamed on one side only, the child's checks no longer run.
  testing_support::run_test_on_screen("1920x1080x24", "CifronMainWindow.LoadingScreenChild",
                                      "CIFRON_LOADING_SCREEN_CHILD");
}

// Runs only as the child of the test above.
TEST_F(CifronMainWindow, LoadingScreenChild) {
  // In a plain run of the whole suite the variable is not set, and the test steps aside instead of
  // judging a screen that it shares with other windows.
  if (std::getenv("CIFRON_LOADING_SCREEN_CHILD") == nullptr) GTEST_SKIP() << "runs inside the loading-screen test";
  // The server answers, but its page holds none of the markers the update check searches for, so
  // each lookup ends in its "search key not found" line rather than in a connection failure.
  testing_support::TinyHttpServer server(testing_support::http_answer("<p>страница без ключей</p>"));
  testing_support::FontLineProbe probe;
  // The lambda asks for interp() and state() when it is called, not here: both are filled by
  // make_cifron further down. The probe, the server and this console must outlive the start-up
  // that uses them.
  testing_support::WatchedConsole console(testing_support::at_font_line(
      probe,
      [&] { return testing_support::shown_text(interp(), state().shared.frame_loading.child_path("loading_window")); },
      server));
  // Built by hand instead of through start(), so that the program writes to the watched console
  // and asks the local server.
  testing_support::make_cifron(interp_, state_, dialogs_, console, server.url());
  cifron::start_up(state());
  testing_support::expect_drawn_and_fetched(probe);
  // Three failed lookups are printed below, yet the page is fetched once.
  EXPECT_EQ(server.requests(), 1);
  std::vector<std::string> lines;
  std::istringstream in(console.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  lines = fold_refreshes(lines);
  // The line about the version stands on both sides of the one about the video channel, so the
  // order of the lookups is checked too.
  const std::vector<std::string> expected_in_order = {
      "Найдено и отсортировано шрифтов: ",
      "Запись настроек по-умолчанию прошла успешно!",
      "Error: 0",
      "Не удалось проверить актуальность версии программы. Не найден поисковый ключ.",
      "Не удалось узнать адрес Официального видеоканала. Не найден поисковый ключ.",
      "Не удалось проверить актуальность версии программы. Не найден поисковый ключ.",
      "refresh_sample(\"Arial\", \"data\\Arial.ttf\")",
      "Удаляю заставку загрузки",
  };
  std::size_t at = 0;
  for (const auto& want : expected_in_order) {
    while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << console.str();
    // Because of this step the version line, listed twice, must really be on the console twice.
    ++at;
  }
  // The state goes first, since its widgets belong to the interpreter that is dropped after it.
  state_.reset();  // the console goes with this test
  interp_.reset();
}

TEST_F(CifronMainWindow, SmallerScreenGivesAZoomed1000x700Window) {
  // 1919 is one pixel short of the 1920 that counts as FullHD, so this tests the very edge of the
  // comparison; the next test does the same from above with 1921.
  testing_support::run_test_on_screen("1919x1080x24", "CifronMainWindow.ScreenChild", "CIFRON_SCREEN_CHILD_1919");
}

TEST_F(CifronMainWindow, WiderScreenGivesANormal1920x1080Window) {
  testing_support::run_test_on_screen("1921x1080x24", "CifronMainWindow.ScreenChild", "CIFRON_SCREEN_CHILD_1921");
}

// Runs only as the child of the two tests above, on their screens.
TEST_F(CifronMainWindow, ScreenChild) {
  // The variable set by the parent test tells which of the two screens this child runs on, and
  // with it which set of expected values applies.
  const bool small = std::getenv("CIFRON_SCREEN_CHILD_1919") != nullptr;
  const bool wide = std::getenv("CIFRON_SCREEN_CHILD_1921") != nullptr;
  if (!small && !wide) GTEST_SKIP() << "runs inside the screen-size tests";
  start();
  const auto lines = console_lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], small ? "1919 x 1080" : "1921 x 1080");
  EXPECT_EQ(lines[4], small ? "Используется экран c разрешением меньше чем FullHD"
                            : "Используется экран c разрешением более чем FullHD");
  // The narrow screen gives 1000 x 700 in the state and a zoomed window; the wide one gives 1920 x
  // 1080 without zoom, so that the window does not fill the larger screen.
  EXPECT_EQ(state().window_width, small ? 1000 : 1920);
  EXPECT_EQ(state().window_height, small ? 700 : 1080);
  EXPECT_EQ(interp().call({"wm", "attributes", ".", "-zoomed"}), small ? "1" : "0");
  // The size on the screen is compared for the wide case only. A zoomed window is sized by the
  // window manager, so on the narrow screen it need not be the 1000 x 700 kept in the state.
  if (wide) {
    EXPECT_EQ(interp().call({"winfo", "width", "."}), "1920");
    EXPECT_EQ(interp().call({"winfo", "height", "."}), "1080");
  }
}

// The test display is 1920 x 1080: the content fits the 1900 x 1002 window without scroll bars.
TEST_F(CifronMainWindow, OnAFullHdScreenTheWholeContentFitsTheWindow) {
  // Must exist before start(), which looks for the sibling program while it builds the icon
  // column. With it the column has one icon more to find room for.
  std::ofstream(dir_ / "imprinta") << "#!/bin/sh\n";  // the switch icon too
  start();
  EXPECT_EQ(state().shared.scrollsbar_status, "off");
  // The requested size is what the content needs, whatever size the window has been given, so
  // content that is too large shows here even when it is cut off on the screen.
  const int width = tk::to_int(state().second_frame.winfo("reqwidth"));
  const int height = tk::to_int(state().second_frame.winfo("reqheight"));
  EXPECT_LE(width, 1900);
  EXPECT_LE(height, 1002);
  std::vector<std::string> paths;
  testing_support::collect_widgets(interp(), state().second_frame.path(), paths);
  for (const auto& path : paths) {
    // Widgets that are not shown, such as the picture holders' frames, have no place on the screen
    // that could be measured.
    if (interp().call({"winfo", "ismapped", path}) != "1") continue;
    // Tk gives x relative to the parent, so x plus width is the right edge in the parent's own
    // coordinates: x 30 and width 100 end at 130, and the parent must be at least that wide. The
    // bottom edge works the same way.
    const int right =
        tk::to_int(interp().call({"winfo", "x", path})) + tk::to_int(interp().call({"winfo", "width", path}));
    const int bottom =
        tk::to_int(interp().call({"winfo", "y", path})) + tk::to_int(interp().call({"winfo", "height", path}));
    // second_frame itself is already held to the window's size by the two bounds above; only what
    // lies within it is compared with its parent.
    if (tk::Widget(interp(), path).name() == "second_frame") continue;
    // inside its parent, and the parents chain up to second_frame
    const std::string parent = interp().call({"winfo", "parent", path});
    EXPECT_LE(right, tk::to_int(interp().call({"winfo", "width", parent}))) << path;
    EXPECT_LE(bottom, tk::to_int(interp().call({"winfo", "height", parent}))) << path;
  }
  std::cout << "second_frame: " << width << " x " << height << std::endl;
}

TEST_F(CifronMainWindow, AMissingPictureLeavesItsCanvasBlankAndTheStartGoesOn) {
  // The pictures are removed before start(), because they are loaded while the window is built.
  fs::remove(dir_ / "data" / "arrow.png");
  fs::remove(dir_ / "data" / "logo_cifron.png");
  // The capture covers the start alone. It has to be ended by GetCapturedStderr before the checks,
  // or their own output would be swallowed with the program's messages.
  testing::internal::CaptureStderr();
  start();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Не найдена картинка data\\arrow.png"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Не найдена картинка data\\logo_cifron.png"), std::string::npos) << errors;
  EXPECT_FALSE(state().icon_arrow_frame.picture.valid());
  ASSERT_TRUE(state().icon_arrow_frame.canvas.exists());
  // The canvas keeps its width and its cursor although there is no picture to take a size from;
  // otherwise there would be nothing left to click on.
  EXPECT_EQ(state().icon_arrow_frame.canvas.cget("-width"), "13");
  EXPECT_EQ(state().icon_arrow_frame.canvas.cget("-cursor"), "hand1");
  EXPECT_EQ(console_lines().back(), "Удаляю заставку загрузки");
  // the blank canvas still takes the click of the number swap
  const std::size_t boxes = dialogs_.shown.size();
  click(state().icon_arrow_frame.canvas.path());
  // Stops here if no box came, since the next line would then look at an older one, or at the end
  // of an empty list.
  ASSERT_EQ(dialogs_.shown.size(), boxes + 1);
  EXPECT_EQ(dialogs_.shown.back().title, "Инфо");
}

TEST_F(CifronMainWindow, ColumnsAndRowsOfTheMiddleColumn) {
  start();
  expect_grid(interp(), state().frame_left.path(), {{"-row", "0"}, {"-column", "0"}, {"-sticky", "ne"}});
  expect_grid(interp(), state().frame_main.path(), {{"-row", "0"}, {"-column", "1"}, {"-sticky", "ns"}});
  // Two numbers in -padx are the space before and after: 10 pixels on the left and none on the
  // right here.
  expect_grid(interp(), state().frame_right.path(), {{"-row", "0"}, {"-column", "2"}, {"-padx", "10 0"}});
  expect_grid(interp(), state().frame_icons.path(), {{"-row", "0"}, {"-column", "3"}, {"-padx", "0 20"}});
  // Sections and separator lines take turns by row. The lines stand on even rows down to 12; row
  // 14 is left out, and from there on they stand on odd ones.
  const std::map<int, std::string> rows = {{0, "line_0"},         {1, "maket_frame"},      {2, "line_2"},
                                           {3, "font_frame"},     {4, "line_4"},           {5, "seriya_frame"},
                                           {6, "line_6"},         {7, "number_frame"},     {8, "line_8"},
                                           {9, "duplicat_frame"}, {10, "line_10"},         {11, "number_copy_frame"},
                                           {12, "line_12"},       {13, "page_size_frame"}, {15, "line_15"},
                                           {16, "crop_frame"},    {17, "line_17"},         {18, "button_print_frame"}};
  for (const auto& [row, name] : rows) {
    expect_grid(interp(), find("frame_main." + name), {{"-row", std::to_string(row)}, {"-column", "1"}});
  }
  for (const auto& line : state().separator_lines) {
    EXPECT_EQ(line.cget("-background"), "red");
    EXPECT_EQ(line.cget("-width"), "620");
    EXPECT_EQ(line.cget("-height"), "2");
  }
  // Nothing may stand in the row that the map above leaves out; the map itself would not notice an
  // extra widget.
  EXPECT_EQ(interp().call({"grid", "slaves", state().frame_main.path(), "-row", "14"}), "");
  // the holders are never shown; their canvases are children of the section frames
  for (const auto* holder : {&state().icon_maket_frame, &state().icon_arrow_frame, &state().icon_duplicat_XY_frame,
                             &state().icon_page_size_frame, &state().icon_crop_frame}) {
    // No geometry manager means the frame has never been placed. Its canvas can still be shown,
    // because it is a child of another frame.
    EXPECT_EQ(interp().call({"winfo", "manager", holder->frame.path()}), "") << holder->frame.path();
    std::string name = holder->frame.name();
    // Cuts the six characters of "_frame" off the end: a holder named icon_maket_frame must have a
    // canvas named icon_maket.
    EXPECT_EQ(holder->canvas.name(), name.substr(0, name.size() - 6));
    EXPECT_TRUE(holder->canvas.exists()) << name;
  }
}

TEST_F(CifronMainWindow, OneNumeralLabelPerSectionFrame) {
  start();
  const std::map<std::string, std::string> sections = {
      {"maket_frame", "1"},    {"font_frame", "2"},        {"seriya_frame", "3"},    {"number_frame", "4"},
      {"duplicat_frame", "5"}, {"number_copy_frame", "6"}, {"page_size_frame", "7"}, {"crop_frame", "8"}};
  for (const auto& [frame, number] : sections) {
    // Looks the label up by its section's name, so a numeral that has slipped into another section
    // is found missing here.
    const std::string path = find(frame + ".razdel_lb");
    ASSERT_NE(path, "") << frame;
    EXPECT_EQ(interp().call({path, "cget", "-text"}), number);
    // Only the beginning of the hint is compared: the numeral in it must agree with the numeral on
    // the label, while the explanation after it is free to change.
    EXPECT_EQ(hint_of(path).rfind("Раздел " + number + " \n", 0), 0u) << frame;
  }
}

TEST_F(CifronMainWindow, ArrowLabelsSendTheirIndexAndSideWord) {
  start();
  // index → (frame, lowering arrow's side word, raising arrow's side word)
  struct Case {
    int num;
    const char* frame;
    const char* lower;
    const char* raise;
  };
  // The side word is part of the widget's name and tells where the arrow points, not what it does
  // to the value. "up" lowers the entry in every vertical pair, even for the font size and the
  // numbers of copies.
  const Case cases[] = {{1, "font_frame", "up", "down"},       {2, "seriya_frame", "left", "right"},
                        {3, "seriya_frame", "up", "down"},     {4, "number_frame", "up", "down"},
                        {5, "number_frame", "left", "right"},  {6, "number_frame", "up", "down"},
                        {7, "duplicat_frame", "up", "down"},   {8, "duplicat_frame", "up", "down"},
                        {9, "number_copy_frame", "up", "down"}};
  for (const auto& c : cases) {
    for (const char* side : {c.lower, c.raise}) {
      const std::string path = find(std::string(c.frame) + ".move_lb_" + std::to_string(c.num) + "_" + side);
      ASSERT_NE(path, "") << c.num << side;
      EXPECT_EQ(interp().call({path, "cget", "-cursor"}), "hand1");
      EXPECT_EQ(interp().call({path, "cget", "-width"}), "1");
      // The number in the label's name is also the entry's index in the position table: move_lb_5
      // works on entry 5, the number's X. A change to one numbering must be made in the other.
      const tk::Widget& entry = state().list_variable_position_tab[c.num];
      // Some of these entries may be locked by the default settings, and Tk ignores insert and
      // delete on a disabled entry without any error.
      entry.configure({{"-state", "normal"}});
      entry.call("delete", {"0", "end"});
      // Both arrows start from 5, so one click must give exactly 4 or 6. The text is put back for
      // each arrow, which keeps the second click independent of the first.
      entry.call("insert", {"0", "5"});
      click(path);
      EXPECT_EQ(entry.call("get"), side == std::string(c.lower) ? "4" : "6") << c.num << side;
      // The lowering arrow sticks to the west side and the raising one to the east, also in the
      // pairs called up and down.
      const bool west = side == std::string(c.lower);
      expect_grid(interp(), path, {{"-sticky", west ? "w" : "e"}});
    }
  }
  // The direction word in the hint follows the arrow's side word: left gives "влево", and down
  // gives "вниз".
  EXPECT_EQ(hint_of(find("number_frame.move_lb_5_left")), cifron::texts::number_arrow_hint("влево"));
  EXPECT_EQ(hint_of(find("seriya_frame.move_lb_3_down")), cifron::texts::series_arrow_hint("вниз"));
  EXPECT_NE(hint_of(find("number_frame.move_lb_6_up")).find("Сдвинуть номер вверх \nна 1 мм."), std::string::npos);
}

TEST_F(CifronMainWindow, PositionTableNamesItsNineEntries) {
  start();
  const auto& tab = state().list_variable_position_tab;
  EXPECT_EQ(tab.title, "Список объектов с переменными \"отступ по оси ...\"");
  // The order is the contract: the arrow labels reach these entries by number, so swapping two
  // names would make arrows change the wrong field.
  const char* names[] = {"font_size_tf",          "seriya_posX_mm_tf",     "seriya_posY_mm_tf",
                         "total_digits_tf",       "number_posX_mm_tf",     "number_posY_mm_tf",
                         "total_duplicat_onX_tf", "total_duplicat_onY_tf", "number_copy_tf"};
  // The table counts from 1 and the array from 0, hence num - 1. The ends on both sides, 0 and 10,
  // must throw rather than hand out a neighbour.
  for (int num = 1; num <= 9; ++num) EXPECT_EQ(tab[num].name(), names[num - 1]) << num;
  EXPECT_THROW(tab[0], std::out_of_range);
  EXPECT_THROW(tab[10], std::out_of_range);
}

// The window as its builders leave it: the start-up steps up to the icon column, without the
// settings file and its load, then the crop-mark rule that follows the load.
void build_without_settings_load(cifron::State& state) {
  namespace parts = cifron::window_parts;
  // The order of start-up is repeated here by hand. A builder added to start-up or moved there has
  // to be changed here too, or the test below looks at a window that the program never builds.
  parts::build_frame(state);
  parts::build_reader_and_imprinta_icons(state);
  parts::build_picture_holders(state);
  parts::build_template_section(state);
  parts::build_number_rows(state);
  parts::build_font_catalogue(state);
  parts::build_font_rows_and_number_positions(state);
  parts::build_copies_and_repeat_sections(state);
  parts::build_series_section(state);
  parts::build_page_section(state);
  parts::build_series_check_box(state);
  parts::build_crop_section(state);
  parts::build_print_and_preview(state);
  parts::build_preview_controls(state);
  parts::build_settings_icons(state);
  // Comes last because it locks the crop-mark label and box, which have to exist by then. It also
  // sets their variable, so that one is "нет" below while other yes/no variables are still unset.
  cifron::apply_crop_marks_availability(state);
}

TEST_F(CifronMainWindow, StatesBeforeTheSettingsLoad) {
  // make() and not start(): the settings load would fill the entries and overwrite the states that
  // this test is about.
  make();
  build_without_settings_load(state());
  // disabled labels
  for (const auto* label : {&state().total_duplicat_onX_lb, &state().total_duplicat_onY_lb, &state().number_copy_lb,
                            &state().seriya_name_lb, &state().seriya_posX_mm_lb, &state().seriya_posY_mm_lb,
                            &state().page_sizeX_lb, &state().page_sizeY_lb}) {
    EXPECT_EQ(label->cget("-state"), "disabled") << label->path();
  }
  // Only the sheet size has its entries locked together with their captions. The entries for
  // copies, repeats and the series are still editable here under disabled captions, until the
  // settings load brings both into line.
  for (const auto* entry : {&state().page_sizeX_tf, &state().page_sizeY_tf}) {
    EXPECT_EQ(entry->cget("-state"), "disabled") << entry->path();
  }
  for (const auto* entry : {&state().seriya_name_tf, &state().seriya_posX_mm_tf, &state().number_copy_tf,
                            &state().total_duplicat_onX_tf, &state().first_number_tf, &state().font_size_tf}) {
    EXPECT_EQ(entry->cget("-state"), "normal") << entry->path();
    EXPECT_EQ(entry->call("get"), "") << entry->path();
  }
  // yes/no variables: "" until loaded, smart numbering "да"; each box shows its variable
  for (const auto* var : {&state().maket_vopros, &state().duplicat_vopros, &state().group_vopros,
                          &state().number_copy_vopros, &state().seriya_vopros}) {
    EXPECT_EQ(var->get(), "") << var->name();
  }
  EXPECT_EQ(state().type_numeration_vopros.get(), "да");
  const std::map<const tk::Widget*, const tk::Var*> boxes = {
      {&state().checkbutton_maket, &state().maket_vopros},
      {&state().enabled_checkbutton, &state().duplicat_vopros},
      {&state().checkbutton_type_numeration, &state().type_numeration_vopros},
      {&state().checkbutton_group, &state().group_vopros},
      {&state().enabled_checkbutton2, &state().number_copy_vopros},
      {&state().checkbutton_seriya, &state().seriya_vopros},
      {&state().checkbutton_crop, &state().crop_vopros}};
  for (const auto& [box, var] : boxes) {
    // The same variable is the box's value and its caption, so a click changes the text beside the
    // box to "да" or "нет" without any further code.
    EXPECT_EQ(box->cget("-variable"), var->name()) << box->path();
    EXPECT_EQ(box->cget("-textvariable"), var->name()) << box->path();
    EXPECT_EQ(box->cget("-onvalue"), "да");
    EXPECT_EQ(box->cget("-offvalue"), "нет");
  }
  // no template: the crop marks are locked with "нет"
  EXPECT_EQ(state().crop_vopros.get(), "нет");
  EXPECT_EQ(state().lb_crop.cget("-state"), "disabled");
  // A ttk widget keeps its state as flags, and instate is the way to ask for one. The -state
  // option, which serves for the plain label above, need not follow those flags.
  EXPECT_EQ(state().checkbutton_crop.call("instate", {"disabled"}), "1");
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет квитанции: НЕ ВЫБРАН");
  EXPECT_EQ(state().font_color_canvas.cget("-background"), "black");
  EXPECT_EQ(state().mode_preview.get(), "Отображать только макет");
  EXPECT_EQ(state().page_size_combobox.call("get"), "");
  EXPECT_EQ(state().title_sample_lb.cget("-text"), "Превью листа ()");
  EXPECT_EQ(state().img_paper.name(), "img_paper");
  EXPECT_EQ(state().img_paper.cget("-width"), "588");
  EXPECT_EQ(state().selected_font_var.get(), "Ничего не выбрано");
  EXPECT_EQ(state().pdf != nullptr, true);
}

TEST_F(CifronMainWindow, CropRuleAtStartUpFollowsCopiesAndGrouping) {
  start();
  struct Case {
    const char* duplicat;
    const char* x;
    const char* y;
    const char* group;
    bool available;
  };
  // Crop marks are refused only when there are several copies without grouping: 2 x 1 ungrouped is
  // locked, 2 x 2 grouped is not. One copy needs no grouping, and with the copies option off the
  // counts do not matter.
  const Case cases[] = {{"нет", "1", "1", "нет", true},
                        {"да", "2", "1", "нет", false},
                        {"да", "2", "2", "да", true},
                        {"да", "1", "1", "нет", true}};
  // Without a chosen template the rule would lock the marks in every case, whatever the counts
  // say. The name is enough for it; no such file is made here.
  state().filename_maket = "/m/a.pdf";
  // the default document locks the counts; the rule reads them all the same
  for (const auto* entry : {&state().total_duplicat_onX_tf, &state().total_duplicat_onY_tf}) {
    // Left locked, the entries would ignore the delete and insert below, and every case would run
    // with the default counts.
    entry->configure({{"-state", "normal"}});
  }
  for (const auto& c : cases) {
    // Ticked anew for each case: a "нет" afterwards is then the rule's own doing, and a "да" shows
    // that it leaves the user's tick alone when the marks are allowed.
    state().crop_vopros.set("да");
    state().duplicat_vopros.set(c.duplicat);
    state().total_duplicat_onX_tf.call("delete", {"0", "end"});
    state().total_duplicat_onX_tf.call("insert", {"0", c.x});
    state().total_duplicat_onY_tf.call("delete", {"0", "end"});
    state().total_duplicat_onY_tf.call("insert", {"0", c.y});
    state().group_vopros.set(c.group);
    // Setting the variables and entries directly runs none of the boxes' commands, so the rule has
    // to be called by hand once all values of the case are in place.
    cifron::apply_crop_marks_availability(state());
    EXPECT_EQ(state().crop_vopros.get(), c.available ? "да" : "нет") << c.duplicat << c.x << c.y << c.group;
    EXPECT_EQ(state().lb_crop.cget("-state"), c.available ? "normal" : "disabled");
    EXPECT_EQ(state().checkbutton_crop.call("instate", {"disabled"}), c.available ? "0" : "1");
  }
}

TEST_F(CifronMainWindow, ReturnRefreshesInTenEntriesChecksModeInTheCountsAndDoesNothingElsewhere) {
  start();
  const auto press_return = [this](const tk::Widget& entry) {
    // The mark is set first, so that only lines written by this one press are returned.
    mark();
    // Tk delivers key events to the widget that has the focus, so the press would miss the entry
    // if the focus had not arrived yet.
    testing_support::focus_and_wait(interp(), entry.path());
    interp().call({"event", "generate", entry.path(), "<Return>"});
    return fold_refreshes(lines_since_mark());
  };
  const std::vector<std::string> refresh = {"refresh_sample(\"Arial\", \"data\\Arial.ttf\")"};
  // the sheet entries start disabled; Return still reaches them
  for (const auto* entry :
       {&state().font_size_tf, &state().seriya_name_tf, &state().seriya_posX_mm_tf, &state().seriya_posY_mm_tf,
        &state().first_number_tf, &state().total_digits_tf, &state().number_posX_mm_tf, &state().number_posY_mm_tf,
        &state().page_sizeX_tf, &state().page_sizeY_tf}) {
    EXPECT_EQ(press_return(*entry), refresh) << entry->path();
  }
  // the counts refresh only the whole-sheet view
  for (const auto* entry : {&state().total_duplicat_onX_tf, &state().total_duplicat_onY_tf}) {
    // Setting the variable does not run the check box's command, so the change of view adds no
    // refresh of its own and the one seen comes from Return.
    state().mode_preview.set(cifron::kModeWholeSheet);
    EXPECT_EQ(press_return(*entry), refresh) << entry->path();
    state().mode_preview.set(cifron::kModeTemplateOnly);
    EXPECT_EQ(press_return(*entry), std::vector<std::string>{}) << entry->path();
  }
  // Neither the last number nor the number of repeats triggers a refresh in any view; an empty
  // list is the expected result, not a missed key.
  for (const auto* entry : {&state().end_number_tf, &state().number_copy_tf}) {
    EXPECT_EQ(press_return(*entry), std::vector<std::string>{}) << entry->path();
  }
  // a font chosen since start-up is the one passed
  state().font_name = "Times New Roman";
  state().font_path = "data\\times.ttf";
  EXPECT_EQ(press_return(state().font_size_tf),
            std::vector<std::string>{"refresh_sample(\"Times New Roman\", \"data\\times.ttf\")"});
}

TEST_F(CifronMainWindow, RefreshButtonActsOnPressOnlyAndTheIconsRefreshToo) {
  start();
  mark();
  // invoke runs the button's command and nothing else. It must stay silent here, because the
  // refresh hangs on the mouse press; if it were wired to both, one click would refresh twice.
  state().refresh_sample_maket_btn.call("invoke");
  EXPECT_TRUE(lines_since_mark().empty());
  click(state().refresh_sample_maket_btn.path());
  // Exactly one refresh for a whole click, press and release together.
  EXPECT_EQ(fold_refreshes(lines_since_mark()).size(), 1u);
  for (const auto* holder :
       {&state().icon_maket_frame, &state().icon_font_frame, &state().icon_seriya_XY_frame,
        &state().icon_total_digits_frame, &state().icon_number_XY_frame, &state().icon_crop_frame}) {
    mark();
    click(holder->canvas.path());
    EXPECT_EQ(fold_refreshes(lines_since_mark()),
              std::vector<std::string>{"refresh_sample(\"Arial\", \"data\\Arial.ttf\")"});
    // The template icon refreshes like the others but is the one among them without the hand
    // cursor.
    EXPECT_EQ(holder->canvas.cget("-cursor"), holder == &state().icon_maket_frame ? "" : "hand1");
  }
  EXPECT_EQ(hint_of(state().icon_maket_frame.canvas.path()), std::string(cifron::texts::kSectionRefreshHint) + "\n\n");
  EXPECT_EQ(hint_of(state().icon_crop_frame.canvas.path()),
            "Нажмите на эту иконку, чтобы обновить превью выбранной квитанции (если она выбрана) c учетом новых "
            "введённых данных.");
}

TEST_F(CifronMainWindow, CommandsAndBindingsReachTheirHandlers) {
  start();
  struct Case {
    // What to do, and the exact console lines it must produce; an empty list means that the
    // handler has to stay silent.
    std::function<void()> act;
    std::vector<std::string> lines;
  };
  auto& s = state();
  const std::string refresh = "refresh_sample(\"Arial\", \"data\\Arial.ttf\")";
  // The cases run one after another in the same window and leave their changes behind. The font
  // pick switches the path from Arial.ttf to arial.ttf, and the check of the print further down
  // relies on that.
  const Case cases[] = {
      {[&] { s.mode_preview_checkbutton.call("invoke"); }, {refresh}},
      {[&] { click(s.font_color_canvas.path()); }, {"Выбран цвет: (0, 0, 0)"}},
      {[&] {
         interp().call({"event", "generate", s.font_name_combobox.path(), "<<ComboboxSelected>>"});
       },
       {"Выбрано: 'Arial'", "OK: font_name = Arial", "OK: font_path = data\\arial.ttf",
        "refresh_sample(\"Arial\", \"data\\arial.ttf\")"}},
      {[&] {
         interp().call({"event", "generate", s.page_size_combobox.path(), "<<ComboboxSelected>>"});
       },
       {}},
      {[&] {
         interp().call({"event", "generate", s.page_orientation_combobox.path(), "<<ComboboxSelected>>"});
       },
       {"210", "297", "Портретная", "Ориентация листа: P", "Ширина листа: 210", "Высота листа: 297", "Удалена картинка",
        "Загружена новая картинка Портретная"}},
  };
  // (The template, copies, repeat and series handlers are followed through their effects in
  // options_template_moves_gui_test.cpp.)
  // The default document locks these boxes; a locked box ignores invoke.
  for (const auto* box : {&s.checkbutton_type_numeration, &s.checkbutton_group, &s.mode_preview_checkbutton}) {
    // Clears ttk's disabled flag; a plain -state option would not do it reliably for these boxes.
    box->call("state", {"!disabled"});
  }
  for (const auto& c : cases) {
    mark();
    c.act();
    // The first expected line labels a failure. The list is empty for the page-size case, and
    // front() must not be called on an empty vector.
    EXPECT_EQ(fold_refreshes(lines_since_mark()), c.lines) << (c.lines.empty() ? "" : c.lines.front());
  }
  // The settings icons open their first box: the reset question, the save and the open dialog.
  const std::pair<const cifron::Icon*, const char*> icons[] = {
      {&s.icon_reset, "Подтвержение операции"}, {&s.icon_save, "Сохранить файл"}, {&s.icon_load, "Открыть файл"}};
  for (const auto& [icon, title] : icons) {
    // Remembers where the next box will land. A handler may open further boxes after its first, so
    // the one at this index is checked and not the last.
    const std::size_t before = dialogs_.shown.size();
    click(icon->canvas.path());
    // Has to stop the test when no box came: the index used on the next line would then lie past
    // the end of the list.
    ASSERT_GT(dialogs_.shown.size(), before) << title;
    EXPECT_EQ(dialogs_.shown[before].title, title);
  }
  // the print button starts the run, whose first lines are its mode and font
  mark();
  s.print_btn.call("invoke");
  const std::vector<std::string> print_lines = lines_since_mark();
  // Guards the two index reads below; a run that ends before its second line fails here instead of
  // reading past the vector.
  ASSERT_GE(print_lines.size(), 2u);
  EXPECT_EQ(print_lines[0], "print");
  EXPECT_EQ(print_lines[1], "Arial data\\arial.ttf");  // the file the font pick above took
  // ticking a box turns its caption, which is its variable, to "да"
  s.seriya_vopros.set("нет");
  // The variable was set to "нет" just before, so a single invoke must turn it to "да"; from an
  // unknown start the toggle could end on either side.
  s.checkbutton_seriya.call("invoke");
  EXPECT_EQ(s.seriya_vopros.get(), "да");
}

TEST_F(CifronMainWindow, EntriesRefuseWhatTheirFilterRefuses) {
  start();
  auto& s = state();
  // The default document fills these and locks the series: the filters are tried on empty,
  // editable entries.
  for (const auto* entry : {&s.first_number_tf, &s.end_number_tf, &s.seriya_name_tf, &s.seriya_posX_mm_tf}) {
    entry->configure({{"-state", "normal"}});
    entry->call("delete", {"0", "end"});
  }
  s.first_number_tf.call("insert", {"end", "12"});
  // The filter judges the text as it goes in: a refused insert leaves the entry as it was, so "12"
  // stays and nothing has to be cleaned up later.
  s.first_number_tf.call("insert", {"end", "a"});
  EXPECT_EQ(s.first_number_tf.call("get"), "12");
  s.end_number_tf.call("insert", {"end", "5"});
  // Clearing the entry must pass the filter too. A rule that demanded a digit would make the last
  // one impossible to delete.
  s.end_number_tf.call("delete", {"0", "end"});
  EXPECT_EQ(s.end_number_tf.call("get"), "");
  s.seriya_name_tf.call("insert", {"end", "Аb"});
  // Tried one by one: inserted as a single string, one forbidden character would be enough to have
  // them all refused.
  for (const char* refused : {"1", " ", "-"}) s.seriya_name_tf.call("insert", {"end", refused});
  EXPECT_EQ(s.seriya_name_tf.call("get"), "Аb");
  // a comma in the series X: dropped on the key's release, with the box
  const auto release_key = [this](const tk::Widget& entry) {
    testing_support::focus_and_wait(interp(), entry.path());
    interp().call({"event", "generate", entry.path(), "<KeyRelease>"});
  };
  // Unlike the number entries, this one lets the comma in at first; it is the handler of the key's
  // release that removes it and shows the box. Without the generated release the text would stay
  // "2,".
  s.seriya_posX_mm_tf.call("insert", {"end", "2,"});
  release_key(s.seriya_posX_mm_tf);
  EXPECT_EQ(s.seriya_posX_mm_tf.call("get"), "2");
  EXPECT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().message, "Здесь можно вводить только цифры. \nВместо запятой используйте точку.");
  // Continues from the corrected "2", which gives 2.5. The number of error boxes must still be 1
  // afterwards, so a decimal point raises no complaint.
  s.seriya_posX_mm_tf.call("insert", {"end", ".5"});
  release_key(s.seriya_posX_mm_tf);
  EXPECT_EQ(s.seriya_posX_mm_tf.call("get"), "2.5");
  // The entry's variable follows the corrected text, so code that reads the variable gets the same
  // value as is shown.
  EXPECT_EQ(s.seriya_posX_mm.get(), "2.5");
  EXPECT_EQ(dialogs_.count("error"), 1);
}

TEST_F(CifronMainWindow, HintsAreExactAndCleared) {
  start();
  auto& s = state();
  // Collected only after start(), since the paths belong to widgets that do not exist before it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {s.maket_btn.path(), cifron::texts::kT2},
      {s.icon_arrow_frame.canvas.path(), cifron::texts::kT5},
      {s.print_btn.path(), cifron::texts::kPrintBtnHint},
      {s.checkbutton_crop.path(), cifron::texts::kCropHint},
      {s.checkbutton_group.path(), cifron::texts::kGroupHint},
      {s.checkbutton_type_numeration.path(), cifron::texts::kTypeNumerationHint},
      {s.mode_preview_checkbutton.path(), cifron::texts::kModePreviewHint},
      {s.refresh_sample_maket_btn.path(), cifron::texts::kRefreshSampleHint},
      {s.logo_canvas.path(), s.about},
      {s.icon_save.canvas.path(), cifron::texts::kSaveHint},
      {s.icon_load.canvas.path(), "Загрузить настройки Цифрона из ранее сохраненного файла."},
      {s.icon_reset.canvas.path(), "Сброс всех настроек Цифрона на параметры по-умолчанию."},
      {s.icon_folder_with_pdf.canvas.path(), "Открыть папку с отпечататнными PDF."},
      {s.icon_adobe.canvas.path(), cifron::texts::kAdobeHint},
      {find("font_frame.move_lb_1_up"), "Уменьшить размер шрифта (кегль) на единицу."},
      {find("number_copy_frame.move_lb_9_down"), "Увеличить кол-во копий на 1."},
      {find("duplicat_frame.move_lb_7_up"), "Уменьшить кол-во квитанций по горизонтали на 1."},
  };
  // Read before any hint is asked for, while the tip line still shows its opening text.
  EXPECT_EQ(s.shared.tip_lb.cget("-text"), cifron::texts::kTipStart);
  for (const auto& [path, hint] : cases) EXPECT_EQ(hint_of(path), hint) << path;
  EXPECT_EQ(s.about.rfind("Цифрон 1.7 производит нумерацию", 0), 0u);
  // captions, entries and the plain boxes carry no hint
  for (const auto* widget : {&s.maket_lb, &s.first_number_tf, &s.checkbutton_maket, &s.font_name_combobox}) {
    // Asks Tk for the binding itself: with no script on <Enter>, passing the mouse over these
    // widgets leaves the tip line alone.
    EXPECT_EQ(interp().call({"bind", widget->path(), "<Enter>"}), "") << widget->path();
  }
}

// The icon column's rows, by icon name.
std::map<std::string, std::string> icon_rows(testing_support::CifronWindowTest& test, tk::Interp& interp,
                                             const tk::Widget& frame_icons) {
  std::map<std::string, std::string> rows;
  const std::string slaves = interp.call({"grid", "slaves", frame_icons.path()});
  // The answer is a Tcl list, so it is taken apart with llength and lindex; splitting it at spaces
  // would depend on how Tcl quotes the paths.
  for (int i = 0; i < tk::to_int(interp.call({"llength", slaves})); ++i) {
    const std::string path = interp.call({"lindex", slaves, std::to_string(i)});
    // Keyed by the last part of the path, with the row left as text, so that a whole column can be
    // compared with a plain map in one check.
    rows[tk::Widget(interp, path).name()] = interp.call({"dict", "get", grid_text(interp, path), "-row"});
  }
  (void)test;
  return rows;
}

TEST_F(CifronMainWindow, WithoutTheSiblingTheColumnHasSevenIcons) {
  start();
  // The gaps are places kept for icons that appear only at times: row 8 for the switch to
  // Imprinta, which needs the sibling file. The icon for a newer version has its place below, in
  // row 14.
  const std::map<std::string, std::string> expected = {
      {"icon_save", "1"},   {"icon_load", "2"},    {"icon_reset", "3"}, {"icon_folder_with_pdf", "4"},
      {"icon_otstyp", "7"}, {"icon_youtube", "9"}, {"icon_adobe", "10"}};
  EXPECT_EQ(icon_rows(*this, interp(), state().frame_icons), expected);
  EXPECT_FALSE(state().isExist_imprinta);
  // no video address offline: the hint stays, no hand cursor, no click
  EXPECT_EQ(state().icon_youtube.canvas.cget("-cursor"), "");
  EXPECT_EQ(hint_of(state().icon_youtube.canvas.path()), cifron::texts::kYoutubeHint);
  // Three clicks and two openings: without an address the video icon does nothing, so the opener's
  // list must hold just the reader's address and the PDF folder, in the order of the clicks.
  click(state().icon_youtube.canvas.path());
  click(state().icon_adobe.canvas.path());
  click(state().icon_folder_with_pdf.canvas.path());
  EXPECT_EQ(opener_->opened, (std::vector<std::string>{state().shared.web.pdf_reader_url, "pdf\\"}));
}

void write_sibling(const fs::path& dir, const std::string& content, fs::perms perms) {
  const fs::path file = dir / "imprinta";
  // The stream is a temporary that closes at the end of the statement. The content is thus on disk
  // before the program is started, and Linux refuses to run a file that is still open for writing.
  std::ofstream(file) << content;
  // Replaces the permissions as a whole. Callers decide by them whether the sibling can start:
  // owner_all can be run, while read and write alone make the start fail.
  fs::permissions(file, perms);
}

TEST_F(CifronMainWindow, TheSwitchRunsImprintaInTheWorkingFolderAndWaits) {
  // The short sleep proves the waiting: a handler that returned at once would let the test look
  // for ran.txt before the script has written it. The pwd in it tells which folder the program was
  // started in.
  write_sibling(dir_, "#!/bin/sh\nsleep 0.2\npwd > ran.txt\n", fs::perms::owner_all);
  start();
  EXPECT_EQ(icon_rows(*this, interp(), state().frame_icons)["icon_cifron_small"], "8");
  EXPECT_EQ(hint_of(state().icon_cifron_small.canvas.path()), "Перейти в Импринтор.");
  click(state().icon_cifron_small.canvas.path());
  // the handler waited for it: its mark is there, and the window is gone
  std::ifstream ran(dir_ / "ran.txt");
  std::string folder;
  std::getline(ran, folder);
  // canonical resolves links in the temporary folder's path, which could otherwise make two
  // spellings of the same folder differ.
  EXPECT_EQ(folder, fs::canonical(dir_).string()) << console_.str();
  // Counts Tk's main windows for the thread, so it holds without asking the interpreter about a
  // window that is already destroyed.
  EXPECT_EQ(Tk_GetNumMainWindows(), 0);
  // Tk's loop runs while a main window is left. Were one still there, the test would hang at this
  // line.
  interp().main_loop();  // returns at once
  EXPECT_EQ(dialogs_.count("error"), 0);
  // the close handler did not run: no font-cache sweep
  EXPECT_EQ(console_.str().find("Папка с шрифтами"), std::string::npos);
}

// Imprinta started by the switch may switch back: a new Cifron must then find the folder free,
// while this one waits withdrawn.
TEST_F(CifronMainWindow, TheSwitchLetsTheFolderGoSoTheOtherProgramCanSwitchBack) {
  // The script is the other program's view of the lock: flock -n tries it without waiting and the
  // result goes to ran.txt. Its path is relative, which works because the sibling runs in the
  // working folder.
  write_sibling(
      dir_, "#!/bin/sh\nif flock -n data/cifron.lock true; then echo free > ran.txt; else echo held > ran.txt; fi\n",
      fs::perms::owner_all);
  start();
  // The lock is put into the state by hand, as that is where the switch finds the one it has to
  // let go. The check after it rules out a "free" that merely means it was never taken.
  state().shared.instance_lock = platform::InstanceLock::acquire(dir_, "cifron");
  ASSERT_TRUE(state().shared.instance_lock.held());
  click(state().icon_cifron_small.canvas.path());
  // The handler returns only after the script has ended, so the file can be read without any
  // waiting here.
  std::ifstream ran(dir_ / "ran.txt");
  std::string seen;
  std::getline(ran, seen);
  EXPECT_EQ(seen, "free") << console_.str();
  EXPECT_EQ(Tk_GetNumMainWindows(), 0);
}

TEST_F(CifronMainWindow, ASiblingThatCannotStartLeavesTheFolderHeld) {
  // Without the execute permission the start fails, which is the case where this window stays and
  // must keep its folder.
  write_sibling(dir_, "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  start();
  state().shared.instance_lock = platform::InstanceLock::acquire(dir_, "cifron");
  ASSERT_TRUE(state().shared.instance_lock.held());
  click(state().icon_cifron_small.canvas.path());
  EXPECT_EQ(dialogs_.count("error"), 1);
  EXPECT_TRUE(state().shared.instance_lock.held());
  // Asks the lock itself and not just the state's own record: a second attempt, even from the same
  // process, must find the folder taken.
  EXPECT_EQ(platform::InstanceLock::acquire(dir_, "cifron").state(), platform::InstanceLock::State::taken);
}

TEST_F(CifronMainWindow, AnUnstartableSiblingGivesABoxAndTheWindowStays) {
  write_sibling(dir_, "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  start();
  click(state().icon_cifron_small.canvas.path());
  EXPECT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_EQ(interp().call({"winfo", "exists", "."}), "1");
  // "normal" and not "withdrawn": a window hidden for the switch has to be back on the screen
  // after the failed start.
  EXPECT_EQ(interp().call({"wm", "state", "."}), "normal");
}

// Builds a page with the markers that the update check searches for, the version and the video
// address being set by the test. The video part is a single HTML comment, and its two markers are
// not spelled alike, so they must be kept to the letter.
std::string page(const std::string& version, const std::string& video) {
  return "<p><!-- LAST_VERSION_TAVREKS -->" + version + "<!-- END_LAST_VERSION_TAVREKS --></p>" +
         "<!-- TAVREK_CHANGES -->новое<!-- END_TAVREK_CHANGES -->" + "<!-- OFFICIAL_VIDEO >" + video +
         "<!-- OFFICIAL_VIDEO -->";
}

TEST_F(CifronMainWindow, ANewerVersionGivesOneIconInRow14AndTheVideoAddressIsOpened) {
  // 1.9 is above the program's own 1.7, which is what brings up the extra icon; the test after
  // this one serves 1.7 and expects none.
  testing_support::TinyHttpServer server(testing_support::http_answer(page("1.9", "https://video.example/c")));
  start(server.url());
  EXPECT_EQ(server.requests(), 1);  // both checks read the one page
  const auto rows = icon_rows(*this, interp(), state().frame_icons);
  EXPECT_EQ(rows.at("icon_new_version"), "14");
  // The map of rows keeps one entry per name, so the number of such widgets in the whole window is
  // counted separately.
  EXPECT_EQ(testing_support::widgets_ending_in(interp(), "icon_new_version").size(), 1u);
  // The hand cursor appears only with an address to open; the offline test above finds none on the
  // same icon.
  EXPECT_EQ(state().icon_youtube.canvas.cget("-cursor"), "hand1");
  click(state().icon_youtube.canvas.path());
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://video.example/c"});
}

TEST_F(CifronMainWindow, AVideoAddressThatIsNoWebAddressIsRefused) {
  // The marker is found and holds text, but not a web address, so the value has to be dropped when
  // the page is read and not only when the icon is clicked.
  testing_support::TinyHttpServer server(testing_support::http_answer(page("1.7", "javascript:alert(1)")));
  start(server.url());
  EXPECT_FALSE(state().shared.video_URL.has_value());
  // With no address kept, the click must leave the opener unused.
  click(state().icon_youtube.canvas.path());
  EXPECT_TRUE(opener_->opened.empty());
  EXPECT_EQ(find("icon_new_version"), "");
}

}  // namespace
