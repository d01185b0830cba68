// The list choice and the print button on the Imprinta window, under a real Tk on Xvfb: the
// list shown on the window, the result written, and bad input that changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "imprinta/production/window_handlers.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "support/imprinta_window_test.hpp"
#include "support/small_disk.hpp"
#include "support/test_files.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::cp1251;
using testing_support::lines_of;
using testing_support::page_texts;
using testing_support::read_bytes;
using testing_support::write_bytes;

constexpr const char* kSurnames = "Фамилия;Имя;Класс\n";

// The window with the fonts a print needs, and a list folder samples/.
class ListAndPrint : public testing_support::ImprintaWindowTest {
 protected:
  ListAndPrint() : ImprintaWindowTest("imprinta_production_", {".png", ".ttf"}) {}

  void SetUp() override {
    ImprintaWindowTest::SetUp();
    fs::create_directories(dir_ / "samples");
    fs::create_directories(dir_ / "pdf");
    start();
    dialogs_.shown.clear();
  }

  // A list file in samples/ holding `utf8` as windows-1251.
  fs::path write_list(const std::string& name, const std::string& utf8) {
    const fs::path path = dir_ / "samples" / name;
    write_bytes(path, cp1251(utf8));
    return path;
  }

  // "Выбрать список" clicked and `answer` picked in the file dialog ("" cancels).
  void choose(const fs::path& answer) {
    dialogs_.answer(answer.string());
    interp().call({state().load_csv_button.path(), "invoke"});
  }

  void print() { interp().call({state().print_btn.path(), "invoke"}); }

  std::string text_of(const std::string& suffix) {
    const std::string path = find(suffix);
    return path.empty() ? "<none>" : interp().call({path, "cget", "-text"});
  }

  int boxes(const std::string& kind) const { return dialogs_.count(kind); }
  fs::path result() const { return dir_ / "pdf" / "Imprinted.pdf"; }
  fs::path settings_file() const { return dir_ / "settings-i.isf"; }
  bool loading_screen_up() { return state().shared.frame_loading.exists() || !find("frame_loading").empty(); }

  // The variable texts one under another, so that each page's words come apart in its text.
  void spread_variable_rows() {
    for (int k = 1; k <= 5; ++k) state().variable_row(k).tabY_mm.set(std::to_string(40 + 20 * k));
  }
};

TEST_F(ListAndPrint, AChosenListIsShownOnTheWindow) {
  const fs::path list =
      write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nКонстантинопольский;Ян;2Б\nЛи;Ёж;3В\n");
  choose(list);

  ASSERT_EQ(dialogs_.file_requests.size(), 1u);
  const tk::FileDialogRequest& request = dialogs_.file_requests.back();
  EXPECT_EQ(request.title, "Открыть файл списка");
  EXPECT_EQ(fs::path(request.initial_dir), dir_ / "samples");
  ASSERT_EQ(request.file_types.size(), 1u);
  EXPECT_EQ(request.file_types[0].label, "Списки");
  EXPECT_EQ(request.file_types[0].patterns, "*.csv *.CSV");

  EXPECT_EQ(boxes("error") + boxes("warning"), 0) << dialogs_.last().message;
  EXPECT_EQ(state().filename_csv, list.string());
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список: class.csv");
  EXPECT_EQ(state().list_csv.size(), 4u);
  EXPECT_EQ(state().list_csv[1], "Иванов;Пётр;1А\n");
  EXPECT_EQ(state().total_people, 3);
  EXPECT_EQ(state().modify_time_csv, *imprinta::file_modify_time(list.string()));
  // The document in use is of this version: it carries the same time.
  EXPECT_EQ(state().settings_all[4][7].get<double>(), state().modify_time_csv);
  EXPECT_EQ(state().print_btn.cget("-state"), "normal");

  // The new section frame at row r2, and the column titles beside the rows.
  const tk::Widget section = state().variable_parametr_frame;
  EXPECT_TRUE(section.exists());
  EXPECT_EQ(section.grid_info()["-row"], std::to_string(state().r2));
  EXPECT_EQ(section.grid_info()["-sticky"], "ew");  // Tk writes "we" as "ew"
  EXPECT_EQ(section.cget("-pady"), "5");
  const std::vector<std::string> titles = {"Фамилия", "Имя", "Класс"};
  for (std::size_t k = 1; k <= titles.size(); ++k) {
    const std::string path = find("variable_parametr_frame.variable_title_lb_" + std::to_string(k));
    ASSERT_NE(path, "") << k;
    EXPECT_EQ(interp().call({path, "cget", "-text"}), titles[k - 1]);
    const auto grid = tk::Widget(interp(), path).grid_info();
    EXPECT_EQ(grid.at("-row"), std::to_string(k));
    EXPECT_EQ(grid.at("-column"), "1");
  }
  EXPECT_EQ(find("variable_parametr_frame.variable_title_lb_4"), "");

  // The longest-values option is on at start: the longest value of each column, the first of a tie.
  EXPECT_EQ(state().variable_row(1).max_variable, "Константинопольский");
  EXPECT_EQ(state().variable_row(2).max_variable, "Пётр");
  EXPECT_EQ(state().variable_row(3).max_variable, "1А");
  EXPECT_EQ(state().variable_row(4).max_variable, "");
  EXPECT_EQ(state().mode, "sample");
  EXPECT_FALSE(loading_screen_up());
  EXPECT_NE(console_.str().find("Общее кол-во записей: 3"), std::string::npos);
}

