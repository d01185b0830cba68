// Colours as the programs hold them: the colour chooser's "#rrggbb" and the text "(r, g, b)"
// that the PDF side reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

struct RgbColor {
  int r;
  int g;
  int b;
  bool operator==(const RgbColor&) const = default;
};

// "#rrggbb" (either case), the only form the colour chooser returns; nullopt for anything else.
std::optional<RgbColor> parse_hex_color(std::string_view hex);
// Every hash form Tk takes as a colour, "#rgb", "#rrggbb", "#rrrgggbbb" or "#rrrrggggbbbb": the
// top byte of each component ("#f00" → 255, 0, 0); nullopt for another text.
std::optional<RgbColor> parse_tk_color(std::string_view colour);
// "(r, g, b)".
std::string rgb_text(const RgbColor& color);
// "(r, g, b)" of a colour text that parse_tk_color takes ("#ff0000" → "(255, 0, 0)"); "" for a
// text that is no colour.
std::string rgb_text(std::string_view colour);
// "#rrggbb" in lower case.
std::string hex_text(const RgbColor& color);
// The colour chooser's starting colour for a colour that parse_tk_color takes, as "#rrggbb";
// "" for another text (the chooser then starts at its own default).
std::string chooser_start(std::string_view colour);

}  // namespace toolkit
