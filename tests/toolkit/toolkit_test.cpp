// The toolkit's logic without a display: the wheel rule, the digit check, the font-cache
// sweep, the font catalogue and the update check against a local server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/test_files.hpp"
#include "support/tiny_http_server.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/input_rules.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/web.hpp"

namespace {

namespace fs = std::filesystem;

using testing_support::lines_of;

// A fresh empty folder under the system's temporary folder, removed at the end.
struct TempFolder {
  // The process id in the name keeps test processes running at the same time apart. Within one
  // process the name alone tells folders apart, so two live objects must not share one.
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("toolkit_test_" + name + "_" + std::to_string(::getpid()))) {
    // A run that was killed may have left a folder with the same name and id. Clearing it first
    // gives the test an empty start.
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the whole test program.
    fs::remove_all(path, ignored);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would delete the
  // folder under the other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  fs::path path;
};

// Binary mode keeps the bytes as given, which matters for the font files. The parent folder must
// exist already, because a failed open is not reported here.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, so a caller that depends on the content
// has to check for that, as the font fixture does.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WheelRule, DeltaDividedBy120TruncatedTowardZero) {
  // The sign is turned round and the fraction dropped: 180 / 120 = 1.5 gives -1, and -359 / 120 =
  // -2.99 gives 2, not 3. Anything short of a full 120 in either direction gives 0.
  const std::vector<std::pair<int, int>> cases{{120, -1}, {-120, 1}, {240, -2}, {60, 0},
                                               {-60, 0},  {180, -1}, {-359, 2}, {0, 0}};
  for (const auto& [delta, units] : cases) EXPECT_EQ(toolkit::wheel_units(delta), units) << delta;
}

TEST(ValidateDigits, OnlyAsciiDigitsOrNothing) {
  // The empty text passes too, so a caller that needs a number must test for emptiness itself.
  for (const char* good : {"", "0", "007", "1234567890"}) EXPECT_TRUE(toolkit::validate_digits(good)) << good;
  // Besides signs, separators, blanks and letters, the list holds digits of other scripts, a
  // superscript and a fraction. In UTF-8 these are several bytes long, and none of those bytes is
  // an ASCII digit.
  for (const char* bad : {"-1", "1.5", "1,5", " 1", "1 ", "a", "٣", "１", "²", "½", "1e3"}) {
    EXPECT_FALSE(toolkit::validate_digits(bad)) << bad;
  }
}

TEST(FontCacheSweep, DeletesOnlyTheCachesOfTrueTypeFiles) {
  const TempFolder temp("sweep");
  const fs::path& folder = temp.path;
  // A cache goes only if a TrueType file with the same stem lies beside it: notes.pkl stays
  // because there is no notes.ttf. ARIALN.TTF shows that the ending matches in capitals too, and
  // times.ttf has no caches to delete.
  for (const char* name : {"arial.ttf", "arial.pkl", "arial.cw127.pkl", "notes.pkl", "ARIALN.TTF", "ARIALN.pkl",
                           "ARIALN.cw127.pkl", "times.ttf", "other.txt"}) {
    write_file(folder / name, "x");
  }
  std::ostringstream console;
  toolkit::sweep_font_caches(folder, console);
  for (const char* gone : {"arial.pkl", "arial.cw127.pkl", "ARIALN.pkl", "ARIALN.cw127.pkl"}) {
    EXPECT_FALSE(fs::exists(folder / gone)) << gone;
  }
  for (const char* kept : {"arial.ttf", "notes.pkl", "ARIALN.TTF", "times.ttf", "other.txt"}) {
    EXPECT_TRUE(fs::exists(folder / kept)) << kept;
  }
  // Exactly one line is expected, so the caches that times.ttf lacks must not be reported as
  // failed deletions.
  EXPECT_EQ(lines_of(console.str()), std::vector<std::string>{"Папка с шрифтами успешно очищена от мусора!"});
}

