// Reading a settings file: parsing, the shape check, default rows for damaged rows, and the
// fallback for a damaged working file.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/values.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta::settings {

using nlohmann::json;

std::optional<double> version_number(std::string_view version) { return text::parse_float(version); }

bool has_flag_font_records(double version) { return version <= 1.6; }

bool has_list_time(double version) { return version >= 1.5; }

bool is_colour_text(std::string_view colour) {
  const auto hex_digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  return colour.size() == 7 && colour[0] == '#' && std::all_of(colour.begin() + 1, colour.end(), hex_digit);
}

namespace {

bool is_text(const json& value) { return value.is_string(); }
// A text item of a row that the load shows as text (a typed position may be read as a number).
bool is_shown_as_text(const json& value) { return value.is_string() || value.is_number(); }

// A font record the load and the writer can use: seven items, texts where texts are shown,
// item 4 a path or (older documents) a flag, item 5 a flag.
bool usable_font_record(const json& record) {
  if (!record.is_array() || record.size() < 7) return false;
  return is_text(record[0]) && is_text(record[1]) && is_text(record[2]) && is_text(record[3]) &&
         (is_text(record[4]) || record[4].is_number() || record[4].is_boolean()) &&
         (record[5].is_number() || record[5].is_boolean()) && is_text(record[6]);
}

bool usable_row(const json& row) {
  return row.is_array() && row.size() >= 5 && is_shown_as_text(row[0]) && is_text(row[1]) && is_shown_as_text(row[2]) &&
         is_shown_as_text(row[3]) && usable_font_record(row[4]);
}

// The name of text block n in a fault: "постоянного текста 2", "переменного текста 1".
std::string block_name(int block) {
  return block <= kFixedBlocks ? "постоянного текста " + std::to_string(block)
                               : "переменного текста " + std::to_string(block - kFixedBlocks);
}

// A fault of a row's value that would reach Tk as an option ("" when there is none). Only the
// colour mark's colour does: every other value of a row is shown as text or compared.
std::string row_value_fault(const json& row, int block) {
  if (!row.is_array() || row.size() < 5 || !row[4].is_array() || row[4].size() < 4 || !row[4][3].is_string()) {
    return "";
  }
  const std::string colour = row[4][3].get<std::string>();
  if (is_colour_text(colour)) return "";
  return "цвет " + block_name(block) + " «" + colour + "» не является цветом вида #rrggbb";
}

std::string section_fault(int section) { return "раздел " + std::to_string(section) + " неполон или повреждён"; }

}  // namespace

std::string check_and_complete(json& document, std::ostream& console) {
  if (!document.is_array() || document.size() != 8) return "документ должен быть списком из восьми разделов";
  for (int section = 0; section < 8; ++section) {
    if (!document[section].is_array()) return "раздел " + std::to_string(section) + " не является списком";
  }
  const json& s0 = document[0];
  if (s0.size() < 2 || !s0[1].is_string()) return "нет версии программы";
  const std::optional<double> version = version_number(s0[1].get<std::string>());
  if (!version) return "версия «" + s0[1].get<std::string>() + "» не является числом";

  const json& s1 = document[1];
  if (s1.size() < 5 || !is_text(s1[1]) || !is_text(s1[2]) || !whole_number(s1[3]) || !whole_number(s1[4])) {
    return section_fault(1);
  }
  const json& s2 = document[2];
  if (s2.size() < 3 || !whole_number(s2[1]) || !is_text(s2[2])) return section_fault(2);
  const json& s4 = document[4];
  if (s4.size() < 4 || !is_text(s4[1]) || !is_text(s4[2]) || !is_text(s4[3])) return section_fault(4);
  if (has_list_time(*version) && (s4.size() < 8 || !s4[7].is_number())) return section_fault(4);
  if (document[6].size() < 2) return section_fault(6);
  if (document[7].size() < 2 || !is_text(document[7][1])) return section_fault(7);

  for (int n = 1; n <= kFixedBlocks && n < static_cast<int>(document[3].size()); ++n) {
    if (std::string fault = row_value_fault(document[3][n], n); !fault.empty()) return fault;
  }
  for (int k = 1; k <= kVariableBlocks && k < static_cast<int>(document[5].size()); ++k) {
    if (std::string fault = row_value_fault(document[5][k], kFixedBlocks + k); !fault.empty()) return fault;
  }

  // Usable: complete what the window needs. A row that is missing, short or damaged gets its
  // default row; the section is brought to its full count of rows.
  auto complete_rows = [&](int section, int rows, json (*default_row)(int)) {
    json& s = document[section];
    for (int n = 1; n <= rows; ++n) {
      if (static_cast<int>(s.size()) <= n) {
        console << "Раздел " << section << ": нет строки " << n << ", беру строку по умолчанию" << std::endl;
        s.push_back(default_row(n));
      } else if (!usable_row(s[n])) {
        console << "Раздел " << section << ": строка " << n << " повреждена, беру строку по умолчанию" << std::endl;
        s[n] = default_row(n);
      }
    }
  };
  complete_rows(3, kFixedBlocks, default_fixed_row);
  complete_rows(5, kVariableBlocks, default_variable_row);
  // The template repair writes [2][2]..[2][6]: a shorter section gets their default values.
  json& s2w = document[2];
  const json defaults2 = default_settings()[2];
  while (s2w.size() < 7) s2w.push_back(defaults2[s2w.size()]);
  return "";
}

