// Cifron's settings document in the real window: the start-up load, a saved document loaded and
// saved again, the missing template and font, damaged files, the user files and the reset.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cifron/options/options.hpp"
#include "cifron/settings/settings.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "support/cifron_window_test.hpp"
#include "support/doc_fixtures.hpp"
#include "support/test_files.hpp"
#include "toolkit/settings_file.hpp"

namespace {

namespace fs = std::filesystem;
namespace settings = cifron::settings;
using nlohmann::json;
using testing_support::read_bytes;
using testing_support::write_bytes;

// The base class supplies dir_, dialogs_, start(), state(), mark() and lines_since_mark(). Files
// go into dir_ and answers into dialogs_ before the call that uses them, because the start-up load
// already reads the working file and may open dialogs.
class CifronSettings : public testing_support::CifronWindowTest {
 protected:
  static fs::path fixture(const std::string& name) { return fs::path(TEST_FIXTURES_DIR) / name; }
  fs::path working() const { return dir_ / "settings-c.csf"; }
  // Puts a fixture (or a document) in place of the working file before start().
  void use_working(const std::string& name) { fs::copy_file(fixture(name), working()); }
  // Writes a well-formed document through the toolkit writer, for tests that change single values.
  // Text that must not parse goes in through write_bytes instead.
  void use_document(const json& document) { toolkit::write_settings_file(working().string(), document); }
  static json read_document(const fs::path& path) { return json::parse(read_bytes(path)); }
  // The template the template fixture names, made present: a one-page A4 PDF, which the load
  // rasterises.
  void make_template() {
    // The folder is spelled as in the stored path "smples/maket.pdf". Under any other name the
    // load would not find the template and would ask for a new one.
    fs::create_directories(dir_ / "smples");
    doc_test::make_pdf((dir_ / "smples" / "maket.pdf").string(), {{}});
  }
  // Compares whole lines, not parts of them, and looks only at what was logged after the last
  // mark(), so output from an earlier step cannot satisfy the check.
  bool has_line(const std::string& line) const {
    for (const auto& each : lines_since_mark()) {
      if (each == line) return true;
    }
    return false;
  }
  // valid() comes first so that exists() is not called on a canvas that was never created. An icon
  // that was created and later destroyed fails the second test.
  bool cancel_icon_shown() {
    const tk::Widget& canvas = state().shared.icon_delete.canvas;
    return canvas.valid() && canvas.exists();
  }
  // A ttk widget keeps "disabled" as a state flag, and instate answers "1" when it is set.
  // cget("-state") does not follow that flag, so the checkbuttons are checked here and the plain
  // entries and labels through cget.
  bool themed_disabled(const tk::Widget& box) { return box.call("instate", {"disabled"}) == "1"; }
};

// No working file is put in place before start(), so the file compared below can only come from
// the start-up itself. File, in-memory document and widgets are then checked separately, since
// each could be wrong alone.
TEST_F(CifronSettings, FirstStartWritesTheDefaultFileAndLoadsItIntoTheWidgets) {
  const auto begun = std::chrono::steady_clock::now();
  start();
  // The times are printed and not checked, so a slow machine cannot fail the test.
  std::cout << "start-up: "
            << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count() << " ms"
            << std::endl;
  auto& s = state();
  // Comparing bytes rather than parsed JSON also catches changes in spacing, key order or encoding
  // of the written file.
  EXPECT_EQ(read_bytes(working()), read_bytes(fixture("settings-c-default.csf")));
  EXPECT_EQ(s.file_settings, "settings-c.csf");
  EXPECT_EQ(s.settings_version, "1.7");
  EXPECT_EQ(s.settings_all, settings::default_settings());
  EXPECT_EQ(dialogs_.shown.size(), 0u);
  // stack order on; several per sheet off, with its counts, labels and stack-order box locked
  EXPECT_EQ(s.type_numeration_vopros.get(), "да");
  EXPECT_EQ(s.duplicat_vopros.get(), "нет");
  // Pointers let entries and labels, which are separate members of the state, share one check. The
  // widget path in the message tells which of them failed.
  for (const auto* widget : {&s.total_duplicat_onX_tf, &s.total_duplicat_onY_tf, &s.total_duplicat_onX_lb,
                             &s.total_duplicat_onY_lb, &s.lb_type_numeration, &s.lb_group, &s.lb_crop}) {
    EXPECT_EQ(widget->cget("-state"), "disabled") << widget->path();
  }
  EXPECT_TRUE(themed_disabled(s.checkbutton_type_numeration));
  EXPECT_EQ(s.group_vopros.get(), "нет");
  EXPECT_TRUE(themed_disabled(s.checkbutton_group));
  EXPECT_EQ(s.crop_vopros.get(), "нет");
  EXPECT_TRUE(themed_disabled(s.checkbutton_crop));
  EXPECT_EQ(s.mode_preview.get(), "Отображать весь лист");
  EXPECT_TRUE(themed_disabled(s.mode_preview_checkbutton));
  EXPECT_EQ(s.maket_vopros.get(), "нет");
  EXPECT_EQ(s.maket_lb.cget("-text"), "Макет квитанции: НЕ ВЫБРАН");
  EXPECT_FALSE(cancel_icon_shown());
  EXPECT_EQ(s.page_orientation, "P");
  EXPECT_EQ(s.error, 0);

  // the load itself, once more over the same window
  const auto load_begun = std::chrono::steady_clock::now();
  // No expectation follows this second load. It runs over widgets that are already filled and
  // locked, and has to return normally for its time to be printed.
  cifron::settings::read_and_load_all_settings(s, s.file_settings);
  std::cout << "settings load: "
            << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - load_begun).count() << " ms"
            << std::endl;
}