TEST(FontCacheSweep, AFailedDeletionIsReportedAndTheSweepGoesOn) {
  const TempFolder temp("sweep_failure");
  const fs::path& folder = temp.path;
  write_file(folder / "bad.ttf", "x");
  // The inner folder matters: the standard remove call deletes an empty folder just like a file,
  // but fails on one that has content.
  fs::create_directories(folder / "bad.pkl" / "inside");  // cannot be deleted as a file
  write_file(folder / "good.ttf", "x");
  write_file(folder / "good.pkl", "x");
  std::ostringstream console;
  toolkit::sweep_font_caches(folder, console);
  const auto lines = lines_of(console.str());
  ASSERT_EQ(lines.size(), 2u) << console.str();
  // rfind with position 0 tests whether the line begins with this text. The reason after the colon
  // is left open.
  EXPECT_EQ(lines[0].rfind("Ошибка при удалении " + (folder / "bad.pkl").string() + ": ", 0), 0u) << lines[0];
  // The closing line is written even though one deletion failed, so it does not tell whether every
  // cache is gone.
  EXPECT_EQ(lines[1], "Папка с шрифтами успешно очищена от мусора!");
  EXPECT_FALSE(fs::exists(folder / "good.pkl"));
  EXPECT_TRUE(fs::exists(folder / "bad.pkl" / "inside"));
}

TEST(FontCacheSweep, MissingFolderAndSystemFontFoldersAreNotSwept) {
  // A folder that does not exist and a system font folder give the same console line, so the
  // output does not tell the two apart.
  for (const fs::path& folder : {fs::temp_directory_path() / "toolkit_test_no_such_folder",
                                 fs::path("/usr/share/fonts/truetype/liberation"), fs::path("/usr/share/fonts")}) {
    std::ostringstream console;
    toolkit::sweep_font_caches(folder, console);
    EXPECT_EQ(lines_of(console.str()),
              std::vector<std::string>{"Папка с шрифтами не найдена, поэтому очистка папки от мусора не удалась."})
        << folder;
  }
  // A folder deeper in the system font tree counts as well, and a trailing slash makes no
  // difference.
  EXPECT_TRUE(platform::is_system_font_folder("/usr/share/fonts/truetype/dejavu/"));
  EXPECT_FALSE(platform::is_system_font_folder(fs::temp_directory_path()));
}

TEST(CleanFontName, MarkersAndBlanksGo) {
  // The marker goes in round or square brackets, in any letter case and with blanks inside.
  // Removal has to repeat: "X [ (TrueType) TrueType]" first loses the inner marker, and what
  // remains in the square brackets is then a marker itself. Runs of blanks, tabs and no-break
  // spaces shrink to one space, and the ends are trimmed. Nothing is put in the marker's place,
  // hence "ArialNarrow".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Arial (TrueType)", "Arial"},
      {"Arial [TrueType]", "Arial"},
      {"Arial\t(  TRUETYPE )", "Arial"},
      {"  Times   New\tRoman  (truetype)  ", "Times New Roman"},
      {"(TrueType)", ""},
      {"Arial Bold (TrueType)(TrueType)", "Arial Bold"},
      {"Cambria & Cambria Math (TrueType)", "Cambria & Cambria Math"},
      {"Gabriola (OpenType)", "Gabriola (OpenType)"},
      {"X [ (TrueType) TrueType]", "X"},
      {"Шрифт\u00a0Жирный (TrueType)", "Шрифт Жирный"},
      {"Arial(TrueType)Narrow", "ArialNarrow"},
      {"Arial (True Type)", "Arial (True Type)"},
  };
  for (const auto& [raw, clean] : cases) EXPECT_EQ(toolkit::clean_font_name(raw), clean) << raw;
}

