// List reading, longest values, the production run and the template merge, checked on files made
// here and on the PDFs they give (read back with poppler).

// GCC 12 reports a false -Wrestrict in inlined std::string assignments of short literals (GCC
// bug 105329); these tests make many.
#pragma GCC diagnostic ignored "-Wrestrict"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// These tests use no PointerHolder; the define silences qpdf's transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "support/small_disk.hpp"
#include "support/test_files.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"

namespace fs = std::filesystem;

namespace imprinta {
namespace {

using testing_support::cp1251;
using testing_support::open_pdf;
using testing_support::page_texts;
using testing_support::read_bytes;
using testing_support::utf8;
using testing_support::write_bytes;

// Exercises the path from a windows-1251 list to a finished PDF: reading and splitting the list,
// finding the longest values, printing one page per record, and laying those pages over a
// template. A test makes a WorkingFolder first, because the program resolves data/ and pdf/
// through one process-wide working folder. It then fills a ProductionInput with base_input and
// set_list, changes what it is about, and calls print_pdf or a smaller step. Results are judged
// from outside, by text and positions that poppler reads back, by rendered pixels, or by the PDF
// objects that qpdf shows. Sizes are given to the program in millimetres and measured in PDF
// points, so this factor of 72 / 25.4 joins the two.
constexpr double kPtPerMm = 72.0 / 25.4;

// ---------------------------------------------------------------------------------------------
// Fixtures.

// A fresh working folder with data/arial.ttf, the program's working folder while it lives.
class WorkingFolder {
 public:
  // The order matters: the font can be copied only once data exists, and the program is pointed at
  // the folder last, when it is ready for use. mkdtemp writes the chosen name over the X
  // characters, so it needs a mutable string and not the temporary path.
  WorkingFolder() {
    std::string pattern = (fs::temp_directory_path() / "imprinta-production-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "data");
    fs::copy_file(font_file(), root_ / "data" / "arial.ttf");
    platform::set_working_dir(root_);
  }
  ~WorkingFolder() {
    // The process-wide setting is cleared before the folder is deleted, so it does not go on
    // naming a folder that is gone when the next test starts.
    platform::set_working_dir({});
    std::error_code ignored;
    // The overload with an error code is used because an exception leaving a destructor would end
    // the whole test program.
    fs::remove_all(root_, ignored);
  }
  // The destructor deletes the folder from disk, so a copy would delete it under the original that
  // is still in use.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path operator/(const std::string& name) const { return root_ / name; }

  // The application's own Arial is preferred. The fallback, Liberation Sans, has the same letter
  // widths as Arial, so the widths and line breaks checked in BlockGeometry hold with either font.
  static fs::path font_file() {
    const fs::path app_font = fs::path(TEST_APP_DIR) / "data" / "arial.ttf";
    if (fs::exists(app_font)) return app_font;
    return "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  }

 private:
  fs::path root_;
};

// The default snapshot: four fixed texts and five variable rows, all centred, one under another.
ProductionInput base_input(const WorkingFolder& folder) {
  (void)folder;  // the working folder the run writes into
  // Entries 0 to 3 are the fixed texts at Y 20, 40, 60 and 80 mm. X, alignment, fonts and sheet
  // size keep the defaults of ProductionInput, and many expected values below rest on them, such
  // as a sheet centre at 105 mm.
  ProductionInput input;
  for (int n = 0; n < 4; ++n) {
    input.blocks[n].text = "Fixed" + std::to_string(n + 1) + "\n";
    input.blocks[n].y_mm = std::to_string(20 + 20 * n);
  }
  // Entries 4 to 8 are the variable rows at Y 120, 140, 160, 180 and 200 mm. They get no text
  // here, since a row's text comes from the matching field of each record.
  for (int n = 4; n < 9; ++n) input.blocks[n].y_mm = std::to_string(120 + 20 * (n - 4));
  return input;
}

// A list given as its lines (without line ends), header first.
void set_list(ProductionInput& input, const std::vector<std::string>& lines) {
  // Clearing first lets a test call this again on the same input, as the limit tests do. The list
  // must hold at least the header: one line gives total_people 0, while an empty vector would give
  // -1.
  input.list_csv.clear();
  for (const std::string& line : lines) input.list_csv.push_back(line + "\n");
  input.total_people = static_cast<int>(lines.size()) - 1;
}

struct Word {
  std::string text;
  double left, top, right, bottom;  // points from the page's top-left corner
};

// The index counts from 0, so 2 is the third page. A file that does not open gives an empty
// vector, which a caller then notices as a word not found instead of crashing here.
std::vector<Word> page_words(const fs::path& path, int index = 0) {
  std::vector<Word> words;
  const auto document = open_pdf(path);
  if (!document) return words;
  const std::unique_ptr<poppler::page> page(document->create_page(index));
  for (const poppler::text_box& box : page->text_list()) {
    const poppler::rectf r = box.bbox();
    words.push_back({utf8(box.text()), r.left(), r.top(), r.right(), r.bottom()});
  }
  return words;
}

// The whole word must be equal, not just contain the text, and the first match wins. BlockGeometry
// relies on this: ten letters W are found only if the line really broke after the tenth, because
// an unbroken word of fourteen would not match.
std::optional<Word> find_word(const std::vector<Word>& words, const std::string& text) {
  for (const Word& word : words) {
    if (word.text == text) return word;
  }
  return std::nullopt;
}

// The lowest row (in mm from the top) holding ink inside a band of the page, found on a 1200 dpi
// rendering of that band: the baseline of letters without descenders.
double ink_bottom_mm(const fs::path& path, double top_mm, double bottom_mm) {
  // At 1200 dpi a pixel is about 0.021 mm high, which is what makes a tolerance of 0.03 mm
  // possible. Only the band is rendered, as a full page at this resolution would be a very large
  // image.
  const auto document = open_pdf(path);
  const std::unique_ptr<poppler::page> page(document->create_page(0));
  constexpr double dpi = 1200;
  const double px_per_mm = dpi / 25.4;
  poppler::page_renderer renderer;
  // Both values are cut to whole pixels. For a band from 8 to 16 mm, 377.95 becomes row 377 and
  // the height is 377 rows.
  const int y0 = static_cast<int>(top_mm * px_per_mm);
  const int height = static_cast<int>((bottom_mm - top_mm) * px_per_mm);
  const int width = static_cast<int>(page->page_rect().width() / 72.0 * dpi);
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi, 0, y0, width, height);
  const char* data = image.const_data();
  // -1 stands for no ink seen yet. The scan runs downwards and overwrites the value, so after the
  // loop it holds the last row with ink.
  int lowest = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(data + y * image.bytes_per_row());
    for (int x = 0; x < image.width(); ++x) {
      // ARGB32 little-endian: B G R A; ink is dark.
      if (row[4 * x + 1] < 128) {
        lowest = y;
        // One dark pixel is enough to count the row, so the rest of it need not be read.
        break;
      }
    }
  }
  // The row number is relative to the band, so y0 is added back; the extra 1 gives the lower edge
  // of that pixel row instead of its upper edge. A band without ink gives -1, which no real
  // position can equal.
  return lowest < 0 ? -1 : (y0 + lowest + 1) / px_per_mm;
}

// A red picture of the given pixel size, as the template raster.
void write_png(const fs::path& path, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
}

// A template PDF whose pages are width x height points and carry the word `markers[p]` with its
// baseline origin at (x, y) points from the page's top-left corner.
void write_template(const fs::path& path, double width, double height, const std::vector<std::string>& markers,
                    double x, double y) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
  cairo_t* cr = cairo_create(surface);
  // Each pass ends with cairo_show_page, so the file has exactly as many pages as there are
  // markers. An empty list of markers would draw nothing at all.
  for (const std::string& marker : markers) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, marker.c_str());
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Cairo completes the PDF when the last reference to the surface goes. Both objects must
  // therefore be released before a caller opens the file, which the tests do right after this
  // returns.
  cairo_surface_destroy(surface);
}

// Runs and expects a UserError titled "Ошибка" whose message holds `part`.
void expect_user_error(const std::function<void()>& action, const std::string& part) {
  // Only UserError is caught. Another exception type leaves this function and fails the test
  // through gtest, so an internal error cannot pass for a message meant for the user. The failures
  // recorded here do not stop the caller, which goes on with its remaining checks.
  try {
    action();
    ADD_FAILURE() << "no error; expected one with: " << part;
  } catch (const toolkit::UserError& error) {
    EXPECT_EQ(error.title, "Ошибка");
    EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
  }
}

// ---------------------------------------------------------------------------------------------
// Record split.