// The round trip goes from file to widgets to a second file. A value dropped, reformatted or
// reordered on the way shows up as a byte difference, even in sections whose widgets are not
// checked one by one.
TEST_F(CifronSettings, ASavedDocumentLoadsIntoTheWidgetsAndSavesToTheSameBytes) {
  use_working("settings-c-saved.csf");
  start();
  auto& s = state();
  EXPECT_EQ(dialogs_.shown.size(), 0u);
  EXPECT_EQ(s.seriya_name_tf.call("get"), "АБ");
  EXPECT_EQ(s.seriya_name_tf.cget("-state"), "normal");
  EXPECT_EQ(s.seriya_posX_mm.get(), "10");
  EXPECT_EQ(s.font_size_tf.call("get"), "20");
  EXPECT_EQ(s.font_color_canvas.cget("-background"), "#ff0000");
  EXPECT_EQ(s.end_number_tf.call("get"), "100");
  // A Tk entry ignores insert while it is disabled, so text and state are checked together. With
  // the defaults this same entry is locked; here the stored 5 must be visible and editable.
  EXPECT_EQ(s.total_duplicat_onY_tf.call("get"), "5");
  EXPECT_EQ(s.total_duplicat_onY_tf.cget("-state"), "normal");
  EXPECT_EQ(s.number_copy_tf.call("get"), "3");
  EXPECT_EQ(s.page_size_combobox.call("get"), "Свой размер");
  EXPECT_EQ(s.page_sizeX_tf.cget("-state"), "normal");
  EXPECT_EQ(s.page_sizeX_tf.call("get"), "400");
  EXPECT_EQ(s.page_orientation_combobox.call("get"), "Альбомная");
  // The combobox shows a word while the state keeps a letter: "Альбомная" goes with "L", and the
  // default document gives "P". Both have to change together.
  EXPECT_EQ(s.page_orientation, "L");
  // The bare name ends up in dir_, beside the working file. Saving under another name leaves the
  // loaded file untouched for comparison.
  cifron::settings::read_and_save_all_settings(s, "again.csf");
  EXPECT_EQ(read_bytes(dir_ / "again.csf"), read_bytes(fixture("settings-c-saved.csf")));
  EXPECT_EQ(s.settings_all, read_document(fixture("settings-c-saved.csf")));
}

