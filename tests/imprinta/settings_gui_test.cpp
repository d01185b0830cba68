// The settings document against the real Imprinta window under Xvfb: start-up loads, saves
// from the widgets, the template repair, user files and the reset.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/main_window/settings_load.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "support/imprinta_window_test.hpp"
#include "support/test_files.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace fs = std::filesystem;
namespace settings = imprinta::settings;
using imprinta::State;
using nlohmann::json;

using testing_support::read_bytes;
using testing_support::write_bytes;

// Reads raw bytes, so a comparison with working_file() also catches changes in spacing, escapes or
// line ends, not just in values.
std::string fixture(const std::string& name) { return read_bytes(fs::path(TEST_FIXTURES_DIR) / name); }

// The shared window fixture with the whole of data/ and a samples/ folder beside the program.
class SettingsWindow : public testing_support::ImprintaWindowTest {
 protected:
  SettingsWindow() : ImprintaWindowTest("imprinta_settings_", {".png", ".ttf"}) {}

  // The base set-up goes first. The samples folder is in place before a test's own body runs, so
  // tests can put lists, templates and user files there ahead of start().
  void SetUp() override {
    ImprintaWindowTest::SetUp();
    fs::create_directories(dir / "samples");
  }

  // Asks the widget's own "get" command, so the answer is the text it holds, as a string: a width
  // of 210 compares as "210".
  std::string get(const tk::Widget& widget) { return widget.call("get"); }
  // Reads the disk anew at each call. A test can keep one result, act, and compare it with a
  // second call to prove the file was left alone.
  std::string working_file() { return read_bytes(dir / "settings-i.isf"); }
  // A list file beside the program, taken as the chosen list (the list reader lives elsewhere).
  void choose_list() {
    // Sets just the name in the state: no reader runs, no rows are built and the print button
    // stays as it was. That is enough for a user save, which refuses to go on without a chosen
    // list. Tests that need the list's rows use choose_list_file().
    write_bytes(dir / "samples" / "list.csv", "A;B\n1;2\n");
    state().filename_csv = (dir / "samples" / "list.csv").string();
  }

  // "Выбрать список" clicked and `list` picked in its dialog.
  void choose_list_file(const fs::path& list) {
    // The answer is queued before the click, since the dialog opens and takes it while "invoke" is
    // still running. Unlike choose_list(), this path goes through the program's own button, so the
    // list is read and its rows are built.
    dialogs.answer(list.string());
    interp().call({state().load_csv_button.path(), "invoke"});
  }
  // A user settings file in samples/ holding `document`; its path.
  fs::path user_file(const std::string& name, const json& document) {
    // The document goes through settings_text(), so a test can alter a json value and hand over
    // the result as a file. A second call with the same name replaces the first file.
    const fs::path path = dir / "samples" / name;
    write_bytes(path, settings::settings_text(document));
    return path;
  }
  // Queues one answer, the path for the open dialog. A load that goes on to ask about a missing
  // template needs a second answer queued after the path, so tests of that case queue both
  // themselves and call the loader directly.
  void load_user_file(const fs::path& path) {
    dialogs.answer(path.string());
    settings::load_settings_from_user_file(state());
  }
  void restart() {
    // The state holds the widgets, so it goes before the interpreter they belong to. The folder is
    // left as it is, and the new start therefore reads what the previous run wrote. Before a first
    // start there is nothing to release and the resets do nothing.
    state_.reset();
    interp_.reset();
    // Only the boxes shown so far are forgotten, so counts after a restart belong to the new
    // start. The console text is kept.
    dialogs.shown.clear();
    start();
  }
  // Asks both the handle in the shared state and the widget tree by name, so a screen still on
  // display counts even when the handle no longer leads to it.
  bool loading_screen_up() { return state().shared.frame_loading.exists() || !find("frame_loading").empty(); }

  // These are references to the base fixture's members, not copies: assigning a fresh
  // ScriptedDialogs to `dialogs` replaces the one the window uses.
  const fs::path& dir = dir_;
  tk::ScriptedDialogs& dialogs = dialogs_;
  std::ostringstream& console = console_;
  std::shared_ptr<platform::RecordingOpener>& opener = opener_;
};