TEST_F(ListAndPrint, ColumnCountDecidesTitlesAndWarning) {
  struct Case {
    std::string header;
    int titles;
    bool warned;
  };
  const Case cases[] = {
      {"А;Б;В;Г;Д", 5, false},
      {"А;Б;В;Г;Д;Е;Ж", 5, true},
      {"", 1, false},  // a blank header is one group with an empty name
      // Names are data: Tcl syntax stays text.
      {"[exec touch hacked];{;$env(HOME);\\", 4, false},
  };
  for (const Case& c : cases) {
    dialogs_.shown.clear();
    // Header only: no records, and the print button is enabled all the same.
    choose(write_list("header.csv", c.header + "\n"));
    EXPECT_EQ(boxes("error"), 0) << c.header << ": " << dialogs_.last().message;
    EXPECT_EQ(boxes("warning"), c.warned ? 1 : 0) << c.header;
    if (c.warned) {
      EXPECT_EQ(dialogs_.last().title, "Внимание");
      EXPECT_EQ(dialogs_.last().message, imprinta::kTooManyColumnsMessage);
    }
    EXPECT_EQ(state().total_people, 0) << c.header;
    EXPECT_EQ(state().total_variable_parametrs, static_cast<int>(imprinta::load_variable(c.header).size()));
    EXPECT_EQ(state().print_btn.cget("-state"), "normal");
    for (int k = 1; k <= 5; ++k) {
      const std::string path = find("variable_parametr_frame.variable_title_lb_" + std::to_string(k));
      EXPECT_EQ(!path.empty(), k <= c.titles) << c.header << " title " << k;
      if (!path.empty()) {
        EXPECT_EQ(interp().call({path, "cget", "-text"}), imprinta::load_variable(c.header)[k - 1]);
      }
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "hacked"));
  EXPECT_FALSE(fs::exists(dir_ / "samples" / "hacked"));
}