TEST_F(CifronSettings, AFilterRefusesAStoredValueAndLeavesTheEntryEmpty) {
  json document = read_document(fixture("settings-c-saved.csf"));
  // Section 2, element 2 is the font size and section 3, element 2 the series. The fixture holds
  // "20" and "АБ" there, so an empty entry below means the new value was refused whole: "12.5" is
  // not cut to "12" or "125".
  document[2][2] = "12.5";
  document[3][2] = "A1";
  use_document(document);
  start();
  EXPECT_EQ(state().font_size_tf.call("get"), "");
  EXPECT_EQ(state().seriya_name_tf.call("get"), "");
}

// Which file names the missing template: the working file at start-up, or a user file.
enum class Where { working, user };

// Runs six cases: two places the document can come from, times three ways to answer. Refusing the
// question and cancelling the file dialog must end alike, with the template cleared in the file
// and in the window.
TEST_F(CifronSettings, AMissingTemplateIsAskedForAndTheAnswerWrittenBack) {
  struct Case {
    Where where;
    // "new" is replaced by the path of the PDF made for the case, and an empty string stands for a
    // cancelled file dialog. The field dialogs counts the question and the dialog after it, but
    // not the one that opens a user file.
    std::vector<std::string> answers;  // the question, then the dialog
    bool chosen;
    int dialogs;
  };
  const Case cases[] = {
      {Where::working, {"yes", "new"}, true, 2}, {Where::working, {"yes", ""}, false, 2},
      {Where::working, {"no"}, false, 1},        {Where::user, {"yes", "new"}, true, 2},
      {Where::user, {"yes", ""}, false, 2},      {Where::user, {"no"}, false, 1},
  };
  for (const auto& c : cases) {
    // The pointer difference is the index of the case in the array, so a failure names its row
    // from 0 to 5.
    SCOPED_TRACE(std::to_string(&c - cases));
    // Gives the case a window and directory of its own. The pair keeps the calls balanced, since
    // gtest runs SetUp before the body and TearDown after it. References into the old state must
    // not be kept, which is why s is taken only after the load.
    TearDown();
    SetUp();
    dialogs_.shown.clear();
    fs::create_directories(dir_ / "smples");
    const std::string chosen = (dir_ / "smples" / "new.pdf").string();
    doc_test::make_pdf(chosen, {{}});
    fs::path read_file = working();
    if (c.where == Where::user) {
      // The window first starts on defaults. Its dialogs are then dropped from the list, and the
      // path of the user file is queued first because the open dialog comes before the template
      // question.
      start();
      read_file = dir_ / "smples" / "user.csf";
      fs::copy_file(fixture("settings-c-template.csf"), read_file);
      dialogs_.shown.clear();
      dialogs_.answer(read_file.string());
    } else {
      use_working("settings-c-template.csf");
    }
    // Answers are used up in the order queued. For a user file with {"yes", "new"} that is the
    // path of user.csf, then "yes", then the path of new.pdf.
    for (const auto& answer : c.answers) dialogs_.answer(answer == "new" ? chosen : answer);
    mark();
    if (c.where == Where::user) {
      cifron::settings::load_settings_from_user_file(state());
    } else {
      start();
    }
    auto& s = state();
    const auto question = settings::template_question("smples/maket.pdf");
    // In the user case shown[0] is the open dialog, so the question is at 1 and the template
    // dialog at 2. At start-up they are at 0 and 1.
    const std::size_t at = c.where == Where::user ? 1 : 0;
    // Has to be an ASSERT, because the lines below index the list: a user case with two dialogs
    // needs at least three entries.
    ASSERT_GE(dialogs_.shown.size(), at + c.dialogs);
    EXPECT_EQ(dialogs_.shown[at].kind, "yes_no");
    EXPECT_EQ(dialogs_.shown[at].title, "ВНИМАНИЕ: Файл макета не найден");
    EXPECT_EQ(dialogs_.shown[at].title, question.first);
    EXPECT_EQ(dialogs_.shown[at].message,
              "Файл макета:\n\nsmples/maket.pdf\n\nуказанный в настройках программы, не найден. \nОн перемещён или "
              "удалён.\n\nХотите выбрать файл макета заново?");
    if (c.dialogs == 2) {
      EXPECT_EQ(dialogs_.shown[at + 1].title, "Открыть файл");
    }
    EXPECT_TRUE(has_line("Файл макета, указанный в настройках, не найден."));
    // The rewrite is logged even when no template was chosen, as the document then stores "НЕ
    // ВЫБРАН" in place of the missing path.
    EXPECT_TRUE(has_line("Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"));
    const json rewritten = read_document(read_file);
    // read_file is the document that named the missing template, so a user's own file is rewritten
    // as well, not just the working one. Element 2 of section 1 holds the template path.
    EXPECT_EQ(rewritten[1][2], c.chosen ? chosen : "НЕ ВЫБРАН");
    EXPECT_EQ(s.filename_maket, c.chosen ? chosen : "НЕ ВЫБРАН");
    EXPECT_EQ(s.maket_vopros.get(), c.chosen ? "да" : "нет");
    EXPECT_EQ(cancel_icon_shown(), c.chosen);
    EXPECT_EQ(s.maket_lb.cget("-text"), std::string("Макет квитанции: ") + (c.chosen ? "new.pdf" : "НЕ ВЫБРАН"));
    EXPECT_EQ(fs::is_regular_file(dir_ / "data" / "maket_n.png"), c.chosen);  // rasterised once chosen
    EXPECT_EQ(s.file_settings, "settings-c.csf");
    EXPECT_EQ(s.error, 0);
    if (c.where == Where::user) {
      // A user load also puts the document into the working file, so the next start finds the same
      // settings and no longer names the missing template.
      EXPECT_EQ(read_document(working()), rewritten);
      // the user load unlocks the preview mode once a template is chosen
      EXPECT_EQ(themed_disabled(s.mode_preview_checkbutton), !c.chosen);
    } else {
      // Start-up leaves the preview mode locked even when a template was just chosen, unlike the
      // user load above.
      EXPECT_TRUE(themed_disabled(s.mode_preview_checkbutton));
    }
  }
}

