/*
 * Checks how a settings document, a JSON array of numbered sections, is written, read, repaired,
 * loaded into a window and built again from the window's values. WorkingFolder gives its tests a
 * temporary folder that is also the platform's working folder, so relative names such as
 * settings-i.isf land there. HeadlessWindow plays the window: load() takes a plan from
 * SettingsLoad, applies it, replies to the open question and repeats until no question is left.
 * Dialog answers are scripted before the load and come out in the order the questions are asked.
 * After a load, values() turns the window's state into the input of the save, which closes the
 * round trip.
 */
#include "imprinta/settings/settings.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/test_files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace fs = std::filesystem;
namespace settings = imprinta::settings;
using nlohmann::json;

using testing_support::read_bytes;
using testing_support::write_bytes;

// Hands back the file's bytes rather than parsed JSON, so a comparison with a saved file also
// covers spacing, number notation and line ends.
std::string fixture(const std::string& name) { return read_bytes(fs::path(TEST_FIXTURES_DIR) / name); }

// ASSERT_EQ needs a function returning void. A failure here leaves only this helper: the test is
// marked failed, but SetUp goes on.
void set_mtime(const fs::path& file, long seconds, long nanoseconds) {
  // The first entry is the access time and the second the modification time; both get the same
  // value.
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// A working folder of its own: data/ with font files, samples/ with a list and a template.
class WorkingFolder : public ::testing::Test {
 protected:
  // The order matters: the folder is emptied first, the list gets its time after its bytes because
  // a write would renew it, and the platform is pointed at the folder once everything is in place.
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test name keeps the
    // tests of one program apart.
    dir = fs::temp_directory_path() / ("settings_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since stray files would
    // upset the tests that count or look for files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The files are empty and stand only for a font being present. arialnbi.ttf, timesi.ttf and
    // timesbd.ttf are not made, although the conversion of old font records can name them.
    for (const char* font : {"arial.ttf", "arialbd.ttf", "arialni.ttf", "times.ttf", "timesbi.ttf"})
      write_bytes(dir / "data" / font, "");
    // windows-1251: "Фамилия;Имя;Город", two records.
    write_bytes(dir / "samples" / "list.csv",
                "\xD4\xE0\xEC\xE8\xEB\xE8\xFF;\xC8\xEC\xFF;\xC3\xEE\xF0\xEE\xE4\nA;B;C\nD;E;F\n");
    // A quarter of a second is exact in a double, so this time reads back as 1700000000.25 and can
    // be compared without rounding.
    set_mtime(dir / "samples" / "list.csv", 1700000000, 250000000);
    write_bytes(dir / "samples" / "diplom.pdf", "%PDF-1.4\n");
    platform::set_working_dir(dir);
  }
  // The platform's working folder is reset before the folder goes, so it does not point at a
  // deleted place when the next test starts.
  void TearDown() override {
    platform::set_working_dir({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

// The window as the load leaves it, without a display: each plan is applied to the widgets'
// and variables' values, and each question answered or step done as the window does it.
struct HeadlessWindow {
  // Holds the queued answers and records the boxes shown and the file dialogs asked for. Questions
  // and notices share the one list, shown, in the order they appeared.
  tk::ScriptedDialogs scripted;
  // The settings document as the last plan left it. read_list takes stored X values from it and
  // values() takes the font records, so it has to be current before either runs.
  json all = json::array();
  // Names of the window's steps in the order they ran, for tests that check order and not only
  // outcome.
  std::vector<std::string> calls;

  // Page section.
  settings::PageView page;
  // Text blocks 1..9: the widgets' contents. X entries start at "0", as start-up leaves them.
  std::map<int, settings::BlockView> blocks;
  // Index 0 is a filler so that block n sits at index n. Blocks 1 to 4 are the fixed texts, and 5
  // to 9 are variable rows 1 to 5.
  std::array<std::string, 10> x_text{"", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  std::array<std::string, 10> y_text{};
  // 0 means free placement and 1 means centred, as word() in values() reads it. Blocks start
  // centred.
  std::array<int, 10> align_index{0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<std::string, 10> text{};

  std::string settings_version, filename_csv, filename_csv_path, filename_csv_cut, list_label;
  // "НЕ ВЫБРАН" is the stored word for nothing chosen. Code compares against it, so it is a value
  // as well as a label.
  std::string filename_maket = "НЕ ВЫБРАН", filename_maket_cut, maket_label;
  int maket_vopros = 0;
  long long maketXmm = 210, maketYmm = 297;
  // What rasterise_template reports as the template's size. A test sets it to something other than
  // 210 by 297 to see that the measured size is used.
  std::pair<long long, long long> raster_size{210, 297};
  bool raster_fails = false;
  // cancel_icons goes up by one for each plan that shows the icon and back to zero when a plan
  // removes it, so the value 1 also shows that the icon was not added twice.
  int rasterised = 0, cancel_icons = 0;
  std::optional<double> modify_time_csv;
  bool max_variable = false;
  std::string setup_mode;
  // A plan ends in a refreshed preview or in the finishing step. Counting them apart shows which
  // way a load ended.
  int previews = 0, finished = 0;

  // The list: what read_csv finds in the file.
  std::vector<std::string> header{"Фамилия", "Имя", "Город"};
  int records = 2;
  // Counts attempts: it rises before the file is looked at, so a refused read is included.
  int list_reads = 0;
  std::string list_to_choose;  // choose_csv_file's dialog answer; "" cancels
  // The three header values are set together by read_list and cleared together by a plan with
  // clear_list.
  json first_line_csv = json::array();
  long long total_variable_parametrs = 0, total_people = 0;
  int variable_rows_built = 0;
  int list_clears = 0;
  bool list_unreadable = false;  // the file is there, but read_csv refuses it

  // Gets console messages from three places: reading the file in load_file, the load itself, and
  // the messages of each applied plan.
  std::ostringstream out;

  // font_list as the load last handed it over.
  json font_list = json::array();
  // push_back copies each record, so the result is a snapshot that later changes to the document
  // do not reach. That makes comparing font_list with a fresh snapshot meaningful.
  json block_records() {
    json result = json::array();
    for (int block = 1; block <= 9; ++block) result.push_back(settings::block_font_record(all, block));
    return result;
  }

  // Applies one plan. Nearly every part of a plan is optional, and a part that is absent leaves
  // the window's value as it was. The order counts where two parts touch the same value: the list
  // names come before clear_list, which overrides them, and the list label comes last.
  void apply(const settings::LoadPlan& plan) {
    for (const settings::LoadMessage& message : plan.messages) {
      if (message.kind == settings::LoadMessage::Kind::console) out << message.text;
      if (message.kind == settings::LoadMessage::Kind::info) scripted.info(message.title, message.text);
      if (message.kind == settings::LoadMessage::Kind::error) scripted.error(message.title, message.text);
    }
    // The document is replaced before block_records runs, because that reads the records from it.
    all = plan.settings_all;
    calls.push_back("bind_font_list");
    font_list = block_records();
    // tuple_cat turns the three names into a std::tuple, which is what the tuple of references
    // made by tie can be assigned from.
    if (plan.list_names) std::tie(filename_csv, filename_csv_path, filename_csv_cut) = std::tuple_cat(*plan.list_names);
    if (plan.settings_version) settings_version = *plan.settings_version;
    if (plan.page) page = *plan.page;
    if (plan.template_view) {
      filename_maket = plan.template_view->filename_maket;
      filename_maket_cut = plan.template_view->filename_maket_cut;
      maket_vopros = plan.template_view->maket_vopros;
    }
    if (plan.template_label) maket_label = *plan.template_label;
    if (plan.template_size) std::tie(maketXmm, maketYmm) = *plan.template_size;
    // Three cases: an absent value leaves the icons alone, true adds one, and false removes them
    // all.
    if (plan.cancel_icon) cancel_icons = *plan.cancel_icon ? cancel_icons + 1 : 0;
    // Text, alignment and X are set only when the view carries them, so a stored word the load
    // does not know leaves the old choice standing. Y is set for each view.
    for (const settings::BlockView& view : plan.blocks) {
      blocks[view.block] = view;
      if (view.text) text[view.block] = *view.text;
      if (view.align_index) align_index[view.block] = *view.align_index;
      if (view.x_text) x_text[view.block] = *view.x_text;
      y_text[view.block] = view.y_text;
    }
    // Runs after the block views, so a button text sent for a replaced font wins over the one in
    // the view. Indexing the map would also create a block not seen before.
    for (const auto& [block, button_text] : plan.font_button_texts) blocks[block].button_text = button_text;
    if (plan.modify_time_csv) modify_time_csv = *plan.modify_time_csv;
    // Brings the window back to having no list: the three names, the header, both totals and the
    // rows. The document was already replaced above and is not touched here.
    if (plan.clear_list) {
      ++list_clears;
      filename_csv = filename_csv_path = filename_csv_cut = "НЕ ВЫБРАН";
      first_line_csv = json::array();
      total_variable_parametrs = total_people = 0;
      variable_rows_built = 0;
    }
    if (plan.list_label) list_label = *plan.list_label;
    if (plan.max_variable) max_variable = *plan.max_variable;
    if (plan.setup_mode) setup_mode = *plan.setup_mode;
    if (plan.preview == settings::LoadPlan::Preview::refresh) ++previews;
    if (plan.preview == settings::LoadPlan::Preview::finish) ++finished;
  }

  // The attempt is counted and logged before it can fail, so tests see it either way.
  std::pair<long long, long long> rasterise_template() {
    ++rasterised;
    calls.push_back("rasterise " + filename_maket);
    if (raster_fails) throw std::runtime_error("повреждён");
    return raster_size;
  }
  // With no answer the dialog counts as cancelled: filename_csv keeps the value it had, and load()
  // passes that on to list_chosen.
  void choose_list_file() {
    calls.push_back("choose_csv_file");
    if (!list_to_choose.empty()) {
      filename_csv = list_to_choose;
      read_list(filename_csv);
    }
  }
  // Plays the window's reading of a list and returns the number of variable rows built. On failure
  // it throws before any header value, total or row changes, so only the counter and the call log
  // show the attempt.
  int read_list(const std::string& csv) {
    ++list_reads;
    calls.push_back("read_csv " + csv);
    if (!settings::stored_path_exists(csv) || list_unreadable) {
      throw toolkit::UserError("Список «" + csv + "» не открывается");
    }
    first_line_csv = header;
    total_variable_parametrs = static_cast<long long>(header.size());
    total_people = records;
    // Taken from the file itself, not from the document; for samples/list.csv this is
    // 1700000000.25.
    modify_time_csv = settings::list_file_time(csv);
    // create_variable_zone: rows from section 5, a centred row's X entry disabled with its stored X.
    variable_rows_built = settings::variable_row_count(static_cast<int>(header.size()));
    // Row k belongs to block 4 + k, and item 2 of its stored row is the X value. With three
    // columns, rows 1 to 3 fill x_text[5] to x_text[7].
    for (int k = 1; k <= variable_rows_built; ++k) x_text[4 + k] = all[5][k][2].get<std::string>();
    return variable_rows_built;
  }

  // The load as the window runs it: plan, then the question or the window's step, then the next plan.
  settings::LoadReport load(const std::string& file, json document) {
    // The load takes over the document by move. From here on the window knows it only through the
    // plans.
    settings::SettingsLoad load(file, std::move(document), out);
    using Question = settings::SettingsLoad::Question;
    // A plan is applied both before the first test of the condition and after each reply, so the
    // last plan, after which no question is open, is applied as well. The plan comes before its
    // question because the steps below work on the window's state, such as filename_maket for
    // rasterising.
    for (apply(load.take_plan()); load.question() != Question::none; apply(load.take_plan())) {
      switch (load.question()) {
        case Question::template_missing:
        case Question::list_missing:
          // Title and text come from the load, so the tests can check the exact wording in
          // scripted.shown.
          load.answer(scripted.ask_yes_no(load.question_title(), load.question_text()));
          break;
        case Question::template_file:
          load.chosen(scripted.open_file(settings::template_dialog_request()));
          break;
        case Question::template_raster:
          // A failure is a reply too: it goes to the load as failed(), and the error box then
          // arrives as a message of the next plan instead of an exception ending the load.
          try {
            const auto [x, y] = rasterise_template();
            load.rasterised(x, y);
          } catch (const std::exception& failure) {
            load.failed(failure, all);
          }
          break;
        case Question::list_file:
          // The loading screen has to go before the dialog opens; MissingListAnsweredYes checks
          // this order in calls.
          calls.push_back("clear_loading_screen");
          choose_list_file();
          load.list_chosen(filename_csv, all);
          break;
        case Question::list_read:
          // read_list throws for a list that is missing or refused. The load receives that through
          // failed() and can go on without the list.
          try {
            const int rows = read_list(load.list_file());
            load.list_read(rows, all);
          } catch (const std::exception& failure) {
            load.failed(failure, all);
          }
          break;
        case Question::longest_values:
          // Nothing is searched here. The step is only logged and reported as done so that the
          // load can continue.
          calls.push_back("search_max_variable");
          load.searched();
          break;
        // The loop condition rules this case out; it is listed so that the switch covers the whole
        // enumeration.
        case Question::none:
          break;
      }
    }
    return load.report();
  }

  // What read_and_save_all_settings reads from this window.
  settings::WindowValues values() const {
    // Indexed by page.size_index: 0 is A4, 1 is A3 and 2 is a size of the user's own. Without an
    // index the page counts as A4.
    static const char* const sizes[] = {"А4", "А3", "Свой размер"};
    settings::WindowValues v;
    v.page_size = page.size_index ? sizes[*page.size_index] : "А4";
    // An orientation index that is not set does not equal 0, so it gives the landscape word, just
    // as index 1 does.
    v.page_orientation = page.orientation_index == 0 ? "Портретная" : "Альбомная";
    v.page_x = std::to_string(page.width);
    v.page_y = std::to_string(page.height);
    v.maket_vopros = maket_vopros != 0;
    v.filename_maket = filename_maket;
    v.maketXmm = maketXmm;
    v.maketYmm = maketYmm;
    auto word = [](int index) { return std::string(index == 0 ? settings::kAlignFree : settings::kAlignCentred); };
    // A Tk text widget returns its contents with a closing line end, so one is added here. The
    // text "Диплом" goes to the save as "Диплом" plus a line end.
    for (int n = 1; n <= 4; ++n) v.fixed[n - 1] = {text[n] + "\n", word(align_index[n]), x_text[n], y_text[n]};
    v.filename_csv = filename_csv;
    // The time is read afresh from the file, as a save would do. list_file_time throws for a file
    // that is gone, so it is asked only when a list is chosen.
    if (filename_csv != settings::kNotChosen) v.modify_time_csv = settings::list_file_time(filename_csv);
    v.first_line_csv = first_line_csv;
    v.total_variable_parametrs = total_variable_parametrs;
    v.total_people = total_people;
    // Only rows that were built are passed on, so the save can tell a list of three columns from
    // the five rows the document has room for.
    for (int k = 1; k <= variable_rows_built; ++k) {
      v.variable.push_back({word(align_index[4 + k]), x_text[4 + k], y_text[4 + k]});
    }
    // block_font_record gives access through which a record can be changed, while this method is
    // const, so it works on a copy.
    json copy = all;
    for (int block = 1; block <= 9; ++block) v.fonts[block - 1] = settings::block_font_record(copy, block);
    v.max_variable = max_variable;
    v.setup_mode = setup_mode;
    return v;
  }
};

// Reads the file and loads it with one console stream, so a test finds the messages of both steps
// in window.out. A file that cannot be used throws here, before the window changes.
settings::LoadReport load_file(HeadlessWindow& window, const std::string& file) {
  return window.load(file, settings::read_settings_file(file, window.out));
}

// ---------------------------------------------------------------- the document and its text

TEST_F(WorkingFolder, CreateSettingsFileWritesTheDefaultDocumentByteForByte) {
  // Starts with other content to show that the call replaces the caller's document as well as
  // writing the file.
  json settings_all = json::array({"old"});
  // No stream is passed to create_settings_file, so its message goes to the program's standard
  // output and has to be caught there.
  testing::internal::CaptureStdout();
  settings::create_settings_file(settings_all, "settings-i.isf");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Запись настроек по-умолчанию прошла успешно!\n");
  EXPECT_EQ(read_bytes(dir / "settings-i.isf"), fixture("settings-i-default.isf"));
  EXPECT_EQ(settings_all, settings::default_settings());
  // A JSON true does not equal the number 1, so this checks the type along with the value.
  EXPECT_EQ(settings_all[6][1], json(true));
  // This flag has to be a whole number and not false: the two are written differently, and the
  // default file is compared byte for byte.
  EXPECT_TRUE(settings_all[2][1].is_number_integer());
}

// Guards against rows or font records sharing storage: a change to one block must not show in
// another.
TEST(SettingsDocument, DefaultRowsAndRecordsAreListsOfTheirOwn) {
  json document = settings::default_settings("1.7", "dark");
  EXPECT_EQ(document[7][1], "dark");
  // Writes through the returned reference into the document itself. Blocks 2 to 9 must still say
  // Arial afterwards.
  settings::block_font_record(document, 1)[0] = "Times";
  for (int block = 2; block <= 9; ++block) EXPECT_EQ(settings::block_font_record(document, block)[0], "Arial");
  // The default Y values go down in steps of ten: row 1 is at "50" and row 5 at "90". They are
  // stored as texts, not numbers.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(document[5][k][3], std::to_string(40 + 10 * k));
}

// A floating-point time keeps its decimal point even when it is whole, and the whole number 0
// stays without one. Losing that difference would break byte-for-byte saving.
TEST(SettingsDocument, ListTimeIsWrittenWithItsFraction) {
  const struct {
    json time;
    std::string text;
  } cases[] = {{1700000000.25, "1700000000.25"}, {1700000000.0, "1700000000.0"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(settings::settings_text(json::array({c.time})), "[" + c.text + "]");
}

TEST_F(WorkingFolder, FailedWriteKeepsTheOldFileAndNamesIt) {
  write_bytes(dir / "settings-i.isf", "old bytes");
  json bad = settings::default_settings();
  // JSON has no notation for NaN, so this document cannot be written. It makes the write fail
  // while a usable file with the same name exists.
  bad[4][7] = std::nan("");
  try {
    toolkit::write_settings_file("settings-i.isf", bad);
    FAIL() << "no error";
  } catch (const toolkit::UserError& error) {
    EXPECT_EQ(error.title, "Ошибка");
    // The message has to name the file, because the user sees only this text.
    EXPECT_NE(std::string(error.what()).find("settings-i.isf"), std::string::npos);
  }
  EXPECT_EQ(read_bytes(dir / "settings-i.isf"), "old bytes");
  // A folder that does not exist: nothing is created, the message names the file.
  EXPECT_THROW(toolkit::write_settings_file("missing/x.isf", settings::default_settings()), toolkit::UserError);
  int files = 0;
  // Counts the entries directly in the folder, not those further down, so any extra file left by
  // either failed write would raise the number above three.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3);  // data, samples, settings-i.isf: no temporary file is left behind
}

// Both slashes separate, whatever the platform, since stored paths may come from Windows. The
// folder loses its closing separators, two in a row included, except at a root: "C:/a.pdf" gives
// "C:/". A bare name has no folder, and "dir/" has no file.
TEST(SettingsPaths, FolderAndFileSplit) {
  const struct {
    std::string path, folder, file;
  } cases[] = {
      {"C:/work/a.pdf", "C:/work", "a.pdf"},
      {"C:/a.pdf", "C:/", "a.pdf"},
      {"C:\\dir\\\\a.pdf", "C:\\dir", "a.pdf"},
      {"/home/u/a.pdf", "/home/u", "a.pdf"},
      {"/a.pdf", "/", "a.pdf"},
      {"a.pdf", "", "a.pdf"},
      {"samples\\list.csv", "samples", "list.csv"},
      {"dir/", "dir", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings::split_folder_file(c.path), std::make_pair(c.folder, c.file)) << c.path;
  }
}

// ---------------------------------------------------------------- reading and damaged files

TEST_F(WorkingFolder, DamagedWorkingFileIsKeptAsideAndTheDefaultsUsed) {
  const std::string cases[] = {
      "{not json",
      "[[\"a\", \"1.7\"]]",                               // one section
      "{\"a\": 1}",                                       // not a list
      "",                                                 // empty
      "[[\"a\", \"один\"], [], [], [], [], [], [], []]",  // no number for a version
  };
  // Each damaged file keeps its own copy: "settings-i.isf.bad", then "….bad-2", ….
  int number = 0;
  // Each round writes damaged bytes over the defaults that the round before put in place, so the
  // reading starts from a damaged file each time.
  for (const std::string& bytes : cases) {
    const std::string kept_as = toolkit::damaged_name("settings-i.isf", ++number);
    write_bytes(dir / "settings-i.isf", bytes);
    std::ostringstream console;
    const settings::WorkingDocument result =
        settings::read_working_settings_file("settings-i.isf", "1.7", "light", console);
    EXPECT_EQ(console.str(), "Запись настроек по-умолчанию прошла успешно!\n");
    // The caller gets usable defaults and a description of the problem together, so a damaged
    // working file does not stop the start.
    EXPECT_EQ(result.document, settings::default_settings()) << bytes;
    EXPECT_NE(result.problem.find("«" + kept_as + "»"), std::string::npos) << result.problem;
    EXPECT_EQ(read_bytes(dir / "settings-i.isf"), fixture("settings-i-default.isf"));
  }
  number = 0;
  // Looks at all five copies only after the last round, which shows that no later copy replaced an
  // earlier one.
  for (const std::string& bytes : cases)
    EXPECT_EQ(read_bytes(dir / toolkit::damaged_name("settings-i.isf", ++number)), bytes);
}

// The documents that once half-loaded, stopped every start or ended the program.
TEST_F(WorkingFolder, BadInputDocumentsAreDamaged) {
  // The same bytes are tried in two roles. As a user file they are refused with an error; as the
  // working file they are set aside and replaced. Both messages have to name the same fault.
  const struct {
    std::string fixture;
    std::string fault;
  } cases[] = {
      {"settings_bad_colour_user.isf", "«not-a-colour» не является цветом вида #rrggbb"},
      {"settings_bad_colour_working.isf", "«not-a-colour» не является цветом вида #rrggbb"},
      {"settings_deep_nesting_30000.isf", "повреждён: списки в нём вложены глубже 16 уровней"},
  };
  for (const auto& c : cases) {
    // Here fixture is the function above; the struct's field of the same name is reached only
    // through c.
    const std::string bytes = fixture("bad-input/" + c.fixture);
    // As a user file: refused, and the file stays as it is.
    write_bytes(dir / "mine.isf", bytes);
    try {
      settings::read_settings_file("mine.isf");
      ADD_FAILURE() << c.fixture << ": no error";
    } catch (const toolkit::UserError& error) {
      EXPECT_NE(std::string(error.what()).find("«mine.isf»"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("Настройки программы остались прежними."), std::string::npos);
    }
    EXPECT_EQ(read_bytes(dir / "mine.isf"), bytes);

    // As the working file: kept aside, and the defaults written in its place.
    write_bytes(dir / "settings-i.isf", bytes);
    std::ostringstream console;
    const settings::WorkingDocument working =
        settings::read_working_settings_file("settings-i.isf", "1.7", "light", console);
    EXPECT_NE(working.problem.find(c.fault), std::string::npos) << working.problem;
    EXPECT_NE(working.problem.find("«settings-i.isf.bad»"), std::string::npos) << working.problem;
    EXPECT_EQ(working.document, settings::default_settings());
    EXPECT_EQ(read_bytes(dir / "settings-i.isf.bad"), bytes);
    // Without this the next case would find the name taken and its copy would be called
    // settings-i.isf.bad-2.
    fs::remove(dir / "settings-i.isf.bad");
    EXPECT_EQ(read_bytes(dir / "settings-i.isf"), fixture("settings-i-default.isf"));
    // The next start reads the defaults without a word.
    EXPECT_EQ(settings::read_working_settings_file("settings-i.isf").problem, "");
  }
}

// A folder or a pipe named like the working file is neither read nor moved nor written over.
TEST_F(WorkingFolder, WorkingFileThatIsNoFileIsLeftWhereItIs) {
  // Each case puts something other than a regular file at the path. Opening a pipe for reading
  // waits until a writer appears, so the type has to be looked at before opening, or the test
  // would hang.
  const struct {
    std::function<void(const fs::path&)> make;
    std::string cause;
  } cases[] = {
      {[](const fs::path& path) { fs::create_directories(path / "inside"); }, "на этом месте папка с таким же именем"},
      {[](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "это не обычный файл"},
  };
  for (const auto& c : cases) {
    const fs::path path = dir / "settings-i.isf";
    // Removes what the case before left, a folder with its contents included, so that make starts
    // from a free name.
    fs::remove_all(path);
    c.make(path);
    // symlink_status asks for the type without opening the path, so it can be used on the pipe
    // too. The same question after the call shows that nothing was replaced.
    const fs::file_type type = fs::symlink_status(path).type();
    const settings::WorkingDocument working = settings::read_working_settings_file("settings-i.isf");
    EXPECT_EQ(working.document, settings::default_settings());
    EXPECT_NE(working.problem.find("«settings-i.isf» нельзя ни прочитать, ни записать: " + c.cause), std::string::npos)
        << working.problem;
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    EXPECT_FALSE(fs::exists(dir / "settings-i.isf.bad"));
    // A user file of that kind is refused at once, with the same cause.
    try {
      settings::read_settings_file("settings-i.isf");
      ADD_FAILURE() << "no error";
    } catch (const toolkit::UserError& error) {
      EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << error.what();
    }
  }
  // Writing over the folder fails with the cause in Russian; the folder stays.
  fs::remove_all(dir / "settings-i.isf");
  // The inner folder serves as a marker: if it is still there after the refused write, the outer
  // one was neither emptied nor replaced.
  fs::create_directories(dir / "settings-i.isf" / "inside");
  try {
    toolkit::write_settings_file("settings-i.isf", settings::default_settings());
    ADD_FAILURE() << "no error";
  } catch (const toolkit::UserError& error) {
    EXPECT_NE(std::string(error.what()).find("«settings-i.isf»: на этом месте папка с таким же именем"),
              std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(fs::is_directory(dir / "settings-i.isf" / "inside"));
  // A file far larger than any document is not read into memory.
  write_bytes(dir / "huge.isf", std::string(5u << 20, ' '));
  // The file holds 5 << 20, that is 5,242,880 bytes. The refusal is the usual UserError, as for
  // other user files that cannot be used.
  EXPECT_THROW(settings::read_settings_file("huge.isf"), toolkit::UserError);
}

// Reading and writing again gives the same bytes, so nothing is completed or reordered in a
// document that is already whole, and no copy is set aside.
TEST_F(WorkingFolder, UsableWorkingFileIsReadAsItIs) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7.isf"));
  const settings::WorkingDocument result = settings::read_working_settings_file("settings-i.isf");
  EXPECT_EQ(result.problem, "");
  EXPECT_EQ(settings::settings_text(result.document), fixture("settings-i-1.7.isf"));
  EXPECT_FALSE(fs::exists(dir / "settings-i.isf.bad"));
}

TEST_F(WorkingFolder, UnreadableUserFileChangesNothing) {
  // This is valid JSON and a list, but its items are numbers and not sections, so it fails on
  // shape and not on parsing.
  write_bytes(dir / "mine.isf", "[1, 2, 3]");
  try {
    settings::read_settings_file("mine.isf");
    FAIL() << "no error";
  } catch (const toolkit::UserError& error) {
    EXPECT_NE(std::string(error.what()).find("mine.isf"), std::string::npos);
  }
  // An absent user file raises the same kind of error as a damaged one. Neither leads to defaults
  // or to a ".bad" copy; those belong to the working file.
  EXPECT_THROW(settings::read_settings_file("absent.isf"), toolkit::UserError);
  EXPECT_EQ(read_bytes(dir / "mine.isf"), "[1, 2, 3]");
  EXPECT_FALSE(fs::exists(dir / "mine.isf.bad"));
}

TEST(SettingsReading, ShortOrDamagedRowsGetTheirDefaultRows) {
  json document = settings::default_settings();
  // Item 0 of a section is its title, so index 4 is fixed row 4. It is the last item, and removing
  // it moves no other row.
  document[3].erase(4);                              // fixed row 4 missing
  document[3][2] = json::array({"x", "По центру"});  // fixed row 2 short
  document[5][3][4] = json::array({"Arial", "16"});  // a short font record
  document[5].erase(5);                              // variable row 5 missing
  std::ostringstream console;
  // An empty result means that the document can be used. Lost rows are repaired on the way and
  // reported on the console, not as a fault.
  EXPECT_EQ(settings::check_and_complete(document, console), "");
  EXPECT_NE(console.str().find("Раздел 3: строка 2 повреждена"), std::string::npos);
  EXPECT_NE(console.str().find("Раздел 5: нет строки 5"), std::string::npos);
  EXPECT_EQ(document[3][2], settings::default_fixed_row(2));
  EXPECT_EQ(document[3][4], settings::default_fixed_row(4));
  // Only the font record of this row was short, yet the whole row is replaced by its default.
  EXPECT_EQ(document[5][3], settings::default_variable_row(3));
  EXPECT_EQ(document[5][5], settings::default_variable_row(5));
  // The damage was done to a default document, so full equality shows that the repair restored all
  // four rows and changed nothing else.
  EXPECT_EQ(document, settings::default_settings());
}

TEST(SettingsReading, ShapeFaultsAreNamedAndLeaveTheDocumentAlone) {
  // Makes a default document with one change, so each case has a single fault that the check must
  // find.
  auto with = [](auto change) {
    json document = settings::default_settings();
    change(document);
    return document;
  };
  const json cases[] = {
      with([](json& d) { d.push_back(json::array()); }),  // nine sections
      with([](json& d) {
        d[1] = json::array({"t", "А4"});
      }),                                                // page section short
      with([](json& d) { d[1][3] = "21.5"; }),           // width not whole
      with([](json& d) { d[2][2] = 5; }),                // template path not a text
      with([](json& d) { d[4].erase(7); }),              // 1.7 without the list time
      with([](json& d) { d[7] = json::array({"t"}); }),  // no set-up mode
      with([](json& d) { d[3] = "rows"; }),              // a section that is no list
  };
  for (const json& bad : cases) {
    // Works on a copy, because the check may complete a document in place. Where it reports a
    // fault, the copy must still equal the faulty original.
    json document = bad;
    EXPECT_NE(settings::check_and_complete(document), "") << document.dump();
    EXPECT_EQ(document, bad);
  }
  // Below 1.5 the list time is not read, and a section 4 without it is fine.
  json old = with([](json& d) {
    // 1.4 lies below the 1.5 from which the list time is read, so removing item 7 is a fault in a
    // 1.7 document but not in this one.
    d[0][1] = "1.4";
    d[4].erase(7);
  });
  EXPECT_EQ(settings::check_and_complete(old), "");
}

// A colour is "#" and exactly six hexadecimal digits in either case. The short form, colour names,
// and a leading blank or closing line end are refused.
TEST(SettingsReading, ColourTexts) {
  const struct {
    const char* colour;
    bool taken;
  } cases[] = {
      {"#000000", true}, {"#a0B1c2", true}, {"#fff", false},     {"#12345g", false},      {"#1234567", false},
      {"red", false},    {"", false},       {" #000000", false}, {"not-a-colour", false}, {"#00000\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(settings::is_colour_text(c.colour), c.taken) << c.colour;

  // A row whose colour Tk would refuse makes the document damaged; the fault names it.
  for (const auto& [section, row, block] : {std::tuple{3, 2, "постоянного текста 2"}, {5, 4, "переменного текста 4"}}) {
    json document = settings::default_settings();
    // Item 4 of a row is its font record, and item 3 of that record is the colour.
    document[section][row][4][3] = "синий";
    // Taken after the colour was spoilt: the check must leave the faulty document exactly as it
    // got it, not repair the row.
    const json before = document;
    const std::string fault = settings::check_and_complete(document);
    EXPECT_NE(fault.find(std::string("цвет ") + block + " «синий»"), std::string::npos) << fault;
    EXPECT_EQ(document, before);
  }
}

// The version is read as a decimal number, not part by part: "1.10" is 1.1 and falls below 1.5,
// while "1.70" equals 1.7. Flag records belong to versions below 1.7, and the list time to those
// from 1.5 on.
TEST(SettingsReading, VersionsCompareAsDecimalNumbers) {
  const struct {
    std::string text;
    double number;
    bool flags, list_time;
  } cases[] = {{"1.7", 1.7, false, true}, {"1.6", 1.6, true, true},   {"1.5", 1.5, true, true},
               {"1.4", 1.4, true, false}, {"1.10", 1.1, true, false}, {"1.70", 1.7, false, true}};
  for (const auto& c : cases) {
    const auto number = settings::version_number(c.text);
    ASSERT_TRUE(number) << c.text;
    EXPECT_DOUBLE_EQ(*number, c.number);
    EXPECT_EQ(settings::has_flag_font_records(*number), c.flags) << c.text;
    EXPECT_EQ(settings::has_list_time(*number), c.list_time) << c.text;
  }
  EXPECT_FALSE(settings::version_number("версия"));
  // "inf" is a number to the C library's parser but has no meaning as a version, so it must be
  // refused like any other word.
  EXPECT_FALSE(settings::version_number("inf"));
}

// ---------------------------------------------------------------- font records

TEST(SettingsFonts, WidthAndSlantOnlyFromTheNumberOne) {
  // Only the number 1, 1.0 included, or true turns bold or italic on. A text such as "1", another
  // number such as 2, or a font path in the width's place gives the plain style.
  const struct {
    json width, slant;
    std::string weight, slant_word;
  } cases[] = {
      {"data\\arial.ttf", 0, "normal", "roman"},
      {1, 1, "bold", "italic"},
      {true, false, "bold", "roman"},
      {"1", 1.0, "normal", "italic"},
      {2, 0, "normal", "roman"},
  };
  for (const auto& c : cases) {
    const settings::FontStyle style = settings::font_width_slant(c.width, c.slant);
    EXPECT_EQ(style.weight, c.weight) << c.width.dump();
    EXPECT_EQ(style.slant, c.slant_word) << c.slant.dump();
  }
}

TEST(SettingsFonts, FlagRecordsConvertByTheTable) {
  // Items 4 and 5 carry the bold and italic flags in old records. The conversion puts a font path
  // in item 4 and leaves item 5 as it was.
  auto record = [](const char* name, json bold, json italic) {
    return json::array({name, "16", "(0, 0, 0)", "#000000", bold, italic, "6"});
  };
  const struct {
    json before;
    std::string name;
    json path;
  } cases[] = {
      {record("Arial", 0, 1), "Arial Italic", "data\\arialni.ttf"},
      {record("Arial", 1, 1), "Arial Bold Italic", "data\\arialnbi.ttf"},
      {record("Arial", 1, 0), "Arial Bold", "data\\arialbd.ttf"},
      {record("Arial", 0, 0), "Arial", "data\\arial.ttf"},
      {record("Times", 0, 1), "Times New Roman Italic", "data\\timesi.ttf"},
      {record("Times", 1, 1), "Times New Roman Bold Italic", "data\\timesbi.ttf"},
      {record("Times", 1, 0), "Times New Roman Bold", "data\\timesbd.ttf"},
      {record("Times", 0, 0), "Times New Roman", "data\\times.ttf"},
      {record("Arial", true, false), "Arial Bold", "data\\arialbd.ttf"},
      {record("Arial", 2, 0), "Arial", 2},                                  // another flag value: unchanged
      {record("Verdana", 1, 0), "Verdana", 1},                              // another name: unchanged
      {record("Arial", "1", 0), "Arial", "1"},                              // a text never matches
      {record("Arial", "data\\arial.ttf", 0), "Arial", "data\\arial.ttf"},  // already converted
  };
  for (const auto& c : cases) {
    json converted = c.before;
    // The return value must agree with what happened. Arial with flags 1 and 0 becomes "Arial
    // Bold" and returns true; Arial with flags 2 and 0 stays as it is and returns false.
    const bool changed = settings::convert_flag_font_record(converted);
    EXPECT_EQ(converted[0], c.name) << c.before.dump();
    EXPECT_EQ(converted[4], c.path) << c.before.dump();
    EXPECT_EQ(converted[5], c.before[5]);
    EXPECT_EQ(changed, converted != c.before);
    json again = converted;
    // The conversion runs first and the comparison second, as && orders them. A converted record
    // holds a path in item 4, which matches no flag, so a second pass must change nothing.
    EXPECT_FALSE(settings::convert_flag_font_record(again) && again != converted) << "converts twice";
  }
}

// Four names get the program's own file whatever path stood there. Other names, "Times New Roman"
// and "Arial Bold Italic" among them, keep the path they came with.
TEST(SettingsFonts, PathFixByNameAboveOnePointSix) {
  const struct {
    std::string name, path, fixed;
  } cases[] = {
      {"Arial", "/usr/share/fonts/x.ttf", "data\\arial.ttf"},
      {"Arial Bold", "x", "data\\arialbd.ttf"},
      {"Arial Italic", "x", "data\\arialni.ttf"},
      {"Times", "x", "data\\times.ttf"},
      {"Times New Roman", "data\\t.ttf", "data\\t.ttf"},
      {"Arial Bold Italic", "y", "y"},
  };
  for (const auto& c : cases) {
    json record = json::array({c.name, "16", "(0, 0, 0)", "#000000", c.path, 0, "6"});
    settings::fix_font_path_by_name(record);
    EXPECT_EQ(record[4], c.fixed) << c.name;
  }
}

// ---------------------------------------------------------------- the load

TEST_F(WorkingFolder, Version17LoadsAndSavesBackByteForByte) {
  // Loads a complete document without a single question or box, then saves from the window's
  // values and expects the file's exact bytes again. A value lost or reformatted on either way
  // shows up here.
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7.isf"));
  HeadlessWindow window;
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  const std::string console = window.out.str();
  EXPECT_NE(console.find("Версия программы в которой были созданы эти настройки: 1.7\n"), std::string::npos);
  EXPECT_EQ(report.error, 0);
  EXPECT_FALSE(report.rewritten);
  EXPECT_EQ(report.variable_rows, 3);
  EXPECT_EQ(window.scripted.shown.size(), 0u);

  // Index 2 is the user's own size in the list that values() uses, which fits the width of 500.
  EXPECT_EQ(window.page.size_index, 2);
  EXPECT_EQ(window.page.orientation_index, 1);
  EXPECT_EQ(window.page.width, 500);
  EXPECT_EQ(window.maket_label, "Макет: diplom.pdf");
  EXPECT_EQ(window.maket_vopros, 1);
  EXPECT_EQ(window.cancel_icons, 1);
  EXPECT_EQ(window.text[1], "Диплом");
  EXPECT_EQ(window.text[4], "Директор\nИ. И. Иванов");
  EXPECT_EQ(window.blocks[1].button_text, "24, Arial");
  EXPECT_EQ(window.blocks[1].color, "#ff0000");
  // Only blocks with flag records get a button font, as the 1.6 test shows; here the style is part
  // of the font's name and file.
  EXPECT_FALSE(window.blocks[1].button_font);
  EXPECT_EQ(window.list_label, "Список с переменными: list.csv");
  EXPECT_EQ(window.list_reads, 1);
  EXPECT_FALSE(window.max_variable);
  EXPECT_EQ(window.finished, 1);

  // Built from the window and not from the loaded document, so every field has to have reached a
  // widget or variable and come back.
  const settings::SavedDocument saved = settings::build_settings_document(window.values());
  EXPECT_EQ(settings::settings_text(saved.document), fixture("settings-i-1.7.isf"));
  // The load itself must not have written to the file.
  EXPECT_EQ(read_bytes(dir / "settings-i.isf"), fixture("settings-i-1.7.isf"));
}

TEST_F(WorkingFolder, Version16ConvertsItsFontRecords) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.6.isf"));
  HeadlessWindow window;
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  const std::string console = window.out.str();

  // Fixed blocks were restored from the flags, before the conversion, without a font check.
  EXPECT_EQ(window.blocks[1].button_font->weight, "bold");
  EXPECT_EQ(window.blocks[1].button_font->slant, "italic");
  EXPECT_EQ(window.blocks[2].button_font->weight, "normal");
  EXPECT_EQ(window.blocks[3].button_font->weight, "bold");
  EXPECT_EQ(window.blocks[3].button_font->slant, "roman");
  EXPECT_EQ(window.blocks[1].button_text, "28, Arial");

  // Then every record of both sections was converted by the table.
  EXPECT_EQ(report.converted_records, 7);
  // The conversion count is seven because two of the nine records, blocks 4 and 7, match no entry
  // of the table. They end up as Arial through the font check instead.
  const struct {
    int block;
    std::string name;
    json path;
  } records[] = {
      {1, "Arial Bold Italic", "data\\arialnbi.ttf"},
      {2, "Arial", "data\\arial.ttf"},
      {3, "Times New Roman Bold", "data\\timesbd.ttf"},
      {4, "Arial", "data\\arial.ttf"},  // another name kept its flag: replaced by Arial as a variable row is
      {5, "Arial Italic", "data\\arialni.ttf"},
      {6, "Times New Roman", "data\\times.ttf"},
      {7, "Arial", "data\\arial.ttf"},  // flags 2/0 kept a number: no font file, replaced by Arial
      {8, "Times New Roman Bold Italic", "data\\timesbi.ttf"},  // not restored (3 columns), still converted
      {9, "Arial Bold", "data\\arialbd.ttf"},
  };
  for (const auto& r : records) {
    const json& record = settings::block_font_record(window.all, r.block);
    EXPECT_EQ(record[0], r.name) << r.block;
    EXPECT_EQ(record[4], r.path) << r.block;
  }
  // font_list was handed every change: it holds the converted and replaced records.
  EXPECT_EQ(window.font_list, window.block_records());
  // Variable rows: the converted path goes in as the bold flag, so only italics show.
  EXPECT_EQ(window.blocks[5].button_font->weight, "normal");
  EXPECT_EQ(window.blocks[5].button_font->slant, "italic");
  EXPECT_EQ(window.blocks[5].button_text, "20, Arial Italic");
  // Block 8 is variable row 4. The list has three columns, so that row gets no widgets, although
  // its record in the document is converted.
  EXPECT_EQ(window.blocks.count(8), 0u);
  // Blocks 4 and 7 kept a number for a font file: a notice each naming the stored font, their
  // console lines, and block 4's button (shown before the conversion) names Arial now.
  ASSERT_EQ(window.scripted.count("info"), 2);
  // The notice for block 4 comes first and the one for block 7 last. Each names the font as
  // stored, before its replacement.
  EXPECT_NE(window.scripted.shown[0].message.find("шрифт Verdana не существует"), std::string::npos);
  EXPECT_NE(window.scripted.last().message.find("шрифт Arial не существует"), std::string::npos);
  EXPECT_NE(console.find("Выбранный 4й шрифт не существует, заменяю на Arial\n"), std::string::npos);
  EXPECT_NE(console.find("Выбранный 7й шрифт не существует, заменяю на Arial\n"), std::string::npos);
  // Compares from the comma on, so only the font's name is checked here and not its size.
  EXPECT_EQ(window.blocks[4].button_text.substr(window.blocks[4].button_text.find(',')), ", Arial");
  // The diagnostic lines print the records readable.
  EXPECT_NE(console.find("['Список параметров написания всех элеменов', ['Arial Bold Italic', "), std::string::npos)
      << console;

  EXPECT_EQ(window.page.size_index, 1);
  EXPECT_EQ(window.page.width, 297);
  EXPECT_EQ(window.maket_label, "Макет: НЕ ВЫБРАН");
  EXPECT_NE(console.find("загружаю дату создания CSV"), std::string::npos);
  EXPECT_TRUE(window.max_variable);
  // Converting font records changes the document in memory only. The file keeps its old form until
  // the next save.
  EXPECT_FALSE(report.rewritten);
  EXPECT_EQ(read_bytes(dir / "settings-i.isf"), fixture("settings-i-1.6.isf"));

  // The next save writes a document of this version with the converted records.
  const json saved = settings::build_settings_document(window.values()).document;
  EXPECT_EQ(saved[0][1], "1.7");
  EXPECT_EQ(saved[3][1][4][4], "data\\arialnbi.ttf");
  EXPECT_EQ(saved[5][2][4][0], "Times New Roman");
  // Row 4 has no column in the list, so the save writes the filler row and the converted record of
  // block 8 does not reach the new document.
  EXPECT_EQ(saved[5][4], settings::filler_variable_row());
  // The time comes from samples/list.csv as SetUp dated it, through list_file_time in values().
  EXPECT_EQ(saved[4][7], json(1700000000.25));
}

TEST_F(WorkingFolder, Version14KeepsItsListTimeOutAndRewritesARepairWithItsVersion) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.4.isf"));
  HeadlessWindow window;
  window.scripted.answer("no");  // the template samples\old.pdf has gone: do not choose another
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  const std::string console = window.out.str();
  // A list time is read only from version 1.5 on, so the line that announces it must be missing
  // here.
  EXPECT_EQ(console.find("загружаю дату создания CSV"), std::string::npos);
  EXPECT_EQ(report.error, 1);
  EXPECT_TRUE(report.rewritten);
  EXPECT_EQ(window.list_reads, 1);
  // All nine records match the table in this document, against seven in the 1.6 one.
  EXPECT_EQ(report.converted_records, 9);

  const json on_disk = settings::read_settings_file("settings-i.isf");
  // The rewrite after a repair keeps the version it read. Writing "1.7" here would promise items,
  // such as the list time, that the file does not have.
  EXPECT_EQ(on_disk[0][1], "1.4");
  EXPECT_EQ(on_disk[2], json::array({"Настройки 2-го раздела", true, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}));
  EXPECT_EQ(on_disk[3][2][4][0], "Times New Roman Italic");
  EXPECT_EQ(on_disk[5][2][4][4], "data\\timesbi.ttf");
  // Items 0 to 6 only: the list time would be item 7, and the rewrite does not add it.
  EXPECT_EQ(on_disk[4].size(), 7u);  // its shape as read
  // The second load finds no missing template and nothing more to convert.
  HeadlessWindow again;
  const settings::LoadReport second = load_file(again, "settings-i.isf");
  // The first load wrote converted records and a cleared template section, so both repairs are
  // finished and the file is left alone this time.
  EXPECT_EQ(second.converted_records, 0);
  EXPECT_FALSE(second.rewritten);
  EXPECT_EQ(again.scripted.count("yes_no"), 0);
}

// The template repair: the answers and what section 2 of the file holds afterwards.
TEST_F(WorkingFolder, TemplateRepairPaths) {
  write_bytes(dir / "samples" / "new.pdf", "%PDF-1.4\n");
  // The first answer goes to the question and the second to the file dialog. The three cases
  // decline, accept and cancel, and accept and choose. After a refusal item 1 of the section is
  // true; after a cancelled dialog it is 0.
  const struct {
    std::vector<std::string> answers;
    int error;
    json section2;
    std::string label;
    int rasterised, icons, vopros;
  } cases[] = {
      {{"no"},
       1,
       json::array({"Настройки 2-го раздела", true, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}),
       "Макет: НЕ ВЫБРАН",
       0,
       0,
       0},
      {{"yes", ""},
       2,
       json::array({"Настройки 2-го раздела", 0, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}),
       "Макет: НЕ ВЫБРАН",
       0,
       0,
       0},
      {{"yes", (fs::path("samples") / "new.pdf").string()},
       1,
       json::array({"Настройки 2-го раздела", true, "samples/new.pdf", "samples", "new.pdf", 148, 210}),
       "Макет: new.pdf",
       1,
       1,
       1},
  };
  for (const auto& c : cases) {
    json document = settings::default_settings();
    document[2] = json::array({"Настройки 2-го раздела", true, "C:\\Макеты\\gone.pdf", "C:\\Макеты", "gone.pdf", 1, 2});
    write_bytes(dir / "user.isf", settings::settings_text(document));
    HeadlessWindow window;
    // Differs from the window's starting size and from the stored 1 by 2, so 148 and 210 in
    // section 2 can only come from rasterising the new template.
    window.raster_size = {148, 210};
    for (const std::string& answer : c.answers) window.scripted.answer(answer);
    const settings::LoadReport report = load_file(window, "user.isf");
    const std::string console = window.out.str();
    EXPECT_EQ(report.error, c.error);
    // A template repair rewrites the user's own file too, unlike an unreadable list, which is
    // dropped from the working file only.
    EXPECT_TRUE(report.rewritten);
    EXPECT_EQ(settings::read_settings_file("user.isf")[2], c.section2) << c.answers.size();
    EXPECT_EQ(window.maket_label, c.label);
    EXPECT_EQ(window.rasterised, c.rasterised);
    EXPECT_EQ(window.cancel_icons, c.icons);
    EXPECT_EQ(window.maket_vopros, c.vopros);
    ASSERT_GE(window.scripted.shown.size(), 1u);
    EXPECT_EQ(window.scripted.shown[0].title, "ВНИМАНИЕ: Файл макета не найден");
    EXPECT_NE(window.scripted.shown[0].message.find("C:\\Макеты\\gone.pdf"), std::string::npos);
    EXPECT_NE(console.find("Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"),
              std::string::npos);
    // Two answers mean that the file dialog was opened. at() throws if no request was recorded.
    if (c.answers.size() == 2) {
      EXPECT_EQ(window.scripted.file_requests.at(0).title, "Открыть файл макета");
    }
  }
}

TEST(SettingsRepair, TemplateStateMachine) {
  // The arguments are the stored flag, the stored path and whether the file exists. A template
  // that exists needs no question: the first step is already done.
  settings::TemplateRepair kept(0, "C:/m/a.pdf", true);
  EXPECT_EQ(kept.step(), settings::TemplateRepair::Step::done);
  EXPECT_TRUE(kept.rasterise());
  EXPECT_EQ(kept.maket_vopros(), 1);  // ticked whatever the stored flag
  EXPECT_EQ(kept.filename_maket_path(), "C:/m");
  EXPECT_EQ(kept.error(), 0);

  settings::TemplateRepair none(1, "НЕ ВЫБРАН", false);
  // Compare with the case above: the flag follows the template when there is one, and without one
  // the stored 1 is kept.
  EXPECT_EQ(none.maket_vopros(), 1);  // the stored flag stays without a template
  EXPECT_EQ(none.label(), "Макет: НЕ ВЫБРАН");
  EXPECT_FALSE(none.show_cancel_icon());

  settings::TemplateRepair missing(1, "C:/m/a.pdf", false);
  EXPECT_EQ(missing.step(), settings::TemplateRepair::Step::ask);
  EXPECT_EQ(missing.label(), "Макет: a.pdf");  // while the question is open
  // Calls have to follow step(): a file may be given only after a yes. The wrong call throws and
  // leaves the repair waiting for its answer, as the next lines show.
  EXPECT_THROW(missing.chosen("x.pdf"), std::logic_error);
  missing.answer(true);
  EXPECT_EQ(missing.step(), settings::TemplateRepair::Step::choose_file);
  // The code goes up as the repair proceeds: 0 with the template in place, 1 once the question is
  // answered, and 2 when the dialog is cancelled after a yes.
  EXPECT_EQ(missing.error(), 1);
  missing.chosen("");
  EXPECT_EQ(missing.error(), 2);
  EXPECT_TRUE(missing.dropped());
  // The stored flag was 1. Dropping the template clears it, unlike in the case with no template
  // from the start.
  EXPECT_EQ(missing.maket_vopros(), 0);
}

TEST_F(WorkingFolder, MissingListAnsweredNoEndsTheLoadWithoutWriting) {
  json document = settings::default_settings();
  document[2][2] = "samples\\gone.pdf";  // a template missing too
  document[4][1] = "samples\\gone.csv";
  document[4][3] = "gone.csv";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  const std::string before = read_bytes(dir / "settings-i.isf");
  HeadlessWindow window;
  // Answers are used in the order of the questions, and the template's comes first. Its repair
  // alone would cause a rewrite, so the unchanged file shows that ending at the list question
  // holds that back too.
  window.scripted.answer("no");  // template
  window.scripted.answer("no");  // list
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  const std::string console = window.out.str();
  EXPECT_TRUE(report.ended_at_list_question);
  EXPECT_FALSE(report.rewritten);
  EXPECT_EQ(read_bytes(dir / "settings-i.isf"), before);
  EXPECT_EQ(window.scripted.shown.at(1).title, "ВНИМАНИЕ: Файл CSV не найден");
  EXPECT_EQ(window.list_label, "Список с переменными: gone.csv");
  // The missing list stays chosen in the window and keeps its label; ending the load does not
  // clear it.
  EXPECT_EQ(window.filename_csv, "samples\\gone.csv");
  EXPECT_EQ(window.list_reads, 0);
  // This load ends with a refreshed preview and not with the finishing step.
  EXPECT_EQ(window.previews, 1);
  EXPECT_EQ(window.finished, 0);
  EXPECT_NE(console.find("Файл списка заявлен, но не найден. Он удален или перемещен."), std::string::npos);
}

TEST_F(WorkingFolder, MissingListAnsweredYes) {
  json document = settings::default_settings();
  document[4][1] = "samples\\gone.csv";
  // Row 1 is placed freely at X 33, a value that differs from the window's starting "0", so the
  // test can see whether the stored row was applied.
  document[5][1][1] = "Произвольное";
  document[5][1][2] = "33";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));

  // A list chosen: read by the dialog and again by the load; its rows get the stored rows.
  HeadlessWindow chosen;
  chosen.scripted.answer("yes");
  chosen.list_to_choose = "samples/list.csv";
  settings::LoadReport report = load_file(chosen, "settings-i.isf");
  EXPECT_EQ(chosen.list_reads, 2);
  EXPECT_EQ(report.variable_rows, 3);
  // Block 5 is variable row 1, so this is the 33 stored above.
  EXPECT_EQ(chosen.x_text[5], "33");
  // Gives the position of the first such call, or the length of calls if it is absent. That is why
  // the second comparison below is needed: it shows that choose_csv_file was really called.
  const auto at = [&](const std::string& call) {
    return std::find(chosen.calls.begin(), chosen.calls.end(), call) - chosen.calls.begin();
  };
  EXPECT_LT(at("clear_loading_screen"), at("choose_csv_file"));
  EXPECT_LT(at("choose_csv_file"), static_cast<long>(chosen.calls.size()));
  EXPECT_EQ(chosen.finished, 1);

  // The list dialog cancelled: the load goes on without the list and without variable rows.
  HeadlessWindow cancelled;
  // list_to_choose stays empty, so the yes is followed by a cancelled dialog.
  cancelled.scripted.answer("yes");
  report = load_file(cancelled, "settings-i.isf");
  EXPECT_EQ(cancelled.list_reads, 0);
  EXPECT_EQ(report.variable_rows, 0);
  EXPECT_FALSE(report.ended_at_list_question);
  // The option is in section 6, so this shows that the load went on past the list.
  EXPECT_TRUE(cancelled.max_variable);
  EXPECT_EQ(cancelled.finished, 1);
}

// Documents of 1.6 and older are converted without a list as well: their font paths are no
// longer numbers.
TEST_F(WorkingFolder, OlderDocumentWithoutAListIsConverted) {
  json document = json::parse(fixture("settings-i-1.6.isf"));
  // Items 1 to 3 of section 4 are the list's path, folder and file name. All three are cleared so
  // that the document names no list at all.
  for (int item = 1; item <= 3; ++item) document[4][item] = "НЕ ВЫБРАН";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  HeadlessWindow window;
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  EXPECT_EQ(window.list_reads, 0);
  // The load clears the window's list even though none was read, so a list from an earlier load
  // cannot stay behind.
  EXPECT_EQ(window.list_clears, 1);
  EXPECT_EQ(report.converted_records, 7);
  // Every record the table converts, and every fixed record, has a font file now; a variable
  // record the table leaves (block 7: flags 2/0) meets its font check when a list is read.
  for (int block : {1, 2, 3, 4, 5, 6, 8, 9}) {
    EXPECT_TRUE(settings::block_font_record(window.all, block)[4].is_string()) << block;
  }
  // No file of this name exists in the test folder: the conversion writes the table's path without
  // looking for the file.
  EXPECT_EQ(settings::block_font_record(window.all, 1)[4], "data\\arialnbi.ttf");
  EXPECT_EQ(window.blocks[4].button_text, "16, Arial");
  EXPECT_EQ(window.list_label, "Список с переменными: НЕ ВЫБРАН");
}

// A stored list that exists but cannot be read: the box, then it is no longer chosen, in the
// window and the document; the working file is rewritten without it, a user's own file is not.
TEST_F(WorkingFolder, UnreadableStoredListIsDropped) {
  // The same document is loaded under both names, because what is written back depends on whether
  // the file is the working one.
  for (const std::string file : {"settings-i.isf", "user.isf"}) {
    write_bytes(dir / file, fixture("settings-i-1.7.isf"));
    HeadlessWindow window;
    // The list is there on disk, so the question about a missing list does not come up; the
    // failure arises only when it is read.
    window.list_unreadable = true;
    const settings::LoadReport report = load_file(window, file);
    EXPECT_TRUE(report.list_dropped) << file;
    ASSERT_EQ(window.scripted.count("error"), 1) << file;
    EXPECT_NE(window.scripted.last().message.find("не открывается"), std::string::npos);
    EXPECT_EQ(window.list_clears, 1);
    EXPECT_EQ(window.filename_csv, "НЕ ВЫБРАН");
    EXPECT_EQ(window.list_label, "Список с переменными: НЕ ВЫБРАН");
    EXPECT_EQ(report.variable_rows, 0);
    for (int item = 1; item <= 3; ++item) EXPECT_EQ(window.all[4][item], "НЕ ВЫБРАН") << item;
    // The time goes back to 0 with the names, so the document does not keep the date of a list it
    // no longer has.
    EXPECT_EQ(window.all[4][7], json(0));
    EXPECT_EQ(window.finished, 1);
    const json on_disk = settings::read_settings_file(file);
    if (file == "settings-i.isf") {
      EXPECT_TRUE(report.rewritten);
      EXPECT_EQ(on_disk[4][1], "НЕ ВЫБРАН");
      EXPECT_EQ(on_disk[5], json::parse(fixture("settings-i-1.7.isf"))[5]);  // the rows' settings stay
    } else {
      EXPECT_FALSE(report.rewritten);
      EXPECT_EQ(read_bytes(dir / file), fixture("settings-i-1.7.isf"));
    }
  }
}

// The cancel icon of a template shown before goes whenever the load leaves no template.
TEST_F(WorkingFolder, TemplateCancelIconGoesWithTheTemplate) {
  // The three ways to end without a template: none stored, a missing one declined, and a missing
  // one whose replacement dialog is cancelled.
  const struct {
    std::string stored;
    std::vector<std::string> answers;
  } cases[] = {{"НЕ ВЫБРАН", {}}, {"samples\\gone.pdf", {"no"}}, {"samples\\gone.pdf", {"yes", ""}}};
  for (const auto& c : cases) {
    json document = settings::default_settings();
    document[2][2] = c.stored;
    write_bytes(dir / "user.isf", settings::settings_text(document));
    HeadlessWindow window;
    window.cancel_icons = 1;  // shown for the template of an earlier load
    for (const std::string& answer : c.answers) window.scripted.answer(answer);
    load_file(window, "user.isf");
    EXPECT_EQ(window.cancel_icons, 0) << c.stored << " " << c.answers.size();
  }
}

// There is one row for each header column, up to the document's five: seven columns still give 5.
TEST_F(WorkingFolder, VariableRowsFollowTheHeaderColumnCount) {
  write_bytes(dir / "settings-i.isf", fixture("settings-i-1.7.isf"));
  const struct {
    std::vector<std::string> header;
    int rows;
  } cases[] = {{{"a"}, 1}, {{"a", "b", "c"}, 3}, {{"1", "2", "3", "4", "5", "6", "7"}, 5}};
  for (const auto& c : cases) {
    HeadlessWindow window;
    window.header = c.header;
    const settings::LoadReport report = load_file(window, "settings-i.isf");
    EXPECT_EQ(report.variable_rows, c.rows);
    // Row n is block 4 + n. With three columns, blocks 5 to 7 are present and 8 and 9 are not.
    for (int block = 5; block <= 9; ++block) EXPECT_EQ(window.blocks.count(block), block - 4 <= c.rows ? 1u : 0u);
    // Stored rows the list does not fill stay in the document unchanged.
    EXPECT_EQ(window.all[5][5], settings::read_settings_file("settings-i.isf")[5][5]);
  }
}

TEST_F(WorkingFolder, MissingFontOfARecentDocumentBecomesArial) {
  json document = settings::default_settings();
  // Neither this name nor its path leads to a font file in the test folder, so block 2 has to fall
  // back to Arial.
  document[3][2][4][0] = "Comic";
  document[3][2][4][4] = "C:\\Windows\\Fonts\\comic.ttf";
  write_bytes(dir / "fonts" / "arial.ttf", "");
  document[3][1][4][4] = (dir / "fonts" / "arial.ttf").string();  // there, but Arial gets the program's own file
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  HeadlessWindow window;
  load_file(window, "settings-i.isf");
  const std::string console = window.out.str();
  EXPECT_EQ(window.blocks[2].button_text, "16, Arial");
  EXPECT_EQ(window.all[3][2][4][4], "data\\arial.ttf");
  EXPECT_EQ(window.all[3][1][4][4], "data\\arial.ttf");
  // One notice only, for Comic. The path of block 1 is exchanged without a word because its font
  // stays Arial.
  ASSERT_EQ(window.scripted.count("info"), 1);
  EXPECT_NE(window.scripted.shown[0].message.find("шрифт Comic не существует"), std::string::npos);
  EXPECT_NE(console.find("Выбранный 2й шрифт не существует, заменяю на Arial"), std::string::npos);
}

// The option is on for true or 1 only; the text "true" leaves it off. The same document also
// carries unknown words for size, orientation and alignment.
TEST_F(WorkingFolder, OptionAndAlignmentWords) {
  const struct {
    json option;
    bool on;
  } options[] = {{true, true}, {1, true}, {false, false}, {0, false}, {"true", false}};
  for (const auto& o : options) {
    json document = settings::default_settings();
    document[6][1] = o.option;
    document[1][1] = "A4";  // Latin A: the size list stays as it was
    document[1][2] = "портрет";
    document[3][1][1] = "Слева";
    write_bytes(dir / "settings-i.isf", settings::settings_text(document));
    HeadlessWindow window;
    load_file(window, "settings-i.isf");
    EXPECT_EQ(window.max_variable, o.on) << o.option.dump();
    EXPECT_FALSE(window.page.size_index);
    // Any orientation word other than the portrait one counts as landscape, so there is always an
    // index, while size and alignment stay unset for a word they do not know.
    EXPECT_EQ(window.page.orientation_index, 1);
    EXPECT_FALSE(window.blocks[1].align_index);
    EXPECT_FALSE(window.blocks[1].align_code);
  }
}

TEST_F(WorkingFolder, UnreadableTemplateIsLeftOutForTheRun) {
  json document = settings::default_settings();
  document[2][2] = "samples\\diplom.pdf";
  write_bytes(dir / "settings-i.isf", settings::settings_text(document));
  HeadlessWindow window;
  // The template exists, so no question is asked; it fails only at rasterising. The load reports
  // this once and goes on without the template.
  window.raster_fails = true;
  const settings::LoadReport report = load_file(window, "settings-i.isf");
  EXPECT_EQ(window.scripted.count("error"), 1);
  EXPECT_EQ(window.maket_label, "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(window.maket_vopros, 0);
  EXPECT_EQ(window.cancel_icons, 0);
  EXPECT_FALSE(report.rewritten);  // the stored document still names the template
}

// ---------------------------------------------------------------- the save

TEST(SettingsSave, DocumentFromTheWindow) {
  // Fills the values by hand to check each section of the saved document without a load. The last
  // two fixed blocks are left at their defaults.
  settings::WindowValues v;
  v.page_size = "А4";
  v.page_orientation = "Портретная";
  v.page_x = "210";
  v.page_y = "297";
  v.filename_maket = "C:/a.pdf";
  v.maketXmm = 100;
  v.maketYmm = 200;
  v.maket_vopros = true;
  v.fixed = {{{"\n", "По центру", "0", "10"}, {"a\nb\n", "Произвольное", "12.5", ""}, {}, {}}};
  v.filename_csv = "/home/u/list.csv";
  v.modify_time_csv = 1700000000.0;
  v.first_line_csv = {"Фамилия", "Имя"};
  v.total_variable_parametrs = 2;
  v.total_people = 10;
  v.variable = {{"По центру", "0", "100"}, {"Произвольное", "5", "110"}};
  for (auto& font : v.fonts) font = settings::default_font_record();
  v.max_variable = false;
  const settings::SavedDocument saved = settings::build_settings_document(v);
  const json& d = saved.document;
  // The folder of "C:/a.pdf" keeps its slash because it is a root, as in the path test above.
  EXPECT_EQ(d[2], json::array({"Настройки 2-го раздела", true, "C:/a.pdf", "C:/", "a.pdf", 100, 200}));
  // Text passes through as the widget gave it, closing line end included. An X of "12.5" and an
  // empty Y also stay the texts they were.
  EXPECT_EQ(d[3][2][0], "a\nb\n");
  EXPECT_EQ(d[3][2][2], "12.5");
  EXPECT_EQ(d[3][2][3], "");
  EXPECT_EQ(d[4], json::array({"Настройки 4-го раздела",
                               "/home/u/list.csv",
                               "/home/u",
                               "list.csv",
                               {"Фамилия", "Имя"},
                               2,
                               10,
                               1700000000.0}));
  // Variable rows take their titles from the header, column by column.
  EXPECT_EQ(d[5][1][0], "Фамилия");
  EXPECT_EQ(d[5][2][0], "Имя");
  EXPECT_EQ(d[5][2][2], "5");
  // The list has two columns, so rows 3 to 5 hold the filler and the section still has all five
  // rows.
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(d[5][k], settings::filler_variable_row());
  EXPECT_EQ(d[6], json::array({"Настройки 6-го раздела (превью)", false}));
  EXPECT_NE(settings::settings_text(d).find("1700000000.0]"), std::string::npos);

  // No template, no list: the template section is cleared and section 5 is the default one.
  v.filename_maket = "НЕ ВЫБРАН";
  v.filename_csv = "НЕ ВЫБРАН";
  const settings::SavedDocument bare = settings::build_settings_document(v);
  // v.maketXmm is still 100. Without a template the save ignores it and writes zero.
  EXPECT_EQ(bare.maketXmm, 0);
  EXPECT_EQ(bare.document[2][3], "НЕ ВЫБРАН");
  EXPECT_EQ(bare.document[4][7], json(0));
  EXPECT_EQ(bare.document[5], settings::default_settings()[5]);

  // A record shorter than the header (after a preview): its row gets an empty title.
  v.filename_csv = "/home/u/list.csv";
  // total_variable_parametrs and the rows still count two while the header has one item, so the
  // title of row 2 has no source and reading past the end must not happen.
  v.first_line_csv = {"Иванов"};
  EXPECT_EQ(settings::build_settings_document(v).document[5][2][0], "");
}

// A stored path with a backslash is found in the working folder. A list that has gone raises an
// error instead of yielding a time that a save would write down.
TEST_F(WorkingFolder, ListTimeOfAMissingListStopsTheSave) {
  EXPECT_DOUBLE_EQ(settings::list_file_time("samples\\list.csv"), 1700000000.25);
  EXPECT_THROW(settings::list_file_time("samples\\gone.csv"), toolkit::UserError);
}

// ---------------------------------------------------------------- user files and reset

TEST(SettingsUserFiles, NameRule) {
  // The ending is added unless the name closes with ".isf" in exactly this spelling. "set.ISF" and
  // "set.isf.bak" therefore get it as well, and the flag tells the caller that the name was
  // changed.
  const struct {
    std::string chosen, path;
    bool appended;
  } cases[] = {
      {"set1", "set1.isf", true},
      {"/home/u/set1.isf", "/home/u/set1.isf", false},
      {"set.ISF", "set.ISF.isf", true},
      {"set.isf.bak", "set.isf.bak.isf", true},
      {"наборы/диплом", "наборы/диплом.isf", true},
  };
  for (const auto& c : cases) EXPECT_EQ(settings::user_settings_path(c.chosen), std::make_pair(c.path, c.appended));
}

// Versions are compared as texts here, not as numbers: "1.70" brings the notice although it equals
// 1.7 as a number.
TEST(SettingsUserFiles, VersionNoticeComparesTexts) {
  EXPECT_FALSE(settings::shows_version_notice("1.7"));
  EXPECT_TRUE(settings::shows_version_notice("1.6"));
  EXPECT_TRUE(settings::shows_version_notice("1.70"));
}

TEST(SettingsUserFiles, DialogsAndReset) {
  const tk::FileDialogRequest save = settings::user_save_request();
  EXPECT_EQ(save.title, "Сохранить файл");
  // The samples folder beside the program, wherever the program was started from.
  EXPECT_EQ(save.initial_dir, platform::resolve("samples").string());
  EXPECT_EQ(save.file_types.at(0).label, "Файл настроек");
  EXPECT_EQ(save.default_extension, "");
  EXPECT_EQ(settings::user_open_request().title, "Открыть файл настроек");

  // Each step depends on its own name: the template decides about the cancel icon and the list
  // about the variable section. Resetting a window with neither must not remove widgets that were
  // not built.
  const settings::ResetSteps both = settings::reset_steps("C:/a.pdf", "C:/l.csv");
  EXPECT_TRUE(both.flag_cancel_icon);
  EXPECT_TRUE(both.destroy_variable_section);
  const settings::ResetSteps none = settings::reset_steps("НЕ ВЫБРАН", "НЕ ВЫБРАН");
  EXPECT_FALSE(none.flag_cancel_icon);
  EXPECT_FALSE(none.destroy_variable_section);
}

}  // namespace