// No settings-i.isf is written before start(), so the start has to create the file itself, without
// a box, and then show that same document in the widgets.
TEST_F(SettingsWindow, FirstStartWritesTheDefaultDocumentAndShowsIt) {
  start();
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_EQ(dialogs.shown.size(), 0u);
  EXPECT_EQ(get(state().page_size_combobox), "А4");
  EXPECT_EQ(get(state().page_sizeX_tf), "210");
  // A named page size fixes both numbers, so the entries are locked; only "Свой размер" opens
  // them.
  EXPECT_EQ(state().page_sizeY_tf.cget("-state"), "disabled");
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список с переменными: НЕ ВЫБРАН");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  for (int n = 1; n <= 4; ++n) {
    imprinta::FixedRow& row = state().fixed_row(n);
    // A Tk text widget keeps a newline of its own at the end, so an empty box reads up to "end" as
    // "\n" and not as an empty string.
    EXPECT_EQ(row.text_box.text.call("get", {"1.0", "end"}), "\n");
    EXPECT_EQ(get(row.align_combobox), "По центру");
    // The default rows stand 10 mm apart, so row 3 holds "30".
    EXPECT_EQ(row.tabY_mm.get(), std::to_string(10 * n));
    EXPECT_EQ(row.font_button.cget("-text"), "16, Arial");
  }
  EXPECT_TRUE(state().font_list_shared);
  EXPECT_NE(console.str().find("Версия программы в которой были созданы эти настройки: 1.7"), std::string::npos);
}

TEST_F(SettingsWindow, Version17LoadsIntoTheWidgetsAndSavesBackByteForByte) {
  // The working file is laid down before start(), which then loads it in place of writing the
  // defaults.
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  EXPECT_EQ(dialogs.shown.size(), 0u);
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
  EXPECT_EQ(get(state().page_orientation_combobox), "Альбомная");
  EXPECT_EQ(get(state().page_sizeX_tf), "500");
  // A size of one's own is typed in: its entries are open after the load.
  EXPECT_EQ(state().page_sizeX_tf.cget("-state"), "normal");
  EXPECT_EQ(state().page_sizeY_tf.cget("-state"), "normal");
  // "end-1c" leaves out the newline Tk adds at the end; the one between the two lines belongs to
  // the text and has to survive the load.
  EXPECT_EQ(state().fixed_row(4).text_box.text.call("get", {"1.0", "end-1c"}), "Директор\nИ. И. Иванов");
  EXPECT_EQ(get(state().fixed_row(2).align_combobox), "Произвольное");
  // With the free alignment X is the user's to type, so its entry is open, and the row's align
  // code is "L". A centred row has "C" and a locked X.
  EXPECT_EQ(state().fixed_row(2).tabX_tf.cget("-state"), "normal");
  EXPECT_EQ(get(state().fixed_row(2).tabX_tf), "12.5");
  EXPECT_EQ(state().fixed_row(2).align, "L");
  EXPECT_EQ(state().font_button(1).cget("-text"), "24, Arial");
  EXPECT_EQ(state().color_label(1).cget("-foreground"), "#ff0000");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "0");
  // font_list holds the document's records: a change through it reaches the saved document.
  EXPECT_EQ(*state().font_list[4], settings::read_settings_file("settings-i.isf")[3][4][4]);

  // The save collects the document from the widgets again. Equal bytes afterwards show that no
  // number, text or colour changed form on its way through a widget.
  settings::read_and_save_all_settings(state(), "settings-i.isf");
  EXPECT_EQ(working_file(), fixture("settings-i-1.7-nolist.isf"));
  EXPECT_NE(console.str().find("Запись настроек прошла успешно!"), std::string::npos);

  (*state().font_list[2])[0] = "Times";
  // Item 0 of a font record is the font's name. It is changed through font_list[2] alone and comes
  // out at [3][2][4][0], the font record of row 2, because both lead to the same record.
  settings::read_and_save_all_settings(state(), "settings-i.isf");
  EXPECT_EQ(settings::read_settings_file("settings-i.isf")[3][2][4][0], "Times");
}

// The template repair: the answers, and section 2 of the file afterwards.
struct RepairCase {
  std::vector<std::string> answers;  // "<chosen>" stands for the new template's path
  bool kept_flag;                    // [2][1] stays as stored (true) or becomes 0
  bool chosen;                       // a new template was chosen
};

// GoogleTest finds this by argument type and prints a failing case with it. The quotes keep an
// empty answer, a cancelled dialog, visible as ''.
void PrintTo(const RepairCase& c, std::ostream* out) {
  *out << "answers";
  for (const std::string& answer : c.answers) *out << " '" << answer << "'";
}

// TEST_P needs a fixture that also carries the parameter; the window and its helpers come from
// SettingsWindow.
class TemplateRepair : public SettingsWindow, public testing::WithParamInterface<RepairCase> {};

