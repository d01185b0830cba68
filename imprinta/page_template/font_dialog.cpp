// What the font dialog's edits and its confirmation make of a block's font_record.
#include <cctype>
#include <cmath>
#include <cstdio>

#include "imprinta/page_template/page_template.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta::page_template {

// The order is fixed, as the functions below address items by position: 0 font name, 1 height, 2
// and 3 the colour as RGB and hex text, 4 font file, 6 line height. Both sizes are kept as
// strings.
nlohmann::json default_font_record() { return {"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"}; }

namespace {

// An item written as Python's str() writes it.
std::string python_str(const nlohmann::json& item) {
  if (item.is_string()) return item.get<std::string>();
  if (item.is_boolean()) return item.get<bool>() ? "True" : "False";
  if (item.is_null()) return "None";
  if (item.is_number_integer()) return item.dump();
  if (item.is_number_float()) return text::float_text(item.get<double>());
  return item.dump();
}

// The record as a list of at least seven items, so that every item can be set.
nlohmann::json complete(const nlohmann::json& record) {
  // Missing items are filled by position: a record of five items gains 0 and "6" at the end.
  // Anything but a list becomes the whole default record, and items beyond the seventh are kept.
  nlohmann::json result = record.is_array() ? record : nlohmann::json::array();
  const nlohmann::json defaults = default_font_record();
  for (std::size_t i = result.size(); i < defaults.size(); ++i) result.push_back(defaults[i]);
  return result;
}

nlohmann::json item_or_default(const nlohmann::json& record, std::size_t i) {
  if (record.is_array() && i < record.size()) return record[i];
  return default_font_record()[i];
}

}  // namespace

// Height first, then name: the default record gives "16, Arial".
std::string font_button_text(const nlohmann::json& record) {
  return python_str(item_or_default(record, 1)) + ", " + python_str(item_or_default(record, 0));
}

// Gives the line height as whole digits, cut and not rounded: 16 / 2.2 is 7.27…, so "7". Text that
// is not a number gives nullopt, and the dialog then leaves its line height field as it is.
std::optional<std::string> auto_line_height(std::string_view height_text) {
  const std::optional<double> height = text::parse_float(height_text);
  if (!height) return std::nullopt;
  // In double precision, as typed heights have always been divided: 33 / 2.2 is 14.999… → 14.
  const double line_height = std::trunc(*height / 2.2);
  // Infinity and NaN have no digits to show, so they are refused as well.
  if (!std::isfinite(line_height)) return std::nullopt;
  if (line_height == 0) return "0";  // also for -0
  // The largest double has 309 digits before the point, so sign and terminator fit.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", line_height);
  return buffer;
}

// An empty result means the file can be opened; otherwise it is the full message for the user.
std::string font_file_problem(const std::string& name, const std::string& path) {
  const int problem = platform::regular_file_problem(platform::resolve(path));
  if (problem == 0) return {};
  return "Файл шрифта " + name + " «" + path + "» не открывается: " + platform::system_cause(problem) +
         ".\n\nВыберите другой шрифт.";
}

nlohmann::json record_with_font(const nlohmann::json& record, const std::string& name, const std::string& path) {
  nlohmann::json result = complete(record);
  result[0] = name;
  result[4] = path;
  return result;
}

nlohmann::json record_with_color(const nlohmann::json& record, const RgbColor& color) {
  nlohmann::json result = complete(record);
  result[2] = rgb_text(color);
  result[3] = hex_text(color);
  return result;
}

nlohmann::json record_with_fields(const nlohmann::json& record, std::string_view height_text,
                                  std::string_view line_height_text) {
  nlohmann::json result = complete(record);
  // An empty field would leave the block without a size the writer can use.
  if (!height_text.empty()) result[1] = std::string(height_text);
  if (!line_height_text.empty()) result[6] = std::string(line_height_text);
  return result;
}

// Returns either a record with an empty error or no record with the message to show; dismiss tests
// the record to tell them apart.
FontConfirmation confirm_font_record(const nlohmann::json& record, std::string_view name_text,
                                     std::string_view height_text, std::string_view line_height_text,
                                     std::string_view font_path) {
  if (height_text.empty() && line_height_text.empty())
    return {std::nullopt, "Укажите высоту шрифта (pt) и интерлиньяж (мм)."};
  if (height_text.empty()) return {std::nullopt, "Укажите высоту шрифта (pt)."};
  if (line_height_text.empty()) return {std::nullopt, "Укажите интерлиньяж (мм)."};
  // Built afresh with exactly seven items, so extra ones in the old record are dropped. The colour
  // and item 5 come from the record, or from the defaults where it is too short.
  nlohmann::json confirmed = {std::string(name_text),       std::string(height_text), item_or_default(record, 2),
                              item_or_default(record, 3),   std::string(font_path),   item_or_default(record, 5),
                              std::string(line_height_text)};
  return {std::move(confirmed), ""};
}

}  // namespace imprinta::page_template