TEST_F(CifronSettings, AMissingFontIsNamedInAnInfoBoxAndReplacedByArial) {
  json document = read_document(fixture("settings-c-saved.csf"));
  // Name and path are both changed, as they are stored apart in section 2, elements 1 and 5. The
  // fallback must replace both, and the combobox too.
  document[2][1] = "Гарнитура";
  document[2][5] = "data\\garnitura.ttf";
  use_document(document);
  start();
  const auto notice = settings::missing_font_notice("Гарнитура");
  ASSERT_EQ(dialogs_.count("info"), 1);
  EXPECT_EQ(dialogs_.last().title, "Инфо");
  EXPECT_EQ(dialogs_.last().title, notice.first);
  EXPECT_EQ(dialogs_.last().message, notice.second);
  // Comparing with missing_font_notice alone would also pass if that function left the name out of
  // its text.
  EXPECT_NE(dialogs_.last().message.find("Гарнитура"), std::string::npos);
  EXPECT_EQ(state().font_name, "Arial");
  EXPECT_EQ(state().font_path, "data\\arial.ttf");
  EXPECT_EQ(state().font_name_combobox.call("get"), "Arial");
}

TEST_F(CifronSettings, ResetAfterYesLoadsTheDefaultsAndAfterNoChangesNothing) {
  make_template();
  use_working("settings-c-template.csf");
  start();
  auto& s = state();
  // These two conditions make the test meaningful: template and grouping are on, so a reset to the
  // defaults is visible in the window.
  ASSERT_TRUE(cancel_icon_shown());
  ASSERT_EQ(s.group_vopros.get(), "да");

  dialogs_.answer("no");
  mark();
  cifron::settings::reset_settings(s);
  // The two are the question and the notice that follows it. The count relies on a start without
  // dialogs, which make_template() ensures.
  EXPECT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.last().kind, "info");
  EXPECT_EQ(dialogs_.last().title, "Сброс настроек");
  EXPECT_EQ(dialogs_.last().message, "Операция отменена. Все настройки остались прежними.");
  // An empty log means that neither a save nor a preview refresh took place after "no".
  EXPECT_TRUE(lines_since_mark().empty());
  EXPECT_TRUE(cancel_icon_shown());
  EXPECT_EQ(read_bytes(working()), read_bytes(fixture("settings-c-template.csf")));

  dialogs_.shown.clear();
  dialogs_.answer("yes");
  mark();
  cifron::settings::reset_settings(s);
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].title, "Подтвержение операции");
  EXPECT_EQ(dialogs_.shown[0].message, "Вы дествительно хотите сбросить все настройки?");
  EXPECT_EQ(dialogs_.last().title, "Сброс настроек");
  EXPECT_EQ(dialogs_.last().message, "Все настройки программы сброшены.");
  EXPECT_FALSE(cancel_icon_shown());
  EXPECT_EQ(s.filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(s.mode_preview.get(), "Отображать весь лист");
  EXPECT_TRUE(themed_disabled(s.mode_preview_checkbutton));
  EXPECT_EQ(s.group_vopros.get(), "нет");
  EXPECT_EQ(read_bytes(working()), read_bytes(fixture("settings-c-default.csf")));
  EXPECT_TRUE(has_line("Запись настроек по-умолчанию прошла успешно!"));
  // The preview refresh comes last, after the defaults are written. The path has a capital A here,
  // while the missing-font fallback gives "data\arial.ttf", and the comparison is case-sensitive.
  EXPECT_EQ(fold_refreshes(lines_since_mark()).back(), "refresh_sample(\"Arial\", \"data\\Arial.ttf\")");
}

