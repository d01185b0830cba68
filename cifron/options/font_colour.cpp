// The font section's font and colour choices, each followed by a preview.
#include <optional>

#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/colour.hpp"

namespace cifron::options {

void on_font_selected(State& state) {
  const std::string picked = state.font_name_combobox.call("get");
  state.console << "Выбрано: '" << picked << "'" << std::endl;
  if (picked.empty()) return;
  const auto found = state.shared.fonts_map.find(picked);
  if (found == state.shared.fonts_map.end()) {
    // The box offers only the catalogue's names; a name set otherwise would leave font_path
    // naming another font's file.
    state.console << "ОШИБКА: не найден путь для имени: '" << picked << "'" << std::endl;
    state.font_name_combobox.call("set", {state.font_name});
    return;
  }
  state.font_name = picked;
  state.font_path = found->second;
  state.console << "OK: font_name = " << state.font_name << std::endl
                << "OK: font_path = " << state.font_path << std::endl;
  preview_output::refresh_sample(state, state.font_name, state.font_path);
}

void choose_color(State& state) {
  const std::string chosen = state.dialogs.choose_color("", "Выберите цвет");
  // The chooser gives "#rrggbb" or nothing; anything else counts as a cancel.
  const std::optional<toolkit::RgbColor> color = toolkit::parse_hex_color(chosen);
  state.console << "Выбран цвет: " << (color ? toolkit::rgb_text(*color) : state.font_color_RGB) << std::endl;
  if (!color) return;
  state.font_color_RGB = toolkit::rgb_text(*color);
  state.font_color_HEX = chosen;
  state.font_color_canvas.configure({{"-background", chosen}});
  preview_output::refresh_sample(state, state.font_name, state.font_path);
}

}  // namespace cifron::options