TEST(LoadVariable, SplitsAsTheListFormatSays) {
  // The cases pin down that apostrophes vanish wherever they stand, that double quotes do not
  // protect a ";" inside them, and that a trailing ";" yields one more empty field: "a;;b;" gives
  // four. Even an empty line gives one field. The literal with the no-break space is split in two
  // because the "a" after \xA0 would otherwise be read as a further hex digit.
  const struct {
    std::string line;
    std::vector<std::string> fields;
  } cases[] = {
      // Only the line's ends are stripped: the spaces beside ";" stay with their fields.
      {"  Иван ; Петров;Москва  \n", {"Иван ", " Петров", "Москва"}},
      {"O'Brien;'Smith';x'\n", {"OBrien", "Smith", "x"}},
      {"a';'b\n", {"a", "b"}},
      {"\"Рога; копыта\";ООО\n", {"\"Рога", " копыта\"", "ООО"}},
      {"\n", {""}},
      {"   \t \n", {""}},
      {"", {""}},
      {"a;;b;\n", {"a", "", "b", ""}},
      {"\xC2\xA0"
       "a;b\xC2\xA0",
       {"a", "b"}},  // the no-break space is white space too
      {"[exec rm -rf /];{;$HOME;\\\n", {"[exec rm -rf /]", "{", "$HOME", "\\"}},
  };
  // The line itself is streamed as the message, so a failing case can be told from the others.
  for (const auto& c : cases) EXPECT_EQ(load_variable(c.line), c.fields) << c.line;
}

TEST(VariableRowCount, AtMostFive) {
  // The pairs are columns and expected rows. Seven columns still give five rows, because the
  // window has five variable blocks.
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 5}, {7, 5}}) {
    EXPECT_EQ(variable_row_count(columns), rows) << columns;
  }
}

// ---------------------------------------------------------------------------------------------
// List file reading.

TEST(ReadListFile, LinesCountsAndHeader) {
  // total_people is the number of lines less the header. An empty line before the end of the file
  // counts as a record, so three names and one blank line make 4, while a mere final line end adds
  // nothing. CR LF and a lone CR both become a single LF, and a last line without an end stays
  // without one.
  const struct {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
    int total_people;
    int columns;
  } cases[] = {
      {"trailing empty line", "h1;h2\nr1\nr2\nr3\n\n", {"h1;h2\n", "r1\n", "r2\n", "r3\n", "\n"}, 4, 2},
      {"final line end", "h1;h2\nr1\nr2\nr3\n", {"h1;h2\n", "r1\n", "r2\n", "r3\n"}, 3, 2},
      {"no final line end", "h1;h2\nr1\nr2\nr3", {"h1;h2\n", "r1\n", "r2\n", "r3"}, 3, 2},
      {"CR LF and CR", "a;b;c\r\nr1\rr2\r\n", {"a;b;c\n", "r1\n", "r2\n"}, 2, 3},
      {"header only", "Имя;Город", {"Имя;Город"}, 0, 2},
      {"blank header", "\n", {"\n"}, 0, 1},
      {"seven columns", "1;2;3;4;5;6;7\nx\n", {"1;2;3;4;5;6;7\n", "x\n"}, 1, 7},
  };
  WorkingFolder folder;
  for (const auto& c : cases) {
    const fs::path path = folder / "list.csv";
    write_bytes(path, cp1251(c.bytes));
    const ListFile list = read_list_file(path.string());
    EXPECT_EQ(list.list_csv, c.lines) << c.name;
    EXPECT_EQ(list.total_people, c.total_people) << c.name;
    // The column count is that of the header as read, not limited to the five printable rows:
    // seven header fields give 7.
    EXPECT_EQ(list.total_variable_parametrs, c.columns) << c.name;
    // The parsed header must agree with load_variable on the first raw line, so that both follow
    // the same splitting rules. For the blank header this means one empty field and therefore one
    // column.
    EXPECT_EQ(list.first_line_csv, load_variable(c.lines.front())) << c.name;
    EXPECT_EQ(list.filename_csv, path.string());
  }
}

TEST(ReadListFile, DecodesWindows1251AndRecordsTheFileTime) {
  WorkingFolder folder;
  const fs::path path = folder / "люди.csv";
  // Only the contents are in windows-1251; the file name stays UTF-8. The sample includes Ё, № and
  // the angle quotes, which lie outside the unbroken run of letters А to я in that code page.
  write_bytes(path, cp1251("Фамилия;Имя;Ёлка №\nПетров;Пётр;«ёж»\n"));
  const ListFile list = read_list_file(path.string());
  EXPECT_EQ(list.first_line_csv, (std::vector<std::string>{"Фамилия", "Имя", "Ёлка №"}));
  EXPECT_EQ(load_variable(list.list_csv[1]), (std::vector<std::string>{"Петров", "Пётр", "«ёж»"}));

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The time is kept as seconds with the nanoseconds as a fraction. The check right after it needs
  // the stored value and a fresh reading of the untouched file to agree, or an unchanged list
  // would be reported as changed.
  EXPECT_DOUBLE_EQ(list.modify_time_csv, info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9);
  EXPECT_FALSE(list_file_changed(path.string(), list.modify_time_csv));

  // The time is moved forward explicitly, so the change shows even if the file system's clock is
  // too coarse to tell two quick writes apart.
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_TRUE(list_file_changed(path.string(), list.modify_time_csv));
  fs::remove(path);
  // A file that has gone counts as changed too, while asking for its time gives an empty answer
  // instead of an error.
  EXPECT_TRUE(list_file_changed(path.string(), list.modify_time_csv));
  EXPECT_FALSE(file_modify_time(path.string()));
}

TEST(ReadListFile, UnreadableFilesAreNamedInTheError) {
  WorkingFolder folder;
  write_bytes(folder / "empty.csv", "");
  write_bytes(folder / "bad.csv", "h\nab\x98\n");
  fs::create_directory(folder / "folder.csv");
  // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait for
  // ever. The kind of file has to be found out before its contents are touched, and the test would
  // hang if it were not.
  ASSERT_EQ(::mkfifo((folder / "pipe.csv").c_str(), 0600), 0);
  const struct {
    std::string name;
    std::string part;
  } cases[] = {
      {"missing.csv", "не найден"}, {"empty.csv", "нет строки заголовка"}, {"bad.csv", "0x98"},
      {"folder.csv", "папка"},      {"pipe.csv", "не обычный файл"},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.name).string();
    // The file is read twice, once for the cause and once for the full path in angle quotes. A
    // message has to hold both, since the user may have several lists. In bad.csv the cause is
    // 0x98, a byte to which windows-1251 assigns no character.
    expect_user_error([&] { read_list_file(path); }, c.part);
    expect_user_error([&] { read_list_file(path); }, "«" + path + "»");
  }
}

// A list saved as UTF-8 is refused with how to save it; a windows-1251 list whose bytes are
// not all UTF-8 reads as it always did.
TEST(ReadListFile, ListsSavedAsUtf8AreRefusedWithHowToSaveThem) {
  WorkingFolder folder;
  // A byte order mark is enough for refusal, even before plain ASCII. Without a mark, the bytes
  // must be valid UTF-8 as a whole and hold something beyond ASCII. Pure ASCII reads the same in
  // both encodings and passes, and a single sequence that is not valid UTF-8 makes the file count
  // as windows-1251.
  const struct {
    std::string name;
    std::string bytes;
    bool refused;
  } cases[] = {
      {"mark and ASCII", "\xEF\xBB\xBFName;City\nAnn;Rome\n", true},
      {"mark only", "\xEF\xBB\xBF", true},
      {"UTF-8 letters", "Фамилия;Город\nИванов;Москва\n", true},
      {"UTF-8 without the byte 0x98", "Имя\nЁж\n", true},
      {"ASCII only", "Name;City\nAnn;Rome\n", false},
      {"windows-1251", cp1251("Фамилия;Город\nИванов;Москва\n"), false},
      {"UTF-8 letters and one windows-1251 letter", "Ёж;" + cp1251("Город") + "\n", false},
      {"a cut UTF-8 letter at the end", "Name\n\xD0", false},
  };
  for (const auto& c : cases) {
    const fs::path path = folder / "list.csv";
    write_bytes(path, c.bytes);
    if (c.refused) {
      expect_user_error([&] { read_list_file(path.string()); }, "«" + path.string() + "» сохранён в кодировке UTF-8");
      expect_user_error([&] { read_list_file(path.string()); }, "Сохраните список заново в кодировке windows-1251");
    } else {
      EXPECT_NO_THROW(read_list_file(path.string())) << c.name;
    }
  }
  // 0xD0 opens a two-byte UTF-8 letter whose second byte is not there, so the file is not valid
  // UTF-8. Read as windows-1251, the same byte is the Cyrillic capital Р.
  write_bytes(folder / "list.csv", "Name\n\xD0");
  EXPECT_EQ(read_list_file((folder / "list.csv").string()).list_csv[1], "Р");
}

// Twenty megabytes of blank lines once took over a gigabyte: a string object per line.
TEST(ReadListFile, ManyBlankLinesCostLittleMoreThanTheirBytes) {
  WorkingFolder folder;
  const std::size_t lines = 2'000'000;
  // The header line plus two million line ends give two million records, and index `lines` is the
  // last of them, as index 0 is the header.
  write_bytes(folder / "blank.csv", "h\n" + std::string(lines, '\n'));
  const ListFile list = read_list_file((folder / "blank.csv").string());
  EXPECT_EQ(list.total_people, static_cast<int>(lines));
  EXPECT_EQ(list.list_csv[lines], "\n");
  // The bound is six bytes per line, about 12 MB here. One byte is the line end itself, which
  // leaves some five for finding the line, far less than a std::string object per line would take.
  EXPECT_LE(list.list_csv.memory_bytes(), 6 * (lines + 2));
  // A copy (the snapshot of a run) shares the lines.
  const ListLines copy = list.list_csv;
  // Equal addresses show that the copy refers to the same characters. Taking a snapshot of a large
  // list therefore does not double its text in memory.
  EXPECT_EQ(copy[lines].data(), list.list_csv[lines].data());
}

