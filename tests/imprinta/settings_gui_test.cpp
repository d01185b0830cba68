// The settings document against the real Imprinta window under Xvfb: start-up loads, saves
// from the widgets, the template repair, user files and the reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/main_window/app.hpp"
#include "imprinta/settings/settings.hpp"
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

std::string fixture(const std::string& name) { return read_bytes(fs::path(TEST_FIXTURES_DIR) / name); }

// The shared window fixture with the whole of data/ and a samples/ folder beside the program.
class SettingsWindow : public testing_support::ImprintaWindowTest {
 protected:
  SettingsWindow() : ImprintaWindowTest("imprinta_settings_", {".png", ".ttf"}) {}

  void SetUp() override {
    ImprintaWindowTest::SetUp();
    fs::create_directories(dir / "samples");
  }

  std::string get(const tk::Widget& widget) { return widget.call("get"); }
  std::string working_file() { return read_bytes(dir / "settings-i.isf"); }
  // A list file beside the program, taken as the chosen list (the list reader lives elsewhere).
  void choose_list() {
    write_bytes(dir / "samples" / "list.csv", "A;B\n1;2\n");
    state().filename_csv = (dir / "samples" / "list.csv").string();
  }

  const fs::path& dir = dir_;
  tk::ScriptedDialogs& dialogs = dialogs_;
  std::ostringstream& console = console_;
  std::shared_ptr<platform::RecordingOpener>& opener = opener_;
};

TEST_F(SettingsWindow, FirstStartWritesTheDefaultDocumentAndShowsIt) {
  start();
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_EQ(dialogs.shown.size(), 0u);
  EXPECT_EQ(get(state().page_size_combobox), "А4");
  EXPECT_EQ(get(state().page_sizeX_tf), "210");
  EXPECT_EQ(state().page_sizeY_tf.cget("-state"), "disabled");
  EXPECT_EQ(state().maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(state().csv_lb.cget("-text"), "Список с переменными: НЕ ВЫБРАН");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  for (int n = 1; n <= 4; ++n) {
    imprinta::FixedRowRefs row = state().fixed_row(n);
    EXPECT_EQ(row.text_box.text.call("get", {"1.0", "end"}), "\n");
    EXPECT_EQ(get(row.align_combobox), "По центру");
    EXPECT_EQ(row.tabY_mm.get(), std::to_string(10 * n));
    EXPECT_EQ(row.font_button.cget("-text"), "16, Arial");
  }
  EXPECT_TRUE(state().font_list_shared);
  EXPECT_NE(console.str().find("Версия программы в которой были созданы эти настройки: 1.7"), std::string::npos);
}

TEST_F(SettingsWindow, Version17LoadsIntoTheWidgetsAndSavesBackByteForByte) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  EXPECT_EQ(dialogs.shown.size(), 0u);
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
  EXPECT_EQ(get(state().page_orientation_combobox), "Альбомная");
  EXPECT_EQ(get(state().page_sizeX_tf), "500");
  // A size of one's own is typed in: its entries are open after the load.
  EXPECT_EQ(state().page_sizeX_tf.cget("-state"), "normal");
  EXPECT_EQ(state().page_sizeY_tf.cget("-state"), "normal");
  EXPECT_EQ(state().fixed_parametr_frame_4.text.call("get", {"1.0", "end-1c"}), "Директор\nИ. И. Иванов");
  EXPECT_EQ(get(state().fixed_align_combobox_2), "Произвольное");
  EXPECT_EQ(state().fixed_tabX_tf_2.cget("-state"), "normal");
  EXPECT_EQ(get(state().fixed_tabX_tf_2), "12.5");
  EXPECT_EQ(state().fixed_align_2, "L");
  EXPECT_EQ(state().font_button_1.cget("-text"), "24, Arial");
  EXPECT_EQ(state().color_label_1.cget("-foreground"), "#ff0000");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "0");
  // font_list holds the document's records: a change through it reaches the saved document.
  EXPECT_EQ(*state().font_list[4], settings::read_settings_file("settings-i.isf")[3][4][4]);

  settings::read_and_save_all_settings(state(), "settings-i.isf");
  EXPECT_EQ(working_file(), fixture("settings-i-1.7-nolist.isf"));
  EXPECT_NE(console.str().find("Запись настроек прошла успешно!"), std::string::npos);

  (*state().font_list[2])[0] = "Times";
  settings::read_and_save_all_settings(state(), "settings-i.isf");
  EXPECT_EQ(settings::read_settings_file("settings-i.isf")[3][2][4][0], "Times");
}

