// The default document and its text form.
#include <iostream>
#include <string>

#include "imprinta/settings/settings.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/text/json_text.hpp"

namespace imprinta::settings {

using nlohmann::json;

// Readers find these items by position (block_font takes the file from item 4 and the line spacing
// from item 6), so their order is fixed. Height and line spacing are texts, since draw_block
// parses them from text.
json default_font_record() { return json::array({"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"}); }

// Y steps by 10 mm per row: n = 1 gives "10", n = 4 gives "40".
json default_fixed_row(int n) {
  return json::array({"\n", kAlignCentred, "0", std::to_string(10 * n), default_font_record()});
}

// Y carries on below the fixed rows: k = 1 gives "50", k = 2 gives "60".
json default_variable_row(int k) {
  return json::array({kNotChosen, kAlignCentred, "0", std::to_string(40 + 10 * k), default_font_record()});
}

// Equals default_variable_row(1): Y stays "50" whatever column the row is used for.
json filler_variable_row() { return json::array({kNotChosen, kAlignCentred, "0", "50", default_font_record()}); }

json default_settings(std::string_view version, std::string_view setup_mode) {
  // The heading takes index 0, so block n sits at index n, as block_font_record expects.
  json fixed = json::array({"Настройки 3-го раздела"});
  for (int n = 1; n <= kFixedBlocks; ++n) fixed.push_back(default_fixed_row(n));
  json variable = json::array({"Настройки 5-го раздела"});
  for (int k = 1; k <= kVariableBlocks; ++k) variable.push_back(default_variable_row(k));
  // Sections are addressed by index: block_font_record looks for the fixed rows at 3 and the
  // variable rows at 5.
  return json::array({
      json::array({"Все настройки", version}),
      json::array({"Настройки 1-го раздела", "А4", "Портретная", "210", "297"}),
      json::array({"Настройки 2-го раздела", 0, kNotChosen, kNotChosen, kNotChosen, 0, 0}),
      fixed,
      json::array({"Настройки 4-го раздела", kNotChosen, kNotChosen, kNotChosen, 0, 0, 0, 0}),
      variable,
      json::array({"Настройки 6-го раздела", true}),
      json::array({"Дополнительные настройки", setup_mode}),
  });
}

std::string settings_text(const json& document) { return text::to_json_text(document); }

void create_settings_file(json& settings_all, const std::string& file_settings, std::string_view version,
                          std::string_view setup_mode, std::ostream& console) {
  toolkit::create_settings_file(settings_all, default_settings(version, setup_mode), file_settings, console);
}

}  // namespace imprinta::settings
