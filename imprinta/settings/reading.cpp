// Reading a settings file: parsing, the shape check, default rows for damaged rows, and the
// fallback for a damaged working file.
#include <algorithm>
#include <cctype>
#include <iostream>

#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/values.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/text/pytext.hpp"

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

toolkit::DocumentCheck checker(std::ostream& console) {
  return [&console](json& document) { return check_and_complete(document, console); };
}

}  // namespace

json read_settings_file(const std::string& path, std::ostream& console) {
  try {
    return toolkit::read_settings_document(path, checker(console));
  } catch (const toolkit::SettingsReadError& failure) {
    throw toolkit::UserError(std::string(failure.what()) + "\nНастройки программы остались прежними.");
  }
}

WorkingDocument set_working_file_aside(const std::string& path, std::string problem, std::string_view version,
                                       std::string_view setup_mode, std::ostream& console) {
  return toolkit::set_working_file_aside(path, std::move(problem), default_settings(version, setup_mode), console);
}

WorkingDocument read_working_settings_file(const std::string& path, std::string_view version,
                                           std::string_view setup_mode, std::ostream& console) {
  return toolkit::read_working_settings_file(path, checker(console), default_settings(version, setup_mode), console);
}

}  // namespace imprinta::settings
