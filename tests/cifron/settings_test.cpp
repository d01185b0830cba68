/*
 * Checks how a settings document, a JSON array of nine sections, is built, validated, loaded into
 * a plan and saved again. Load tests mostly take the default document, change a few elements, pass
 * it to plan_load with a FakeServices that answers the dialogs, and compare fields of the returned
 * plan. Answers have to be queued before that call, because the load asks for them while it runs.
 * Tests that touch files use the CifronFolder fixture, which makes a temporary folder the working
 * directory, so a relative name such as settings-c.csf lands there. Elements are named by section
 * and position: 2.4 is document[2][4], and position 0 holds the section's title.
 */
#include "cifron/settings/settings.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace fs = std::filesystem;
namespace settings = cifron::settings;
using nlohmann::json;

using testing_support::lines_of;
using testing_support::read_bytes;
using testing_support::write_bytes;

// Gives the shape of a document without its values. The title counts as an element, so section 0,
// a title and a version, gives 2.
std::vector<std::size_t> section_lengths(const json& document) {
  std::vector<std::size_t> lengths;
  for (const json& section : document) lengths.push_back(section.size());
  return lengths;
}

// Compares whole lines, not parts of them, so a test can look for one console message without
// fixing what else is printed or in which order.
bool has_line(const std::string& console, const std::string& line) {
  for (const std::string& each : lines_of(console)) {
    if (each == line) return true;
  }
  return false;
}

// A working folder of its own: data/ with the own Arial font, smples/ with a template.
class CifronFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test's name does the
    // same for the tests within one process.
    dir = fs::temp_directory_path() / ("cifron_settings_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run can have this very name. Clearing
    // it first matters to tests that count the entries or expect a file to be absent.
    fs::remove_all(dir);
    fs::create_directories(dir / "smples");
    // Empty files are enough, since the font rules tested here ask only whether a path exists. The
    // lower-case name matters: one test stores the path as data\Arial.ttf and expects this file to
    // be found.
    write_bytes(dir / "data" / "arial.ttf", "");
    write_bytes(dir / "data" / "timesbd.ttf", "");
    write_bytes(dir / "smples" / "maket.pdf", "%PDF-1.4\n");
    write_bytes(dir / "smples" / "other.pdf", "%PDF-1.4\n");
    platform::set_working_dir(dir);
  }
  void TearDown() override {
    // The process goes on with other tests, so the setting made in SetUp is cleared before the
    // folder it names is deleted.
    platform::set_working_dir({});
    fs::remove_all(dir);
  }
  std::string template_path() const { return (dir / "smples" / "maket.pdf").string(); }
  // The default document naming a template and a saved section 1 (print option "да").
  json with_template(const std::string& path) const {
    json document = settings::default_settings();
    // The stored folder, name and size (100 x 200) differ from the real template and from the 210
    // x 297 that FakeServices reports. A test can therefore tell a value copied from the document
    // from one the load worked out.
    document[1] = json::array({"Настройки 1-го раздела", "да", path, "folder", "name.pdf", 100, 200});
    return document;
  }
  fs::path dir;
};

// The load's neighbours: scripted boxes, a console, and a raster that sets sizes or fails.
struct FakeServices : settings::LoadServices {
  // Holds the answers queued by a test and records the boxes shown, so a test can check both what
  // was asked and that nothing was asked.
  tk::ScriptedDialogs scripted;
  std::ostringstream out;
  // Width and height reported for a template. A successful load puts them in maketXmm and maketYmm
  // in place of the stored numbers.
  std::pair<long long, long long> raster_size{210, 297};
  bool raster_fails = false;
  // The paths passed to the raster, in call order. A path is recorded before the failure below is
  // thrown, so a failed attempt counts too.
  std::vector<std::string> rasterised;

  tk::Dialogs& dialogs() override { return scripted; }
  std::ostream& console() override { return out; }
  // Uses the real path check on the fixture's files, so the handling of stored backslashes and
  // letter case is tested along with the load.
  bool exists(const std::string& path) override { return settings::stored_path_exists(path); }
  std::pair<long long, long long> rasterise_template(const std::string& filename_maket) override {
    rasterised.push_back(filename_maket);
    // The load has to catch this and carry its text into a notice;
    // ATemplateThatCannotBeRasterisedIsLeftOutForThisRun looks for these words.
    if (raster_fails) throw std::runtime_error("страница 1 не читается");
    return raster_size;
  }
};

// What the widgets hold once a plan is applied, as a save reads them (the size combobox keeps
// its start-up selection "А4" when the plan selects nothing).
settings::SettingsSnapshot widgets_after(const settings::LoadPlan& plan) {
  // The order of both tables is the meaning of the plan's indexes: size 2 is the own size,
  // orientation 1 is landscape. Reordering them would make a reloaded document save other texts
  // than it was read from.
  static const char* const sizes[] = {"А4", "А3", "Свой размер"};
  static const char* const orientations[] = {"Портретная", "Альбомная"};
  settings::SettingsSnapshot v;
  v.maket_vopros = plan.maket_vopros;
  v.filename_maket = plan.filename_maket;
  v.maketXmm = plan.maketXmm;
  v.maketYmm = plan.maketYmm;
  v.font_name = plan.font_name;
  v.font_size = plan.font_size;
  v.font_color_RGB = plan.font_color_RGB;
  v.font_color_HEX = plan.font_color_HEX;
  v.font_path = plan.font_path;
  v.seriya_vopros = plan.seriya_vopros;
  // Entries that can be locked carry a text and a normal flag in the plan. A save reads only the
  // text, so the value in a locked entry is saved as well.
  v.seriya_name = plan.seriya_name.text;
  v.seriya_posX_mm = plan.seriya_posX_mm.text;
  v.seriya_posY_mm = plan.seriya_posY_mm.text;
  v.first_number = plan.first_number;
  v.end_number = plan.end_number;
  v.total_digits = plan.total_digits;
  v.number_posX_mm = plan.number_posX_mm;
  v.number_posY_mm = plan.number_posY_mm;
  v.duplicat_vopros = plan.duplicat_vopros;
  v.total_duplicat_onX = plan.total_duplicat_onX.text;
  v.total_duplicat_onY = plan.total_duplicat_onY.text;
  v.group_vopros = plan.group_vopros;
  v.type_numeration_vopros = plan.type_numeration_vopros;
  v.number_copy_vopros = plan.number_copy_vopros;
  v.number_copy = plan.number_copy.text;
  v.page_size = sizes[plan.page_size_index.value_or(0)];
  v.page_sizeX = plan.page_sizeX.text;
  v.page_sizeY = plan.page_sizeY.text;
  v.page_orientation = orientations[plan.page_orientation_index];
  v.setup_mode = plan.setup_mode;
  v.mode_preview = plan.mode_preview;
  v.crop_vopros = plan.crop_vopros;
  return v;
}

// The section cut to its first `keep` elements.
void cut(json& section, std::size_t keep) {
  while (section.size() > keep) section.erase(section.size() - 1);
}

// ---------------------------------------------------------------- the document