TEST_P(TemplateRepair, AtStartUp) {
  const RepairCase& c = GetParam();
  write_bytes(dir / "samples" / "new.pdf", read_bytes(fs::path(TEST_APP_DIR) / "samples" / "Макет.pdf"));
  const std::string chosen = (dir / "samples" / "new.pdf").string();
  json document = settings::default_settings();
  // Section 2 holds the flag, the template's full path, its folder, its name and its width and
  // height. The path leads nowhere, which sets off the question at start-up. The sizes 1 and 2
  // differ from 0, so sizes left over from the old template would show.
  document[2] = json::array({"Настройки 2-го раздела", true, "C:\\Макеты\\gone.pdf", "C:\\Макеты", "gone.pdf", 1, 2});
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  // Answers are used up in the order queued: first the reply to the question, then, after "yes",
  // the path for the file dialog.
  for (const std::string& answer : c.answers) dialogs.answer(answer == "<chosen>" ? chosen : answer);
  start();
  EXPECT_EQ(dialogs.shown.at(0).title, "ВНИМАНИЕ: Файл макета не найден");
  EXPECT_NE(dialogs.shown.at(0).message.find("C:\\Макеты\\gone.pdf"), std::string::npos);
  const json section = settings::read_settings_file("settings-i.isf")[2];
  // The flag's JSON type counts too: true and 0 are a boolean and a number, and nlohmann::json
  // does not treat a boolean as equal to a number. Only "yes" followed by a cancelled dialog turns
  // the stored true into 0.
  EXPECT_EQ(section[1], c.kept_flag ? json(true) : json(0));
  EXPECT_EQ(section[2], c.chosen ? chosen : "НЕ ВЫБРАН");
  EXPECT_EQ(section[3], c.chosen ? (dir / "samples").string() : "НЕ ВЫБРАН");
  EXPECT_EQ(section[4], c.chosen ? "new.pdf" : "НЕ ВЫБРАН");
  // The size the template step left: 0 x 0 without a template, the raster's size with one.
  EXPECT_EQ(section[5], c.chosen ? state().maketXmm : 0);
  EXPECT_EQ(section[6], c.chosen ? state().maketYmm : 0);
  EXPECT_EQ(state().maket_lb.cget("-text"), c.chosen ? "Макет: new.pdf" : "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(state().maket_vopros.get(), c.chosen ? "1" : "0");
  // valid() is asked first so that exists() is not called on a handle that was never given a
  // canvas, as can be the case without a template.
  EXPECT_EQ(state().shared.icon_delete.canvas.valid() && state().shared.icon_delete.canvas.exists(), c.chosen);
  EXPECT_EQ(state().error, 0);
  EXPECT_NE(console.str().find("Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"),
            std::string::npos);
}

// Three ways through the repair: the question declined; accepted but the file dialog cancelled;
// accepted and a file chosen. The first two both end without a template and differ only in the
// flag, which stays true in one and becomes 0 in the other.
INSTANTIATE_TEST_SUITE_P(Answers, TemplateRepair,
                         testing::Values(RepairCase{{"no"}, true, false}, RepairCase{{"yes", ""}, false, false},
                                         RepairCase{{"yes", "<chosen>"}, true, true}));

// The console of a load whose stored list is read and whose template has gone: the window's
// own steps (the list read, the longest values) stand where the load leaves them, between the
// load's lines, and the repair's write-back comes after them.
TEST_F(SettingsWindow, LoadConsoleKeepsTheWindowsStepsInTheirPlace) {
  // A header line and one record, hence "Общее кол-во записей: 1" in the expected console lines.
  write_bytes(dir / "samples" / "list.csv", "A;B\n1;2\n");
  json document = settings::default_settings();
  document[2] = json::array({"Настройки 2-го раздела", true, "C:\\Макеты\\gone.pdf", "C:\\Макеты", "gone.pdf", 1, 2});
  // In section 4, item 1 is the list's full path and item 3 its file name.
  document[4][1] = (dir / "samples" / "list.csv").string();
  document[4][3] = "list.csv";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  dialogs.answer("no");
  start();
  const std::string text = console.str();
  const std::vector<std::string> in_order = {
      "Версия программы в которой были созданы эти настройки: ",
      "Файл макета, указанный в настройках, не найден.",
      "Список параметров написания всех элеменов",
      "Общее кол-во записей: 1",
      "Список самых длинных переменных: ",
      "Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!",
  };
  // Each search begins where the line before it ended, so the lines must come in this order, while
  // other output may stand between them. A line that appears only earlier in the console counts as
  // missing.
  std::size_t at = 0;
  for (const std::string& line : in_order) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found + line.size();
  }
  // The read searches the longest values, and the load again once it has set the option: both
  // before the write-back.
  EXPECT_LT(text.rfind("Список самых длинных переменных: "),
            text.find("Перезапись настроек по-умолчанию, из-за ненайденного файла макета"));
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  // The template question is the only box: the stored list is read without one.
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(SettingsWindow, DamagedWorkingFileIsKeptAsideAtStartUp) {
  // The outer bracket is never closed, so the text is not valid JSON, although its first record
  // looks right.
  write_bytes(dir / "settings-i.isf", "[[\"\u0412\u0441\u0435\", \"1.7\"]");
  start();
  // An ASSERT, because the lines below read last(), which needs a box to have been shown.
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_EQ(dialogs.last().title, "Ошибка");
  EXPECT_NE(dialogs.last().message.find("settings-i.isf.bad"), std::string::npos);
  // The damaged bytes are kept unchanged under the .bad name, while the working name gets a fresh
  // default document.
  EXPECT_EQ(read_bytes(dir / "settings-i.isf.bad"), "[[\"\u0412\u0441\u0435\", \"1.7\"]");
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_EQ(get(state().page_size_combobox), "А4");
}

// The refusal comes before the file dialog: one error box, no save request, and the working file
// untouched.
TEST_F(SettingsWindow, UserSaveNeedsAList) {
  start();
  const std::string before = working_file();
  settings::save_settings_in_user_file(state());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.last().kind, "error");
  EXPECT_EQ(dialogs.last().title, "ОШИБКА");
  EXPECT_EQ(dialogs.count("save"), 0);
  EXPECT_EQ(working_file(), before);
}