// Four steps share one window: save, cancelled save, load, cancelled load. Each starts with
// mark(), and the last compares with the working file the third one left, so their order matters.
TEST_F(CifronSettings, UserSaveAndLoadAndTheirCancelledDialogs) {
  start();
  auto& s = state();
  fs::create_directories(dir_ / "smples");
  const std::string mine = (dir_ / "smples" / "mine").string();

  // save under a name without the extension
  dialogs_.answer(mine);
  mark();
  cifron::settings::save_settings_in_user_file(s);
  // The first logged line is the path as chosen, still without extension. The whole list is
  // compared, so an added, missing or moved line fails the test.
  EXPECT_EQ(
      lines_since_mark(),
      (std::vector<std::string>{mine, "Не обнаружено расширение файла в выбранном имени файла - добавляю расширение",
                                "Запись настроек прошла успешно!", "Сохранен пользовательский файл настроек",
                                "Удаляю заставку загрузки"}));
  EXPECT_EQ(dialogs_.last().kind, "save");
  EXPECT_EQ(dialogs_.last().title, "Сохранить файл");
  EXPECT_TRUE(fs::exists(mine + ".csf"));
  // A user save must not leave its own name here, or a later save to s.file_settings would go to
  // the user's file instead of the working one.
  EXPECT_EQ(s.file_settings, "settings-c.csf");
  EXPECT_FALSE(s.shared.frame_loading.exists());

  // a cancelled save writes nothing
  mark();
  // No answer is queued, so the file dialog counts as cancelled. The loading screen must still be
  // removed, or it would stay over the window.
  cifron::settings::save_settings_in_user_file(s);
  EXPECT_EQ(lines_since_mark(), std::vector<std::string>{"Удаляю заставку загрузки"});
  EXPECT_EQ(s.file_settings, "settings-c.csf");

  // a load of an older version's document: the notice, then the working file holds it
  json older = read_document(fixture("settings-c-saved.csf"));
  older[0][1] = "1.6";
  // This document has "нет" where the font path belongs. The load turns it into "data\arial.ttf",
  // as the refresh line shows, without a missing-font box: only the open dialog and the version
  // notice appear.
  older[2][5] = "нет";
  const std::string old_file = (dir_ / "smples" / "old.csf").string();
  toolkit::write_settings_file(old_file, older);
  dialogs_.shown.clear();
  dialogs_.answer(old_file);
  mark();
  cifron::settings::load_settings_from_user_file(s);
  const auto lines = fold_refreshes(lines_since_mark());
  // The checks below reach back to lines.size() - 3. Four lines also keep the first line distinct
  // from the last three.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "Загружен файл с пользовательскими настройками");
  EXPECT_EQ(lines[lines.size() - 3], "Запись настроек прошла успешно!");
  EXPECT_EQ(lines[lines.size() - 2], "refresh_sample(\"Arial\", \"data\\arial.ttf\")");
  EXPECT_EQ(lines.back(), "Удаляю заставку загрузки");
  const auto notice = settings::version_notice();
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].title, "Открыть файл");
  EXPECT_EQ(dialogs_.shown[1].title, notice.first);
  EXPECT_EQ(dialogs_.shown[1].message, notice.second);
  // The load keeps the version the document came with and does not raise it to 1.7. The working
  // file then holds that same document.
  EXPECT_EQ(s.settings_version, "1.6");
  EXPECT_EQ(read_document(working()), s.settings_all);
  EXPECT_EQ(s.seriya_name_tf.call("get"), "АБ");
  EXPECT_EQ(s.file_settings, "settings-c.csf");

  // a cancelled load loads nothing and still refreshes the preview
  const std::string before = read_bytes(working());
  dialogs_.shown.clear();
  mark();
  cifron::settings::load_settings_from_user_file(s);
  EXPECT_EQ(fold_refreshes(lines_since_mark()),
            (std::vector<std::string>{"refresh_sample(\"Arial\", \"data\\arial.ttf\")", "Удаляю заставку загрузки"}));
  EXPECT_EQ(read_bytes(working()), before);
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

