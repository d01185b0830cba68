// The font section's font and colour choices, each followed by a preview.
#include <optional>

#include "cifron/composition/entry_reading.hpp"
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
  preview_output::refresh_sample(state);
}

namespace {

// The colour the numbers are printed in, as the chooser starts from it.
std::string current_colour(const State& state) {
  if (const auto rgb = composition::colour_parts(state.font_color_RGB))
    return toolkit::hex_text({(*rgb)[0], (*rgb)[1], (*rgb)[2]});
  return toolkit::chooser_start(state.font_color_HEX.value_or(""));
}

}  // namespace

void choose_color(State& state) {
  const std::string initial = current_colour(state);
  const std::string chosen = state.dialogs.choose_color(initial, "Выберите цвет");
  // The chooser gives "#rrggbb" or nothing; anything else counts as a cancel.
  const std::optional<toolkit::RgbColor> color = toolkit::parse_hex_color(chosen);
  state.console << "Выбран цвет: " << (color ? toolkit::rgb_text(*color) : state.font_color_RGB) << std::endl;
  // OK on the colour it opened at keeps both stored texts as they were.
  if (!color || toolkit::hex_text(*color) == initial) return;
  state.font_color_RGB = toolkit::rgb_text(*color);
  state.font_color_HEX = chosen;
  state.font_color_canvas.configure({{"-background", chosen}});
  preview_output::refresh_sample(state);
}

}  // namespace cifron::options
