// Single values of the load: the font of older and current documents and the colour components.
#include <cctype>
#include <string>

#include "cifron/settings/settings.hpp"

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

std::optional<std::array<int, 3>> colour_components(std::string_view colour) {
  if (!is_colour_text(colour)) return std::nullopt;
  const std::size_t width = (colour.size() - 1) / 3;  // hex digits per component
  const auto digit = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
  };
  std::array<int, 3> components{};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view part = colour.substr(1 + i * width, width);
    // One digit stands for itself twice ("f" is ff); longer components keep their top byte.
    components[i] = width == 1 ? digit(part[0]) * 17 : digit(part[0]) * 16 + digit(part[1]);
  }
  return components;
}

std::string rgb_text(std::string_view colour) {
  const auto components = colour_components(colour);
  if (!components) return "";
  std::string result = "(";
  for (std::size_t i = 0; i < components->size(); ++i) {
    if (i > 0) result += ", ";
    result += std::to_string((*components)[i]);
  }
  return result += ")";
}

}  // namespace cifron::settings