TEST_F(SettingsWindow, UserSaveNameRulesAndTheWorkingFileStays) {
  start();
  choose_list();
  const std::string before = working_file();
  const struct {
    std::string typed, written;
    bool extension_line;
  } cases[] = {
      {"set1", "set1.isf", true},
      {"set2.isf", "set2.isf", false},
      {"set3.ISF", "set3.ISF.isf", true},
  };
  for (const auto& c : cases) {
    // Emptied for each name, so the two searches below see the output of this save alone.
    console.str("");
    dialogs.answer((dir / "samples" / c.typed).string());
    settings::save_settings_in_user_file(state());
    EXPECT_TRUE(fs::exists(dir / "samples" / c.written)) << c.typed;
    // The extension is matched with regard to case: "set3.ISF" does not count as having one, gets
    // ".isf" added and becomes "set3.ISF.isf", with the console line. "set2.isf" is kept as typed,
    // without it.
    EXPECT_EQ(console.str().find("Не обнаружено расширение файла") != std::string::npos, c.extension_line);
    EXPECT_NE(console.str().find("Сохранен пользовательский файл настроек"), std::string::npos);
    EXPECT_EQ(state().file_settings, "settings-i.isf");
    EXPECT_EQ(settings::read_settings_file((dir / "samples" / c.written).string())[4][1], state().filename_csv);
  }
  EXPECT_EQ(dialogs.file_requests.at(0).title, "Сохранить файл");
  EXPECT_EQ(working_file(), before);
  EXPECT_FALSE(state().shared.frame_loading.valid() && state().shared.frame_loading.exists());

  // Cancelled: nothing written. A folder that does not exist: a box, and the working name again.
  dialogs.answer("");
  settings::save_settings_in_user_file(state());
  dialogs.answer((dir / "missing" / "x").string());
  settings::save_settings_in_user_file(state());
  // One error after both calls: the cancelled save showed none, and the missing folder gave this
  // one.
  EXPECT_EQ(dialogs.count("error"), 1);
  // The typed name was "x"; the box names "x.isf", so the extension is added before the write is
  // tried.
  EXPECT_NE(dialogs.last().message.find("x.isf"), std::string::npos);
  EXPECT_EQ(state().file_settings, "settings-i.isf");
  EXPECT_EQ(working_file(), before);
}

// The version is compared as text, not as a number: "1.70" brings the notice just as "1.6" does,
// and only "1.7" passes without one.
TEST_F(SettingsWindow, UserLoadCopiesIntoTheWorkingFile) {
  start();
  const struct {
    std::string version;
    bool notice;
  } cases[] = {{"1.7", false}, {"1.6", true}, {"1.70", true}};
  for (const auto& c : cases) {
    json document = json::parse(fixture("settings-i-1.7-nolist.isf"));
    document[0][1] = c.version;
    const fs::path user = dir / "samples" / "mine.isf";
    write_bytes(user, settings::settings_text(document));
    // A new object drops the boxes, requests and unused answers of the round before, so
    // file_requests.at(0) below belongs to this load.
    dialogs = tk::ScriptedDialogs();
    dialogs.answer(user.string());
    settings::load_settings_from_user_file(state());
    EXPECT_EQ(dialogs.count("info"), c.notice ? 1 : 0) << c.version;
    if (c.notice) {
      EXPECT_EQ(dialogs.last().title, "Инфо");
    }
    // Equal to the byte, the version included: a 1.6 document leaves "1.6" in the working file
    // after the load.
    EXPECT_EQ(working_file(), read_bytes(user));
    EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
    EXPECT_EQ(state().file_settings, "settings-i.isf");
    EXPECT_EQ(dialogs.file_requests.at(0).title, "Открыть файл настроек");
  }
}

TEST_F(SettingsWindow, LoadingACentredRowOverAFreeOneLocksItsXAtZero) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  // The case depends on X being open from the first document; if it were locked already, the
  // second load would prove nothing about locking it.
  ASSERT_EQ(state().fixed_row(2).tabX_tf.cget("-state"), "normal");
  json document = json::parse(fixture("settings-i-1.7-nolist.isf"));
  document[3][2][1] = "По центру";  // X stays "12.5" in the file
  const fs::path user = dir / "samples" / "centred.isf";
  write_bytes(user, settings::settings_text(document));
  dialogs.answer(user.string());
  settings::load_settings_from_user_file(state());
  EXPECT_EQ(get(state().fixed_row(2).align_combobox), "По центру");
  // The file's "12.5" must not stay in a centred row. A disabled Tk entry ignores changes to its
  // text, so the zero has to be written before the entry is locked.
  EXPECT_EQ(get(state().fixed_row(2).tabX_tf), "0");
  EXPECT_EQ(state().fixed_row(2).tabX_tf.cget("-state"), "disabled");
  EXPECT_EQ(state().fixed_row(2).align, "C");
}