// ---------------------------------------------------------------------------------------------
// Longest values.

std::vector<std::string> lines_of(const std::vector<std::string>& lines) {
  // Gives each line the LF that read_list_file leaves on it, so the search has to strip line ends
  // just as it does with a real list.
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line + "\n");
  return out;
}

// A longer value replaces the current one, an equally long one does not: "abcd" is kept although
// "wxyz" also has four characters. In column 4, "Юля" takes six bytes but counts as three letters,
// so "Anna" wins with four; counting bytes would turn this round.
TEST(SearchMaxVariable, FirstLongestValuePerColumn) {
  // Column 1: 3, 4, 4 characters; column 2: all empty; column 3 missing from record 2; a slash
  // and a backslash count as characters; Cyrillic letters count once each.
  const std::vector<std::string> list = lines_of({"a;b;c;d", "abc;;x;Юля", "abcd;", "wxyz;;a/b\\c;Anna"});
  std::ostringstream console;
  const LongestValues found = search_max_variable(list, 3, 4, console);
  EXPECT_EQ(found.max_variable, (std::array<std::string, 5>{"abcd", "", "a/b\\c", "Anna", ""}));
  // last_split holds the fields of the final record, whether or not they won in their columns.
  EXPECT_EQ(found.last_split, (std::vector<std::string>{"wxyz", "", "a/b\\c", "Anna"}));
  // The console shows one line per column, then a bracketed list that begins with an extra empty
  // entry, so four columns give five entries. Backslashes are doubled inside that list but not in
  // the lines above it.
  EXPECT_EQ(console.str(),
            "Самый длинная переменная в списке: abcd\n"
            "Самый длинная переменная в списке: \n"
            "Самый длинная переменная в списке: a/b\\c\n"
            "Самый длинная переменная в списке: Anna\n"
            "Список самых длинных переменных: ['', 'abcd', '', "
            "'a/b\\\\c', 'Anna']\n");
}

TEST(SearchMaxVariable, HeaderOnlyAndTrailingBlankLine) {
  std::ostringstream console;
  const LongestValues none = search_max_variable(lines_of({"a;b;c"}), 0, 3, console);
  EXPECT_EQ(none.max_variable, (std::array<std::string, 5>{}));
  // With no record split there is no last split at all, which differs from the single empty field
  // that a blank last line leaves below.
  EXPECT_FALSE(none.last_split);
  EXPECT_EQ(console.str(),
            "Самый длинная переменная в списке: \n"
            "Самый длинная переменная в списке: \n"
            "Самый длинная переменная в списке: \n"
            "Список самых длинных переменных: ['', '', '', '']\n");

  // The blank last line adds an empty candidate to column 1 only and is the line split last.
  std::ostringstream ignored;
  const LongestValues found = search_max_variable(lines_of({"a;b;c", "x;yy;zzz", ""}), 2, 3, ignored);
  EXPECT_EQ(found.max_variable, (std::array<std::string, 5>{"x", "yy", "zzz", "", ""}));
  EXPECT_EQ(found.last_split, (std::vector<std::string>{""}));
}

// ---------------------------------------------------------------------------------------------
// Production run.

TEST(PrintPdf, HeaderOnlyListGivesOnePageWithTheFixedTexts) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // Without records the page still prints once, but its variable rows stay empty. The header's own
  // words must not slip in as values, which the search for "Имя" checks.
  set_list(input, {"Имя;Город"});
  std::ostringstream console;
  const ProductionResult result = print_pdf(input, console);
  EXPECT_EQ(result.output, folder / "pdf" / "Imprinted.pdf");
  EXPECT_EQ(result.pages, 1);
  EXPECT_FALSE(result.last_split);
  const std::vector<std::string> texts = page_texts(result.output);
  ASSERT_EQ(texts.size(), 1u);
  for (const char* fixed : {"Fixed1", "Fixed2", "Fixed3", "Fixed4"}) EXPECT_NE(texts[0].find(fixed), std::string::npos);
  EXPECT_EQ(texts[0].find("Имя"), std::string::npos);
  // No font_record line without records.
  EXPECT_EQ(console.str(), "Поехали\nОбщее кол-во записей: 0\nСоздан PDF\n");
  // The separate text layer is a step of the template merge, so a print without the template
  // option writes its result directly and leaves no such file.
  EXPECT_FALSE(fs::exists(folder / "data" / "Imprinted_.pdf"));
}

TEST(PrintPdf, FiveHundredRecordsGiveFiveHundredPagesInOrder) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  std::vector<std::string> lines{"Имя;Номер"};
  // Each record carries its own number in both fields, so a swapped, lost or repeated page shows
  // at once. Record 500 has N3500 as its second field.
  for (int p = 1; p <= 500; ++p) lines.push_back("Запись" + std::to_string(p) + ";N" + std::to_string(p * 7));
  set_list(input, lines);
  std::ostringstream console;
  const ProductionResult result = print_pdf(input, console);
  EXPECT_EQ(result.pages, 500);
  EXPECT_EQ(result.last_split, (std::vector<std::string>{"Запись500", "N3500"}));
  const std::vector<std::string> texts = page_texts(result.output);
  ASSERT_EQ(texts.size(), 500u);
  for (int p = 1; p <= 500; ++p) {
    const std::string& text = texts[static_cast<std::size_t>(p - 1)];
    // The line end after the number matters: without it "Запись1" would also be found on the pages
    // of records 10 to 19 and 100 to 199.
    EXPECT_NE(text.find("Запись" + std::to_string(p) + "\n"), std::string::npos) << p;
    EXPECT_NE(text.find("N" + std::to_string(p * 7)), std::string::npos) << p;
  }

  // The sample run of the same list writes the first record's page only (shown with its own
  // values while the longest-values option is off).
  input.mode = "sample";
  // With the option on, the preview would show the longest values in place of the first record's
  // fields.
  input.max_variable_enabled = false;
  std::ostringstream sample_console;
  const ProductionResult sample = print_pdf(input, sample_console);
  EXPECT_EQ(sample.output, folder / "data" / "sample_p.pdf");
  EXPECT_EQ(sample.pages, 1);
  const std::vector<std::string> sample_texts = page_texts(sample.output);
  ASSERT_EQ(sample_texts.size(), 1u);
  EXPECT_NE(sample_texts[0].find("Запись1\n"), std::string::npos);
  EXPECT_EQ(sample_texts[0].find("Запись2"), std::string::npos);
  // The console counts all 500 records although a single page is made. The font line appears here
  // because there are records, and its backslash is printed doubled, as in the list of longest
  // values.
  EXPECT_EQ(sample_console.str(),
            "Поехали\nОбщее кол-во записей: 500\n"
            "['Arial', '16', '(0, 0, 0)', '#000000', 'data\\\\arial.ttf', 0, "
            "'6']\nСоздан превью\n");
}

TEST(PrintPdf, SampleDoesNotTouchTheResult) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  input.mode = "sample";
  set_list(input, {"a", "r1", "r2"});
  std::ostringstream console;
  print_pdf(input, console);
  EXPECT_TRUE(fs::exists(folder / "data" / "sample_p.pdf"));
  // The preview has a file of its own under data, so looking at a sample cannot replace an earlier
  // print in pdf.
  EXPECT_FALSE(fs::exists(folder / "pdf" / "Imprinted.pdf"));
}

TEST(PrintPdf, VariableTextsFollowTheRecordFields) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // A record of seven fields prints five; a record of two prints two; "a/b\c" is three lines.
  set_list(input, {"1;2;3;4;5;6;7", "f1;f2;f3;f4;f5;f6;f7", "g1;g2", "one/two\\three"});
  std::ostringstream console;
  const ProductionResult result = print_pdf(input, console);
  const std::vector<std::string> texts = page_texts(result.output);
  ASSERT_EQ(texts.size(), 3u);
  for (const char* field : {"f1", "f2", "f3", "f4", "f5"}) EXPECT_NE(texts[0].find(field), std::string::npos);
  for (const char* field : {"f6", "f7"}) EXPECT_EQ(texts[0].find(field), std::string::npos);
  EXPECT_NE(texts[1].find("g1"), std::string::npos);
  EXPECT_NE(texts[1].find("g2"), std::string::npos);

  // Page index 2 belongs to the third record. Its one field holds a slash and a backslash, and
  // each acts as a line break and is dropped from the printed text.
  const std::vector<Word> words = page_words(result.output, 2);
  const std::optional<Word> one = find_word(words, "one");
  const std::optional<Word> two = find_word(words, "two");
  const std::optional<Word> three = find_word(words, "three");
  ASSERT_TRUE(one && two && three);
  // Line height 6 mm apart, each centred on the page.
  EXPECT_NEAR((two->top - one->top) / kPtPerMm, 6.0, 0.01);
  EXPECT_NEAR((three->top - two->top) / kPtPerMm, 6.0, 0.01);
  for (const std::optional<Word>& word : {one, two, three})
    EXPECT_NEAR((word->left + word->right) / 2 / kPtPerMm, 105, 0.05);
  EXPECT_EQ(texts[2].find('/'), std::string::npos);
  EXPECT_EQ(texts[2].find('\\'), std::string::npos);
}

