// The default document and its text form.
#include <iostream>
#include <string>

#include "cifron/settings/settings.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/text/json_text.hpp"

namespace cifron::settings {

using nlohmann::json;

// Builds the default settings as nine positional sections, each with its title at index 0, so
// options count from 1. The load and check_document address elements by these indexes, so moving
// one breaks both. The version must read as a decimal, and from 1.7 up for item 2.5 to be taken as
// a font path.
json default_settings(std::string_view version, std::string_view setup_mode) {
  // Items 5.4, 5.5 and 8.3 are absent: 5.4 is read only when 5.1 is "да", and the load falls back
  // to "да" for 5.5 and "нет" for 8.3.
  return json::array({
      json::array({"Все настройки", version}),
      json::array({"Настройки 1-го раздела", kNo, kNotChosen, kNotChosen, kNotChosen, 0, 0, kNo, kNo}),
      json::array({"Настройки 2-го раздела", "Arial", 16, json::array({0, 0, 0}), "#000000", "data\\Arial.ttf"}),
      json::array({"Настройки 3-го раздела", kNo, "АА", 20, 20}),
      json::array({"Настройки 4-го раздела", 1, 50, 6, 50, 20}),
      json::array({"Настройки 5-го раздела", kNo, 1, 1}),
      json::array({"Настройки 6-го раздела", kNo, 1}),
      json::array({"Настройки 7-го раздела", "А4", 210, 297, "портретная"}),
      json::array({"Дополнительные настройки", setup_mode, kModeTemplateOnly}),
  });
}

std::string settings_text(const json& document) { return text::to_json_text(document); }

// Starts from the same default_settings that read_working_settings_file passes on, so both paths
// share one set of defaults.
void create_settings_file(json& settings_all, const std::string& file_settings, std::string_view version,
                          std::string_view setup_mode, std::ostream& console) {
  toolkit::create_settings_file(settings_all, default_settings(version, setup_mode), file_settings, console);
}

}  // namespace cifron::settings