TEST_F(SettingsWindow, UnreadableUserFileChangesNothing) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  const std::string before = working_file();
  // A copy by value, so it still shows the old document if the load alters the one in the state.
  const json settings_before = state().settings_all;
  // This is valid JSON, but an object where the settings are an array, so the refusal has to come
  // from the check of the document's shape and not from the parser.
  write_bytes(dir / "samples" / "broken.isf", "{\"no\": \"settings\"}");
  dialogs.answer((dir / "samples" / "broken.isf").string());
  settings::load_settings_from_user_file(state());
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("broken.isf"), std::string::npos);
  EXPECT_EQ(working_file(), before);
  EXPECT_EQ(state().settings_all, settings_before);
  EXPECT_EQ(state().file_settings, "settings-i.isf");
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
  EXPECT_FALSE(state().shared.frame_loading.valid() && state().shared.frame_loading.exists());
}

TEST_F(SettingsWindow, UserLoadWithAMissingTemplateRepairsBothFiles) {
  start();
  json document = settings::default_settings();
  document[2][2] = "C:\\gone.pdf";
  const fs::path user = dir / "samples" / "mine.isf";
  write_bytes(user, settings::settings_text(document));
  dialogs.answer(user.string());
  // The second answer, to the question about the missing template; it has to be queued after the
  // path, which the open dialog takes.
  dialogs.answer("no");
  settings::load_settings_from_user_file(state());
  const json repaired = settings::read_settings_file(user.string());
  EXPECT_EQ(repaired[2][2], "НЕ ВЫБРАН");
  // The repair is written to the user's own file as well as the working one, so opening that file
  // again does not raise the same question.
  EXPECT_EQ(working_file(), read_bytes(user));
}

TEST_F(SettingsWindow, ResetDeclinedChangesNothing) {
  // A document with a page size of its own, so a reset carried out by mistake would show as "А4".
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  dialogs.answer("no");
  settings::reset_settings(state());
  // Two boxes in order: the question comes first and the note that nothing was changed comes last.
  EXPECT_EQ(dialogs.shown.at(0).title, "Подтвержение операции");
  EXPECT_EQ(dialogs.last().message, "Операция отменена. Все настройки остались прежними.");
  EXPECT_EQ(working_file(), fixture("settings-i-1.7-nolist.isf"));
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
}