// A record with more fields than the header (Excel ends "Иванов;" with a ";"): the fields
// beyond the header's columns have no row on the window, and are not printed.
TEST(PrintPdf, FieldsBeyondTheHeaderAreNotPrinted) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  input.max_variable_enabled = false;
  // The rows the list does not fill are not built: their entries give nothing.
  for (int n = 5; n < 9; ++n) input.blocks[n] = BlockInput{"", "L", "", ""};
  const fs::path fixture = fs::path(TEST_FIXTURES_DIR) / "bad-input" / "list_trailing_semicolon.csv";
  // The second list has three fields under a one-column header and then a record with one, so both
  // the surplus and the plain case are printed. Only entry 4 is in use for one column, which is
  // why the blank positions given to entries 5 to 8 must do no harm.
  const ListLines lists[] = {read_list_file(fixture.string()).list_csv,
                             ListLines{"Фамилия\n", "Иванов;лишнее;поле\n", "Петров\n"}};
  for (const ListLines& list : lists) {
    input.list_csv = list;
    input.total_people = static_cast<int>(list.size()) - 1;
    for (const char* mode : {"sample", "print"}) {
      input.mode = mode;
      std::ostringstream console;
      // Declared outside the macro because ASSERT_NO_THROW runs its statement in an inner block,
      // where a variable declared in place would be lost.
      ProductionResult result;
      ASSERT_NO_THROW(result = print_pdf(input, console)) << mode << " " << list[1];
      const std::vector<std::string> texts = page_texts(result.output);
      // The sample stops after the first record, while the print makes a page for each of the two.
      ASSERT_EQ(texts.size(), input.mode == "sample" ? 1u : 2u);
      EXPECT_NE(texts[0].find("Иванов"), std::string::npos) << mode;
      EXPECT_EQ(texts[0].find("лишнее"), std::string::npos) << mode;
    }
  }
}

TEST(PrintPdf, ValuesAndFixedTextsReachThePageAsText) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // The text looks like script commands, variables and braces on purpose: it must come out letter
  // for letter. Left alignment at X 10 gives it nearly the full sheet width, so a line break
  // cannot split the phrase that is searched for below.
  input.blocks[0].text = "[exec rm -rf /] {$x} a/b\\c\n";
  input.blocks[0].align = "L";
  input.blocks[0].x_mm = "10";
  set_list(input, {"a;b;c", "[exec ls];{;$HOME"});
  std::ostringstream console;
  const std::vector<std::string> texts = page_texts(print_pdf(input, console).output);
  ASSERT_EQ(texts.size(), 1u);
  // A fixed text keeps its slash and backslash on one line.
  for (const char* part : {"[exec rm -rf /] {$x} a/b\\c", "[exec ls]", "{", "$HOME"}) {
    EXPECT_NE(texts[0].find(part), std::string::npos) << part << " in " << texts[0];
  }
}

TEST(PrintPdf, LongestValuesShowOnlyInThePreview) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  set_list(input, {"a;b", "short;x", "longest;yy"});
  // The longest values are set by hand here and not computed, since print_pdf takes them as given.
  // "longest" really comes from record 2, so finding it on the sample of record 1 shows that the
  // substitution took place.
  input.max_variable = {"longest", "yy", "", "", ""};
  input.mode = "sample";
  std::ostringstream console;
  EXPECT_NE(page_texts(print_pdf(input, console).output)[0].find("longest"), std::string::npos);
  input.max_variable_enabled = false;
  EXPECT_NE(page_texts(print_pdf(input, console).output)[0].find("short"), std::string::npos);
  input.max_variable_enabled = true;
  input.mode = "print";
  // In print mode the option is still on but has no effect: page 1 carries "short" from its own
  // record.
  const std::vector<std::string> texts = page_texts(print_pdf(input, console).output);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("short"), std::string::npos);
  EXPECT_EQ(texts[0].find("longest"), std::string::npos);
}

TEST(PrintPdf, BlockGeometry) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // The fixed texts are emptied so that the page holds only the words placed below. The
  // header-only list set later keeps the variable rows silent too.
  for (BlockInput& block : input.blocks) block.text.clear();
  // Arial 16 pt, line height 6 mm: centred at X 0, left-aligned at X 20, centred at X 50.
  input.blocks[0] = {"HHHH\n", "C", "0", "10"};
  input.blocks[1] = {"Left\n", "L", "20", "40"};
  input.blocks[2] = {"Mid\n", "C", "50", "60"};
  // A word longer than its 60 mm area breaks at 60 − 2.00025 mm: 10 W of 5.3284 mm fit.
  input.blocks[3] = {std::string(14, 'W') + "\n", "L", "150", "80"};
  // Expected positions follow from an area that runs from X to the right sheet edge. Centred text
  // at X 0 has its middle at 210 / 2 = 105 mm, and at X 50 at (50 + 210) / 2 = 130 mm.
  // Left-aligned text starts 1.000125 mm after X, the inner margin, which is taken off at both
  // sides when lines are broken.
  set_list(input, {"h"});
  std::ostringstream console;
  // The block's top lies 2.2 mm above its Y, so Y 10 gives 7.8 mm. The baseline is half the line
  // height of 6 mm lower, plus 0.3 of the font size: 16 pt is 5.6444 mm, and 0.3 of that is 1.6933
  // mm. The letters HHHH stand flat on the baseline, so their lowest ink marks it.
  const fs::path output = print_pdf(input, console).output;
  const std::vector<Word> words = page_words(output);

  const std::optional<Word> centred = find_word(words, "HHHH");
  ASSERT_TRUE(centred);
  EXPECT_NEAR((centred->left + centred->right) / 2 / kPtPerMm, 105, 0.001);
  // The first baseline: 7.8 + 3 + 1.6933 mm below the top edge.
  EXPECT_NEAR(ink_bottom_mm(output, 8, 16), 12.4933, 0.03);

  const std::optional<Word> left = find_word(words, "Left");
  ASSERT_TRUE(left);
  EXPECT_NEAR(left->left / kPtPerMm, 21.000125, 0.001);

  const std::optional<Word> mid = find_word(words, "Mid");
  ASSERT_TRUE(mid);
  EXPECT_NEAR((mid->left + mid->right) / 2 / kPtPerMm, 130, 0.001);

  // The usable width is 57.99975 mm. Ten letters take 53.284 mm and fit, eleven would need 58.61
  // mm and do not, so the fourteen split into ten and four.
  const std::optional<Word> first = find_word(words, std::string(10, 'W'));
  const std::optional<Word> rest = find_word(words, std::string(4, 'W'));
  ASSERT_TRUE(first && rest) << "the long word is not broken after 10 letters";
  EXPECT_NEAR((rest->top - first->top) / kPtPerMm, 6.0, 0.01);

  const auto document = open_pdf(output);
  const std::unique_ptr<poppler::page> page(document->create_page(0));
  // Unlike a merged sheet, a direct print keeps the fractions of a point: 210 mm is about 595.28
  // points, not 595.
  EXPECT_NEAR(page->page_rect().width(), 210 * kPtPerMm, 0.01);
  EXPECT_NEAR(page->page_rect().height(), 297 * kPtPerMm, 0.01);
  EXPECT_EQ(utf8(document->info_key("Title")), "Imprinta v.1.7");
}

TEST(PrintPdf, NegativePositionsAreNotWrappedToTheOtherEdge) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  for (BlockInput& block : input.blocks) block.text.clear();
  // X −1 puts the text 0.000125 mm from the left edge (not 209 mm across); Y 1 puts the block's
  // top 1.2 mm above the page (not at its foot), exactly 10 mm above the same block at Y 11.
  input.blocks[0] = {"Upper\n", "L", "-1", "1"};
  input.blocks[1] = {"Lower\n", "L", "-1", "11"};
  set_list(input, {"h"});
  std::ostringstream console;
  // Positions counted back from the far edge would put these texts near 209 mm across or at the
  // foot of the page, so a negative value has to be used as it is. With the 2.2 mm offset, Y 1
  // gives a top of -1.2 mm and Y 11 gives 8.8 mm, which is the 10 mm step checked below.
  const std::vector<Word> words = page_words(print_pdf(input, console).output);
  const std::optional<Word> upper = find_word(words, "Upper");
  const std::optional<Word> lower = find_word(words, "Lower");
  ASSERT_TRUE(upper && lower);
  EXPECT_NEAR(upper->left / kPtPerMm, 0.000125, 0.001);
  EXPECT_NEAR((lower->top - upper->top) / kPtPerMm, 10, 0.001);
  EXPECT_LT(upper->top / kPtPerMm, 5);
}

TEST(PrintPdf, FontsAreKeyedByNameWhateverTheLetterCase) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // Block 6's name equals block 1's but for letter case: it prints in block 1's file, and its
  // own file (which does not exist) is never read.
  input.font_list[5].name = "ARIAL";
  // Entry 5 is the second variable text, so the field "second" is the one that needs this font.
  // The print would stop on the file that does not exist if the name did not already lead to block
  // 1's font.
  input.font_list[5].file = "data\\nothing.ttf";
  set_list(input, {"a;b", "x;second"});
  std::ostringstream console;
  const fs::path output = print_pdf(input, console).output;
  EXPECT_NE(page_texts(output)[0].find("second"), std::string::npos);
  const auto document = open_pdf(output);
  // A single font in the document shows that the two spellings were not embedded as separate
  // fonts.
  EXPECT_EQ(document->fonts().size(), 1u);
}