// The template repair: the answers, and section 2 of the file afterwards.
struct RepairCase {
  std::vector<std::string> answers;  // "<chosen>" stands for the new template's path
  bool kept_flag;                    // [2][1] stays as stored (true) or becomes 0
  bool chosen;                       // a new template was chosen
};

class TemplateRepair : public SettingsWindow, public testing::WithParamInterface<RepairCase> {};

TEST_P(TemplateRepair, AtStartUp) {
  const RepairCase& c = GetParam();
  write_bytes(dir / "samples" / "new.pdf", read_bytes(fs::path(TEST_APP_DIR) / "samples" / "Макет.pdf"));
  const std::string chosen = (dir / "samples" / "new.pdf").string();
  json document = settings::default_settings();
  document[2] = json::array({"Настройки 2-го раздела", true, "C:\\Макеты\\gone.pdf", "C:\\Макеты", "gone.pdf", 1, 2});
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  for (const std::string& answer : c.answers) dialogs.answer(answer == "<chosen>" ? chosen : answer);
  start();
  EXPECT_EQ(dialogs.shown.at(0).title, "ВНИМАНИЕ: Файл макета не найден");
  EXPECT_NE(dialogs.shown.at(0).message.find("C:\\Макеты\\gone.pdf"), std::string::npos);
  const json section = settings::read_settings_file("settings-i.isf")[2];
  EXPECT_EQ(section[1], c.kept_flag ? json(true) : json(0));
  EXPECT_EQ(section[2], c.chosen ? chosen : "НЕ ВЫБРАН");
  EXPECT_EQ(section[3], c.chosen ? (dir / "samples").string() : "НЕ ВЫБРАН");
  EXPECT_EQ(section[4], c.chosen ? "new.pdf" : "НЕ ВЫБРАН");
  // The size the template step left: 0 x 0 without a template, the raster's size with one.
  EXPECT_EQ(section[5], c.chosen ? state().maketXmm : 0);
  EXPECT_EQ(section[6], c.chosen ? state().maketYmm : 0);
  EXPECT_EQ(state().maket_lb.cget("-text"), c.chosen ? "Макет квитанции: new.pdf" : "Макет квитанции: НЕ ВЫБРАН");
  EXPECT_EQ(state().maket_vopros.get(), c.chosen ? "1" : "0");
  EXPECT_EQ(state().icon_delete.canvas.valid() && state().icon_delete.canvas.exists(), c.chosen);
  EXPECT_EQ(state().error, 0);
  EXPECT_NE(console.str().find("Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, TemplateRepair,
                         testing::Values(RepairCase{{"no"}, true, false}, RepairCase{{"yes", ""}, false, false},
                                         RepairCase{{"yes", "<chosen>"}, true, true}));

TEST_F(SettingsWindow, DamagedWorkingFileIsKeptAsideAtStartUp) {
  write_bytes(dir / "settings-i.isf", "[[\"\u0412\u0441\u0435\", \"1.7\"]");
  start();
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_EQ(dialogs.last().title, "Ошибка");
  EXPECT_NE(dialogs.last().message.find("settings-i.isf.bad"), std::string::npos);
  EXPECT_EQ(read_bytes(dir / "settings-i.isf.bad"), "[[\"\u0412\u0441\u0435\", \"1.7\"]");
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_EQ(get(state().page_size_combobox), "А4");
}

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
    console.str("");
    dialogs.answer((dir / "samples" / c.typed).string());
    settings::save_settings_in_user_file(state());
    EXPECT_TRUE(fs::exists(dir / "samples" / c.written)) << c.typed;
    EXPECT_EQ(console.str().find("Не обнаружено расширение файла") != std::string::npos, c.extension_line);
    EXPECT_NE(console.str().find("Сохранен пользовательский файл настроек"), std::string::npos);
    EXPECT_EQ(state().file_settings, "settings-i.isf");
    EXPECT_EQ(settings::read_settings_file((dir / "samples" / c.written).string())[4][1], state().filename_csv);
  }
  EXPECT_EQ(dialogs.file_requests.at(0).title, "Сохранить файл");
  EXPECT_EQ(working_file(), before);
  EXPECT_FALSE(state().frame_loading.valid() && state().frame_loading.exists());

  // Cancelled: nothing written. A folder that does not exist: a box, and the working name again.
  dialogs.answer("");
  settings::save_settings_in_user_file(state());
  dialogs.answer((dir / "missing" / "x").string());
  settings::save_settings_in_user_file(state());
  EXPECT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("x.isf"), std::string::npos);
  EXPECT_EQ(state().file_settings, "settings-i.isf");
  EXPECT_EQ(working_file(), before);
}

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
    dialogs = tk::ScriptedDialogs();
    dialogs.answer(user.string());
    settings::load_settings_from_user_file(state());
    EXPECT_EQ(dialogs.count("info"), c.notice ? 1 : 0) << c.version;
    if (c.notice) {
      EXPECT_EQ(dialogs.last().title, "Инфо");
    }
    EXPECT_EQ(working_file(), read_bytes(user));
    EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
    EXPECT_EQ(state().file_settings, "settings-i.isf");
    EXPECT_EQ(dialogs.file_requests.at(0).title, "Открыть файл настроек");
  }
}