TEST(CifronSettingsDocument, DefaultBytesAreTheFixture) {
  const std::string bytes = settings::settings_text(settings::default_settings());
  EXPECT_EQ(bytes, read_bytes(fs::path(TEST_FIXTURES_DIR) / "settings-c-default.csf"));
  // A second check beside the fixture: if the defaults and the fixture file are edited together, a
  // change in length still shows here.
  EXPECT_EQ(bytes.size(), 1684u);
  EXPECT_EQ(section_lengths(settings::default_settings()), (std::vector<std::size_t>{2, 9, 6, 5, 6, 4, 3, 5, 3}));
  // Each call builds lists of its own.
  json first = settings::default_settings();
  // The change is made inside the nested colour list 2.3, the place where a list shared between
  // two calls would show through.
  first[2][3][0] = 255;
  EXPECT_EQ(settings::default_settings()[2][3][0], 0);
}

TEST_F(CifronFolder, CreateSettingsFileWritesTheDefaultsAndSaysSo) {
  // Starts with foreign content to show that the call replaces the caller's document instead of
  // adding to it.
  json all = json::array({"old"});
  std::ostringstream out;
  settings::create_settings_file(all, "settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(all, settings::default_settings());
  EXPECT_EQ(read_bytes(dir / "settings-c.csf"), settings::settings_text(all));
  EXPECT_EQ(out.str(), "Запись настроек по-умолчанию прошла успешно!\n");
}

TEST_F(CifronFolder, DefaultsLoadedThenSavedTakeTheSavedForm) {
  FakeServices services;
  // Runs the whole circle: the default document becomes a plan, the plan becomes widget values,
  // and those are saved. No dialog answer is queued, because the default document names no
  // template and so leads to no question.
  const settings::LoadPlan plan = settings::plan_load(settings::default_settings(), "settings-c.csf", services);
  json all;
  std::ostringstream out;
  settings::save_settings(widgets_after(plan), all, "settings-c.csf", out);
  // The saved form differs in shape from the default 2, 9, 6, 5, 6, 4, 3, 5, 3. Section 1 shrinks
  // from 9 elements to 7, section 5 grows from 4 to 6 by the choices 5.4 and 5.5, and section 8
  // grows from 3 to 4 by the crop marks 8.3.
  EXPECT_EQ(section_lengths(all), (std::vector<std::size_t>{2, 7, 6, 5, 6, 6, 3, 5, 4}));
  const std::string first = read_bytes(dir / "settings-c.csf");
  EXPECT_EQ(first.size(), 1710u);
  EXPECT_EQ(out.str(), "Запись настроек прошла успешно!\n");
  // Widgets hold texts, so the size 16 is saved as "16" and the colour list as the text "(0, 0,
  // 0)". The load has to accept both forms.
  EXPECT_EQ(all[2], json::array({"Настройки 2-го раздела", "Arial", "16", "(0, 0, 0)", "#000000", "data\\Arial.ttf"}));
  EXPECT_EQ(all[5], json::array({"Настройки 5-го раздела", "нет", "1", "1", "нет", "да"}));
  // The default stores the orientation in lower case. The load turned it into index 0, and the
  // save writes the widget's own spelling with a capital letter.
  EXPECT_EQ(all[7], json::array({"Настройки 7-го раздела", "А4", "210", "297", "Портретная"}));
  EXPECT_EQ(all[8], json::array({"Дополнительные настройки", "full", "Отображать весь лист", "нет"}));

  // The saved document loads to the same widgets, and saving it again gives the same bytes.
  FakeServices again;
  const settings::LoadPlan reloaded =
      settings::plan_load(settings::read_settings_file("settings-c.csf"), "settings-c.csf", again);
  settings::save_settings(widgets_after(reloaded), all, "settings-c.csf", out);
  EXPECT_EQ(read_bytes(dir / "settings-c.csf"), first);
}

TEST_F(CifronFolder, SaveSplitsTheTemplatePathAndKeepsEveryText) {
  // The folder 1.3 and the name 1.4 are derived from the full path at save time: "D:/maket.pdf"
  // gives "D:/" and "maket.pdf". Other texts pass through as typed, so an empty first number stays
  // empty and "12.5" stays a text.
  settings::SettingsSnapshot values;
  values.maket_vopros = "да";
  values.filename_maket = "D:/maket.pdf";
  values.maketXmm = 90;
  values.first_number = "";
  values.number_posX_mm = "12.5";
  const json document = settings::build_settings_document(values);
  EXPECT_EQ(document[1], json::array({"Настройки 1-го раздела", "да", "D:/maket.pdf", "D:/", "maket.pdf", 90, 0}));
  EXPECT_EQ(document[4][1], "");
  EXPECT_EQ(document[4][4], "12.5");
  // A snapshot with nothing filled in describes a document without a template: "нет", the words
  // "НЕ ВЫБРАН" for path, folder and name, and a size of 0 by 0.
  EXPECT_EQ(settings::build_settings_document({})[1],
            json::array({"Настройки 1-го раздела", "нет", "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}));
}

TEST_F(CifronFolder, AFailedSaveKeepsTheOldFile) {
  write_bytes(dir / "settings-c.csf", "old bytes");
  // Files may grow to 100 bytes only: the write fails half way, as on a full disk.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Going over the file size limit raises SIGXFSZ, whose default action ends the process. With the
  // signal ignored, the write returns an error instead, which the save can report.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards; an unprivileged process could not undo a lowered hard limit.
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  json all;
  std::ostringstream out;
  // The outcome is kept in a flag and judged after the limit and the signal handler are restored.
  // A fatal assertion in between would leave the test early and make later writes in this process
  // fail.
  bool thrown = false;
  try {
    settings::save_settings({}, all, "settings-c.csf", out);
  } catch (const toolkit::UserError& error) {
    thrown = true;
    EXPECT_NE(std::string(error.what()).find("settings-c.csf"), std::string::npos);
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(thrown);
  // The old bytes can survive a write that stops half way only if the new text goes to another
  // file first and takes this name once it is complete.
  EXPECT_EQ(read_bytes(dir / "settings-c.csf"), "old bytes");
  EXPECT_EQ(section_lengths(all).size(), 9u);  // settings_all is the new document all the same
  // The success line belongs after the finished write, so a failed save prints nothing and reports
  // through the exception alone.
  EXPECT_EQ(out.str(), "");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3);  // data, smples, settings-c.csf: no temporary file is left behind
}

// ---------------------------------------------------------------- values

TEST(CifronSettingsValues, FolderAndFileSplit) {
  // Separators at the end of the folder are dropped unless the folder is a root.
  // "D:/work/maket.pdf" gives "D:/work", while "D:/", "/" and the share "//srv/share/" keep
  // theirs, because without it they would name something else. Both slash directions count,
  // doubled ones are dropped together, and a bare name gives an empty folder.
  const struct {
    std::string path, folder, file;
  } cases[] = {
      {"D:/maket.pdf", "D:/", "maket.pdf"},
      {"D:/work/maket.pdf", "D:/work", "maket.pdf"},
      {"maket.pdf", "", "maket.pdf"},
      {"/x.pdf", "/", "x.pdf"},
      {"//srv/share/x.pdf", "//srv/share/", "x.pdf"},
      {"//srv/share/dir/x.pdf", "//srv/share/dir", "x.pdf"},
      {"\\\\srv\\share\\x.pdf", "\\\\srv\\share\\", "x.pdf"},
      {"D:\\work\\\\x.pdf", "D:\\work", "x.pdf"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings::split_folder_file(c.path), std::pair(c.folder, c.file)) << c.path;
  }
}

TEST(CifronSettingsValues, FontsOfOlderAndCurrentDocuments) {
  // In documents older than 1.7, element 2.5 is not a path but a bold flag, "да" or "нет". Name
  // and flag together pick one row of a fixed table, which supplies the full font name and its
  // file.
  const struct {
    std::string name, flag, font_name, font_path;
  } older[] = {
      {"Arial", "да", "Arial Bold", "data\\arialbd.ttf"},
      {"Arial", "нет", "Arial", "data\\arial.ttf"},
      {"Times", "да", "Times New Roman Bold", "data\\timesbd.ttf"},
      {"Times", "нет", "Times New Roman", "data\\times.ttf"},
  };
  // Denies every path, so a font accepted with it cannot have been accepted for its file.
  const auto nothing_exists = [](const std::string&) { return false; };
  for (const auto& c : older) {
    const settings::FontChoice font = settings::load_font(c.name, c.flag, 1.6, nothing_exists);
    EXPECT_EQ(font.font_name, c.font_name) << c.name << c.flag;
    EXPECT_EQ(font.font_path, c.font_path) << c.name << c.flag;
    EXPECT_FALSE(font.missing);  // the older format is not tested for files
  }
  // A pair the table does not hold is a missing font, not a flag taken for a file.
  for (const auto& [name, flag] : {std::pair{"Verdana", "да"}, std::pair{"Arial", "1"}, std::pair{"arial", "да"}}) {
    // The table is matched exactly, so "arial" in lower case and the flag "1" find no row. The
    // result is then plain Arial with missing set, whatever the flag said.
    const settings::FontChoice font = settings::load_font(name, flag, 1.1, nothing_exists);
    EXPECT_TRUE(font.missing) << name;
    EXPECT_EQ(font.font_name, "Arial");
    EXPECT_EQ(font.font_path, "data\\arial.ttf");
  }
  // The current format keeps a font whose file exists, and replaces one whose file is gone.
  const auto only_verdana = [](const std::string& path) { return path == "C:/fonts/verdana.ttf"; };
  EXPECT_EQ(settings::load_font("Verdana", "C:/fonts/verdana.ttf", 1.7, only_verdana).font_name, "Verdana");
  // Version 1.8 follows the same rule as 1.7: from 1.7 upwards, element 2.5 is a path and is
  // tested for existence.
  const settings::FontChoice gone = settings::load_font("Verdana", "C:/fonts/gone.ttf", 1.8, only_verdana);
  EXPECT_TRUE(gone.missing);
  EXPECT_EQ(gone.font_path, "data\\arial.ttf");
  EXPECT_EQ(settings::missing_font_notice("Verdana").second,
            "Программа обнаружила, что вы выбранный шрифт Verdana не существует на этом компьютере.\nПрограмма "
            "заменила его на шрифт Arial.");
}

TEST(CifronSettingsValues, VersionRules) {
  // version_number returns an optional that is empty unless the whole text is a number, as "1.7a"
  // shows below; it is dereferenced here only for texts that parse. The font rule then compares
  // numbers, with 1.7 itself counting as current.
  EXPECT_TRUE(settings::has_font_path(*settings::version_number("1.7")));
  EXPECT_TRUE(settings::has_font_path(*settings::version_number("2.0")));
  EXPECT_FALSE(settings::has_font_path(*settings::version_number("1.6")));
  EXPECT_FALSE(settings::has_font_path(*settings::version_number("1.10")));  // the number 1.1
  EXPECT_FALSE(settings::version_number("1.7a"));
  EXPECT_FALSE(settings::reads_grouping("1.0"));
  EXPECT_TRUE(settings::reads_grouping("1.00"));  // the rule compares texts
  // Like the grouping rule, the notice goes by the text: "1.70" is the same number as "1.7" and
  // still brings the notice.
  EXPECT_FALSE(settings::shows_version_notice("1.7"));
  EXPECT_TRUE(settings::shows_version_notice("1.70"));
}

TEST(CifronSettingsValues, ColoursAsTkTakesThemAndTheirComponents) {
  // Accepted are a # and 3, 6, 9 or 12 hex digits, an equal share for each component. A single
  // digit is doubled, so "#abc" gives aa, bb, cc, that is 170, 187, 204. Longer shares keep their
  // first two digits: "#ff8000fff" splits into ff8, 000, fff and gives 255, 0, 255. Colour names
  // and a trailing space are refused.
  const struct {
    std::string colour, rgb;
  } cases[] = {
      {"#ff0000", "(255, 0, 0)"},
      {"#000000", "(0, 0, 0)"},
      {"#1A2b3C", "(26, 43, 60)"},
      {"#f00", "(255, 0, 0)"},
      {"#abc", "(170, 187, 204)"},
      {"#ff8000fff", "(255, 0, 255)"},
      {"#ffff80000000", "(255, 128, 0)"},
      {"#ff00", ""},
      {"ff0000", ""},
      {"#gg0000", ""},
      {"red", ""},
      {"", ""},
      {"#", ""},
      {"#ff0000 ", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings::rgb_text(c.colour), c.rgb) << c.colour;
    // The two functions have to agree: a colour is accepted exactly when it has components, so a
    // checked document never yields an empty RGB text.
    EXPECT_EQ(settings::is_colour_text(c.colour), !c.rgb.empty()) << c.colour;
  }
}

// ---------------------------------------------------------------- the damage check

TEST(CifronSettingsCheck, DamagedDocumentsAreRefusedBeforeAnythingChanges) {
  // Each row breaks one thing in a fresh default document. Whether an element is required can
  // depend on others: with 5.1 set to "да", a 1.7 document needs the grouping 5.4, which the
  // default does not hold. The same change is accepted in a 1.0 document, as the next test shows.
  const struct {
    const char* what;
    std::function<void(json&)> change;
  } damaged[] = {
      {"not nine lists", [](json& d) { d.erase(8); }},
      {"ten lists", [](json& d) { d.push_back(json::array()); }},
      {"a section that is no list", [](json& d) { d[6] = "нет"; }},
      {"a version that is no number", [](json& d) { d[0][1] = "первая"; }},
      {"a version that is a number", [](json& d) { d[0][1] = 1.7; }},
      {"no template path", [](json& d) { cut(d[1], 2); }},
      {"a template path that is no text", [](json& d) { d[1][2] = 0; }},
      {"a template name that is no text", [](json& d) { d[1][4] = json::array(); }},
      {"a width that is no whole number", [](json& d) { d[1][5] = "210.5"; }},
      {"a height that is missing", [](json& d) { cut(d[1], 6); }},
      {"a width beyond any sheet", [](json& d) { d[1][5] = 1e12; }},
      {"a font name that is no text", [](json& d) { d[2][1] = 5; }},
      {"a font size that is a list", [](json& d) { d[2][2] = json::array({16}); }},
      {"a colour Tk does not take", [](json& d) { d[2][4] = "not-a-colour"; }},
      {"a colour of four digits", [](json& d) { d[2][4] = "#ff00"; }},
      {"a font file that is no text", [](json& d) { d[2][5] = true; }},
      {"series letters missing", [](json& d) { cut(d[3], 2); }},
      {"a number entry that is null", [](json& d) { d[4][5] = nullptr; }},
      {"a copy count that is an object", [](json& d) { d[5][3] = json::object(); }},
      {"several copies without the grouping", [](json& d) { d[5][1] = "да"; }},
      {"a repeat count missing", [](json& d) { d[6].erase(2); }},
      {"an orientation missing", [](json& d) { d[7].erase(4); }},
      {"a preview mode missing", [](json& d) { d[8].erase(2); }},
  };
  for (const auto& c : damaged) {
    json document = settings::default_settings();
    c.change(document);
    // check_document returns the problem as a text, and an empty text means the document can be
    // loaded. The rows ask only that some problem is found; the exact wording is fixed by the two
    // comparisons below.
    EXPECT_NE(settings::check_document(document), "") << c.what;
  }
  EXPECT_EQ(settings::check_document(json::array({1, 2})), "документ должен быть списком из девяти разделов");
  json colour = settings::default_settings();
  colour[2][4] = "not-a-colour";
  EXPECT_EQ(settings::check_document(colour), "элемент 2.4 должен быть цветом вида #rrggbb, а в нём «not-a-colour»");
}

TEST(CifronSettingsCheck, WhatTheLoadDoesNotReadMayBeAnything) {
  const struct {
    const char* what;
    std::function<void(json&)> change;
  } usable[] = {
      {"the default document", [](json&) {}},
      {"the titles and the unread elements",
       [](json& d) {
         // Beside the title, these are elements the load works out anew. The choice 1.1 follows
         // from what becomes of the template, and the components 2.3 are computed from the hex
         // colour 2.4.
         d[1][0] = 1;
         d[1][1] = json::array();
         d[1][3] = nullptr;
         d[2][3] = json::object();
       }},
      {"texts where the default has numbers",
       [](json& d) {
         // Entry values may be numbers or texts, even empty or fractional ones, because the
         // entry's own filter decides later what it shows. "210.5" passes here as the sheet width
         // 7.2 but is refused as the template width 1.5.
         d[2][2] = "16";
         d[4][1] = "";
         d[7][2] = "210.5";
       }},
      {"the three short colour forms", [](json& d) { d[2][4] = "#FfF"; }},
      {"a twelve-digit colour", [](json& d) { d[2][4] = "#ffff00000000"; }},
      {"several copies in a version 1.0 document",
       [](json& d) {
         d[0][1] = "1.0";
         d[5][1] = "да";
       }},
      {"several copies with the grouping",
       [](json& d) {
         // The default section 5 has four elements, so this push fills position 5.4, the grouping.
         // Leaving it out would make the row one of the damaged documents.
         d[5][1] = "да";
         d[5].push_back("да");
       }},
      {"a stack order and crop marks of any kind",
       [](json& d) {
         d[5].push_back("нет");
         d[5].push_back(json::array());
         d[8].push_back(json::object());
       }},
      {"a whole number as a float or a text",
       [](json& d) {
         // For the template size, a float passes although it has a fraction, and a text passes
         // with spaces around a whole number. A text with a fraction, such as "210.5", does not.
         d[1][5] = 210.9;
         d[1][6] = " 297 ";
       }},
      {"an older version text", [](json& d) { d[0][1] = "1.10"; }},
  };
  for (const auto& c : usable) {
    json document = settings::default_settings();
    c.change(document);
    EXPECT_EQ(settings::check_document(document), "") << c.what;
  }
}

TEST_F(CifronFolder, AFileThatCannotBeUsedIsNamedAndLeftAlone) {
  json deep = json::array();
  // Each round wraps the value in one more list. With the list it starts from, that makes 41
  // levels, and the brackets added in the table below make 42, which the reader has to refuse for
  // its depth.
  for (int i = 0; i < 40; ++i) deep = json::array({deep});
  const struct {
    std::string bytes, words;
  } cases[] = {
      {"{not json", "это не документ JSON"},
      {"[" + deep.dump() + "]", "вложены глубже"},
      {settings::settings_text(json::array({json::array({"Все настройки", "1.7"})})), "девяти разделов"},
  };
  for (const auto& c : cases) {
    write_bytes(dir / "user.csf", c.bytes);
    try {
      settings::read_settings_file("user.csf");
      // Reached only if the read did not throw. The try block is used instead of EXPECT_THROW
      // because the title and the message of the error are checked as well.
      ADD_FAILURE() << "no error for " << c.words;
    } catch (const toolkit::UserError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.title, "Ошибка");
      EXPECT_NE(message.find("«user.csf»"), std::string::npos) << message;
      EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
    // These are the user's own files, so a failed read must not rename, repair or overwrite them.
    // The working file is treated differently, as the next test shows.
    EXPECT_EQ(read_bytes(dir / "user.csf"), c.bytes);
  }
  EXPECT_THROW(settings::read_settings_file("smples"), toolkit::UserError);  // a folder
}

TEST_F(CifronFolder, ADamagedWorkingFileIsKeptAsideAndTheDefaultsTakeItsPlace) {
  write_bytes(dir / "settings-c.csf", "[[\"Все настройки\"");
  std::ostringstream out;
  // Where read_settings_file throws, this reader returns a usable document in any case and
  // describes what happened in problem. The damaged bytes are kept under the name with .bad added
  // before the defaults are written in their place.
  const toolkit::WorkingDocument working = settings::read_working_settings_file("settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(working.document, settings::default_settings());
  EXPECT_EQ(read_bytes(dir / "settings-c.csf.bad"), "[[\"Все настройки\"");
  EXPECT_EQ(read_bytes(dir / "settings-c.csf"), settings::settings_text(settings::default_settings()));
  EXPECT_NE(working.problem.find("settings-c.csf.bad"), std::string::npos) << working.problem;

  // A usable working file is taken as it is.
  json saved = settings::default_settings();
  // One changed value tells the saved document apart from the defaults, so a reader that fell back
  // to them would be noticed.
  saved[4][1] = "7";
  write_bytes(dir / "settings-c.csf", settings::settings_text(saved));
  const toolkit::WorkingDocument again = settings::read_working_settings_file("settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(again.document, saved);
  EXPECT_EQ(again.problem, "");

  // A folder of that name stays where it is: the defaults are used.
  fs::remove(dir / "settings-c.csf");
  fs::create_directory(dir / "settings-c.csf");
  const toolkit::WorkingDocument folder = settings::read_working_settings_file("settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(folder.document, settings::default_settings());
  EXPECT_TRUE(fs::is_directory(dir / "settings-c.csf"));
  // Nothing could be written under a name that a folder holds, so the caller learns from problem
  // that the defaults exist only in memory.
  EXPECT_NE(folder.problem, "");
}

// ---------------------------------------------------------------- the load: template and font

TEST_F(CifronFolder, TemplateOutcomes) {
  const std::string there = template_path();
  const std::string gone = (dir / "smples" / "gone.pdf").string();
  const std::string chosen = (dir / "smples" / "other.pdf").string();
  const struct {
    const char* what;
    std::string stored;
    std::vector<std::string> answers;
    // How the template step ended: 0 when nothing had to be repaired, 1 when the stored template
    // was not found and the user declined or chose another, 2 when the user agreed to choose but
    // cancelled the file dialog.
    int error;
    std::string filename_maket, cut, vopros, label;
    long long x, y;
    // One flag for two results, since both need a usable template: the raster runs once and the
    // cancel icon appears. Without a stored template neither happens, and the plan keeps the
    // stored size 100 x 200.
    bool raster_and_icon;
  } cases[] = {
      {"no template stored", "НЕ ВЫБРАН", {}, 0, "НЕ ВЫБРАН", "name.pdf", "нет", "НЕ ВЫБРАН", 100, 200, false},
      {"the template exists", there, {}, 0, there, "name.pdf", "да", "name.pdf", 210, 297, true},
      {"missing; yes; a file chosen", gone, {"yes", chosen}, 1, chosen, "other.pdf", "да", "other.pdf", 210, 297, true},
      {"missing; yes; cancelled", gone, {"yes", ""}, 2, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "нет", "НЕ ВЫБРАН", 0, 0, false},
      {"missing; no", gone, {"no"}, 1, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "нет", "НЕ ВЫБРАН", 0, 0, false},
      {"an empty path counts as missing", "", {"no"}, 1, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "нет", "НЕ ВЫБРАН", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeServices services;
    // Answers are used up in the order of the boxes: first "yes" or "no" to the question, then the
    // path for the file dialog. An empty path stands for a cancelled dialog.
    for (const std::string& answer : c.answers) services.scripted.answer(answer);
    const settings::LoadPlan plan = settings::plan_load(with_template(c.stored), "user.csf", services);
    EXPECT_EQ(plan.error, c.error);
    EXPECT_EQ(plan.filename_maket, c.filename_maket);
    EXPECT_EQ(plan.filename_maket_cut, c.cut);
    EXPECT_EQ(plan.maket_vopros, c.vopros);
    EXPECT_EQ(plan.maket_lb, "Макет квитанции: " + c.label);
    EXPECT_EQ(plan.maketXmm, c.x);
    EXPECT_EQ(plan.maketYmm, c.y);
    EXPECT_EQ(services.rasterised.size(), c.raster_and_icon ? 1u : 0u);
    EXPECT_EQ(plan.cancel_icon, c.raster_and_icon);
    EXPECT_EQ(services.scripted.count("yes_no"), c.error == 0 ? 0 : 1);
    EXPECT_EQ(plan.filename_maket_path.has_value(), c.error != 0);  // the folder is set by a repair only
  }
}

TEST_F(CifronFolder, TheQuestionAndTheDialogOfAMissingTemplate) {
  FakeServices services;
  services.scripted.answer("yes");
  services.scripted.answer("");
  // The stored path is in Windows form, and the question below has to show it exactly as stored,
  // not converted for this system.
  settings::plan_load(with_template("D:\\work\\gone.pdf"), "user.csf", services);
  // The question and the file dialog are both logged in shown. The details of the file dialog are
  // kept separately in file_requests.
  ASSERT_EQ(services.scripted.shown.size(), 2u);
  EXPECT_EQ(services.scripted.shown[0].title, "ВНИМАНИЕ: Файл макета не найден");
  EXPECT_EQ(services.scripted.shown[0].message,
            "Файл макета:\n\nD:\\work\\gone.pdf\n\nуказанный в настройках программы, не найден. \nОн перемещён или "
            "удалён.\n\nХотите выбрать файл макета заново?");
  ASSERT_EQ(services.scripted.file_requests.size(), 1u);
  const tk::FileDialogRequest& request = services.scripted.file_requests[0];
  EXPECT_EQ(request.title, "Открыть файл");
  EXPECT_EQ(fs::path(request.initial_dir), dir / "smples");
  ASSERT_EQ(request.file_types.size(), 1u);
  EXPECT_EQ(request.file_types[0].label, "Файлы макетов");
  EXPECT_EQ(request.file_types[0].patterns, "*.pdf *.PDF");
  EXPECT_TRUE(has_line(services.out.str(), "Файл макета, указанный в настройках, не найден."));
}

TEST_F(CifronFolder, ARepairIsWrittenBackToTheFileThatWasRead) {
  const std::string gone = (dir / "smples" / "gone.pdf").string();
  const std::string chosen = (dir / "smples" / "other.pdf").string();
  json document = with_template(gone);
  document[1].push_back("extra");  // later elements of the section stay
  document[3][2] = "БВ";           // and every other section as the load left it
  {
    SCOPED_TRACE("error 1, declined: 1.1 kept");
    FakeServices services;
    services.scripted.answer("no");
    const settings::LoadPlan plan = settings::plan_load(document, "user.csf", services);
    // Declining leaves 1.1 at "да" in the document, although the plan itself goes on without a
    // template. The cancelled dialog further down sets it to "нет".
    const json expected =
        json::array({"Настройки 1-го раздела", "да", "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0, "extra"});
    EXPECT_EQ(plan.settings_all[1], expected);
    EXPECT_TRUE(plan.rewritten);
    EXPECT_EQ(settings::read_settings_file("user.csf"), plan.settings_all);
    EXPECT_FALSE(fs::exists(dir / "settings-c.csf"));  // the user's file, not the working file
    EXPECT_TRUE(has_line(services.out.str(),
                         "Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"));
    EXPECT_EQ(plan.mode_preview, "Отображать весь лист");
    EXPECT_TRUE(plan.disable_mode_preview);
  }
  {
    SCOPED_TRACE("error 1, a new template");
    FakeServices services;
    // A size unlike both the stored 100 x 200 and the usual 210 x 297 proves that the numbers
    // written to 1.5 and 1.6 come from the raster of the chosen file.
    services.raster_size = {148, 105};
    services.scripted.answer("yes");
    services.scripted.answer(chosen);
    const settings::LoadPlan plan = settings::plan_load(document, "user.csf", services);
    EXPECT_EQ(plan.settings_all[1], json::array({"Настройки 1-го раздела", "да", chosen, (dir / "smples").string(),
                                                 "other.pdf", 148, 105, "extra"}));
    EXPECT_EQ(plan.filename_maket_path, (dir / "smples").string());
    EXPECT_EQ(settings::read_settings_file("user.csf")[1], plan.settings_all[1]);
    // After any repair: the whole sheet, the box disabled, also with the new template.
    EXPECT_EQ(plan.mode_preview, "Отображать весь лист");
    EXPECT_TRUE(plan.disable_mode_preview);
  }
  {
    SCOPED_TRACE("error 2: title, нет, НЕ ВЫБРАН three times, 0, 0, later elements kept");
    FakeServices services;
    services.scripted.answer("yes");
    services.scripted.answer("");
    const settings::LoadPlan plan = settings::plan_load(document, "user.csf", services);
    EXPECT_EQ(plan.settings_all[1],
              json::array({"Настройки 1-го раздела", "нет", "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0, "extra"}));
    const json written = settings::read_settings_file("user.csf");
    EXPECT_EQ(written, plan.settings_all);
    EXPECT_EQ(written[3][2], "БВ");
  }
}

TEST_F(CifronFolder, ATemplateThatCannotBeRasterisedIsLeftOutForThisRun) {
  // The content is not even JSON, so a write of any kind would show in the comparison at the end
  // of the loop.
  write_bytes(dir / "user.csf", "untouched");
  const std::string gone = (dir / "smples" / "gone.pdf").string();
  for (const bool repaired : {false, true}) {
    SCOPED_TRACE(repaired ? "a chosen template" : "the stored template");
    FakeServices services;
    services.raster_fails = true;
    if (repaired) {
      services.scripted.answer("yes");
      services.scripted.answer(template_path());
    }
    // The two rounds reach the raster by different ways: once with the stored file, once with the
    // same file chosen in the dialog after the stored one was not found. The outcome has to be
    // equal for both.
    const json document = with_template(repaired ? gone : template_path());
    const settings::LoadPlan plan = settings::plan_load(document, "user.csf", services);
    EXPECT_FALSE(plan.template_chosen());
    EXPECT_EQ(plan.maket_vopros, "нет");
    EXPECT_EQ(plan.maket_lb, "Макет квитанции: НЕ ВЫБРАН");
    EXPECT_FALSE(plan.cancel_icon);
    EXPECT_EQ(plan.maketXmm, 0);
    ASSERT_EQ(plan.notices.size(), 1u);
    EXPECT_EQ(plan.notices[0].title, "Ошибка");
    EXPECT_NE(plan.notices[0].message.find("«" + template_path() + "»"), std::string::npos);
    EXPECT_NE(plan.notices[0].message.find("страница 1 не читается"), std::string::npos);
    // Section 1 still names the stored template, in memory and in the file.
    EXPECT_EQ(plan.settings_all[1], document[1]);
    // A repair counts only once its new template can be drawn. In the second round the document
    // therefore still names the file that was not found.
    EXPECT_FALSE(plan.rewritten);
    EXPECT_EQ(read_bytes(dir / "user.csf"), "untouched");
    EXPECT_FALSE(plan.crop_normal);
    EXPECT_TRUE(plan.disable_mode_preview);
  }
}

TEST_F(CifronFolder, ADamagedDocumentAsksNothingAndWritesNothing) {
  // This template does not exist, so the load would normally ask about it. The bad colour sits in
  // a later section, and the exception without any box shown proves that the whole document is
  // checked before the template step begins.
  json document = with_template("gone.pdf");
  document[2][4] = "not-a-colour";
  FakeServices services;
  EXPECT_THROW(settings::plan_load(document, "user.csf", services), toolkit::UserError);
  EXPECT_TRUE(services.scripted.shown.empty());
  EXPECT_FALSE(fs::exists(dir / "user.csf"));
}

TEST_F(CifronFolder, AWriteBackThatFailsIsToldAndTheLoadGoesOn) {
  FakeServices services;
  services.scripted.answer("no");
  const settings::LoadPlan plan =
      settings::plan_load(with_template("gone.pdf"), (dir / "no-folder" / "user.csf").string(), services);
  // Declining the question calls for a write-back, here into a folder that does not exist. The
  // failure is turned into a notice and rewritten stays false; no exception ends the load.
  EXPECT_FALSE(plan.rewritten);
  ASSERT_EQ(plan.notices.size(), 1u);
  EXPECT_EQ(plan.notices[0].kind, "error");
  EXPECT_NE(plan.notices[0].message.find("user.csf"), std::string::npos);
  EXPECT_EQ(plan.first_number, "1");  // the later sections are planned all the same
}

TEST_F(CifronFolder, TheFontOfTheDocument) {
  // Only arial.ttf and timesbd.ttf exist in the fixture's data folder. The stored "data\Arial.ttf"
  // is found in spite of its capital letter and backslash, and the plan keeps the stored spelling.
  // A replaced font gets the lower-case path instead.
  const struct {
    const char* what;
    std::string version, name, path, font_name, font_path;
    bool notice;
  } cases[] = {
      {"an own font found without case", "1.7", "Arial", "data\\Arial.ttf", "Arial", "data\\Arial.ttf", false},
      {"a font from the other system", "1.7", "Calibri", "C:\\Windows\\Fonts\\calibri.ttf", "Arial", "data\\arial.ttf",
       true},
      {"an older bold Times", "1.6", "Times", "да", "Times New Roman Bold", "data\\timesbd.ttf", false},
      {"1.10 is older", "1.10", "Arial", "нет", "Arial", "data\\arial.ttf", false},
      {"an older pair the table lacks", "1.5", "Verdana", "да", "Arial", "data\\arial.ttf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json document = settings::default_settings();
    document[0][1] = c.version;
    document[2][1] = c.name;
    document[2][5] = c.path;
    document[2][2] = "12.5";
    // Only the hex form is changed here; 2.3 keeps the default black. The RGB text expected below
    // can therefore come only from 2.4.
    document[2][4] = "#ff0000";
    FakeServices services;
    const settings::LoadPlan plan = settings::plan_load(document, "settings-c.csf", services);
    EXPECT_EQ(plan.font_name, c.font_name);
    EXPECT_EQ(plan.font_path, c.font_path);
    EXPECT_EQ(plan.settings_all[2][1], c.font_name);  // the document holds the font the load took
    EXPECT_EQ(plan.settings_all[2][5], c.font_path);
    EXPECT_EQ(plan.font_size, "");  // refused by the size entry's digit filter
    EXPECT_EQ(plan.font_color_HEX, "#ff0000");
    EXPECT_EQ(plan.font_color_RGB, "(255, 0, 0)");
    ASSERT_EQ(plan.notices.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      // The notice names the font the document asked for, not the Arial that took its place.
      EXPECT_EQ(plan.notices[0].message, settings::missing_font_notice(c.name).second);
    }
  }
}

// ---------------------------------------------------------------- the load: the option sections

TEST_F(CifronFolder, TheDefaultDocumentLoads) {
  FakeServices services;
  const settings::LoadPlan plan = settings::plan_load(settings::default_settings(), "settings-c.csf", services);
  EXPECT_EQ(plan.settings_version, "1.7");
  EXPECT_EQ(plan.error, 0);
  EXPECT_FALSE(plan.rewritten);
  EXPECT_EQ(plan.maketXmm, 0);
  EXPECT_EQ(plan.font_size, "16");
  EXPECT_EQ(plan.seriya_vopros, "нет");
  EXPECT_EQ(plan.seriya_name.text, "АА");
  // An option set to "нет" locks its entries but still fills them, so the stored values are there
  // when the user switches the option on.
  EXPECT_FALSE(plan.seriya_name.normal);
  EXPECT_EQ(plan.seriya_posX_mm.text, "20");
  EXPECT_EQ(plan.first_number, "1");
  EXPECT_EQ(plan.end_number, "50");
  EXPECT_EQ(plan.total_digits, "6");
  EXPECT_EQ(plan.number_posX_mm, "50");
  EXPECT_EQ(plan.number_posY_mm, "20");
  EXPECT_EQ(plan.type_numeration_vopros, "да");
  EXPECT_EQ(plan.duplicat_vopros, "нет");
  EXPECT_EQ(plan.total_duplicat_onX.text, "1");
  EXPECT_FALSE(plan.total_duplicat_onX.normal);
  EXPECT_EQ(plan.group_vopros, "нет");
  EXPECT_FALSE(plan.group_normal);
  EXPECT_EQ(plan.number_copy_vopros, "нет");
  EXPECT_EQ(plan.number_copy.text, "1");
  EXPECT_FALSE(plan.number_copy.normal);
  EXPECT_EQ(plan.page_size_index, 0);
  EXPECT_EQ(plan.page_sizeX.text, "210");
  EXPECT_FALSE(plan.page_sizeX.normal);
  EXPECT_EQ(plan.page_orientation_index, 0);  // "портретная" in lower case
  EXPECT_EQ(plan.page_orientation, "P");
  EXPECT_EQ(plan.setup_mode, "full");
  EXPECT_EQ(plan.crop_vopros, "нет");
  EXPECT_FALSE(plan.crop_normal);
  EXPECT_EQ(plan.mode_preview, "Отображать весь лист");  // no template named
  EXPECT_TRUE(plan.disable_mode_preview);
  EXPECT_TRUE(plan.notices.empty());
  EXPECT_TRUE(has_line(services.out.str(), "Версия программы в которой были созданы эти настройки: 1.7"));
  EXPECT_TRUE(has_line(services.out.str(), "Error: 0"));
}

TEST_F(CifronFolder, CopiesGroupingAndCropMarks) {
  // The grouping can be changed only with a template and with the several-copies option on.
  // Version 1.0 ignores a stored 5.4, so its "да" becomes "нет"; six copies then lie in cells and
  // the crop marks are locked too. When the grouping is locked for want of a template, its stored
  // value is kept, whereas a locked crop choice turns into "нет".
  const struct {
    const char* what;
    std::string version;
    bool template_there;
    std::string duplicat, onX, onY;
    // An empty optional means the element is left out of the document, which is a different case
    // from a stored "нет".
    std::optional<std::string> group, crop;
    std::string group_vopros;
    bool group_normal;
    std::string crop_vopros;
    bool crop_normal;
  } cases[] = {
      {"1.0 with a template: grouping available, нет", "1.0", true, "да", "2", "3", "да", "да", "нет", true, "нет",
       false},
      {"1.0 without 5.4 and 8.3", "1.0", true, "да", "2", "3", std::nullopt, std::nullopt, "нет", true, "нет", false},
      {"grouped with a template: the crop choice returns", "1.7", true, "да", "2", "3", "да", "да", "да", true, "да",
       true},
      {"grouped without a template: kept, locked", "1.7", false, "да", "2", "3", "да", "да", "да", false, "нет", false},
      {"one copy per sheet returns the crop choice", "1.7", true, "нет", "2", "3", "нет", "да", "нет", false, "да",
       true},
      {"one copy of several-per-sheet", "1.7", true, "да", "1", "1", "нет", "да", "нет", true, "да", true},
      {"cell layout of six copies: locked", "1.7", true, "да", "2", "3", "нет", "да", "нет", true, "нет", false},
      {"absent crop marks are нет", "1.7", true, "нет", "1", "1", "нет", std::nullopt, "нет", false, "нет", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json document = c.template_there ? with_template(template_path()) : settings::default_settings();
    document[0][1] = c.version;
    // Section 5 is built anew with four elements so that the push below lands on 5.4. In the same
    // way the crop choice lands on 8.3, because the default section 8 has three elements.
    document[5] = json::array({"Настройки 5-го раздела", c.duplicat, c.onX, c.onY});
    if (c.group) document[5].push_back(*c.group);
    if (c.crop) document[8].push_back(*c.crop);
    ASSERT_EQ(settings::check_document(document), "");
    FakeServices services;
    const settings::LoadPlan plan = settings::plan_load(document, "settings-c.csf", services);
    EXPECT_EQ(plan.group_vopros, c.group_vopros);
    EXPECT_EQ(plan.group_normal, c.group_normal);
    EXPECT_EQ(plan.crop_vopros, c.crop_vopros);
    EXPECT_EQ(plan.crop_normal, c.crop_normal);
    EXPECT_EQ(plan.total_duplicat_onX.normal, c.duplicat == "да");
    EXPECT_EQ(plan.type_numeration_vopros, "да");  // 5.5 absent
    // Two loads of one document give one plan: nothing depends on the window before the load.
    FakeServices again;
    const settings::LoadPlan second = settings::plan_load(document, "settings-c.csf", again);
    EXPECT_EQ(second.crop_vopros, plan.crop_vopros);
    EXPECT_EQ(second.crop_normal, plan.crop_normal);
  }
}

TEST_F(CifronFolder, CropMarksFollowTheRuleOfTheOptionsEveryCase) {
  // Crop marks need a template and either one copy on the sheet or grouped copies. One copy means
  // that the option is not "да" or that both counts are 1; "01" counts as 1, but an empty entry is
  // no count. The comparison with "да" is exact, so "Да" is not a grouping and 2 x 3 copies stay
  // locked.
  const struct {
    bool chosen;
    std::string duplicat, onX, onY, group;
    bool available;
  } cases[] = {
      {false, "нет", "1", "1", "нет", false}, {false, "да", "1", "1", "да", false},
      {true, "нет", "3", "2", "нет", true},   {true, "", "", "", "нет", true},
      {true, "да", "1", "1", "нет", true},    {true, "да", "01", "1", "нет", true},
      {true, "да", "2", "1", "нет", false},   {true, "да", "", "1", "нет", false},
      {true, "да", "1.0", "1", "нет", false},  // refused by the digit filter: no count
      {true, "да", "2", "3", "да", true},     {true, "да", "2", "3", "Да", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chosen) + " " + c.duplicat + " " + c.onX + "x" + c.onY + " " + c.group);
    json document = c.chosen ? with_template(template_path()) : settings::default_settings();
    document[5] = json::array({"Настройки 5-го раздела", c.duplicat, c.onX, c.onY, c.group});
    // Each document asks for crop marks, so a "нет" in the plan can come only from the lock.
    document[8].push_back("да");
    FakeServices services;
    const settings::LoadPlan plan = settings::plan_load(document, "settings-c.csf", services);
    EXPECT_EQ(plan.crop_normal, c.available);
    EXPECT_EQ(plan.crop_vopros, c.available ? "да" : "нет");
  }
}

TEST_F(CifronFolder, SheetSizeAndOrientation) {
  const struct {
    const char* what;
    // These columns are json values because documents hold sizes both as texts and as numbers:
    // "150" and 297 each have to reach the entry as plain digits.
    json size, width, height, orientation;
    // Position in the list of sizes. An unknown text selects nothing and also leaves the size
    // entries locked, since only the own size, index 2, unlocks them.
    std::optional<int> index;
    // Unlike the size, the orientation always has an index: a text other than the exact
    // "Альбомная" counts as portrait, 0, with the code "P".
    int orientation_index;
    std::string code, width_text;
    bool normal;
  } cases[] = {
      {"own size, landscape", "Свой размер", "150", 100, "Альбомная", 2, 1, "L", "150", true},
      {"А3", "А3", 297, 420, "Портретная", 1, 0, "P", "297", false},
      {"a Latin A4: no selection, disabled", "A4", 210, 297, "Альбомная", std::nullopt, 1, "L", "210", false},
      {"landscape in lower case is portrait", "А4", 210, 297, "альбомная", 0, 0, "P", "210", false},
      {"a width with a decimal point stays empty", "Свой размер", "210.5", 297, "Портретная", 2, 0, "P", "", true},
      {"a float width stays empty", "Свой размер", 210.0, 297, "Портретная", 2, 0, "P", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    json document = settings::default_settings();
    document[7] = json::array({"Настройки 7-го раздела", c.size, c.width, c.height, c.orientation});
    FakeServices services;
    const settings::LoadPlan plan = settings::plan_load(document, "settings-c.csf", services);
    EXPECT_EQ(plan.page_size_index, c.index);
    EXPECT_EQ(plan.page_orientation_index, c.orientation_index);
    EXPECT_EQ(plan.page_orientation, c.code);
    EXPECT_EQ(plan.page_sizeX.text, c.width_text);
    EXPECT_EQ(plan.page_sizeX.normal, c.normal);
    EXPECT_EQ(plan.page_sizeY.normal, c.normal);
  }
}

TEST_F(CifronFolder, SavedTextsReachTheEntriesAsTexts) {
  json document = with_template(template_path());
  document[3] = json::array({"Настройки 3-го раздела", "да", "Серия1", "12.5", ""});
  // Number entries let only digits through: "007" keeps its zeros, while "1e3" is refused as a
  // whole and leaves the entry empty, not cut down to 1 or 13. The positions 4.4 and 4.5 are taken
  // as they stand.
  document[4] = json::array({"Настройки 4-го раздела", "007", "1e3", "", "5.5", "-1"});
  // The count "x" is refused by the digit filter and leaves an empty entry. The crop marks wanted
  // by 8.3 are then locked, because the copies are neither grouped nor known to be a single one.
  document[5] = json::array({"Настройки 5-го раздела", "да", "2", "x", "нет", "нет"});
  document[6] = json::array({"Настройки 6-го раздела", "да", "3"});
  document[8] = json::array({"Дополнительные настройки", "light", "Отображать только макет", "да"});
  FakeServices services;
  const settings::LoadPlan plan = settings::plan_load(document, "settings-c.csf", services);
  EXPECT_EQ(plan.seriya_vopros, "да");
  EXPECT_TRUE(plan.seriya_name.normal);
  EXPECT_EQ(plan.seriya_name.text, "Серия1");  // the letter filter is the entry's own
  EXPECT_EQ(plan.seriya_posX_mm.text, "12.5");
  EXPECT_EQ(plan.seriya_posY_mm.text, "");
  EXPECT_EQ(plan.first_number, "007");
  EXPECT_EQ(plan.end_number, "");
  EXPECT_EQ(plan.number_posX_mm, "5.5");
  EXPECT_EQ(plan.number_posY_mm, "-1");  // no filter on positions
  EXPECT_EQ(plan.total_duplicat_onY.text, "");
  EXPECT_EQ(plan.type_numeration_vopros, "нет");
  EXPECT_EQ(plan.number_copy.text, "3");
  EXPECT_TRUE(plan.number_copy.normal);
  EXPECT_EQ(plan.setup_mode, "light");
  EXPECT_EQ(plan.mode_preview, "Отображать только макет");  // a template named and no repair
  EXPECT_FALSE(plan.disable_mode_preview);
  EXPECT_EQ(plan.crop_vopros, "нет");  // two copies in cells: locked
}

// ---------------------------------------------------------------- user files and reset

TEST_F(CifronFolder, UserFileNamesAndDialogs) {
  // The ending is compared with its case, so "x.CSF" gets a second ending although the dialogs
  // offer *.CSF too. A foreign ending such as .settings is kept, and .csf is added behind it.
  const struct {
    std::string chosen, path;
    bool line;
  } cases[] = {
      {"x", "x.csf", true},
      {"x.csf", "x.csf", false},
      {"x.CSF", "x.CSF.csf", true},
      {"/home/u/my.settings", "/home/u/my.settings.csf", true},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    EXPECT_EQ(settings::user_settings_path(c.chosen, out), c.path);
    // The chosen name is printed first and unchanged; the second line appears only when an ending
    // was added.
    const std::string expected =
        c.chosen + "\n" +
        (c.line ? "Не обнаружено расширение файла в выбранном имени файла - добавляю расширение\n" : "");
    EXPECT_EQ(out.str(), expected);
  }
  // The save and the open dialog share the start folder and the file filter and differ only in
  // their title.
  for (const auto& [request, title] : {std::pair{settings::user_save_request(), "Сохранить файл"},
                                       std::pair{settings::user_open_request(), "Открыть файл"}}) {
    EXPECT_EQ(request.title, title);
    EXPECT_EQ(fs::path(request.initial_dir), dir / "smples");
    ASSERT_EQ(request.file_types.size(), 1u);
    EXPECT_EQ(request.file_types[0].label, "Файл настроек");
    EXPECT_EQ(request.file_types[0].patterns, "*.csf *.CSF");
  }
}

TEST_F(CifronFolder, AResetLoadsTheDefaultsEvenWhenTheirWriteFails) {
  std::ostringstream out;
  // The old content is no settings document. A reset writes over it without reading it, so no
  // problem is reported.
  write_bytes(dir / "settings-c.csf", "saved");
  const toolkit::WorkingDocument reset = settings::reset_document("settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(reset.document, settings::default_settings());
  EXPECT_EQ(reset.problem, "");
  EXPECT_EQ(read_bytes(dir / "settings-c.csf"), settings::settings_text(reset.document));

  // The folder does not exist, so the write fails. The caller still gets the defaults to load and
  // learns from problem, which names the path, that the file was not written.
  const toolkit::WorkingDocument failed = settings::reset_document("no-folder/settings-c.csf", "1.7", "full", out);
  EXPECT_EQ(failed.document, settings::default_settings());
  EXPECT_NE(failed.problem.find("no-folder/settings-c.csf"), std::string::npos);
  EXPECT_EQ(settings::reset_question().second, "Вы дествительно хотите сбросить все настройки?");
  EXPECT_EQ(settings::reset_done_notice().second, "Все настройки программы сброшены.");
}

}  // namespace