// The answer is "yes", but the chosen file is unreadable. Unlike a refusal, this must not clear
// the stored template: the window goes on without one while the file keeps its old path.
TEST_F(CifronSettings, ATemplateChosenForTheMissingOneThatCannotBeReadLeavesTheOldOneNamed) {
  use_working("settings-c-template.csf");
  const std::string before = read_bytes(working());
  fs::create_directories(dir_ / "smples");
  const std::string broken = (dir_ / "smples" / "broken.pdf").string();
  // The file opens with a PDF header and holds no PDF structure after it, so it fails when its
  // content is read.
  write_bytes(broken, "%PDF-1.4\nэто не PDF");
  dialogs_.answer("yes");
  dialogs_.answer(broken);
  start();
  auto& s = state();
  ASSERT_EQ(dialogs_.count("error"), 1);
  const std::string message = dialogs_.last().message;
  // A position of 0 means the message begins with this text, not merely contains it.
  EXPECT_EQ(message.find("Выбранный макет «" + broken + "» не удалось прочитать"), 0u) << message;
  EXPECT_NE(message.find("в файле настроек по-прежнему указан прежний макет «smples/maket.pdf»"), std::string::npos)
      << message;
  // "он остался" belongs to the message for a stored template that exists but cannot be drawn.
  // Here the old template is missing, so the other wording must be used.
  EXPECT_EQ(message.find("он остался"), std::string::npos) << message;
  // What the box says: the document still names the old template, so the next start asks again.
  EXPECT_EQ(read_bytes(working()), before);
  EXPECT_EQ(s.filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(s.maket_lb.cget("-text"), "Макет квитанции: НЕ ВЫБРАН");
  EXPECT_FALSE(cancel_icon_shown());
  // Plays the next start with the same document, which was just shown to equal the fixture. s
  // belongs to the earlier window, so only dialogs_ is read from here on.
  TearDown();
  SetUp();
  dialogs_.shown.clear();
  use_working("settings-c-template.csf");
  start();
  ASSERT_GE(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].title, "ВНИМАНИЕ: Файл макета не найден");
}