TEST_F(SettingsWindow, ResetWithTemplateAndListBringsBackTheDefaults) {
  write_bytes(dir / "samples" / "diplom.pdf", read_bytes(fs::path(TEST_APP_DIR) / "samples" / "Макет.pdf"));
  json document = json::parse(fixture("settings-i-1.7-nolist.isf"));
  document[2][2] = (dir / "samples" / "diplom.pdf").string();
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  start();
  ASSERT_TRUE(state().shared.icon_delete.canvas.exists());
  // The caption a choice and a removal write too; a receipt's caption is Cifron's.
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: diplom.pdf");
  choose_list();
  // choose_list() leaves the button alone, so it is enabled by hand here. Together with the option
  // and the colour below, this gives the reset something to undo; from untouched defaults the
  // checks would pass without any work.
  state().print_btn.configure({{"-state", "normal"}});
  state().checkbutton_max_variable_enabled.set("0");
  state().color_label(2).configure({{"-foreground", "#123456"}});

  dialogs.answer("yes");
  settings::reset_settings(state());
  EXPECT_EQ(dialogs.last().title, "Сброс настроек");
  EXPECT_EQ(dialogs.last().message, "Все настройки программы сброшены!");
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_FALSE(state().shared.icon_delete.canvas.exists());
  EXPECT_EQ(state().icon_delete_status, "off");
  EXPECT_FALSE(state().variable_parametr_frame.exists());
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  EXPECT_EQ(state().color_label(2).cget("-foreground"), "#000000");
  EXPECT_EQ(state().filename_csv, "НЕ ВЫБРАН");
  EXPECT_EQ(state().filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(get(state().page_size_combobox), "А4");
  EXPECT_EQ(state().fixed_row(1).text_box.text.call("get", {"1.0", "end"}), "\n");
  EXPECT_EQ(state().total_people, 0);
  EXPECT_EQ(state().variable_zone, "off");
}

// The documents of bad-input through the real program: a box, the program running, the next
// start clean.
TEST_F(SettingsWindow, DamagedWorkingFileOfBadInputStillStarts) {
  // One file holds a bad colour value and the other is nested far too deep, so they fail at
  // different checks, yet both must end the same way: set aside, with the defaults in use.
  for (const char* name : {"settings_bad_colour_working.isf", "settings_deep_nesting_30000.isf"}) {
    const std::string bytes = fixture(std::string("bad-input/") + name);
    write_bytes(dir / "settings-i.isf", bytes);
    restart();
    ASSERT_EQ(dialogs.count("error"), 1) << name;
    EXPECT_EQ(dialogs.last().title, "Ошибка");
    EXPECT_NE(dialogs.last().message.find("«settings-i.isf.bad»"), std::string::npos) << dialogs.last().message;
    EXPECT_EQ(read_bytes(dir / "settings-i.isf.bad"), bytes) << name;
    EXPECT_EQ(working_file(), fixture("settings-i-default.isf")) << name;
    EXPECT_EQ(state().color_label(1).cget("-foreground"), "#000000");
    EXPECT_EQ(get(state().page_size_combobox), "А4");
    EXPECT_FALSE(loading_screen_up());
    // This start reads the default document the previous one wrote, so no box may appear.
    restart();
    EXPECT_EQ(dialogs.shown.size(), 0u) << name << ": " << dialogs.last().message;
    // The next document begins with no .bad file left from this round.
    fs::remove(dir / "settings-i.isf.bad");
  }
}

TEST_F(SettingsWindow, UserFilesOfBadInputChangeNothing) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  const fs::path pipe = dir / "samples" / "pipe.isf";
  // Nobody writes to this pipe, so an ordinary blocking open for reading would wait for ever. The
  // load has to refuse it by its kind of file for the test to end at all.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    fs::path file;
    std::string part;
  } cases[] = {
      {fs::path(TEST_FIXTURES_DIR) / "bad-input" / "settings_bad_colour_user.isf", "«not-a-colour»"},
      {fs::path(TEST_FIXTURES_DIR) / "bad-input" / "settings_deep_nesting_30000.isf", "вложены глубже 16 уровней"},
      {pipe, "это не обычный файл"},
      {dir / "samples", "на этом месте папка с таким же именем"},
  };
  const std::string before = working_file();
  const json settings_before = state().settings_all;
  for (const auto& c : cases) {
    // Cleared in each round, so the count of one error below is for this file alone.
    dialogs.shown.clear();
    load_user_file(c.file);
    ASSERT_EQ(dialogs.count("error"), 1) << c.file;
    EXPECT_NE(dialogs.last().message.find(c.part), std::string::npos) << dialogs.last().message;
    EXPECT_NE(dialogs.last().message.find("Настройки программы остались прежними."), std::string::npos);
    EXPECT_EQ(working_file(), before);
    EXPECT_EQ(state().settings_all, settings_before);
    // Red comes from the 1.7 document loaded at the start. It shows that even the file with the
    // bad colour is refused before any of it reaches the widgets.
    EXPECT_EQ(state().color_label(1).cget("-foreground"), "#ff0000");
    EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
    EXPECT_EQ(state().file_settings, "settings-i.isf");
    EXPECT_FALSE(loading_screen_up());
  }
  restart();
  EXPECT_EQ(dialogs.shown.size(), 0u) << dialogs.last().message;
}

// settings-i.isf made a folder: the program comes up on the defaults and says why; writing the
// working file later fails with a box, and the folder stays.
TEST_F(SettingsWindow, WorkingFileThatIsAFolder) {
  // The inner folder makes settings-i.isf a folder that is not empty, and its presence at the end
  // shows that nothing was cleared away to make room for the file.
  fs::create_directories(dir / "settings-i.isf" / "inside");
  start();
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("«settings-i.isf» нельзя ни прочитать, ни записать: на этом месте папка"),
            std::string::npos)
      << dialogs.last().message;
  EXPECT_EQ(get(state().page_size_combobox), "А4");
  EXPECT_EQ(state().fixed_row(3).tabY_mm.get(), "30");

  dialogs.shown.clear();
  load_user_file(user_file("mine.isf", json::parse(fixture("settings-i-1.7-nolist.isf"))));
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("на этом месте папка с таким же именем"), std::string::npos)
      << dialogs.last().message;
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");  // loaded all the same
  EXPECT_TRUE(fs::is_directory(dir / "settings-i.isf" / "inside"));
  EXPECT_FALSE(loading_screen_up());
}

