// Reading a settings file: the damage check that decides whether the load may use it, and the
// fallback for a working file that cannot be used.
#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "cifron/settings/settings.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/text/json_values.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::settings {

using nlohmann::json;

std::optional<double> version_number(std::string_view version) { return text::parse_float(version); }

bool has_font_path(double version) { return version >= 1.7; }

bool reads_grouping(std::string_view settings_version) { return settings_version != "1.0"; }

bool is_colour_text(std::string_view colour) {
  const auto hex_digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  const std::size_t digits = colour.size() - 1;
  return !colour.empty() && colour[0] == '#' && (digits == 3 || digits == 6 || digits == 9 || digits == 12) &&
         std::all_of(colour.begin() + 1, colour.end(), hex_digit);
}

namespace {

// What an element the load reads must be.
enum class Kind {
  text,     // a text
  version,  // a text that reads as a decimal
  whole,    // a whole number, or a text of one
  colour,   // a colour text
  value,    // a text or a number: an entry's text or an option's value
};

struct Element {
  int section;
  int item;
  Kind kind;
};

// The elements every load reads, in the order it reads them.
constexpr Element kRead[] = {
    {0, 1, Kind::version}, {1, 2, Kind::text},  {1, 4, Kind::text},   {1, 5, Kind::whole}, {1, 6, Kind::whole},
    {2, 1, Kind::text},    {2, 2, Kind::value}, {2, 4, Kind::colour}, {2, 5, Kind::text},  {3, 1, Kind::value},
    {3, 2, Kind::value},   {3, 3, Kind::value}, {3, 4, Kind::value},  {4, 1, Kind::value}, {4, 2, Kind::value},
    {4, 3, Kind::value},   {4, 4, Kind::value}, {4, 5, Kind::value},  {5, 1, Kind::value}, {5, 2, Kind::value},
    {5, 3, Kind::value},   {6, 1, Kind::value}, {6, 2, Kind::value},  {7, 1, Kind::value}, {7, 2, Kind::value},
    {7, 3, Kind::value},   {7, 4, Kind::value}, {8, 1, Kind::value},  {8, 2, Kind::value},
};

bool has_kind(const json& value, Kind kind) {
  switch (kind) {
    case Kind::text:
      return value.is_string();
    case Kind::version:
      return value.is_string() && version_number(value.get<std::string>()).has_value();
    case Kind::whole: {
      // Template sizes are a few thousand millimetres; the window holds them as int.
      const std::optional<long long> number = text::whole_number(value);
      return number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max();
    }
    case Kind::colour:
      return value.is_string() && is_colour_text(value.get<std::string>());
    case Kind::value:
      return value.is_string() || value.is_number();
  }
  return false;
}

std::string kind_words(Kind kind) {
  switch (kind) {
    case Kind::text:
      return "должен быть текстом";
    case Kind::version:
      return "должен быть номером версии, например «1.7»";
    case Kind::whole:
      return "должен быть целым числом";
    case Kind::colour:
      return "должен быть цветом вида #rrggbb";
    case Kind::value:
      return "должен быть текстом или числом";
  }
  return "";
}

std::string element_fault(const json& document, const Element& element) {
  const std::string number = std::to_string(element.section) + "." + std::to_string(element.item);
  const json& section = document[element.section];
  if (section.size() <= static_cast<std::size_t>(element.item)) return "нет элемента " + number;
  const json& value = section[element.item];
  if (has_kind(value, element.kind)) return "";
  std::string fault = "элемент " + number + " " + kind_words(element.kind);
  if (value.is_string()) fault += ", а в нём «" + value.get<std::string>() + "»";
  return fault;
}

}  // namespace

std::string check_document(const json& document) {
  if (!document.is_array() || document.size() != 9) return "документ должен быть списком из девяти разделов";
  for (int section = 0; section < 9; ++section) {
    if (!document[section].is_array()) return "раздел " + std::to_string(section) + " не является списком";
  }
  for (const Element& element : kRead) {
    if (std::string fault = element_fault(document, element); !fault.empty()) return fault;
  }
  // The grouped layout is read only with several copies per sheet, and never from a document
  // of version "1.0".
  if (text::text_of(document[5][1]) == kYes && reads_grouping(document[0][1].get<std::string>())) {
    if (std::string fault = element_fault(document, {5, 4, Kind::value}); !fault.empty()) return fault;
  }
  return "";
}

json read_settings_file(const std::string& path) {
  try {
    return toolkit::read_settings_document(path, [](json& document) { return check_document(document); });
  } catch (const toolkit::SettingsReadError& failure) {
    throw toolkit::UserError(std::string(failure.what()) + "\nНастройки программы остались прежними.");
  }
}

toolkit::WorkingDocument read_working_settings_file(const std::string& path, std::string_view version,
                                                    std::string_view setup_mode, std::ostream& console) {
  return toolkit::read_working_settings_file(
      path, [](json& document) { return check_document(document); }, default_settings(version, setup_mode), console);
}

}  // namespace cifron::settings
