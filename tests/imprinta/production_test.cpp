// List reading, longest values, the production run and the template merge, checked on files made
// here and on the PDFs they give (read back with poppler).

// GCC 12 reports a false -Wrestrict in inlined std::string assignments of short literals (GCC
// bug 105329); these tests make many.
#pragma GCC diagnostic ignored "-Wrestrict"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <sys/stat.h>
#include <unistd.h>

// These tests use no PointerHolder; the define silences qpdf's transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/tk.hpp"

namespace fs = std::filesystem;

namespace imprinta {
namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

// ---------------------------------------------------------------------------------------------
// Fixtures.

// A fresh working folder with data/arial.ttf, the program's working folder while it lives.
class WorkingFolder {
 public:
  WorkingFolder() {
    std::string pattern = (fs::temp_directory_path() / "imprinta-production-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ / "data");
    fs::copy_file(font_file(), root_ / "data" / "arial.ttf");
    platform::set_working_dir(root_);
  }
  ~WorkingFolder() {
    platform::set_working_dir({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const fs::path& root() const { return root_; }
  fs::path operator/(const std::string& name) const { return root_ / name; }

  static fs::path font_file() {
    const fs::path app_font = fs::path(TEST_APP_DIR) / "data" / "arial.ttf";
    if (fs::exists(app_font)) return app_font;
    return "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  }

 private:
  fs::path root_;
};

// UTF-8 text as windows-1251 bytes, converted here independently of the program's own decoder.
std::string cp1251(const std::string& utf8) {
  iconv_t cd = iconv_open("CP1251", "UTF-8");
  std::string in = utf8;
  std::string out(in.size() * 2 + 16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  const std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(done, static_cast<std::size_t>(-1)) << utf8;
  out.resize(out.size() - dst_left);
  return out;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

std::unique_ptr<poppler::document> open_pdf(const fs::path& path) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
  EXPECT_TRUE(document) << path;
  return document;
}

std::string utf8(const poppler::ustring& text) {
  const poppler::byte_array bytes = text.to_utf8();
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> page_texts(const fs::path& path) {
  std::vector<std::string> texts;
  const auto document = open_pdf(path);
  if (!document) return texts;
  for (int p = 0; p < document->pages(); ++p) {
    const std::unique_ptr<poppler::page> page(document->create_page(p));
    texts.push_back(utf8(page->text()));
  }
  return texts;
}

struct Word {
  std::string text;
  double left, top, right, bottom;  // points from the page's top-left corner
};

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

std::optional<Word> find_word(const std::vector<Word>& words, const std::string& text) {
  for (const Word& word : words) {
    if (word.text == text) return word;
  }
  return std::nullopt;
}

// A template PDF whose pages are width x height points and carry the word `markers[p]` with its
// baseline origin at (x, y) points from the page's top-left corner.
void write_template(const fs::path& path, double width, double height, const std::vector<std::string>& markers,
                    double x, double y) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
  cairo_t* cr = cairo_create(surface);
  for (const std::string& marker : markers) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, marker.c_str());
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Runs and expects a UserError titled "Ошибка" whose message holds `part`.
void expect_user_error(const std::function<void()>& action, const std::string& part) {
  try {
    action();
    ADD_FAILURE() << "no error; expected one with: " << part;
  } catch (const tk::UserError& error) {
    EXPECT_EQ(error.title, "Ошибка");
    EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
  }
}

// ---------------------------------------------------------------------------------------------
// Record split.

TEST(LoadVariable, SplitsAsTheListFormatSays) {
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
  for (const auto& c : cases) EXPECT_EQ(load_variable(c.line), c.fields) << c.line;
}

TEST(VariableRowCount, AtMostFive) {
  for (const auto& [columns, rows] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 5}, {7, 5}}) {
    EXPECT_EQ(variable_row_count(columns), rows) << columns;
  }
}

// ---------------------------------------------------------------------------------------------
// List file reading.

TEST(ReadListFile, LinesCountsAndHeader) {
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
    EXPECT_EQ(list.total_variable_parametrs, c.columns) << c.name;
    EXPECT_EQ(list.first_line_csv, load_variable(c.lines.front())) << c.name;
    EXPECT_EQ(list.filename_csv, path.string());
  }
}

TEST(ReadListFile, DecodesWindows1251AndRecordsTheFileTime) {
  WorkingFolder folder;
  const fs::path path = folder / "люди.csv";
  write_bytes(path, cp1251("Фамилия;Имя;Ёлка №\nПетров;Пётр;«ёж»\n"));
  const ListFile list = read_list_file(path.string());
  EXPECT_EQ(list.first_line_csv, (std::vector<std::string>{"Фамилия", "Имя", "Ёлка №"}));
  EXPECT_EQ(load_variable(list.list_csv[1]), (std::vector<std::string>{"Петров", "Пётр", "«ёж»"}));

  // A byte-order mark is not recognised: its bytes read as three characters of the code page.
  const fs::path bom = folder / "bom.csv";
  write_bytes(bom, "\xEF\xBB\xBFh\n");
  EXPECT_EQ(read_list_file(bom.string()).list_csv, std::vector<std::string>{"п»їh\n"});

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_DOUBLE_EQ(list.modify_time_csv, info.st_mtim.tv_sec + info.st_mtim.tv_nsec / 1e9);
  EXPECT_FALSE(list_file_changed(path.string(), list.modify_time_csv));

  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
  EXPECT_TRUE(list_file_changed(path.string(), list.modify_time_csv));
  fs::remove(path);
  EXPECT_TRUE(list_file_changed(path.string(), list.modify_time_csv));
  EXPECT_FALSE(file_modify_time(path.string()));
}

TEST(ReadListFile, UnreadableFilesAreNamedInTheError) {
  WorkingFolder folder;
  write_bytes(folder / "empty.csv", "");
  write_bytes(folder / "bad.csv", "h\nab\x98\n");
  fs::create_directory(folder / "folder.csv");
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
    expect_user_error([&] { read_list_file(path); }, c.part);
    expect_user_error([&] { read_list_file(path); }, "«" + path + "»");
  }
}

// ---------------------------------------------------------------------------------------------
// Longest values.

std::vector<std::string> lines_of(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line + "\n");
  return out;
}

TEST(SearchMaxVariable, FirstLongestValuePerColumn) {
  // Column 1: 3, 4, 4 characters; column 2: all empty; column 3 missing from record 2; a slash
  // and a backslash count as characters; Cyrillic letters count once each.
  const std::vector<std::string> list = lines_of({"a;b;c;d", "abc;;x;Юля", "abcd;", "wxyz;;a/b\\c;Anna"});
  std::ostringstream console;
  const LongestValues found = search_max_variable(list, 3, 4, console);
  EXPECT_EQ(found.max_variable, (std::array<std::string, 5>{"abcd", "", "a/b\\c", "Anna", ""}));
  EXPECT_EQ(found.last_split, (std::vector<std::string>{"wxyz", "", "a/b\\c", "Anna"}));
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

// ---------------------------------------------------------------------------------------------
// Template merge.

TEST(TemplatePlacement, SheetAndOffsetsInPoints) {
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
    EXPECT_DOUBLE_EQ(page->page_rect().width(), 595);
    EXPECT_DOUBLE_EQ(page->page_rect().height(), 841);
  }

  // The marker moved by (tabX, tabY) = (155, 207) points: right, and up from the sheet's bottom.
  const std::optional<Word> in_template = find_word(page_words(maket), "FIRSTPAGE");
  const std::optional<Word> on_sheet = find_word(page_words(result, 1), "FIRSTPAGE");
  ASSERT_TRUE(in_template && on_sheet);
  EXPECT_NEAR(on_sheet->left, in_template->left + 155, 0.01);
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
  std::set<QPDFObjGen> template_objects;
  for (QPDFPageObjectHelper& sheet : QPDFPageDocumentHelper(merged).getAllPages()) {
    for (auto [name, object] : sheet.getFormXObjects()) {
      QPDFObjectHandle box = object.getDict().getKey("/BBox");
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
  expect_user_error([&] { skleyka_pdf(good, good, folder / "no" / "result.pdf", 210, 297); }, "result.pdf");
  EXPECT_FALSE(fs::exists(result));
}

// ---------------------------------------------------------------------------------------------
// Failures: a clear message, and nothing written or replaced.

}  // namespace
}  // namespace imprinta