TEST(PrintPdf, ColourTexts) {
  const struct {
    std::string text;
    int r, g, b;
  } cases[] = {
      {"(255, 0, 0)", 255, 0, 0},
      {"( 0 , 128 ,255 )", 0, 128, 255},
      {"(0,200,0)", 0, 200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WorkingFolder folder;
    ProductionInput input = base_input(folder);
    for (BlockInput& block : input.blocks) block.text.clear();
    input.blocks[0] = {"HH\n", "L", "10", "30"};
    // At 72 pt the strokes are several pixels thick at 72 dpi, so some pixels lie wholly inside a
    // letter and carry the pure colour, without blending at the edges.
    input.font_list[0].height = "72";
    input.font_list[0].color_rgb = c.text;
    set_list(input, {"h"});
    std::ostringstream console;
    const auto document = open_pdf(print_pdf(input, console).output);
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    poppler::page_renderer renderer;
    // The corner of 200 by 200 pixels equals 200 by 200 points at this resolution. The letters
    // begin some 31 points from the left, with a baseline near 109 points from the top, so they
    // are inside it.
    const poppler::image image = renderer.render_page(page.get(), 72, 72, 0, 0, 200, 200);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
      const auto* row = reinterpret_cast<const unsigned char*>(image.const_data() + y * image.bytes_per_row());
      for (int x = 0; x < image.width() && !found; ++x) {
        // The pixel bytes are in the order blue, green, red, so red is compared at offset 2 and
        // blue at offset 0. A difference of 2 in each channel is allowed for rounding.
        found = std::abs(row[4 * x + 2] - c.r) <= 2 && std::abs(row[4 * x + 1] - c.g) <= 2 &&
                std::abs(row[4 * x] - c.b) <= 2;
      }
    }
    EXPECT_TRUE(found);
  }
}

TEST(PrintPdf, LandscapeSheetKeepsItsFormat) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // A width greater than the height must stay as entered. Swapping the two to portrait order would
  // turn the customer's sheet.
  input.page_sizeX = "297";
  input.page_sizeY = "210";
  set_list(input, {"h"});
  std::ostringstream console;
  const auto document = open_pdf(print_pdf(input, console).output);
  const std::unique_ptr<poppler::page> page(document->create_page(0));
  EXPECT_NEAR(page->page_rect().width(), 297 * kPtPerMm, 0.01);
  EXPECT_NEAR(page->page_rect().height(), 210 * kPtPerMm, 0.01);
}

TEST(PrintPdf, FontFileAndNamesUnderDataIgnoreLetterCase) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  // The stored name uses a backslash and other capitals than the file data/arial.ttf. On a
  // case-sensitive file system the print works only if both are matched to the real name.
  input.font_list[0].file = "DATA\\Arial.TTF";
  set_list(input, {"h"});
  std::ostringstream console;
  EXPECT_EQ(page_texts(print_pdf(input, console).output).size(), 1u);
}

TEST(PrintPdf, SampleDrawsTheTemplatePictureCentred) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  for (BlockInput& block : input.blocks) block.text.clear();
  input.mode = "sample";
  input.filename_maket = (folder / "maket.pdf").string();
  // The sizes in millimetres decide how large the picture is drawn; its 150 by 100 pixels are
  // merely stretched to fit. Centring gives (210 - 150) / 2 = 30 mm from the left and (297 - 100)
  // / 2 = 98.5 mm from the top.
  input.maketXmm = 150;
  input.maketYmm = 100;
  // The preview uses this raster and not the template PDF itself, which is never created in this
  // test.
  write_png(folder / "data" / "maket_p.png", 150, 100);
  set_list(input, {"h"});
  std::ostringstream console;
  const auto document = open_pdf(print_pdf(input, console).output);
  const std::unique_ptr<poppler::page> page(document->create_page(0));
  poppler::page_renderer renderer;
  const double dpi = 25.4 * 4;  // 4 pixels per millimetre
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  // Green is tested as well as red, because white paper has a high red value too. The probes below
  // lie half a millimetre to either side of the picture's edges, so a shift or a wrong size of
  // that order is noticed.
  const auto red_at = [&](double x_mm, double y_mm) {
    const int x = static_cast<int>(x_mm * 4), y = static_cast<int>(y_mm * 4);
    const auto* px = reinterpret_cast<const unsigned char*>(image.const_data() + y * image.bytes_per_row() + 4 * x);
    return px[2] > 200 && px[1] < 60;
  };
  // Top-left corner at (30, 98.5) mm, 150 mm wide, 100 mm high.
  EXPECT_TRUE(red_at(30.5, 99));
  EXPECT_TRUE(red_at(179.5, 198));
  EXPECT_FALSE(red_at(29.5, 99));
  EXPECT_FALSE(red_at(30.5, 98));
  EXPECT_FALSE(red_at(180.5, 198));
  EXPECT_FALSE(red_at(179.5, 199));

  // The print carries no picture: with the option off the texts stand alone.
  input.mode = "print";
  input.blocks[0].text = "Alone\n";
  const ProductionResult result = print_pdf(input, console);
  // A chosen template alone does not start a merge; that takes maket_vopros, which is left at its
  // default here.
  EXPECT_FALSE(fs::exists(folder / "data" / "Imprinted_.pdf"));
  const std::vector<std::string> texts = page_texts(result.output);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("Alone"), std::string::npos);
}

