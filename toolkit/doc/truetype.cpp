// Reading and checking TrueType files. The widths follow the classic writer's parser:
// a character's width is int(round(1000 * advance / unitsPerEm)) (ties to even), taken
// through the first usable Unicode cmap, with glyph 0's advance for characters the font
// lacks.
#include "toolkit/doc/truetype.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "toolkit/doc/freetype_library.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/doc/truetype_reader.hpp"
#include "toolkit/doc/truetype_tables.hpp"

namespace doc::detail {

namespace {

// A cmap that maps more characters than this is taken as damaged (a full format 4 or 12
// table stays far below it), so that a hostile file cannot make the parse run for ever.
constexpr std::size_t kMaxMappedCharacters = 4'000'000;
// The classic parser keeps widths of characters below this code only.
constexpr char32_t kWidthLimit = 196608;

// Python's round() of a double to a whole number: ties go to the even neighbour.
int round_half_even(double value) { return int(std::nearbyint(value)); }

TrueTypeRefusal refuse(const char* reason) { return TrueTypeRefusal{reason}; }

struct CmapChoice {
  std::size_t offset = 0;
  int format = 0;
};

// The first subtable that the classic parser accepts, in table order: (3,1) or (0,any)
// of format 4, or (3,10) of format 12.
std::optional<CmapChoice> choose_cmap(const Reader& r, const Table& cmap) {
  const std::size_t count = r.u16(cmap.offset + 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = cmap.offset + 4 + 8 * i;
    const int platform = r.u16(entry);
    const int encoding = r.u16(entry + 2);
    const std::size_t sub = cmap.offset + r.u32(entry + 4);
    if (!r.has(sub, 2)) continue;
    const int format = r.u16(sub);
    if (platform == 3 && encoding == 10 && format == 12) return CmapChoice{sub, 12};
    if (((platform == 3 && encoding == 1) || platform == 0) && format == 4) return CmapChoice{sub, 4};
  }
  return std::nullopt;
}

// Character → glyph, in the order the classic parser walks the table (a later segment
// overrides an earlier one for the same character).
void read_cmap4(const Reader& r, std::size_t sub, std::map<char32_t, std::uint32_t>& map) {
  const std::size_t length = r.u16(sub + 2);
  const std::size_t limit = sub + length;
  const std::size_t seg_count = r.u16(sub + 6) / 2;
  const std::size_t ends = sub + 14;
  const std::size_t starts = ends + 2 * seg_count + 2;
  const std::size_t deltas = starts + 2 * seg_count;
  const std::size_t range_offsets = deltas + 2 * seg_count;
  if (!r.has(range_offsets, 2 * seg_count)) throw Malformed{};
  std::size_t mapped = 0;
  for (std::size_t n = 0; n < seg_count; ++n) {
    const std::uint32_t end = r.u16(ends + 2 * n);
    const std::uint32_t start = r.u16(starts + 2 * n);
    const int delta = r.s16(deltas + 2 * n);
    const std::uint32_t range_offset = r.u16(range_offsets + 2 * n);
    for (std::uint32_t c = start; c <= end; ++c) {
      if (++mapped > kMaxMappedCharacters) throw Malformed{};
      std::uint32_t glyph = 0;
      if (range_offset == 0) {
        glyph = std::uint32_t(int(c) + delta) & 0xFFFF;
      } else {
        const std::size_t offset = range_offsets + 2 * n + (c - start) * 2 + range_offset;
        if (offset < limit && r.has(offset, 2)) {
          glyph = r.u16(offset);
          if (glyph != 0) glyph = std::uint32_t(int(glyph) + delta) & 0xFFFF;
        }
      }
      map[c] = glyph;
    }
  }
}

void read_cmap12(const Reader& r, std::size_t sub, std::map<char32_t, std::uint32_t>& map) {
  const std::size_t groups = r.u32(sub + 12);
  if (!r.has(sub + 16, groups * 12)) throw Malformed{};
  std::size_t mapped = 0;
  for (std::size_t n = 0; n < groups; ++n) {
    const std::size_t g = sub + 16 + 12 * n;
    const std::uint32_t start = r.u32(g);
    const std::uint32_t end = r.u32(g + 4);
    std::uint32_t glyph = r.u32(g + 8);
    if (end > 0x10FFFF || start > end) throw Malformed{};
    for (std::uint32_t c = start; c <= end; ++c, ++glyph) {
      if (++mapped > kMaxMappedCharacters) throw Malformed{};
      map[c] = glyph;
    }
  }
}

// The kind of file: a refusal unless it is a single TrueType font with glyf outlines.
std::optional<TrueTypeRefusal> kind_refusal(const Reader& r) {
  if (r.size() < 12) return refuse("файл слишком короткий или пустой");
  const std::uint32_t version = r.u32(0);
  if (version == tag("OTTO")) return refuse("шрифты с контурами PostScript (CFF, OpenType) не поддерживаются");
  if (version == tag("ttcf")) return refuse("коллекции шрифтов (TTC) не поддерживаются");
  if (version != 0x00010000 && version != tag("true")) return refuse("файл не является шрифтом TrueType");
  return std::nullopt;
}

// The table directory into `tables`, then the tables it must and must not hold; a refusal when
// the font is not one the writer embeds. Throws Malformed for a directory that cannot be trusted.
std::optional<TrueTypeRefusal> read_directory(const Reader& r, TableDirectory& tables) {
  const std::size_t num_tables = r.u16(4);
  for (std::size_t i = 0; i < num_tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    const Table t{r.u32(entry + 8), r.u32(entry + 12)};
    if (!r.has(t.offset, t.length)) return refuse("файл шрифта повреждён (таблица за концом файла)");
    // Readers disagree on which of two tables of one name counts.
    if (!tables.emplace(r.u32(entry), t).second) throw Malformed{};
  }
  // PostScript outlines beside glyf would be embedded from the CFF data instead.
  if (tables.count(tag("CFF ")) || tables.count(tag("CFF2"))) {
    return refuse("шрифты с контурами PostScript (CFF, OpenType) не поддерживаются");
  }
  for (const auto* name : {"head", "hhea", "maxp", "hmtx", "cmap", "glyf", "loca", "post"}) {
    char buf[5] = {name[0], name[1], name[2], name[3], 0};
    if (!tables.count(tag(buf))) return refuse("в файле шрифта нет обязательных таблиц TrueType");
  }
  return std::nullopt;
}

// Restricted-licence embedding (0x0002) unless a less strict permission (preview & print
// 0x0004, editable 0x0008) is also granted; "no subsetting" (0x0100) and "bitmap embedding
// only" (0x0200), since the writer embeds outline subsets.
bool embedding_forbidden(const Reader& r, const Table& os2) {
  const int fs_type = r.u16(os2.offset + 8);
  const bool restricted = (fs_type & 0x0002) != 0 && (fs_type & 0x000C) == 0;
  return restricted || (fs_type & 0x0300) != 0;
}

// Advances: the long metrics first, then the last advance repeated for the rest. An advance of
// 0x8000 or more (a negative value written unsigned) of a used glyph counts 0.
void read_advances(const Reader& r, const Table& hmtx, std::size_t number_of_hmetrics, double scale,
                   const std::map<char32_t, std::uint32_t>& char_to_glyph, TrueTypeMetrics& m) {
  std::vector<bool> used(std::size_t(m.num_glyphs), false);
  for (const auto& [c, g] : char_to_glyph) {
    if (g < used.size()) used[g] = true;
  }
  m.glyph_width.assign(std::size_t(m.num_glyphs), 0);
  m.glyph_advance.assign(std::size_t(m.num_glyphs), 0);
  std::uint32_t aw = 0;
  for (std::size_t g = 0; g < number_of_hmetrics; ++g) {
    aw = r.u16(hmtx.offset + 4 * g);
    if (g >= std::size_t(m.num_glyphs)) continue;
    m.glyph_advance[g] = std::uint16_t(aw);
    if (used[g] || g == 0) {
      if (aw >= (1u << 15)) aw = 0;
      if (g == 0) {
        m.default_width = scale * aw;
        continue;
      }
      m.glyph_width[g] = round_half_even(scale * aw);
    }
  }
  for (std::size_t g = number_of_hmetrics; g < std::size_t(m.num_glyphs); ++g) {
    m.glyph_width[g] = round_half_even(scale * aw);
    m.glyph_advance[g] = std::uint16_t(r.u16(hmtx.offset + 4 * (number_of_hmetrics - 1)));
  }
  m.missing_width = round_half_even(m.default_width);
}

// The character-to-glyph maps of `m` (a glyph beyond the font counts as glyph 0) and the size of
// the width table; false when no character with a width is mapped.
bool map_characters(const std::map<char32_t, std::uint32_t>& char_to_glyph, TrueTypeMetrics& m) {
  m.bmp_glyph.assign(0x10000, 0);
  char32_t max_with_width = 0;
  bool any_width = false;
  for (const auto& [c, g] : char_to_glyph) {
    const std::uint32_t glyph = g < std::uint32_t(m.num_glyphs) ? g : 0;
    if (c < 0x10000) {
      m.bmp_glyph[c] = std::uint16_t(glyph);
    } else if (glyph != 0) {
      m.astral_glyph.emplace(c, glyph);
    }
    if (glyph != 0 && c != 0 && c != 0xFFFF && c < kWidthLimit) {
      max_with_width = c;  // the map is ordered
      any_width = true;
    }
  }
  m.width_table_size = ((max_with_width + 1) / 1024 + 1) * 1024;
  return any_width;
}

std::variant<TrueTypeMetrics, TrueTypeRefusal> parse(const Reader& r) {
  if (auto refusal = kind_refusal(r)) return *refusal;
  TableDirectory tables;
  if (auto refusal = read_directory(r, tables)) return *refusal;
  check_font_structure(r, tables);
  const auto table = [&](const char(&t)[5], std::size_t need) {
    const Table found = tables.at(tag(t));
    if (found.length < need) throw Malformed{};
    return found;
  };

  TrueTypeMetrics m;
  const Table head = table("head", 54);
  m.units_per_em = r.u16(head.offset + 18);
  if (m.units_per_em == 0) throw Malformed{};
  if (r.u16(head.offset + 52) != 0) throw Malformed{};  // glyphDataFormat
  const double scale = 1000.0 / double(m.units_per_em);

  if (tables.count(tag("OS/2")) && embedding_forbidden(r, table("OS/2", 10))) {
    return refuse("лицензия шрифта запрещает встраивать его в PDF");
  }

  const Table post = table("post", 12);
  m.underline_position = r.s16(post.offset + 8) * scale;
  m.underline_thickness = r.s16(post.offset + 10) * scale;

  const Table hhea = table("hhea", 36);
  if (r.u16(hhea.offset + 32) != 0) throw Malformed{};  // metricDataFormat
  const std::size_t number_of_hmetrics = r.u16(hhea.offset + 34);
  if (number_of_hmetrics == 0) throw Malformed{};

  const Table maxp = table("maxp", 6);
  m.num_glyphs = r.u16(maxp.offset + 4);
  if (m.num_glyphs == 0) throw Malformed{};

  const Table cmap = table("cmap", 4);
  const auto choice = choose_cmap(r, cmap);
  if (!choice) return refuse("в шрифте нет таблицы символов Unicode");
  std::map<char32_t, std::uint32_t> char_to_glyph;
  if (choice->format == 4) {
    read_cmap4(r, choice->offset, char_to_glyph);
  } else {
    read_cmap12(r, choice->offset, char_to_glyph);
  }

  read_advances(r, table("hmtx", 4 * number_of_hmetrics), number_of_hmetrics, scale, char_to_glyph, m);
  if (!map_characters(char_to_glyph, m)) return refuse("в шрифте нет таблицы символов Unicode");
  return m;
}

std::optional<EmbeddedWidths> read_embedded(const Reader& r) {
  if (r.size() < 12) return std::nullopt;
  std::map<std::uint32_t, Table> tables;
  const std::size_t num_tables = r.u16(4);
  for (std::size_t i = 0; i < num_tables; ++i) {
    const std::size_t entry = 12 + 16 * i;
    const Table t{r.u32(entry + 8), r.u32(entry + 12)};
    if (!r.has(t.offset, t.length)) return std::nullopt;
    tables.emplace(r.u32(entry), t);
  }
  for (const auto t : {tag("head"), tag("hhea"), tag("hmtx"), tag("maxp")}) {
    if (!tables.count(t)) return std::nullopt;
  }
  const int units_per_em = r.u16(tables.at(tag("head")).offset + 18);
  if (units_per_em == 0) return std::nullopt;
  const double scale = 1000.0 / double(units_per_em);
  const std::size_t number_of_hmetrics = r.u16(tables.at(tag("hhea")).offset + 34);
  const std::size_t num_glyphs = r.u16(tables.at(tag("maxp")).offset + 4);
  const std::size_t hmtx = tables.at(tag("hmtx")).offset;
  if (number_of_hmetrics == 0 || tables.at(tag("hmtx")).length < 4 * number_of_hmetrics) return std::nullopt;
  EmbeddedWidths out;
  std::uint32_t aw = 0;
  for (std::size_t g = 0; g < std::max(num_glyphs, number_of_hmetrics); ++g) {
    if (g < number_of_hmetrics) {
      aw = r.u16(hmtx + 4 * g);
      if (aw >= (1u << 15)) aw = 0;
    }
    out.by_glyph.push_back(round_half_even(scale * aw));
  }
  if (tables.count(tag("cmap"))) {
    const Table cmap = tables.at(tag("cmap"));
    if (const auto choice = choose_cmap(r, cmap); choice && choice->format == 4) {
      read_cmap4(r, choice->offset, out.glyph_of);
    }
  }
  return out;
}

}  // namespace

std::optional<EmbeddedWidths> embedded_widths(std::string_view bytes) {
  try {
    return read_embedded(Reader(bytes));
  } catch (const Malformed&) {
    return std::nullopt;
  }
}

std::uint32_t TrueTypeMetrics::glyph(char32_t c) const {
  if (c < 0x10000) return bmp_glyph[c];
  const auto found = astral_glyph.find(c);
  return found == astral_glyph.end() ? 0 : found->second;
}

double TrueTypeMetrics::char_width(char32_t c) const {
  if (c < width_table_size) {
    const std::uint32_t g = glyph(c);
    if (g == 0 || c == 0 || c == 0xFFFF) return default_width;
    return glyph_width[g];
  }
  return missing_width != 0 ? missing_width : 500;
}

std::variant<TrueTypeMetrics, TrueTypeRefusal> parse_truetype(std::string_view bytes) {
  try {
    return parse(Reader(bytes));
  } catch (const Malformed&) {
    return refuse("файл шрифта повреждён");
  } catch (const std::bad_alloc&) {
    return refuse("файл шрифта повреждён");
  }
}

}  // namespace doc::detail

namespace doc {

FontCheck check_truetype(const std::string& path) {
  std::string bytes;
  if (!detail::read_whole_file(path, bytes, detail::kMaxFontFile)) return {false, "не удалось открыть файл шрифта"};
  auto parsed = detail::parse_truetype(bytes);
  if (auto* refusal = std::get_if<detail::TrueTypeRefusal>(&parsed)) return {false, refusal->reason};
  if (!detail::freetype_can_load(bytes)) return {false, "файл шрифта повреждён"};
  return {true, ""};
}

}  // namespace doc