namespace {

// Documents are a few kilobytes; anything far larger is no settings document.
constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;

struct ReadFailure {
  std::string message;
  int code = 0;  // the errno value when the file could not be read at all
  // The path names something other than a file (a folder, a pipe, a device): it is left where
  // it is, and nothing can be read from it or written in its place.
  bool not_a_file() const { return code == EISDIR || code == EINVAL; }
};

json parse_and_check(const std::string& path, std::ostream& console) {
  std::string bytes;
  try {
    bytes = platform::read_regular_file(platform::resolve(path), kMaxSettingsBytes);
  } catch (const platform::FileError& error) {
    throw ReadFailure{"Файл настроек «" + path + "» не удалось прочитать: " + error.what() + ".", error.code};
  }
  json document;
  try {
    document = text::parse_json(text::decode_cp1251(bytes));
  } catch (const text::JsonTooDeep&) {
    throw ReadFailure{"Файл настроек «" + path + "» повреждён: списки в нём вложены глубже " +
                      std::to_string(text::kMaxJsonDepth) + " уровней, а документу настроек нужно четыре."};
  } catch (const std::exception&) {
    throw ReadFailure{"Файл настроек «" + path + "» повреждён: это не документ JSON."};
  }
  const std::string fault = check_and_complete(document, console);
  if (!fault.empty()) {
    throw ReadFailure{"Файл настроек «" + path + "» не подходит для этой программы: " + fault + "."};
  }
  return document;
}

}  // namespace

json read_settings_file(const std::string& path, std::ostream& console) {
  try {
    return parse_and_check(path, console);
  } catch (const ReadFailure& failure) {
    throw tk::UserError(failure.message + "\nНастройки программы остались прежними.");
  }
}

WorkingDocument set_working_file_aside(const std::string& path, std::string problem, std::string_view version,
                                       std::string_view setup_mode, std::ostream& console) {
  WorkingDocument result;
  result.problem = std::move(problem);
  const std::filesystem::path file = platform::resolve(path);
  const std::string aside = path + std::string(kDamagedSuffix);
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::filesystem::rename(file, platform::resolve(aside), error);
    if (error) {
      result.problem += "\nОтложить его как «" + aside + "» не удалось: " + platform::system_cause(error.value()) +
                        ". Файл оставлен как есть, используются настройки по умолчанию.";
      result.document = default_settings(version, setup_mode);
      return result;
    }
    result.problem += "\nОн сохранён как «" + aside + "».";
  }
  result.problem += "\nИспользуются настройки по умолчанию.";
  try {
    create_settings_file(result.document, path, version, setup_mode, console);
  } catch (const tk::UserError& failure) {
    result.problem += std::string("\n") + failure.what();
  }
  return result;
}

WorkingDocument read_working_settings_file(const std::string& path, std::string_view version,
                                           std::string_view setup_mode, std::ostream& console) {
  try {
    return {parse_and_check(path, console), ""};
  } catch (const ReadFailure& failure) {
    if (failure.not_a_file()) {
      // A folder or a pipe of that name is not ours to move: the program runs on the defaults,
      // and every later write of the working file says why it fails.
      return {default_settings(version, setup_mode),
              "Файл настроек «" + path + "» нельзя ни прочитать, ни записать: " + platform::system_cause(failure.code) +
                  ".\nИспользуются настройки по умолчанию; изменения настроек не сохранятся, пока на этом месте "
                  "не будет обычного файла."};
    }
    return set_working_file_aside(path, failure.message, version, setup_mode, console);
  }
}

}  // namespace imprinta::settings
