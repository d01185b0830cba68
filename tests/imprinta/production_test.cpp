// List reading and longest values, checked on list files made here.

// GCC 12 reports a false -Wrestrict in inlined std::string assignments of short literals
// (GCC bug 105329); these tests make many.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "imprinta/production/production.hpp"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/tk.hpp"

namespace fs = std::filesystem;

namespace imprinta {
namespace {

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
  const struct {
    std::string name;
    std::string part;
  } cases[] = {
      {"missing.csv", "не найден"},
      {"empty.csv", "нет строки заголовка"},
      {"bad.csv", "0x98"},
      {"folder.csv", "папка"},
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
  // Column 1: 3, 4, 4 characters; column 2: all empty; column 3 missing from record 2;
  // a slash and a backslash count as characters; Cyrillic letters count once each.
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
            "Список самых длинных переменных: ['', 'abcd', '', 'a/b\\\\c', 'Anna']\n");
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

}  // namespace
}  // namespace imprinta