// A user file without a list, loaded while a list is in use: the list goes, as at a start
// without one, and the file's variable rows wait for the next list.
TEST_F(SettingsWindow, UserLoadWithoutAListEndsTheListInUse) {
  start();
  // The list reader expects cp1251 and rejects UTF-8, so the text is converted first. Two columns
  // give two variable rows, which the check of row 2 below relies on.
  write_bytes(dir / "samples" / "list.csv", testing_support::cp1251("Фамилия;Имя\nИванов;Пётр\n"));
  choose_list_file(dir / "samples" / "list.csv");
  ASSERT_EQ(state().print_btn.cget("-state"), "normal");
  ASSERT_TRUE(state().variable_row(2).tabY_tf.exists());

  json document = settings::default_settings();
  // Item 3 of the first variable row is its Y. There is no list to build the row from yet, so "77"
  // has to wait in the document until the list is chosen again at the end.
  document[5][1][3] = "77";
  load_user_file(user_file("nolist.isf", document));
  EXPECT_EQ(dialogs.count("error"), 0) << dialogs.last().message;
  EXPECT_EQ(state().filename_csv, "НЕ ВЫБРАН");
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список с переменными: НЕ ВЫБРАН");
  EXPECT_TRUE(state().list_csv.empty());
  EXPECT_EQ(state().total_people, 0);
  EXPECT_EQ(state().total_variable_parametrs, 0);
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
  // The rows have to be destroyed, not just emptied: the handle must report no widget, and a
  // search by name must find no title either.
  EXPECT_FALSE(state().variable_row(1).tabY_tf.exists());
  EXPECT_TRUE(find("variable_title_lb_1").empty());
  EXPECT_EQ(settings::read_settings_file("settings-i.isf")[4][1], "НЕ ВЫБРАН");

  choose_list_file(dir / "samples" / "list.csv");
  // The rebuilt row takes its Y from the loaded document, not from what the row held before the
  // list was dropped.
  EXPECT_EQ(state().variable_row(1).tabY_mm.get(), "77");
  EXPECT_EQ(state().print_btn.cget("-state"), "normal");
}

// A stored list that cannot be read (here: saved as UTF-8) is no longer the chosen list after
// its box, also with a template that would enable printing.
TEST_F(SettingsWindow, UnreadableStoredListIsNoLongerChosen) {
  write_bytes(dir / "samples" / "diplom.pdf", read_bytes(fs::path(TEST_APP_DIR) / "samples" / "Макет.pdf"));
  // Written without cp1251(), so the bytes are UTF-8, which the list reader refuses.
  write_bytes(dir / "samples" / "utf8.csv", "Фамилия;Имя\nИванов;Пётр\n");
  json document = json::parse(fixture("settings-i-1.7-nolist.isf"));
  document[2][2] = (dir / "samples" / "diplom.pdf").string();
  document[4][1] = (dir / "samples" / "utf8.csv").string();
  document[4][2] = (dir / "samples").string();
  document[4][3] = "utf8.csv";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  start();
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("сохранён в кодировке UTF-8"), std::string::npos) << dialogs.last().message;
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список с переменными: НЕ ВЫБРАН");
  EXPECT_EQ(state().filename_csv, "НЕ ВЫБРАН");
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
  // The name is cleared in memory and on disk. If the file still named the list, each start would
  // show the same box again, which the restart below rules out.
  EXPECT_EQ(state().settings_all[4][1], "НЕ ВЫБРАН");
  const json on_disk = settings::read_settings_file("settings-i.isf");
  EXPECT_EQ(on_disk[4][1], "НЕ ВЫБРАН");
  // Only the list is dropped; the template that loaded well keeps its path.
  EXPECT_EQ(on_disk[2][2], (dir / "samples" / "diplom.pdf").string());
  EXPECT_FALSE(loading_screen_up());
  restart();
  EXPECT_EQ(dialogs.shown.size(), 0u) << dialogs.last().message;
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
}

// An older document without a list: its font records are converted all the same, so the
// start, the preview and the next save work with font files, not flags.
TEST_F(SettingsWindow, OlderDocumentWithoutAListStartsWithFontFiles) {
  json document = json::parse(fixture("settings-i-1.6.isf"));
  // Items 1 to 3 are the list's path, folder and name, so the document is left with no list at
  // all.
  for (int item = 1; item <= 3; ++item) document[4][item] = "НЕ ВЫБРАН";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  start();
  EXPECT_EQ(dialogs.count("error"), 0) << dialogs.last().message;
  for (int block = 1; block <= 4; ++block) {
    // Item 4 of a font record must be text, the path of a font file; a record left in the older
    // form would hold something else here.
    EXPECT_TRUE((*state().font_list[block])[4].is_string()) << block;
  }
  EXPECT_EQ((*state().font_list[1])[4], "data\\arialnbi.ttf");
  // Compares the caption from the comma on, so the size is left out. A caption without a comma
  // makes substr() throw, which fails the test as well.
  EXPECT_EQ(state().font_button(4).cget("-text").substr(state().font_button(4).cget("-text").find(',')), ", Arial");
  EXPECT_TRUE(fs::exists(dir / "data" / "sample_p.pdf"));
  settings::read_and_save_all_settings(state(), "settings-i.isf");
  const json saved = settings::read_settings_file("settings-i.isf");
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(saved[3][n][4][4].is_string()) << n;
}