TEST_F(ListAndPrint, PrintWritesOnePagePerRecordAndOpensIt) {
  choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\nСидоров;Лев;3В\n"));
  ASSERT_EQ(state().print_btn.cget("-state"), "normal");
  spread_variable_rows();
  dialogs_.shown.clear();
  print();

  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;
  ASSERT_EQ(boxes("info"), 1);
  EXPECT_EQ(dialogs_.last().title, "Инфо");
  EXPECT_EQ(dialogs_.last().message, toolkit::kPrintDoneMessage);
  EXPECT_EQ(state().mode, "print");
  EXPECT_FALSE(loading_screen_up());
  const std::vector<std::string> pages = page_texts(result());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("Иванов"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Петрова"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("Сидоров"), std::string::npos) << pages[2];
  EXPECT_EQ(pages[2].find("Иванов"), std::string::npos) << pages[2];
  ASSERT_EQ(opener_->opened.size(), 1u);
  EXPECT_EQ(opener_->opened[0], "pdf\\Imprinted.pdf");
  // The list was fresh; the settings document was saved, naming the list.
  EXPECT_NE(console_.str().find("Дата соответствует"), std::string::npos);
  const auto saved = nlohmann::json::parse(read_bytes(settings_file()));
  EXPECT_EQ(saved[4][1], state().filename_csv);
  // The record split last is the last record.
  EXPECT_EQ(state().first_line_csv, (std::vector<std::string>{"Сидоров", "Лев", "3В"}));
}

TEST_F(ListAndPrint, ListEditedAfterItWasReadIsReadAgainBeforeThePrint) {
  const fs::path list = write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n");
  choose(list);
  write_bytes(list, cp1251(std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n"));
  fs::last_write_time(list, fs::last_write_time(list) + std::chrono::seconds(5));
  dialogs_.shown.clear();
  print();

  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_NE(console_.str().find("Дата НЕ соответствует, файл CSV изменен"), std::string::npos);
  EXPECT_EQ(state().total_people, 2);
  EXPECT_EQ(page_texts(result()).size(), 2u);
  EXPECT_EQ(state().modify_time_csv, *imprinta::file_modify_time(list.string()));
  EXPECT_FALSE(loading_screen_up());
}

TEST_F(ListAndPrint, SecondListSavesTheSettingsFirst) {
  const fs::path first = write_list("first.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n");
  choose(first);
  const fs::path second = write_list("second.csv", "Город;Улица\nТверь;Ленина\nОмск;Мира\n");
  choose(second);
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  // The working file was rewritten while the second list was being taken: it names it.
  const auto saved = nlohmann::json::parse(read_bytes(settings_file()));
  EXPECT_EQ(saved[4][1], second.string());
  EXPECT_EQ(state().filename_csv, second.string());
  EXPECT_EQ(state().total_people, 2);
  EXPECT_EQ(text_of("variable_title_lb_2"), "Улица");
  EXPECT_EQ(find("variable_title_lb_3"), "");
}

// The settings document cannot be saved before the second list is taken: the box, and the
// first list stays in force, also in memory.
TEST_F(ListAndPrint, FailedSaveBeforeASecondListKeepsTheFirst) {
  const fs::path first = write_list("first.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n");
  choose(first);
  const nlohmann::json settings_all = state().settings_all;
  fs::remove(settings_file());
  fs::create_directories(settings_file() / "blocks_the_rename");
  dialogs_.shown.clear();
  choose(write_list("second.csv", "Город;Улица\nТверь;Ленина\n"));
  ASSERT_EQ(boxes("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_NE(dialogs_.last().message.find("settings-i.isf"), std::string::npos) << dialogs_.last().message;
  EXPECT_EQ(state().filename_csv, first.string());
  EXPECT_EQ(state().settings_all, settings_all);
  EXPECT_EQ(state().total_people, 1);
  EXPECT_EQ(text_of("variable_title_lb_3"), "Класс");
  EXPECT_FALSE(loading_screen_up());
}

// A list recorded in the settings document is read at the next start, and its read removes
// the start-up's loading screen.
TEST_F(ListAndPrint, RecordedListIsReadAtStart) {
  const fs::path list = write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n");
  choose(list);
  imprinta::settings::read_and_save_all_settings(state(), "settings-i.isf");
  state_.reset();
  interp_.reset();
  dialogs_.shown.clear();
  start();
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_EQ(state().filename_csv, list.string());
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список: class.csv");
  EXPECT_EQ(state().total_people, 2);
  EXPECT_EQ(text_of("variable_title_lb_2"), "Имя");
  EXPECT_EQ(state().print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_screen_up());
}

// Bad lists and a cancelled dialog, after a good list: nothing of the good list changes, and
// it still prints.
TEST_F(ListAndPrint, BadListChangesNothing) {
  const fs::path good = write_list("good.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n");
  choose(good);
  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;

  struct Case {
    const char* name;
    std::string bytes;   // written as they stand
    bool create = true;  // false: the chosen file does not exist
    const char* reason;  // in the box beside the file's name; nullptr: no box (cancelled)
  };
  const Case cases[] = {
      {"undefined_byte.csv", cp1251("Фамилия;Имя\nИванов;") + "\x98" + "\n", true, "0x98"},
      {"utf8.csv", "Фамилия;Имя\nИванов;Пётр\n", true, "сохранён в кодировке UTF-8"},
      {"utf8_mark.csv", "\xEF\xBB\xBFName;City\n", true, "windows-1251: в Excel"},
      {"empty.csv", "", true, "пуст"},
      {"missing.csv", "", false, "не найден"},
      {"", "", false, nullptr},
  };
  // A folder and a pipe chosen as lists are refused at once.
  fs::create_directories(dir_ / "samples" / "folder.csv");
  ASSERT_EQ(::mkfifo((dir_ / "samples" / "pipe.csv").c_str(), 0600), 0);
  const Case kinds[] = {{"folder.csv", "", false, "на этом месте папка"}, {"pipe.csv", "", false, "не обычный файл"}};
  const nlohmann::json settings_all = state().settings_all;
  const std::string settings_bytes = read_bytes(settings_file());
  const imprinta::ListLines list_csv = state().list_csv;
  const double modify_time_csv = state().modify_time_csv;
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(kinds), std::end(kinds));
  for (const Case& c : all) {
    dialogs_.shown.clear();
    const fs::path path = *c.name == '\0' ? fs::path() : dir_ / "samples" / c.name;
    if (c.create) write_bytes(path, c.bytes);
    choose(path);
    if (c.reason == nullptr) {
      EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
    } else {
      ASSERT_EQ(boxes("error"), 1) << c.name;
      EXPECT_EQ(dialogs_.last().title, "Ошибка");
      EXPECT_NE(dialogs_.last().message.find(path.string()), std::string::npos) << dialogs_.last().message;
      EXPECT_NE(dialogs_.last().message.find(c.reason), std::string::npos) << dialogs_.last().message;
    }
    EXPECT_FALSE(loading_screen_up()) << c.name;
    EXPECT_EQ(state().filename_csv, good.string()) << c.name;
    EXPECT_EQ(state().csv_lb.cget("-text"), "Список: good.csv") << c.name;
    EXPECT_EQ(state().list_csv, list_csv) << c.name;
    EXPECT_EQ(state().total_people, 2) << c.name;
    EXPECT_EQ(state().modify_time_csv, modify_time_csv) << c.name;
    EXPECT_EQ(state().settings_all, settings_all) << c.name;
    EXPECT_EQ(read_bytes(settings_file()), settings_bytes) << c.name;
    EXPECT_EQ(text_of("variable_title_lb_1"), "Фамилия") << c.name;
    EXPECT_EQ(text_of("variable_title_lb_3"), "Класс") << c.name;
    EXPECT_EQ(state().print_btn.cget("-state"), "normal") << c.name;
  }
  dialogs_.shown.clear();
  print();
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_EQ(page_texts(result()).size(), 2u);
}

// read_csv, as the settings load and the print call it, reports an unreadable file to its
// caller and changes nothing; the loading screen goes all the same.
TEST_F(ListAndPrint, ReadCsvOfAnUnreadableFileThrowsAndKeepsTheList) {
  const fs::path good = write_list("good.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n");
  choose(good);
  const fs::path bad = dir_ / "samples" / "bad.csv";
  write_bytes(bad, "\x98\n");
  toolkit::view_loading_window(state().shared, "…");
  EXPECT_THROW(imprinta::read_csv(state(), bad.string()), toolkit::UserError);
  EXPECT_FALSE(loading_screen_up());
  EXPECT_EQ(state().total_people, 1);
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список: good.csv");
  EXPECT_EQ(text_of("variable_title_lb_1"), "Фамилия");
}

// Excel ends a record of one column with ";": the preview and the print take the header's
// column only.
TEST_F(ListAndPrint, TrailingSemicolonOfBadInputPrints) {
  const fs::path list = dir_ / "samples" / "list_trailing_semicolon.csv";
  fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "bad-input" / "list_trailing_semicolon.csv", list);
  choose(list);
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_EQ(state().total_people, 2);
  dialogs_.shown.clear();
  print();
  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;
  const std::vector<std::string> pages = page_texts(result());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0].find("Иванов"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Петров"), std::string::npos) << pages[1];
}

// A blank last line: after a print the line split last has one field, yet the longest values
// and the rows keep every column of the header; the document saved holds the first record.
TEST_F(ListAndPrint, BlankLastLineKeepsTheColumnsAfterAPrint) {
  choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nКонстантинопольский;Ян;10Б\n\n"));
  spread_variable_rows();
  print();
  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;
  const auto saved = nlohmann::json::parse(read_bytes(settings_file()));
  EXPECT_EQ(saved[4][4], nlohmann::json::array({"Иванов", "Пётр", "1А"}));
  EXPECT_EQ(saved[5][1][0], "Иванов");
  EXPECT_EQ(saved[5][3][0], "1А");
  EXPECT_EQ(state().total_variable_parametrs, 1);  // the blank line, printed last

  // The option switched off and on again: every column is searched.
  for (int click = 0; click < 2; ++click) interp().call({state().checkbutton_max_variable.path(), "invoke"});
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_EQ(state().variable_row(1).max_variable, "Константинопольский");
  EXPECT_EQ(state().variable_row(2).max_variable, "Пётр");
  EXPECT_EQ(state().variable_row(3).max_variable, "10Б");
  const std::vector<std::string> preview = page_texts(dir_ / "data" / "sample_p.pdf");
  ASSERT_EQ(preview.size(), 1u);
  for (const char* value : {"Константинопольский", "Пётр", "10Б"}) {
    EXPECT_NE(preview[0].find(value), std::string::npos) << preview[0];
  }
  // The preview split the first record.
  EXPECT_EQ(state().first_line_csv, (std::vector<std::string>{"Иванов", "Пётр", "1А"}));
}

// Prints that cannot run: the box, the loading screen gone, no result and no settings written.
TEST_F(ListAndPrint, PrintThatCannotRunWritesNothing) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string message;  // exact text, or a part of it after "~"
  };
  const Case cases[] = {
      {"result is a folder", [this] { fs::create_directories(result()); }, "~на этом месте папка с таким же именем"},
      {"template option without a template", [this] { state().maket_vopros.set("1"); }, toolkit::kNoTemplateMessage},
      {"list file gone", [this] { fs::remove(dir_ / "samples" / "class.csv"); }, "~class.csv"},
      {"empty sheet width",
       [this] {
         state().page_sizeX_tf.configure({{"-state", "normal"}});
         state().page_sizeX_tf.call("delete", {"0", "end"});
       },
       "~Ширина листа"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "pdf");
    fs::create_directories(dir_ / "pdf");
    choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n"));
    state().maket_vopros.set("0");
    state().page_sizeX_tf.configure({{"-state", "normal"}});
    state().page_sizeX_tf.call("delete", {"0", "end"});
    state().page_sizeX_tf.call("insert", {"0", "210"});
    const std::string settings_bytes = read_bytes(settings_file());
    c.arrange();
    dialogs_.shown.clear();
    opener_->opened.clear();
    print();

    ASSERT_EQ(boxes("error"), 1) << c.what;
    EXPECT_EQ(dialogs_.last().title, "Ошибка") << c.what;
    if (c.message.rfind("~", 0) == 0) {
      EXPECT_NE(dialogs_.last().message.find(c.message.substr(1)), std::string::npos) << dialogs_.last().message;
    } else {
      EXPECT_EQ(dialogs_.last().message, c.message) << c.what;
    }
    EXPECT_EQ(boxes("info"), 0) << c.what;
    EXPECT_FALSE(loading_screen_up()) << c.what;
    EXPECT_FALSE(fs::is_regular_file(result())) << c.what;
    EXPECT_TRUE(opener_->opened.empty()) << c.what;
    // The settings are saved only once the result is there.
    EXPECT_EQ(read_bytes(settings_file()), settings_bytes) << c.what;
    // The window still works: the print button is there for the next try.
    EXPECT_EQ(state().print_btn.cget("-state"), "normal") << c.what;
    fs::remove_all(result());
  }
  // After the failures a print works.
  state().page_sizeX_tf.call("delete", {"0", "end"});
  state().page_sizeX_tf.call("insert", {"0", "210"});
  dialogs_.shown.clear();
  print();
  EXPECT_EQ(boxes("error"), 0) << dialogs_.last().message;
  EXPECT_EQ(page_texts(result()).size(), 1u);
}

// The size estimate comes before the settings are saved and before anything is written.
TEST_F(ListAndPrint, AResultThatCannotFitTheDiskChangesNothing) {
  choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n"));
  state().maket_vopros.set("0");
  const std::string settings_bytes = read_bytes(settings_file());
  testing_support::SmallDisk disk(dir_ / "pdf", "64k", false);
  if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
  write_bytes(dir_ / "pdf" / "filler", std::string(62 * 1024, 'x'));  // a nearly full disk
  dialogs_.shown.clear();
  print();
  ASSERT_EQ(boxes("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_EQ(dialogs_.last().message.rfind("Для 2 листов нужно около ", 0), 0u) << dialogs_.last().message;
  EXPECT_NE(dialogs_.last().message.find("а на диске свободно"), std::string::npos) << dialogs_.last().message;
  EXPECT_EQ(boxes("info"), 0);
  EXPECT_FALSE(loading_screen_up());
  EXPECT_EQ(read_bytes(settings_file()), settings_bytes);
  EXPECT_FALSE(fs::exists(result()));
  EXPECT_FALSE(fs::exists(dir_ / "data" / "Imprinted_.pdf"));
  EXPECT_TRUE(opener_->opened.empty());
}

}  // namespace

namespace {

// No program opens PDF files here: after the notice of the print a second "Инфо" box says
// so and names the result's full path.
TEST_F(ListAndPrint, ResultThatNoProgramOpensIsNamedInAnInfoBox) {
  choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\n"));
  opener_->answer = false;
  dialogs_.shown.clear();
  print();

  ASSERT_EQ(boxes("error"), 0) << dialogs_.last().message;
  ASSERT_EQ(boxes("info"), 2);
  EXPECT_EQ(dialogs_.shown[0].message, toolkit::kPrintDoneMessage);
  EXPECT_EQ(dialogs_.last().title, "Инфо");
  EXPECT_NE(dialogs_.last().message.find("Не найдена программа для открытия файлов PDF"), std::string::npos)
      << dialogs_.last().message;
  EXPECT_NE(dialogs_.last().message.find(result().string()), std::string::npos) << dialogs_.last().message;
  EXPECT_EQ(opener_->opened, (std::vector<std::string>{"pdf\\Imprinted.pdf"}));
  EXPECT_EQ(page_texts(result()).size(), 1u);
}

// A settings file that is a folder or a pipe: the start says changes are not saved, and so it
// is; the print still makes its result, and its box says the settings could not be saved.
TEST_F(ListAndPrint, APrintWhileTheSettingsFileIsNoFileMakesTheResultAndSaysSo) {
  for (const char* kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    state_.reset();
    interp_.reset();
    fs::remove_all(settings_file());
    if (std::string(kind) == "folder") {
      fs::create_directory(settings_file());
    } else {
      ASSERT_EQ(::mkfifo(settings_file().c_str(), 0600), 0);
    }
    dialogs_.shown.clear();
    start();
    ASSERT_EQ(boxes("error"), 1);
    EXPECT_NE(dialogs_.last().message.find("изменения настроек не сохранятся"), std::string::npos)
        << dialogs_.last().message;
    choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n"));
    fs::remove(result());
    dialogs_.shown.clear();
    opener_->opened.clear();
    print();
    ASSERT_EQ(page_texts(result()).size(), 2u);
    ASSERT_EQ(dialogs_.shown.size(), 2u);
    EXPECT_EQ(dialogs_.shown[0].message, toolkit::kPrintDoneMessage);
    EXPECT_EQ(dialogs_.shown[1].kind, "error");
    EXPECT_EQ(dialogs_.shown[1].message.rfind(toolkit::kSettingsNotSavedMessage, 0), 0u) << dialogs_.shown[1].message;
    EXPECT_NE(dialogs_.shown[1].message.find("settings-i.isf"), std::string::npos) << dialogs_.shown[1].message;
    EXPECT_EQ(opener_->opened, std::vector<std::string>{"pdf\\Imprinted.pdf"});
    EXPECT_FALSE(loading_screen_up());
    // Nothing was put in its place.
    EXPECT_EQ(fs::is_directory(settings_file()), std::string(kind) == "folder");
    EXPECT_EQ(fs::is_fifo(settings_file()), std::string(kind) == "pipe");
  }
  fs::remove_all(settings_file());
}

// ---------------------------------------------------------------- stopping a print

// A print of a list whose page format was changed since the last save, with `act` run once
// its loading screen with the stop button stands (from the first pass of the window's idle
// tasks, which the print makes before its first page).
class StopThePrint : public ListAndPrint {
 protected:
  void SetUp() override {
    ListAndPrint::SetUp();
    choose(write_list("class.csv", std::string(kSurnames) + "Иванов;Пётр;1А\nПетрова;Анна;2Б\n"));
    state().page_sizeX_tf.configure({{"-state", "normal"}});
    state().page_sizeX_tf.call("delete", {"0", "end"});
    state().page_sizeX_tf.call("insert", {"0", "200"});  // a save would write it
    settings_before_ = read_bytes(settings_file());
    fs::remove_all(dir_ / "pdf");
    fs::create_directories(dir_ / "pdf");
    dialogs_.shown.clear();
  }
  void when_loading_stands(std::function<void()> act) {
    interp().call({"after", "idle", interp().add_command([this, act = std::move(act)](const tk::Args&) {
                     interp().update_idletasks();  // the screen laid out: its button mapped
                     act();
                   })});
  }
  std::string stop_button() {
    return tk::Widget(interp(), state().shared.frame_loading.child_path("loading_window")).child_path("stop_btn");
  }
  // A click as the pointer makes it, handled when the print next lets the window act.
  void queue_click(const std::string& path) {
    for (const char* event : {"<Enter>", "<ButtonPress-1>", "<ButtonRelease-1>"})
      interp().call({"event", "generate", path, event, "-x", "5", "-y", "5", "-when", "tail"});
  }
  // Nothing of a stopped print is left.
  void expect_nothing_left() {
    EXPECT_TRUE(fs::is_empty(dir_ / "pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "data" / "Imprinted_.pdf"));
    EXPECT_EQ(read_bytes(settings_file()), settings_before_);
    EXPECT_TRUE(opener_->opened.empty());
  }

  std::string settings_before_;
};

TEST_F(StopThePrint, TheButtonEndsThePrintAndLeavesNothing) {
  when_loading_stands([this] {
    ASSERT_EQ(tk::Widget(interp(), stop_button()).cget("-text"), "Остановить");
    queue_click(state().print_btn.path());  // must not start another print
    queue_click(stop_button());
  });
  print();

  ASSERT_EQ(dialogs_.shown.size(), 1u) << dialogs_.last().message;
  EXPECT_EQ(dialogs_.last().kind, "info");
  EXPECT_EQ(dialogs_.last().message, toolkit::kPrintStoppedMessage);
  expect_nothing_left();
  EXPECT_FALSE(loading_screen_up());
  EXPECT_EQ(state().shared.print_session, nullptr);

  // The window is as before: the next print runs to its end and saves the settings.
  dialogs_.shown.clear();
  print();
  EXPECT_EQ(dialogs_.last().message, toolkit::kPrintDoneMessage);
  EXPECT_EQ(page_texts(result()).size(), 2u);
  EXPECT_NE(read_bytes(settings_file()), settings_before_);
}

TEST_F(StopThePrint, TheCloseBoxAsksAndNoLetsThePrintGoOnYesStopsAndCloses) {
  for (const std::string answer : {"no", "yes"}) {
    fs::remove_all(dir_ / "pdf");
    fs::create_directories(dir_ / "pdf");
    settings_before_ = read_bytes(settings_file());
    dialogs_.shown.clear();
    opener_->opened.clear();
    dialogs_.answer(answer);
    when_loading_stands([this] {
      // The close box, handled with the window's events while the pages are made.
      interp().call({"after", "idle", interp().call({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
    });
    print();

    ASSERT_GE(dialogs_.shown.size(), 2u) << answer;
    EXPECT_EQ(dialogs_.shown[0].kind, "yes_no");
    EXPECT_EQ(dialogs_.shown[0].message, toolkit::kStopAndCloseQuestion);
    if (answer == "no") {
      EXPECT_EQ(dialogs_.last().message, toolkit::kPrintDoneMessage);
      EXPECT_EQ(page_texts(result()).size(), 2u);
      EXPECT_EQ(Tk_GetNumMainWindows(), 1);
    } else {
      EXPECT_EQ(dialogs_.last().message, toolkit::kPrintStoppedMessage);
      expect_nothing_left();
      EXPECT_EQ(Tk_GetNumMainWindows(), 0) << "closed once the print has stopped";
    }
  }
}

}  // namespace