TEST_F(CifronSettings, AUserLoadWithoutTemplateRemovesTheCancelIcon) {
  make_template();
  use_working("settings-c-template.csf");
  start();
  ASSERT_TRUE(cancel_icon_shown());
  // The folder smples already exists because make_template() created it. The saved fixture names
  // no template, so loading it has to take away the one from start-up.
  fs::copy_file(fixture("settings-c-saved.csf"), dir_ / "smples" / "plain.csf");
  dialogs_.answer((dir_ / "smples" / "plain.csf").string());
  cifron::settings::load_settings_from_user_file(state());
  EXPECT_FALSE(cancel_icon_shown());
  EXPECT_EQ(state().filename_maket, "НЕ ВЫБРАН");
  EXPECT_TRUE(themed_disabled(state().mode_preview_checkbutton));
}

// The three cases are text that is not JSON, a document without its last section, and one with a
// section cut short. The last two parse correctly, so only a check of the document's shape can
// reject them.
TEST_F(CifronSettings, ADamagedWorkingFileIsSetAsideAndTheDefaultsLoaded) {
  json eight = settings::default_settings();
  eight.erase(eight.size() - 1);
  json no_grouping = read_document(fixture("settings-c-saved.csf"));
  // After the first erase the following element moves down to index 4, so the two equal lines
  // remove the original elements 4 and 5.
  no_grouping[5].erase(4);
  no_grouping[5].erase(4);
  const std::string cases[] = {"{ not json", settings::settings_text(eight), settings::settings_text(no_grouping)};
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.substr(0, 40));
    TearDown();
    SetUp();
    dialogs_.shown.clear();
    write_bytes(working(), bytes);
    start();
    // The damaged bytes are kept unchanged under the .bad name, so the user's content is not lost
    // when the defaults take over the working name.
    EXPECT_EQ(read_bytes(dir_ / "settings-c.csf.bad"), bytes);
    EXPECT_EQ(read_bytes(working()), read_bytes(fixture("settings-c-default.csf")));
    EXPECT_EQ(state().settings_all, settings::default_settings());
    ASSERT_EQ(dialogs_.count("error"), 1);
    EXPECT_EQ(dialogs_.last().title, "Ошибка");
    EXPECT_NE(dialogs_.last().message.find("settings-c.csf"), std::string::npos);
    EXPECT_EQ(state().duplicat_vopros.get(), "нет");
  }
}

// A damaged user file is handled differently from a damaged working file: it is not renamed, no
// defaults are loaded, and the current settings stay in memory, in the widgets and on disk.
TEST_F(CifronSettings, ADamagedUserFileChangesNothingAndTheWindowGoesOn) {
  use_working("settings-c-saved.csf");
  start();
  auto& s = state();
  fs::create_directories(dir_ / "smples");
  const fs::path damaged = dir_ / "smples" / "damaged.csf";
  write_bytes(damaged, "[[1, 2], not json");
  // Must be a copy. s is a reference to the live state, so comparing s.settings_all with a
  // reference to itself would always pass.
  const json before = s.settings_all;
  const std::string working_before = read_bytes(working());
  dialogs_.answer(damaged.string());
  cifron::settings::load_settings_from_user_file(s);
  ASSERT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_NE(dialogs_.last().message.find("damaged.csf"), std::string::npos);
  EXPECT_EQ(s.settings_all, before);
  EXPECT_EQ(read_bytes(working()), working_before);
  EXPECT_EQ(s.seriya_name_tf.call("get"), "АБ");
  EXPECT_FALSE(s.shared.frame_loading.exists());
  EXPECT_EQ(s.file_settings, "settings-c.csf");
  EXPECT_FALSE(fs::exists(damaged.string() + ".bad"));
}

TEST_F(CifronSettings, AFailedUserSaveSaysSoAndPutsTheWorkingFileBack) {
  start();
  auto& s = state();
  // The folder does not exist, so the write fails after the dialog has returned a name. The
  // loading screen and the working file name must be restored on this path too.
  dialogs_.answer((dir_ / "no_such_folder" / "mine.csf").string());
  cifron::settings::save_settings_in_user_file(s);
  ASSERT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_FALSE(s.shared.frame_loading.exists());
  EXPECT_EQ(s.file_settings, "settings-c.csf");
}

