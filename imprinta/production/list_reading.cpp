// The list file: windows-1251 text read whole, one record a line, fields cut at ";".
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta {
namespace {

// A list this large is no list of names to print; it would only fill the memory.
constexpr std::uintmax_t kMaxListBytes = 512u << 20;

std::string quoted(const std::string& path) { return "«" + path + "»"; }

// The file's bytes; a folder, a pipe or a device is refused before it is opened.
std::string read_bytes(const std::string& path) {
  try {
    return platform::read_regular_file(path, kMaxListBytes);
  } catch (const platform::FileError& error) {
    throw toolkit::UserError("Не удалось прочитать файл списка " + quoted(path) + ": " + error.what() + ".");
  }
}

// The length of the UTF-8 sequence that starts at bytes[at], or 0 when none starts there
// (overlong forms, surrogates and values above U+10FFFF are no sequences).
std::size_t utf8_sequence(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// A list saved as UTF-8: it starts with the byte-order mark, or it has letters beyond ASCII
// and every one of them is a whole UTF-8 sequence (a windows-1251 text almost never is).
bool saved_as_utf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return true;
  bool beyond_ascii = false;
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t length = utf8_sequence(bytes, at);
    if (length == 0) return false;
    beyond_ascii = true;
    at += length;
  }
  return beyond_ascii;
}

// Line ends as a text-mode read gives them: CR LF and CR become "\n", in place.
void unify_line_ends(std::string& text) {
  std::size_t put = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      c = '\n';
    }
    text[put++] = c;
  }
  text.resize(put);
}

}  // namespace

std::vector<std::string> load_variable(std::string_view line) {
  std::vector<std::string> fields = text::split(text::strip(line), ";");
  for (std::string& field : fields) std::erase(field, '\'');
  return fields;
}

int variable_row_count(int column_count) { return std::clamp(column_count, 0, kMaxVariableColumns); }

std::optional<double> file_modify_time(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

bool list_file_changed(const std::string& filename_csv, double modify_time_csv) {
  const std::optional<double> now = file_modify_time(filename_csv);
  return !now || *now != modify_time_csv;
}

ListFile read_list_file(const std::string& path) {
  const std::optional<double> time = file_modify_time(path);
  std::string decoded;
  {
    const std::string bytes = read_bytes(path);
    if (saved_as_utf8(bytes)) {
      throw toolkit::UserError("Файл списка " + quoted(path) +
                               " сохранён в кодировке UTF-8, а программа читает списки в кодировке windows-1251.\n\n"
                               "Сохраните список заново в кодировке windows-1251: в Excel — «Сохранить как» → "
                               "«CSV (разделители - запятые)», в Блокноте — кодировка «ANSI».");
    }
    try {
      decoded = text::decode_cp1251(bytes);
    } catch (const text::DecodeError& error) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(error.byte));
      throw toolkit::UserError(
          "Файл списка " + quoted(path) + " не прочитан: байт " + byte + " (позиция " + std::to_string(error.offset) +
          ") не является символом кодировки windows-1251.\n\n"
          "Сохраните список в кодировке windows-1251 (CSV с разделителем \";\") и выберите его снова.");
    }
  }
  unify_line_ends(decoded);
  ListFile list;
  list.filename_csv = path;
  list.list_csv = ListLines::from_text(std::move(decoded));
  if (list.list_csv.empty()) {
    throw toolkit::UserError("Файл списка " + quoted(path) +
                             " пуст: в нём нет строки заголовка с названиями столбцов.\n\n"
                             "Первая строка списка должна содержать названия групп переменных, разделённые \";\".");
  }
  list.total_people = static_cast<int>(list.list_csv.size()) - 1;
  list.modify_time_csv = time.value_or(0);
  list.first_line_csv = load_variable(list.list_csv.front());
  list.total_variable_parametrs = static_cast<int>(list.first_line_csv.size());
  return list;
}

int header_column_count(const ListLines& list_csv) {
  return list_csv.empty() ? 0 : static_cast<int>(load_variable(list_csv.front()).size());
}

}  // namespace imprinta