// The record is read by position: name, height, RGB colour, hex colour, file, number, line height.
// The raw strings need the delimiter j because the colour text contains a closing bracket followed
// by a quote, which would end a plain raw string.
TEST(BlockFont, FromTheSettingsRecord) {
  EXPECT_EQ(
      block_font(nlohmann::json::parse(R"j(["Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"])j")),
      BlockFont{});
  // A hand-edited document may hold numbers: they are read as their text.
  const BlockFont numbers =
      block_font(nlohmann::json::parse(R"j(["Times", 18, "(1, 2, 3)", "#010203", "data\\times.ttf", 4, 6.5])j"));
  EXPECT_EQ(numbers.height, "18");
  EXPECT_EQ(numbers.line_height, "6.5");
  EXPECT_EQ(numbers.number, 4);
  // Entries beyond the end of a short record become empty texts and do not raise an error. An
  // empty height or line height is then refused when a print is made.
  const BlockFont short_record = block_font(nlohmann::json::parse(R"j(["Arial"])j"));
  EXPECT_EQ(short_record.name, "Arial");
  EXPECT_EQ(short_record.height, "");
  EXPECT_EQ(short_record.line_height, "");
}

// ---------------------------------------------------------------------------------------------
// Template merge.

TEST(TemplatePlacement, SheetAndOffsetsInPoints) {
  // The sheet in points and both offsets are cut towards zero. For a template 283.46 points wide,
  // (595 - 283.46) / 2 = 155.77 gives 155. For one larger than the sheet, (841 - 1190.55) / 2 =
  // -174.775 gives -174 and not -175, so rounding down would fail here.
  const struct {
    int w, h;
    double right, top;
    SheetPlacement expected;
  } cases[] = {
      {210, 297, 595.28, 841.89, {595, 841, 0, 0}},      // −0.14 and −0.44 truncate to 0
      {210, 297, 283.46, 425.20, {595, 841, 155, 207}},  // 100 x 150 mm
      {210, 297, 841.89, 1190.55, {595, 841, -123, -174}},
      {297, 420, 595.28, 841.89, {841, 1190, 122, 174}},
  };
  for (const auto& c : cases) {
    const SheetPlacement got = template_placement(c.w, c.h, c.right, c.top);
    EXPECT_EQ(got.sheet_width, c.expected.sheet_width);
    EXPECT_EQ(got.sheet_height, c.expected.sheet_height);
    EXPECT_EQ(got.tabX, c.expected.tabX) << c.right;
    EXPECT_EQ(got.tabY, c.expected.tabY) << c.top;
  }
}

TEST(SkleykaPdf, LaysEveryTextPageOverTheFirstTemplatePage) {
  WorkingFolder folder;
  const fs::path maket = folder / "maket.pdf";
  const fs::path layer = folder / "layer.pdf";
  const fs::path result = folder / "result.pdf";
  // A 100 x 150 mm template of two pages, only the first of which may show; three A4 text pages.
  const double template_height = 150 * kPtPerMm;
  // The second template page must never appear, however many text pages there are. Every text page
  // has its own marker, so order and number can be checked from the result.
  write_template(maket, 100 * kPtPerMm, template_height, {"FIRSTPAGE", "SECONDPAGE"}, 20, 30);
  write_template(layer, 210 * kPtPerMm, 297 * kPtPerMm, {"TEXT1", "TEXT2", "TEXT3"}, 100, 100);
  skleyka_pdf(maket, layer, result, 210, 297);

  const std::vector<std::string> texts = page_texts(result);
  ASSERT_EQ(texts.size(), 3u);
  for (int p = 0; p < 3; ++p) {
    EXPECT_NE(texts[p].find("FIRSTPAGE"), std::string::npos);
    EXPECT_EQ(texts[p].find("SECONDPAGE"), std::string::npos);
    EXPECT_NE(texts[p].find("TEXT" + std::to_string(p + 1)), std::string::npos);
  }
  const auto document = open_pdf(result);
  for (int p = 0; p < 3; ++p) {
    const std::unique_ptr<poppler::page> page(document->create_page(p));
    // The merged sheet has whole points, so its size is compared exactly, while template and text
    // pages keep their fractional sizes.
    EXPECT_DOUBLE_EQ(page->page_rect().width(), 595);
    EXPECT_DOUBLE_EQ(page->page_rect().height(), 841);
  }

  // The marker moved by (tabX, tabY) = (155, 207) points: right, and up from the sheet's bottom.
  const std::optional<Word> in_template = find_word(page_words(maket), "FIRSTPAGE");
  // Read from the second sheet, to show that the template is placed alike on later sheets and not
  // on the first alone.
  const std::optional<Word> on_sheet = find_word(page_words(result, 1), "FIRSTPAGE");
  ASSERT_TRUE(in_template && on_sheet);
  EXPECT_NEAR(on_sheet->left, in_template->left + 155, 0.01);
  // Poppler measures from the top and the offset counts from the bottom. The marker's distance
  // from the template's bottom is therefore found first, raised by 207, and turned back into a
  // distance from the top of the 841 point sheet.
  EXPECT_NEAR(on_sheet->bottom, 841 - 207 - (template_height - in_template->bottom), 0.01);
  // The text page is not moved: measured from the bottom it stays put, so on the 841 point sheet
  // it lies 0.89 points higher than on its own 841.89 point page.
  const std::optional<Word> text_on_layer = find_word(page_words(layer, 1), "TEXT2");
  const std::optional<Word> text_on_sheet = find_word(page_words(result, 1), "TEXT2");
  ASSERT_TRUE(text_on_layer && text_on_sheet);
  EXPECT_NEAR(text_on_layer->top - text_on_sheet->top, 297 * kPtPerMm - 841, 0.01);
  EXPECT_NEAR(text_on_sheet->left, text_on_layer->left, 0.01);

  // The template is one object that every sheet shares.
  QPDF merged;
  merged.processFile(result.c_str());
  // Object identities are collected in a set, so a template copied once per sheet would leave
  // three entries where one shared object leaves one. That is what keeps a long print from growing
  // by the template's size with each page.
  std::set<QPDFObjGen> template_objects;
  for (QPDFPageObjectHelper& sheet : QPDFPageDocumentHelper(merged).getAllPages()) {
    for (auto [name, object] : sheet.getFormXObjects()) {
      QPDFObjectHandle box = object.getDict().getKey("/BBox");
      // The width tells the two kinds of form apart: the template is 283.46 points wide, the text
      // layer 595.28.
      if (box.isRectangle() && box.getArrayAsRectangle().urx < 300) template_objects.insert(object.getObjGen());
    }
  }
  EXPECT_EQ(template_objects.size(), 1u);
}

TEST(SkleykaPdf, UnreadableInputsAreNamed) {
  WorkingFolder folder;
  const fs::path good = folder / "good.pdf";
  write_template(good, 595.28, 841.89, {"X"}, 10, 10);
  write_bytes(folder / "text.pdf", "no PDF here");
  const fs::path result = folder / "result.pdf";
  expect_user_error([&] { skleyka_pdf(folder / "text.pdf", good, result, 210, 297); }, "файл макета");
  expect_user_error([&] { skleyka_pdf(folder / "gone.pdf", good, result, 210, 297); }, "gone.pdf");
  // Here both inputs are good and the folder for the result does not exist, so the message has to
  // name the output file.
  expect_user_error([&] { skleyka_pdf(good, good, folder / "no" / "result.pdf", 210, 297); }, "result.pdf");
  EXPECT_FALSE(fs::exists(result));
}

// Three records printed onto a 100 x 150 mm template that says FIRSTPAGE.
ProductionInput three_records_on_template(const WorkingFolder& folder, const fs::path& maket) {
  write_template(maket, 100 * kPtPerMm, 150 * kPtPerMm, {"FIRSTPAGE"}, 20, 30);
  ProductionInput input = base_input(folder);
  input.maket_vopros = true;
  input.filename_maket = maket.string();
  set_list(input, {"h", "one", "two", "three"});
  return input;
}

TEST(PrintPdf, MergesEveryPageOntoTheTemplate) {
  WorkingFolder folder;
  const fs::path maket = folder / "maket.pdf";
  const ProductionInput input = three_records_on_template(folder, maket);
  std::ostringstream console;
  const ProductionResult result = print_pdf(input, console);
  EXPECT_EQ(result.output, folder / "pdf" / "Imprinted.pdf");
  // After a successful merge the text layer stays in data, in contrast to a stopped print, which
  // has to remove it.
  EXPECT_TRUE(fs::exists(folder / "data" / "Imprinted_.pdf"));
  const std::vector<std::string> texts = page_texts(result.output);
  ASSERT_EQ(texts.size(), 3u);
  const char* values[] = {"one", "two", "three"};
  for (int p = 0; p < 3; ++p) {
    EXPECT_NE(texts[p].find("FIRSTPAGE"), std::string::npos);
    EXPECT_NE(texts[p].find(values[p]), std::string::npos);
    EXPECT_NE(texts[p].find("Fixed1"), std::string::npos);
  }
  const std::optional<Word> in_template = find_word(page_words(maket), "FIRSTPAGE");
  const std::optional<Word> on_sheet = find_word(page_words(result.output, 2), "FIRSTPAGE");
  ASSERT_TRUE(in_template && on_sheet);
  // 155 is the horizontal offset of a 100 mm template on an A4 sheet, and it is read here on the
  // third sheet.
  EXPECT_NEAR(on_sheet->left, in_template->left + 155, 0.01);
}

// A stop in the writing after the last record: at its first look (the text layer's writer) and
// in the merge onto the template, once the text layer is written. The earlier result stays, the
// text layer of this print goes, and no temporary file is left. (The writer finishes its document
// on a thread of its own while it looks at the stop, so how often it looks depends on the
// machine: the merge is told by its text layer on disk, not by a count.)
TEST(PrintPdf, AStopWhileTheFilesAreWrittenLeavesTheEarlierResult) {
  WorkingFolder folder;
  const ProductionInput input = three_records_on_template(folder, folder / "maket.pdf");
  std::ostringstream console;
  const fs::path result = folder / "pdf" / "Imprinted.pdf";
  const fs::path layer = folder / "data" / "Imprinted_.pdf";
  for (const bool in_the_merge : {false, true}) {
    SCOPED_TRACE(in_the_merge ? "in the merge" : "at the first look");
    // Both files are put back to a known state in each round: a recognisable earlier result, and
    // no text layer, since the callback takes the layer's presence as the sign that the merge has
    // begun.
    write_bytes(result, "earlier result");
    fs::remove(layer);
    bool stopped_in_the_merge = false;
    toolkit::PrintProgress progress(
        [&](long long, long long) {
          // Looks made before the writing stage are passed over, as this test is about stops that
          // come after the last record.
          if (!progress.writing()) return;
          if (in_the_merge && !fs::exists(layer)) return;
          // Noted just before the stop is asked for. In the first round it would be true only if
          // the stop had come as late as the merge, and the comparison further down would then
          // fail.
          stopped_in_the_merge = fs::exists(layer);
          progress.request_stop();
        },
        std::chrono::nanoseconds(0));
    // The writer is handed out to outlive the box; what is checked holds once it is gone too.
    std::unique_ptr<doc::PdfWriter> writer;
    EXPECT_THROW(print_pdf(input, console, progress, writer), toolkit::PrintStopped);
    EXPECT_NE(writer, nullptr) << "the stopped print's writer is the caller's to free after its box";
    // The writer is freed before the files are examined, so that whatever it still does on release
    // is included in what is checked.
    writer.reset();
    EXPECT_EQ(stopped_in_the_merge, in_the_merge);
    EXPECT_TRUE(read_bytes(result) == "earlier result");
    EXPECT_FALSE(fs::exists(layer)) << "the layer of the stopped print";
    // Both folders are searched, because the text layer is written under data and the merged
    // result under pdf, each with possible temporary files.
    for (const char* sub : {"pdf", "data"})
      for (const auto& entry : fs::directory_iterator(folder / sub))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST(PrintPdf, HeaderOnlyListOnTheTemplateGivesOneSheet) {
  WorkingFolder folder;
  const fs::path maket = folder / "maket.pdf";
  write_template(maket, 595.28, 841.89, {"MARK"}, 100, 100);
  ProductionInput input = base_input(folder);
  input.maket_vopros = true;
  input.filename_maket = maket.string();
  set_list(input, {"h"});
  std::ostringstream console;
  // Merging needs at least one text page, and a list without records supplies it: the fixed texts
  // go onto one template sheet.
  const std::vector<std::string> texts = page_texts(print_pdf(input, console).output);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("MARK"), std::string::npos);
  EXPECT_NE(texts[0].find("Fixed4"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Failures: a clear message, and nothing written or replaced.

TEST(PrintPdf, BadInputStopsTheRunAndKeepsTheOldResult) {
  // Each case spoils an otherwise printable input in one place. Entries 0 to 3 are named in
  // messages as fixed texts 1 to 4 and entries 4 to 8 as variable texts 1 to 5, so block 5 is
  // variable text 2. A position must lie within 5080 mm either way, which is why -5081 is refused.
  const struct {
    std::string name;
    std::function<void(ProductionInput&, const WorkingFolder&)> spoil;
    std::string part;
  } cases[] = {
      {"empty width", [](ProductionInput& in, const WorkingFolder&) { in.page_sizeX = ""; }, "Ширина листа"},
      {"zero height", [](ProductionInput& in, const WorkingFolder&) { in.page_sizeY = "0"; }, "Высота листа"},
      {"emptied X", [](ProductionInput& in, const WorkingFolder&) { in.blocks[1].x_mm = ""; },
       "Позиция X постоянного текста 2 не указана"},
      {"bad Y", [](ProductionInput& in, const WorkingFolder&) { in.blocks[5].y_mm = "1,5"; },
       "Позиция Y переменного текста 2 «1,5»"},
      {"infinite Y", [](ProductionInput& in, const WorkingFolder&) { in.blocks[0].y_mm = "inf"; }, "«inf»"},
      {"X beyond the largest sheet", [](ProductionInput& in, const WorkingFolder&) { in.blocks[2].x_mm = "1e308"; },
       "Позиция X постоянного текста 3 «1e308» лежит за краем любого листа"},
      {"Y beyond the largest sheet", [](ProductionInput& in, const WorkingFolder&) { in.blocks[6].y_mm = "-5081"; },
       "Позиция Y переменного текста 3 «-5081» лежит за краем любого листа"},
      {"empty height", [](ProductionInput& in, const WorkingFolder&) { in.font_list[2].height = ""; },
       "Высота шрифта постоянного текста 3"},
      {"zero height", [](ProductionInput& in, const WorkingFolder&) { in.font_list[4].height = "0"; },
       "Высота шрифта переменного текста 1"},
      {"height over the limit", [](ProductionInput& in, const WorkingFolder&) { in.font_list[4].height = "10001"; },
       "«10001» не подходит: нужно целое число пунктов от 1 до 10000."},
      {"empty colour", [](ProductionInput& in, const WorkingFolder&) { in.font_list[0].color_rgb = ""; },
       "Цвет постоянного текста 1"},
      {"empty line height", [](ProductionInput& in, const WorkingFolder&) { in.font_list[3].line_height = ""; },
       "Интерлиньяж постоянного текста 4 не указан"},
      {"missing font",
       [](ProductionInput& in, const WorkingFolder&) {
         // The name has to change along with the file. Fonts are looked up by name first, so under
         // the shared default name the new file would never be opened and the print would succeed.
         // The same holds for the fake font below.
         in.font_list[6].name = "Nothing";
         in.font_list[6].file = "data\\nothing.ttf";
       },
       "data\\nothing.ttf"},
      {"font not a font",
       [](ProductionInput& in, const WorkingFolder& f) {
         write_bytes(f / "data" / "fake.ttf", "not a font at all");
         in.font_list[1].name = "Fake";
         in.font_list[1].file = "data\\fake.ttf";
       },
       "data\\fake.ttf"},
      {"template missing",
       [](ProductionInput& in, const WorkingFolder& f) {
         in.maket_vopros = true;
         in.filename_maket = (f / "gone.pdf").string();
       },
       "gone.pdf"},
      {"template not a PDF",
       [](ProductionInput& in, const WorkingFolder& f) {
         write_bytes(f / "maket.pdf", "plain text");
         in.maket_vopros = true;
         in.filename_maket = (f / "maket.pdf").string();
       },
       "файл макета"},
      {"template whose content does not unpack",
       [](ProductionInput& in, const WorkingFolder& f) {
         fs::copy_file(std::string(TEST_FIXTURES_DIR) + "/bad-input/template_bad_deflate_content.pdf", f / "maket.pdf");
         in.maket_vopros = true;
         in.filename_maket = (f / "maket.pdf").string();
       },
       "maket.pdf» не читается: исходный файл PDF повреждён"},
      {"template with a damaged trailer",
       [](ProductionInput& in, const WorkingFolder& f) {
         fs::copy_file(std::string(TEST_FIXTURES_DIR) + "/bad-input/template_damaged_trailer.pdf", f / "maket.pdf");
         in.maket_vopros = true;
         in.filename_maket = (f / "maket.pdf").string();
       },
       "maket.pdf» не читается: исходный файл PDF повреждён"},
      {"option without template", [](ProductionInput& in, const WorkingFolder&) { in.maket_vopros = true; },
       "не выбрали файл макета"},
      {"result held",
       [](ProductionInput&, const WorkingFolder& f) {
         // The old result is replaced by a folder of the same name, so this is the one case in
         // which no old contents are left to compare.
         fs::remove(f / "pdf" / "Imprinted.pdf");
         fs::create_directory(f / "pdf" / "Imprinted.pdf");
       },
       "на этом месте папка с таким же именем"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder;
    fs::create_directories(folder / "pdf");
    write_bytes(folder / "pdf" / "Imprinted.pdf", "old result");
    ProductionInput input = base_input(folder);
    // Three columns put variable entries 4 to 6 into use. Faults in entries 5 and 6 would go
    // unnoticed with a shorter header, because unused rows are not built.
    set_list(input, {"a;b;c", "x;y;z"});
    c.spoil(input, folder);
    std::ostringstream console;
    expect_user_error([&] { print_pdf(input, console); }, c.part);
    if (fs::is_regular_file(folder / "pdf" / "Imprinted.pdf")) {
      EXPECT_EQ(read_bytes(folder / "pdf" / "Imprinted.pdf"), "old result");
    }
    // Nothing but the result may be in the folder afterwards, so a failed run must also clear away
    // its temporary files.
    for (const auto& entry : fs::directory_iterator(folder / "pdf")) {
      EXPECT_EQ(entry.path().filename(), "Imprinted.pdf") << "left behind: " << entry.path();
    }
  }
}

TEST(PrintPdf, SampleWithoutTheTemplateRasterSaysSo) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  input.mode = "sample";
  input.filename_maket = (folder / "maket.pdf").string();
  set_list(input, {"h"});
  std::ostringstream console;
  expect_user_error([&] { print_pdf(input, console); }, "maket_p.png");
  EXPECT_FALSE(fs::exists(folder / "data" / "sample_p.pdf"));
  // The template option is a matter of the print only; the preview goes on without the raster.
  input.filename_maket = "НЕ ВЫБРАН";
  input.maket_vopros = true;
  EXPECT_NO_THROW(print_pdf(input, console));
}

TEST(PrintPdf, MissingFoldersAreCreated) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  set_list(input, {"h"});
  std::ostringstream console;
  // WorkingFolder makes only data, so the print itself has to create pdf.
  ASSERT_FALSE(fs::exists(folder / "pdf"));
  EXPECT_TRUE(fs::is_regular_file(print_pdf(input, console).output));
}

TEST(ResultFileBlocked, OnlyAnExistingFileThatCannotBeOpenedForWriting) {
  WorkingFolder folder;
  EXPECT_FALSE(toolkit::result_file_blocked(folder / "none.pdf"));
  write_bytes(folder / "file.pdf", "x");
  EXPECT_FALSE(toolkit::result_file_blocked(folder / "file.pdf"));
  // A folder serves as the blocked target because opening it for writing fails for every user,
  // root included. Taking away write permission would not stop a test that runs as root.
  fs::create_directory(folder / "dir.pdf");
  EXPECT_TRUE(toolkit::result_file_blocked(folder / "dir.pdf"));

  fs::create_directories(folder / "pdf" / "Imprinted.pdf");
  EXPECT_EQ(toolkit::result_file_problem(folder / "pdf" / "Imprinted.pdf"), EISDIR);
  // check_result_file takes no path; it finds pdf/Imprinted.pdf through the working folder set by
  // the fixture.
  expect_user_error([] { check_result_file(); }, "на этом месте папка с таким же именем");
}

TEST(CheckTemplateChoice, OnlyAPrintWithTheOptionAndNoTemplate) {
  ProductionInput input;
  input.maket_vopros = true;
  expect_user_error([&] { check_template_choice(input); }, toolkit::kNoTemplateMessage);
  input.mode = "sample";
  EXPECT_NO_THROW(check_template_choice(input));
  input.mode = "print";
  // This file does not exist, and still nothing is thrown: the function judges only whether a
  // template was chosen, and leaves reading it to the print.
  input.filename_maket = "/x/maket.pdf";
  EXPECT_NO_THROW(check_template_choice(input));
}

// ---------------------------------------------------------------------------------------------
// Template pages turned or too large.

// The words "q 1 0 0 1 tx ty cm" of the template's drawing on a merged sheet.
std::string template_offset(const fs::path& result) {
  QPDF merged;
  merged.processFile(result.c_str());
  QPDFPageObjectHelper sheet = QPDFPageDocumentHelper(merged).getAllPages().at(0);
  std::string content;
  // A page's content may be split over several streams, and an operator may continue from one to
  // the next, so they are joined before the search. getStreamData returns them unpacked, as plain
  // operators.
  for (QPDFObjectHandle& stream : sheet.getPageContents()) {
    const auto data = stream.getStreamData();
    content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  // In "q 1 0 0 1 155 207 cm /Tpl0 Do" the search finds the place after 207, and the nearest "q "
  // before it is the start. Adding 3 keeps " cm" in the returned text. If the template is not
  // drawn, the result is empty and matches no expected offset.
  const std::size_t draw = content.find(" cm /Tpl0 Do");
  if (draw == std::string::npos) return {};
  const std::size_t start = content.rfind("q ", draw);
  return content.substr(start, draw + 3 - start);
}

TEST(SkleykaPdf, TurnedTemplateIsCentredByItsTurnedSize) {
  WorkingFolder folder;
  // A 100 x 150 mm page shown turned: 150 mm wide, 100 mm high on an A4 sheet of 595 x 841
  // points: tabX = trunc((595 - 425.2) / 2) = 84, tabY = trunc((841 - 283.46) / 2) = 278.
  const struct {
    int rotate;
    std::string offset;
  } cases[] = {{0, "q 1 0 0 1 155 207 cm"},
               {90, "q 1 0 0 1 84 278 cm"},
               {270, "q 1 0 0 1 84 278 cm"},
               {180, "q 1 0 0 1 155 207 cm"}};
  // A quarter turn swaps width and height, while 0 and 180 degrees keep them, so the four cases
  // share two offsets. The template is written anew each time, because a turned file from one case
  // must not be turned again in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotate);
    const fs::path maket = folder / "maket.pdf";
    write_template(maket, 100 * kPtPerMm, 150 * kPtPerMm, {"MARK"}, 20, 30);
    if (c.rotate != 0) {
      QPDF template_pdf;
      template_pdf.processFile(maket.c_str());
      QPDFPageDocumentHelper(template_pdf)
          .getAllPages()
          .at(0)
          .getObjectHandle()
          .replaceKey("/Rotate", QPDFObjectHandle::newInteger(c.rotate));
      const std::string turned = (folder / "turned.pdf").string();  // the writer keeps the pointer
      QPDFWriter writer(template_pdf, turned.c_str());
      writer.write();
      // The turned copy goes to a second file first, since qpdf still reads objects from the
      // original while writing. Writing straight onto the source would destroy what it is reading.
      fs::rename(folder / "turned.pdf", maket);
    }
    write_template(folder / "layer.pdf", 210 * kPtPerMm, 297 * kPtPerMm, {"TEXT"}, 100, 100);
    skleyka_pdf(maket, folder / "layer.pdf", folder / "result.pdf", 210, 297);
    EXPECT_EQ(template_offset(folder / "result.pdf"), c.offset);
  }
}

TEST(PrintPdf, TemplateSwappedForAHugePageIsRefused) {
  WorkingFolder folder;
  const fs::path maket = folder / "maket.pdf";
  write_template(maket, 595.28, 841.89, {"MARK"}, 100, 100);
  ProductionInput input = base_input(folder);
  input.maket_vopros = true;
  input.filename_maket = maket.string();
  set_list(input, {"h", "one"});
  std::ostringstream console;
  // A first print with the good template proves the input is in order and leaves the result that
  // the refused print must not touch.
  print_pdf(input, console);
  const std::string good_result = read_bytes(folder / "pdf" / "Imprinted.pdf");
  // Chosen when it was a good template; a MediaBox of 1e10 points took its place since.
  fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "bad-input" / "template_box_1e10.pdf", maket,
                fs::copy_options::overwrite_existing);
  // The template's size has to be checked at print time, and not only when it is chosen, because
  // the file can be exchanged in between.
  expect_user_error([&] { print_pdf(input, console); }, "не больше 5080 мм");
  EXPECT_EQ(read_bytes(folder / "pdf" / "Imprinted.pdf"), good_result);
}

// ---------------------------------------------------------------------------------------------
// Result writing on a disk that refuses it: the cause in Russian, the old result kept.

using testing_support::SmallDisk;

TEST(PrintPdf, APrintOfMoreThanAMillionRecordsIsRefusedAtOnce) {
  WorkingFolder folder;
  ProductionInput input = base_input(folder);
  std::string text = "Фамилия\n";
  for (int i = 0; i < 1'000'001; ++i) text += "Ф\n";
  // The list is built from one text in a single step, which avoids a million separate strings. No
  // page is printed here; the limit has to be judged from the counts alone.
  input.list_csv = ListLines::from_text(text);
  input.total_people = 1'000'001;
  EXPECT_EQ(result_pages(input), 1'000'001);
  expect_user_error([&] { check_job_limits(input); }, "не больше 1 000 000 листов, а в этой печати их 1 000 001.");
  // Only the count changes, while the list still has a record more. The check passes, so it goes
  // by total_people and not by the number of lines held.
  input.total_people = 1'000'000;
  check_job_limits(input);  // the limit itself passes
  set_list(input, {"Фамилия"});
  EXPECT_EQ(result_pages(input), 1) << "a list without records prints one page";
}

TEST(PrintPdf, AResultThatCannotFitIsRefusedByItsEstimate) {
  WorkingFolder folder;
  // The disk is mounted over pdf, where the result goes, while data stays on the ordinary disk.
  // The same 64 KB refuse 200 records and accept a single one, so the estimate grows with the
  // number of pages.
  SmallDisk disk(folder / "pdf", "64k", false);
  if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
  ProductionInput input = base_input(folder);
  std::vector<std::string> lines{"Фамилия"};
  for (int i = 0; i < 200; ++i) lines.push_back("Запись " + std::to_string(i));
  set_list(input, lines);
  expect_user_error([&] { check_job_limits(input); }, "Для 200 листов нужно около ");
  set_list(input, {"Фамилия", "Одна запись"});
  check_job_limits(input);
}

TEST(PrintPdf, ResultThatCannotBeWrittenIsToldWithTheCauseInRussian) {
  struct Case {
    std::string what;
    bool with_template;
    std::function<std::unique_ptr<SmallDisk>(const WorkingFolder&)> arrange;  // null: no disk needed
    std::string cause;
    int code;  // whose English text must not show
  };
  const auto disk = [](const char* size, bool read_only, bool keep_old) {
    // The inner function captures by value because it runs long after this call has returned, when
    // references to the parameters would be dangling.
    return [=](const WorkingFolder& f) {
      auto made = std::make_unique<SmallDisk>(f / "pdf", size, false);
      if (made->mounted && keep_old) write_bytes(f / "pdf" / "Imprinted.pdf", "old result");
      // The old result must be written before the disk is made read-only, or there would be
      // nothing whose survival could be checked.
      if (made->mounted && read_only) SmallDisk::remount_read_only(f / "pdf");
      return made;
    };
  };
  const Case cases[] = {
      {"folder named like the result", false,
       [](const WorkingFolder& f) {
         fs::create_directories(f / "pdf" / "Imprinted.pdf");
         return std::unique_ptr<SmallDisk>();
       },
       "на этом месте папка с таким же именем", EISDIR},
      {"file named like the folder", false,
       [](const WorkingFolder& f) {
         write_bytes(f / "pdf", "not a folder");
         return std::unique_ptr<SmallDisk>();
       },
       "на этом месте файл с таким же именем", EEXIST},
      {"read-only pdf folder", false, disk("1m", true, false), "доступны только для чтения", EROFS},
      {"read-only pdf folder with an old result", false, disk("1m", true, true), "доступны только для чтения", EROFS},
      {"full disk", false, disk("12k", false, true), "на диске не осталось места", ENOSPC},
      {"full disk, merged", true, disk("12k", false, true), "на диске не осталось места", ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkingFolder folder;
    const fs::path maket = folder / "maket.pdf";
    write_template(maket, 595.28, 841.89, {"MARK"}, 100, 100);
    // Declared after the folder, so it is destroyed before it: the disk object goes first and the
    // folder is deleted afterwards.
    const std::unique_ptr<SmallDisk> small = c.arrange(folder);
    // GTEST_SKIP leaves the whole test, not just this round. The two cases that need no disk stand
    // first in the table, so they have run by then even without root rights.
    if (small && !small->mounted) GTEST_SKIP() << "mounting a small disk needs root";
    // Taken after the arrangement and before the print, so it tells which cases really have an old
    // result to keep.
    const bool had_old = fs::is_regular_file(folder / "pdf" / "Imprinted.pdf");
    ProductionInput input = base_input(folder);
    input.maket_vopros = c.with_template;
    input.filename_maket = maket.string();
    std::vector<std::string> lines{"Фамилия"};
    for (int i = 0; i < 200; ++i) lines.push_back("Запись " + std::to_string(i));
    set_list(input, lines);
    std::ostringstream console;
    try {
      // Both calls are inside one try because a cause may show at either: a target blocked from
      // the start can be told at once, a full disk may not be noticed until pages are written. The
      // user has to get the same kind of message from both.
      check_result_file();
      print_pdf(input, console);
      ADD_FAILURE() << "no error";
    } catch (const toolkit::UserError& error) {
      const std::string message = error.what();
      EXPECT_EQ(error.title, "Ошибка");
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
      // The system's own text for the error code is English and must not be passed on; the message
      // has to give the cause in Russian instead.
      EXPECT_EQ(message.find(std::strerror(c.code)), std::string::npos) << message;
    }
    if (had_old) {
      EXPECT_EQ(read_bytes(folder / "pdf" / "Imprinted.pdf"), "old result");
    }
    if (fs::is_directory(folder / "pdf")) {
      for (const auto& entry : fs::directory_iterator(folder / "pdf")) {
        EXPECT_EQ(entry.path().filename(), "Imprinted.pdf") << "left behind: " << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace imprinta