// The option sections after a document with a template, 2 × 5 grouped copies, crop marks and
// a series; CIFRON_SETTINGS_SCREENSHOT names the picture file to take of the screen.
TEST_F(CifronSettings, ATemplateWithGroupedCopiesCropMarksAndSeries) {
  make_template();
  use_working("settings-c-template.csf");
  start();
  auto& s = state();
  EXPECT_EQ(dialogs_.shown.size(), 0u);
  EXPECT_TRUE(cancel_icon_shown());
  // The label shows the file name without its folder, "maket.pdf" for the stored
  // "smples/maket.pdf".
  EXPECT_EQ(s.maket_lb.cget("-text"), "Макет квитанции: maket.pdf");
  EXPECT_EQ(s.group_vopros.get(), "да");
  EXPECT_EQ(s.crop_vopros.get(), "да");
  EXPECT_EQ(s.lb_crop.cget("-state"), "normal");
  EXPECT_FALSE(themed_disabled(s.checkbutton_group));
  EXPECT_EQ(s.seriya_name_tf.cget("-state"), "normal");
  EXPECT_EQ(s.total_duplicat_onX_tf.call("get"), "2");
  EXPECT_EQ(s.total_duplicat_onY_tf.call("get"), "5");
  EXPECT_EQ(s.mode_preview.get(), "Отображать только макет");
  if (const char* picture = std::getenv("CIFRON_SETTINGS_SCREENSHOT")) {
    // Lets Tk finish pending drawing, so the picture shows the final window. The import command
    // captures the root window of the X display; without the variable the test takes no picture.
    interp().update();
    const std::string command = std::string("import -window root '") + picture + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

// A stored template whose page cannot be drawn: the start says the settings file keeps it, and
// so it does through every save (the first print's included) until the user removes a template.
TEST_F(CifronSettings, AStoredTemplateThatCannotBeDrawnStaysInTheDocumentUntilTheUserChanges) {
  fs::create_directories(dir_ / "smples");
  // The template is present, so the start must not ask for a missing file. It fails only when the
  // page is drawn, and shows a single message.
  fs::copy_file(fixture("bad-input/template_box_1e10_cifron.pdf"), dir_ / "smples" / "template_box_1e10_cifron.pdf");
  use_working("bad-input/csf_tpl_box_1e10.csf");
  const std::string stored = read_bytes(working());
  // Section 1 is taken before start() as the reference for the later saves. The window reports "НЕ
  // ВЫБРАН" after the failure, so a save built from the window alone would overwrite it.
  const json section = settings::read_settings_file(working().string())[1];
  start();
  auto& s = state();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].message.find("в файле настроек он остался"), std::string::npos);
  EXPECT_EQ(s.filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(read_bytes(working()), stored);

  // The print without the template writes its result and saves the settings: section 1 stays.
  s.print_btn.call("invoke");
  interp().update();
  EXPECT_TRUE(fs::is_regular_file(dir_ / "pdf" / "Numbers-1-100.pdf"));
  EXPECT_EQ(settings::read_settings_file(working().string())[1], section);
  // Any save, the user's own file too.
  cifron::settings::read_and_save_all_settings(s, "user.csf");
  EXPECT_EQ(settings::read_settings_file((dir_ / "user.csf").string())[1], section);
  // Once the user removes the template, the document says so.
  cifron::options::delete_selected_maket(s);
  EXPECT_EQ(settings::read_settings_file(working().string())[1][2], "НЕ ВЫБРАН");
  // A further save must not bring the old section back. Element 1 is the yes/no flag and element 2
  // the path, and both have to say that there is no template.
  cifron::settings::read_and_save_all_settings(s, s.file_settings);
  EXPECT_EQ(settings::read_settings_file(working().string())[1][1], "нет");
  EXPECT_EQ(settings::read_settings_file(working().string())[1][2], "НЕ ВЫБРАН");
}

}  // namespace