TEST_F(SettingsWindow, LoadingACentredRowOverAFreeOneLocksItsXAtZero) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  ASSERT_EQ(state().fixed_tabX_tf_2.cget("-state"), "normal");
  json document = json::parse(fixture("settings-i-1.7-nolist.isf"));
  document[3][2][1] = "По центру";  // X stays "12.5" in the file
  const fs::path user = dir / "samples" / "centred.isf";
  write_bytes(user, settings::settings_text(document));
  dialogs.answer(user.string());
  settings::load_settings_from_user_file(state());
  EXPECT_EQ(get(state().fixed_align_combobox_2), "По центру");
  EXPECT_EQ(get(state().fixed_tabX_tf_2), "0");
  EXPECT_EQ(state().fixed_tabX_tf_2.cget("-state"), "disabled");
  EXPECT_EQ(state().fixed_align_2, "C");
}

TEST_F(SettingsWindow, UnreadableUserFileChangesNothing) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  const std::string before = working_file();
  const json settings_before = state().settings_all;
  write_bytes(dir / "samples" / "broken.isf", "{\"no\": \"settings\"}");
  dialogs.answer((dir / "samples" / "broken.isf").string());
  settings::load_settings_from_user_file(state());
  ASSERT_EQ(dialogs.count("error"), 1);
  EXPECT_NE(dialogs.last().message.find("broken.isf"), std::string::npos);
  EXPECT_EQ(working_file(), before);
  EXPECT_EQ(state().settings_all, settings_before);
  EXPECT_EQ(state().file_settings, "settings-i.isf");
  EXPECT_EQ(get(state().page_size_combobox), "Свой размер");
  EXPECT_FALSE(state().frame_loading.valid() && state().frame_loading.exists());
}

TEST_F(SettingsWindow, UserLoadWithAMissingTemplateRepairsBothFiles) {
  start();
  json document = settings::default_settings();
  document[2][2] = "C:\\gone.pdf";
  const fs::path user = dir / "samples" / "mine.isf";
  write_bytes(user, settings::settings_text(document));
  dialogs.answer(user.string());
  dialogs.answer("no");
  settings::load_settings_from_user_file(state());
  const json repaired = settings::read_settings_file(user.string());
  EXPECT_EQ(repaired[2][2], "НЕ ВЫБРАН");
  EXPECT_EQ(working_file(), read_bytes(user));
}

TEST_F(SettingsWindow, ResetDeclinedChangesNothing) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7-nolist.isf"));
  start();
  dialogs.answer("no");
  settings::reset_settings(state());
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
  ASSERT_TRUE(state().icon_delete.canvas.exists());
  choose_list();
  state().print_btn.configure({{"-state", "normal"}});
  state().checkbutton_max_variable_enabled.set("0");
  state().color_label_2.configure({{"-foreground", "#123456"}});

  dialogs.answer("yes");
  settings::reset_settings(state());
  EXPECT_EQ(dialogs.last().title, "Сброс настроек");
  EXPECT_EQ(dialogs.last().message, "Все настройки программы сброшены!");
  EXPECT_EQ(working_file(), fixture("settings-i-default.isf"));
  EXPECT_FALSE(state().icon_delete.canvas.exists());
  EXPECT_EQ(state().icon_delete_status, "off");
  EXPECT_FALSE(state().variable_parametr_frame.exists());
  EXPECT_EQ(state().print_btn.cget("-state"), "disabled");
  EXPECT_EQ(state().checkbutton_max_variable_enabled.get(), "1");
  EXPECT_EQ(state().color_label_2.cget("-foreground"), "#000000");
  EXPECT_EQ(state().filename_csv, "НЕ ВЫБРАН");
  EXPECT_EQ(state().filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(get(state().page_size_combobox), "А4");
  EXPECT_EQ(state().fixed_parametr_frame_1.text.call("get", {"1.0", "end"}), "\n");
  EXPECT_EQ(state().total_people, 0);
  EXPECT_EQ(state().variable_zone, "off");
}

}  // namespace
