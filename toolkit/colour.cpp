// The colour texts of the chooser, of Tk and of the PDF side.
#include "toolkit/colour.hpp"

#include <cstdio>

namespace toolkit {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The colour of "#" and three components of `width` hex digits each, or nullopt.
std::optional<RgbColor> parse_components(std::string_view colour, std::size_t width) {
  if (colour.size() != 1 + 3 * width || colour[0] != '#') return std::nullopt;
  for (char c : colour.substr(1))
    if (hex_digit(c) < 0) return std::nullopt;
  int components[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view part = colour.substr(1 + i * width, width);
    // One digit stands for itself twice ("f" is ff); longer components keep their top byte.
    components[i] = width == 1 ? hex_digit(part[0]) * 17 : hex_digit(part[0]) * 16 + hex_digit(part[1]);
  }
  return RgbColor{components[0], components[1], components[2]};
}

}  // namespace

std::optional<RgbColor> parse_hex_color(std::string_view hex) { return parse_components(hex, 2); }

std::optional<RgbColor> parse_tk_color(std::string_view colour) {
  if (colour.empty() || (colour.size() - 1) % 3 != 0) return std::nullopt;
  const std::size_t width = (colour.size() - 1) / 3;
  if (width < 1 || width > 4) return std::nullopt;
  return parse_components(colour, width);
}

std::string rgb_text(const RgbColor& color) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "(%d, %d, %d)", color.r, color.g, color.b);
  return buffer;
}

std::string rgb_text(std::string_view colour) {
  const std::optional<RgbColor> color = parse_tk_color(colour);
  return color ? rgb_text(*color) : std::string();
}

std::string hex_text(const RgbColor& color) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.r & 0xff, color.g & 0xff, color.b & 0xff);
  return buffer;
}

std::string chooser_start(std::string_view colour) {
  const std::optional<RgbColor> color = parse_tk_color(colour);
  return color ? hex_text(*color) : std::string();
}

}  // namespace toolkit
