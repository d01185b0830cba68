// Inside toolkit/doc: the tables of a TrueType file that the PDF writer measures with,
// read the way the classic writer's TrueType parser reads them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace doc::detail {

struct TrueTypeMetrics {
  int units_per_em = 0;
  int num_glyphs = 0;
  // Advance of glyph 0 in thousandths of the em, not rounded: the width of a character
  // that the font lacks but that lies inside the width table.
  double default_width = 0;
  // default_width rounded; the width of a character beyond the width table (500 when 0).
  int missing_width = 0;
  // Size of the width table: characters below it that the font lacks take default_width.
  std::uint32_t width_table_size = 0;
  std::vector<std::uint16_t> bmp_glyph;                      // glyph of U+0000..U+FFFF, 0 = none
  std::unordered_map<char32_t, std::uint32_t> astral_glyph;  // glyphs above U+FFFF
  std::vector<std::int32_t> glyph_width;                     // rounded advance of each glyph, 1/1000 em
  std::vector<std::uint16_t> glyph_advance;                  // advance of each glyph in font units
  double underline_position = 0;                             // 1/1000 em, from 'post'
  double underline_thickness = 0;

  // Glyph drawn for a character (0 when the font lacks it).
  std::uint32_t glyph(char32_t c) const;
  // Width of a character in thousandths of the em, as the writer counts it.
  double char_width(char32_t c) const;
};

// Larger files are no fonts a print shop uses; they are not read at all.
constexpr std::uintmax_t kMaxFontFile = 256u << 20;

struct TrueTypeRefusal {
  std::string reason;  // Russian
};

// Reads a whole TrueType file. Every read is bounds-checked; a file the writer cannot use
// gives a refusal with its reason.
std::variant<TrueTypeMetrics, TrueTypeRefusal> parse_truetype(std::string_view bytes);

// The widths of an embedded (subset) TrueType program, rounded as the writer rounds them:
// by glyph, and for the fonts that carry one, by Unicode character through their cmap.
struct EmbeddedWidths {
  std::vector<std::int32_t> by_glyph;
  std::map<char32_t, std::uint32_t> glyph_of;
};
std::optional<EmbeddedWidths> embedded_widths(std::string_view bytes);

}  // namespace doc::detail