TEST(BlocklistText, ReadsLikeTheProgramsDictionary) {
  EXPECT_EQ(toolkit::blocklist_text({}), "{}");
  // Names keep the order of the list, and each has an empty value. A name with an apostrophe is
  // put in double quotes, so that the apostrophe does not end the text early.
  EXPECT_EQ(toolkit::blocklist_text({"x (truetype)", "o'neil (truetype)"}),
            "{'x (truetype)': '', \"o'neil (truetype)\": ''}");
}

// A test folder of fonts: usable TrueType files, a CFF font, a collection and a truncated
// file, all named ".ttf" so that each reaches the load test.
class FontCatalogue : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so every test gets its own freshly written files and may
  // change them.
  void SetUp() override {
    folder = temp.path;
    const std::string sans = read_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
    const std::string serif = read_file("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf");
    // A failed ASSERT in SetUp keeps the test body from running. On a machine without this font
    // the test stops here, instead of failing later on empty files.
    ASSERT_FALSE(sans.empty());
    write_file(folder / "good.ttf", sans);
    write_file(folder / "serif.ttf", serif);
    write_file(folder / "capital.TTF", sans);
    // The same CFF bytes are written under both endings, so any difference in how the two files
    // are treated comes from the ending alone.
    write_file(folder / "otto.ttf", read_file("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
    write_file(folder / "otto.otf", read_file("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
    // 'ttcf', version 1.0, one font at offset 16, then the font itself.
    std::string collection("ttcf\x00\x01\x00\x00\x00\x00\x00\x01\x00\x00\x00\x10", 16);
    // The header is 16 bytes long, which is why the font it announces at offset 16 can simply be
    // appended.
    write_file(folder / "collection.ttf", collection + sans);
    // The first 300 bytes keep the start of a genuine TrueType file but not the data that follows,
    // so the fault shows only when the font is loaded.
    write_file(folder / "truncated.ttf", sans.substr(0, 300));
  }
  // Built before SetUp runs and destroyed with the fixture object after each test, which removes
  // the files.
  TempFolder temp{"fonts"};
  fs::path folder;
};

TEST_F(FontCatalogue, UsableFontsListedOthersBlocked) {
  // The entries are worked through in this order, and the order of the blocked names and console
  // lines below follows from it.
  const std::vector<platform::InstalledFont> fonts{
      {"Zeta (TrueType)", (folder / "good.ttf").string()},
      {"arial (TrueType)", "good.ttf"},  // relative: taken in the fonts folder
      {"Шрифт (TrueType)", (folder / "serif.ttf").string()},
      {"Capital (TrueType)", (folder / "capital.TTF").string()},
      {"Otto (TrueType)", (folder / "otto.ttf").string()},
      {"Otto CFF (OpenType)", (folder / "otto.otf").string()},
      {"Collection (TrueType)", (folder / "collection.ttf").string()},
      {"Truncated (TrueType)", (folder / "truncated.ttf").string()},
      {"Missing (TrueType)", (folder / "missing.ttf").string()},
      {"Folder (TrueType)", (folder / "folder.ttf").string()},  // passed over, never opened
      {"(TrueType)", (folder / "good.ttf").string()},
      {"Arial [TrueType]", (folder / "serif.ttf").string()},
  };
  // The name ends like a font file, but the entry is a folder. It must show up neither in the map
  // nor among the blocked names.
  fs::create_directory(folder / "folder.ttf");
  toolkit::BlockList blocked;
  std::ostringstream console;
  const toolkit::FontsMap map = toolkit::get_truetype_fonts_map(fonts, folder, blocked, console);

  std::vector<std::string> names;
  for (const auto& entry : map) names.push_back(entry.first);
  // Keys differ by letter case, so "Arial" and "arial" are separate entries. The order is by
  // bytes: Latin capitals, then small letters, then Cyrillic. The entry named just "(TrueType)"
  // has no name left after cleaning and is dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Capital", "Zeta", "arial", "Шрифт"}));
  EXPECT_EQ(map.at("arial"), (folder / "good.ttf").string());
  EXPECT_EQ(map.at("Arial"), (folder / "serif.ttf").string());
  // Blocked names are the raw ones in small letters with the marker still on. Only files that were
  // tried and failed to load get here: the missing file, the folder and the ".otf" file are passed
  // over without a message.
  EXPECT_EQ(blocked, (toolkit::BlockList{"otto (truetype)", "collection (truetype)", "truncated (truetype)"}));
  EXPECT_EQ(lines_of(console.str()), (std::vector<std::string>{"Найден не поддерживаемый шрифт otto (truetype)",
                                                               "Найден не поддерживаемый шрифт collection (truetype)",
                                                               "Найден не поддерживаемый шрифт truncated (truetype)"}));
}

TEST_F(FontCatalogue, AFailedNameBlocksLaterNamesThatContainIt) {
  const std::string good = (folder / "good.ttf").string();
  const std::string bad = (folder / "truncated.ttf").string();
  {
    // A name is skipped if it contains a blocked one. Once "x (truetype)" is blocked, "big x
    // (truetype)" contains it and is left out although its file is good. "x bold (truetype)" does
    // not contain it, because the marker does not follow the x directly.
    toolkit::BlockList blocked;
    std::ostringstream console;
    const auto map = toolkit::get_truetype_fonts_map(
        {{"X (TrueType)", bad}, {"Big X (TrueType)", good}, {"X Bold (TrueType)", good}}, folder, blocked, console);
    EXPECT_EQ(map.count("Big X"), 0u);
    EXPECT_EQ(map.count("X Bold"), 1u);
  }
  {
    // With the order reversed, "Big X" is already in the map when "X" fails, and it stays. The
    // result therefore depends on the order of the installed fonts.
    toolkit::BlockList blocked;
    std::ostringstream console;
    const auto map =
        toolkit::get_truetype_fonts_map({{"Big X (TrueType)", good}, {"X (TrueType)", bad}}, folder, blocked, console);
    EXPECT_EQ(map.count("Big X"), 1u);
    EXPECT_EQ(blocked, toolkit::BlockList{"x (truetype)"});
  }
}

// The programs' own fonts under the names and paths the settings documents use, found in data/
// of the working folder whatever the letter case there; one missing, one a folder and one
// unusable are left out, and the installed fonts follow.
TEST_F(FontCatalogue, OwnFontsComeUnderTheSettingsNamesBeforeTheInstalledOnes) {
  const fs::path data = folder / "work" / "data";
  fs::create_directories(data);
  const std::string sans = read_file(folder / "good.ttf");
  // ARIALBD.TTF is written in capitals, while the expected path for it is in small letters.
  for (const char* name : {"arial.ttf", "ARIALBD.TTF", "arialni.ttf", "times.ttf", "timesbd.ttf", "timesi.ttf"}) {
    write_file(data / name, sans);
  }
  fs::create_directory(data / "arialnbi.ttf");
  write_file(data / "timesbi.ttf", read_file(folder / "truncated.ttf"));
  // The setting holds for the whole process. The two calls below take no folder and find data/
  // through it.
  platform::set_working_dir(folder / "work");
  toolkit::BlockList blocked;
  std::ostringstream console;
  const toolkit::FontsMap own = toolkit::own_fonts_map(blocked, console);
  // The same block list goes into both calls, so a name blocked by the first is already known to
  // the second.
  const toolkit::FontsMap all = toolkit::get_truetype_fonts_map(blocked, console);
  // Put back before the checks, because later tests run in the same process and this folder is
  // deleted when the test ends.
  platform::set_working_dir({});

  // The paths are spelled as in the settings documents, with a backslash and small letters, and
  // not as the files are named on disk.
  EXPECT_EQ(own, (toolkit::FontsMap{{"Arial", "data\\arial.ttf"},
                                    {"Arial Bold", "data\\arialbd.ttf"},
                                    {"Arial Italic", "data\\arialni.ttf"},
                                    {"Times New Roman", "data\\times.ttf"},
                                    {"Times New Roman Bold", "data\\timesbd.ttf"},
                                    {"Times New Roman Italic", "data\\timesi.ttf"}}));
  // The program's own fonts are tried before the installed ones, so their failure comes first in
  // the list. The name is the settings name in small letters with the marker added.
  EXPECT_EQ(blocked.front(), "times new roman bold italic (truetype)");
  // The second map contains the own fonts as well, and an installed font with the same name must
  // not replace their paths.
  for (const auto& [name, path] : own) EXPECT_EQ(all.at(name), path) << name;
  EXPECT_EQ(all.at("Liberation Sans"), "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}

TEST(InstalledFonts, StableOrderWithMarkers) {
  const auto fonts = platform::installed_fonts();
  ASSERT_FALSE(fonts.empty());
  // The order has to be the same on each call, because a font that fails to load can block the
  // ones after it.
  EXPECT_EQ(fonts, platform::installed_fonts());
  const auto liberation = std::find_if(fonts.begin(), fonts.end(), [](const platform::InstalledFont& font) {
    return font.file == "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  });
  // Has to be an ASSERT: the next line reads through the iterator, which must not be the end.
  ASSERT_NE(liberation, fonts.end());
  EXPECT_EQ(liberation->name, "Liberation Sans (TrueType)");
  toolkit::BlockList blocked;
  std::ostringstream console;
  const auto map = toolkit::get_truetype_fonts_map(blocked, console);
  EXPECT_EQ(map.at("Liberation Sans"), liberation->file);
  EXPECT_EQ(map.count("Nimbus Sans"), 0u);  // CFF files end in ".otf" and are never tried
}

// ---- Update check ----

std::string page(const std::string& version, const std::string& changes, const std::string& video) {
  // The opening video marker ends in a bare ">" and so does not close the HTML comment. The
  // address stays inside the comment until the closing marker, and a browser does not show it.
  return "<html><body>\n<p><!-- LAST_VERSION_TAVREKS -->" + version +
         "<!-- END_LAST_VERSION_TAVREKS --></p>\n<p><!-- TAVREK_CHANGES -->" + changes +
         "<!-- END_TAVREK_CHANGES --></p>\n<!-- OFFICIAL_VIDEO >" + video + "<!-- OFFICIAL_VIDEO -->\n</body></html>";
}

// Each break tag is followed by a real line break, so dropping the tag still leaves the entries on
// separate lines.
const std::string kChanges = "\n- быстрее печать<br>\n- новые шрифты";
const std::string kVideo = "https://video.example/channel";
const std::string kFound = "Ключ LAST_VERSION_TAVREKS найден!";
const std::string kNewer = "Вышла новая версия программы. Нажмите на логотип чтобы скачать новую версию.";
const std::string kChangesFound = "Ключ TAVREK_CHANGES найден!";
const std::string kVideoFound = "Ключ OFFICIAL_VIDEO найден!";
const std::string kFailed = "Не удалось проверить актуальность версии программы.";

// One page of the site together with everything the check should make of it.
struct SiteCase {
  std::string name;
  std::string answer;  // whole HTTP answer; "" means no server at all
  toolkit::SiteCheck variant;
  toolkit::ChangesLine changes_line;  // Cifron writes the change list, Imprinta does not
  std::vector<std::string> lines;
  // Also gives the expected number of icon calls: one for a newer version, otherwise none.
  bool new_version;
  // Without a value means that the step was not reached, was switched off, found no marker, or
  // that the address was refused.
  std::optional<std::string> video_URL;
  std::optional<std::string> changes;
};

TEST(UpdateCheck, ConsoleLinesFlagAndVideoAddress) {
  using testing_support::http_answer;
  using toolkit::ChangesLine;
  using toolkit::SiteCheck;
  const std::string changes_shown = "\n- быстрее печать\n- новые шрифты";
  // Versions compare as decimal numbers: 1.10 is 1.1 and so older than 1.7, while 1.8.1 is no
  // number and ends the check before the video step. Changes are read only for a newer version.
  // Blanks around the version are printed as found, which gives the empty lines, yet do not hinder
  // the comparison. A body of nothing but tags counts as empty, and a few bytes that are not UTF-8
  // spoil the whole page although its markers are intact.
  const std::vector<SiteCase> cases{
      {"newer 1.8",
       http_answer(page("1.8", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.8", kNewer, kChangesFound, kVideoFound},
       true,
       kVideo,
       changes_shown},
      {"same 1.7",
       http_answer(page("1.7", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.7", "Версия актуальная", kVideoFound},
       false,
       kVideo,
       std::nullopt},
      {"1.10 is older than 1.7",
       http_answer(page("1.10", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.10", "Версия актуальная", kVideoFound},
       false,
       kVideo,
       std::nullopt},
      {"blanks around the version",
       http_answer(page("\n 1.8 \n", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "", " 1.8 ", "", kNewer, kChangesFound, kVideoFound},
       true,
       kVideo,
       changes_shown},
      {"1.8.1 is no number",
       http_answer(page("1.8.1", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.8.1", kFailed},
       false,
       std::nullopt,
       std::nullopt},
      {"file: video address refused",
       http_answer(page("1.7", kChanges, "file:///etc/passwd")),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.7", "Версия актуальная", kVideoFound,
        "Адрес Официального видеоканала не принят: допускаются только адреса http и https."},
       false,
       std::nullopt,
       std::nullopt},
      {"no markers",
       http_answer("<html>Сайт на обслуживании</html>"),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {"Не удалось проверить актуальность версии программы. Не найден поисковый ключ.",
        "Не удалось узнать адрес Официального видеоканала. Не найден поисковый ключ."},
       false,
       std::nullopt,
       std::nullopt},
      {"error page is searched too",
       http_answer(page("1.7", "", kVideo), "404 Not Found"),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFound, "1.7", "Версия актуальная", kVideoFound},
       false,
       kVideo,
       std::nullopt},
      {"empty page",
       http_answer(""),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFailed},
       false,
       std::nullopt,
       std::nullopt},
      {"only tags",
       http_answer("<p></p><br>"),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFailed},
       false,
       std::nullopt,
       std::nullopt},
      {"not UTF-8",
       http_answer("\xcf\xf0\xe8\xe2\xe5\xf2 " + page("1.8", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::left_out,
       {kFailed},
       false,
       std::nullopt,
       std::nullopt},
      {"no server", "", SiteCheck::with_video, ChangesLine::left_out, {kFailed}, false, std::nullopt, std::nullopt},
      {"Cifron writes the change list",
       http_answer(page("1.8", kChanges, kVideo)),
       SiteCheck::with_video,
       ChangesLine::written,
       {kFound, "1.8", kNewer, kChangesFound, "", "- быстрее печать", "- новые шрифты", kVideoFound},
       true,
       kVideo,
       changes_shown},
      {"second variant reads no video",
       http_answer(page("1.8", kChanges, kVideo)),
       SiteCheck::without_video,
       ChangesLine::written,
       {kFound, "1.8", kNewer, kChangesFound, "", "- быстрее печать", "- новые шрифты"},
       true,
       std::nullopt,
       changes_shown},
  };
  for (const SiteCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Optional because one case needs an address where nobody answers. It is declared inside the
    // loop so that each case gets its own server and request count.
    std::optional<testing_support::TinyHttpServer> server;
    toolkit::WebSettings web;
    if (c.answer.empty()) {
      web.site_url = testing_support::url_without_server();
    } else {
      server.emplace(c.answer);
      web.site_url = server->url();
    }
    std::ostringstream console;
    // Counts the calls of the callback, which check_site makes when it finds a newer version.
    int icons = 0;
    const toolkit::UpdateInfo info = toolkit::check_site(web, "1.7", c.variant, c.changes_line, console,
                                                         [&](const toolkit::UpdateInfo&) { ++icons; });
    EXPECT_EQ(lines_of(console.str()), c.lines);
    EXPECT_EQ(info.new_version, c.new_version);
    EXPECT_EQ(icons, c.new_version ? 1 : 0);
    EXPECT_EQ(info.video_URL, c.video_URL);
    EXPECT_EQ(info.tavrek_changes, c.changes);
    // The page is fetched once per check, and version, changes and video address all come from
    // that one answer.
    if (server) {
      EXPECT_EQ(server->requests(), 1);
    }
  }
}

TEST(UpdateCheck, MissingEndMarkerFailsAndKeepsWhatWasFound) {
  // There is no end marker for the version, but the video markers are complete. This shows that
  // the failure in the first step keeps the later one from running.
  const std::string text =
      "<!-- LAST_VERSION_TAVREKS -->1.8\n<!-- OFFICIAL_VIDEO >" + kVideo + "<!-- OFFICIAL_VIDEO -->";
  testing_support::TinyHttpServer server(testing_support::http_answer(text));
  toolkit::WebSettings web;
  web.site_url = server.url();
  std::ostringstream console;
  const auto info =
      toolkit::check_site(web, "1.7", toolkit::SiteCheck::with_video, toolkit::ChangesLine::left_out, console);
  const auto lines = lines_of(console.str());
  // The version text is printed before it is examined and itself spans two lines, so they stand
  // between the first and the last line checked here.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), kFound);
  EXPECT_EQ(lines.back(), kFailed);
  // Without an end marker the version runs to the end of the page. That text is no number, so the
  // check fails, but the value stays in the result.
  EXPECT_EQ(info.actual_version_tavreks, "1.8\n<!-- OFFICIAL_VIDEO >" + kVideo + "<!-- OFFICIAL_VIDEO -->");
  EXPECT_FALSE(info.new_version);
  EXPECT_FALSE(info.video_URL.has_value());
}

TEST(UpdateCheck, TagsRemovedExactlyAndAFailingIconStopsTheCheck) {
  testing_support::TinyHttpServer server(
      testing_support::http_answer(page("<p>1.8</p>", "<P>один</P><br/><br>два", kVideo)));
  toolkit::WebSettings web;
  web.site_url = server.url();
  std::ostringstream console;
  const auto info =
      toolkit::check_site(web, "1.7", toolkit::SiteCheck::with_video, toolkit::ChangesLine::left_out, console,
                          [](const toolkit::UpdateInfo&) { throw toolkit::UserError("нет картинки"); });
  // Version and changes are stored before the callback runs, so they survive its exception.
  // check_site catches the exception itself and writes the usual failure line.
  EXPECT_EQ(info.actual_version_tavreks, "1.8");
  // Only the exact spellings <p>, </p> and <br> are removed. The capital <P> and the self-closing
  // <br/> stay in the text.
  EXPECT_EQ(info.tavrek_changes, "<P>один</P><br/>два");
  EXPECT_FALSE(info.video_URL.has_value());  // the failure came before the video step
  EXPECT_EQ(lines_of(console.str()).back(), kFailed);
}

TEST(UpdateCheck, ASilentServerDoesNotHang) {
  testing_support::TinyHttpServer server("", /*answer_requests=*/false);
  toolkit::WebSettings web;
  web.site_url = server.url();
  web.timeout_ms = 300;
  std::ostringstream console;
  // The steady clock does not jump when the system time is changed, so the measured wait is
  // reliable.
  const auto started = std::chrono::steady_clock::now();
  const auto info =
      toolkit::check_site(web, "1.7", toolkit::SiteCheck::with_video, toolkit::ChangesLine::left_out, console);
  const auto waited = std::chrono::steady_clock::now() - started;
  // The limit is well above the 300 ms timeout, which leaves room for a slow machine but still
  // catches a check that waits on.
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_EQ(lines_of(console.str()), std::vector<std::string>{kFailed});
  EXPECT_FALSE(info.actual_version_tavreks.has_value());
  // The default must stay short as well: a silent site may hold up the check for three seconds at
  // most.
  EXPECT_LE(toolkit::WebSettings{}.timeout_ms, 3000);
}

TEST(WebAddress, OnlyHttpAndHttps) {
  // The scheme may be written in capitals, and a bare host without a path is enough.
  for (const char* good : {"https://youtube.com/@x", "http://a", "HTTPS://Example.ru/path?q=1"}) {
    EXPECT_TRUE(toolkit::is_web_address(good)) << good;
  }
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", " https://a.ru",
                          "https://a.ru\n", "https://a ru", "ftp://a.ru", "pdf\\", ""}) {
    EXPECT_FALSE(toolkit::is_web_address(bad)) << bad;
  }
}

TEST(UpdateCheck, HintNamesTheVersionAndTheChanges) {
  // The change list brings its own leading line break, so the hint adds none after the colon. The
  // spaces before some line breaks are part of the expected text.
  EXPECT_EQ(toolkit::new_version_hint("1.8", "\n- один"),
            "Найдена более новая\nверсия программы \"Цифрон и Импринтор\". \n\nСкачайте и установите новую версию "
            "программы: 1.8.\n\nСписок изменений \nв новой версии:\n- один");
}

}  // namespace

// ---------------------------------------------------------------- print progress

namespace {

TEST(PrintProgress, TextGroupsThousandsWithASpace) {
  EXPECT_EQ(toolkit::page_progress_text(3500, 100000), "Страница 3 500 из 100 000");
  EXPECT_EQ(toolkit::page_progress_text(0, 7), "Страница 0 из 7");
  EXPECT_EQ(toolkit::page_progress_text(999, 1000), "Страница 999 из 1 000");
  // Nineteen digits need a 64-bit type; the function must not narrow the value on the way.
  EXPECT_EQ(toolkit::group_thousands(1000000000000000000LL), "1 000 000 000 000 000 000");
  // The minus sign is not counted as a digit when the groups are formed.
  EXPECT_EQ(toolkit::group_thousands(-12345), "-12 345");
}

TEST(PrintProgress, ShowsAtFirstThenAtMostEachIntervalAndStopsWhenAsked) {
  std::vector<long long> shown;
  // An hour cannot pass while the test runs, so a second display would mean that the interval was
  // ignored.
  toolkit::PrintProgress progress([&](long long done, long long) { shown.push_back(done); }, std::chrono::hours(1));
  for (long long page = 0; page < 1000; ++page) progress.page(page, 1000);
  EXPECT_EQ(shown, std::vector<long long>{0}) << "the first page shows, the rest fall within the interval";

  // With an interval of zero every call is due at once. This object writes into the same list,
  // which is why it is emptied next.
  toolkit::PrintProgress every([&](long long done, long long) { shown.push_back(done); }, std::chrono::nanoseconds(0));
  shown.clear();
  every.page(1, 3);
  every.page(2, 3);
  EXPECT_EQ(shown, (std::vector<long long>{1, 2}));
  // The request does not throw by itself. The next call of page or check does, in the thread that
  // prints.
  every.request_stop();
  EXPECT_THROW(every.page(3, 3), toolkit::PrintStopped);
  // The request stays set after the first exception, and check reacts to it without a page being
  // reported.
  EXPECT_THROW(every.check(), toolkit::PrintStopped);

  // Without a window there is nothing to show and nothing stops the run.
  toolkit::PrintProgress none;
  // An object made without a display function ignores the request, so code that prints can use the
  // same calls with or without a window.
  none.request_stop();
  EXPECT_NO_THROW(none.page(1, 2));
}

}  // namespace
