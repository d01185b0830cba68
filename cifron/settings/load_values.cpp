// Single values of the load: the font of older and current documents and the colour components.
#include <string>

#include "cifron/settings/settings.hpp"
#include "toolkit/colour.hpp"

namespace cifron::settings {

std::optional<std::pair<std::string, std::string>> older_font(std::string_view name, std::string_view flag) {
  struct Row {
    std::string_view name, flag, font_name, font_path;
  };
  static constexpr Row kRows[] = {
      {"Arial", "да", "Arial Bold", "data\\arialbd.ttf"},
      {"Arial", "нет", "Arial", "data\\arial.ttf"},
      {"Times", "да", "Times New Roman Bold", "data\\timesbd.ttf"},
      {"Times", "нет", "Times New Roman", "data\\times.ttf"},
  };
  for (const Row& row : kRows) {
    if (row.name == name && row.flag == flag) return std::pair{std::string(row.font_name), std::string(row.font_path)};
  }
  return std::nullopt;
}

FontChoice load_font(const std::string& name, const std::string& path_or_flag, double version,
                     const std::function<bool(const std::string&)>& exists) {
  if (has_font_path(version)) {
    if (exists(path_or_flag)) return {name, path_or_flag, false};
  } else if (auto converted = older_font(name, path_or_flag)) {
    // The older format names the programs' own fonts: no existence test, as it always had.
    return {converted->first, converted->second, false};
  }
  // Any other older pair would leave its flag as the font's file: it counts as a missing font.
  return {std::string(kFallbackFontName), std::string(kFallbackFontPath), true};
}

std::pair<std::string, std::string> missing_font_notice(const std::string& font_name) {
  return {"Инфо", "Программа обнаружила, что вы выбранный шрифт " + font_name +
                      " не существует на этом компьютере.\nПрограмма заменила его на шрифт Arial."};
}

}  // namespace cifron::settings