// Texts of a document reach the widgets as texts, whatever they hold.
TEST_F(SettingsWindow, OddTextsLoadAsText) {
  start();
  json document = settings::default_settings();
  // Brackets, a dollar sign, braces, a backslash and a quote all mean something to Tcl, and the
  // emoji lies outside the basic Unicode plane. If the text were ever evaluated as a script, the
  // bracketed command would create a file named "hacked", which is looked for below in both
  // folders.
  const std::string odd = "a [exec touch hacked] {\\ $x \U0001F600 \"}";
  document[3][1][0] = odd;
  document[3][2][1] = odd;  // no alignment word: the row stays as it was
  document[3][4][4][0] = odd;
  document[2][2] = odd;  // a template that is not there: the question names it
  document[7][1] = odd;
  // Queued by hand and not through load_user_file(), because the "no" to the template question has
  // to follow the path.
  dialogs.answer(user_file("odd.isf", document).string());
  dialogs.answer("no");
  settings::load_settings_from_user_file(state());
  EXPECT_EQ(dialogs.count("error"), 0) << dialogs.last().message;
  EXPECT_NE(dialogs.shown.at(1).message.find(odd), std::string::npos);
  EXPECT_EQ(state().fixed_row(1).text_box.text.call("get", {"1.0", "end-1c"}), odd);
  // A name too long for the button is cut with "…"; what it shows is the record's text as typed.
  const std::string shown = state().font_button(4).cget("-text");
  const std::string ellipsis = "…";
  ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
  EXPECT_TRUE(("16, " + odd).starts_with(shown.substr(0, shown.size() - ellipsis.size()))) << shown;
  EXPECT_FALSE(fs::exists(dir / "hacked"));
  EXPECT_FALSE(fs::exists(dir / "samples" / "hacked"));
  settings::read_and_save_all_settings(state(), "settings-i.isf");
  const json saved = settings::read_settings_file("settings-i.isf");
  // The save reads the box with Tk's own final newline, so the stored text is one character longer
  // than the one loaded.
  EXPECT_EQ(saved[3][1][0], odd + "\n");
  EXPECT_EQ(saved[3][4][4][0], odd);
  EXPECT_EQ(saved[7][1], odd);
}

TEST_F(SettingsWindow, UserLoadWithoutATemplateRemovesItsCancelIcon) {
  write_bytes(dir / "samples" / "diplom.pdf", read_bytes(fs::path(TEST_APP_DIR) / "samples" / "Макет.pdf"));
  json document = settings::default_settings();
  document[2][2] = (dir / "samples" / "diplom.pdf").string();
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  start();
  ASSERT_TRUE(state().shared.icon_delete.canvas.exists());
  // The default document has no template, so loading it must take down the icon that the first one
  // put up.
  load_user_file(user_file("plain.isf", settings::default_settings()));
  EXPECT_FALSE(state().shared.icon_delete.canvas.exists());
  EXPECT_TRUE(find("icon_delete").empty());
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
}

TEST_F(SettingsWindow, SizeEntriesFollowTheSizeWordAfterALoad) {
  start();
  const struct {
    // The sizes alternate, and the start is on "А4", so each load has to switch the entries: open,
    // lock, open, lock. A load that left them as they were would fail in the first round.
    const char* size;
    const char* state;
  } cases[] = {{"Свой размер", "normal"}, {"А3", "disabled"}, {"Свой размер", "normal"}, {"А4", "disabled"}};
  for (const auto& c : cases) {
    json document = settings::default_settings();
    document[1][1] = c.size;
    load_user_file(user_file("size.isf", document));
    EXPECT_EQ(state().page_sizeX_tf.cget("-state"), c.state) << c.size;
    EXPECT_EQ(state().page_sizeY_tf.cget("-state"), c.state) << c.size;
    EXPECT_EQ(state().page_sizeX_lb.cget("-state"), c.state) << c.size;
  }
}

// User save and load end their loading screen as every other one: with its console line.
TEST_F(SettingsWindow, UserSaveAndLoadSayWhenTheLoadingScreenGoes) {
  start();
  choose_list();
  // Counts whole lines equal to the text, so a longer line that merely contains it is not counted.
  const auto removals = [&] {
    const auto lines = testing_support::lines_of(console.str());
    return std::count(lines.begin(), lines.end(), "Удаляю заставку");
  };
  // The first round uses a real path, and its load opens the file the save has just written. The
  // second cancels both dialogs, and the loading screen must go in that case too.
  for (const std::string& answer : {(dir / "samples" / "a.isf").string(), std::string()}) {
    console.str("");
    dialogs.answer(answer);
    settings::save_settings_in_user_file(state());
    // Exactly one: zero would mean the screen went without its line, two that it was removed
    // twice.
    EXPECT_EQ(removals(), 1) << "save " << answer;
    console.str("");
    dialogs.answer(answer);
    settings::load_settings_from_user_file(state());
    EXPECT_EQ(removals(), 1) << "load " << answer;
    EXPECT_FALSE(loading_screen_up());
  }
}

}  // namespace
