// The structure check of a TrueType file. The writer hands an accepted font to FreeType and
// to cairo's TrueType subsetter, and the subsetter trusts what it reads: it walks the name
// records by their count, copies names by their offsets, follows loca into glyf and the
// components of composite glyphs, reads format 4 cmaps by their segment count and hmtx by
// hhea's count. So every count is measured against the size of its table here, and every
// offset against the end of its table, before the font is accepted.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/doc/truetype_reader.hpp"

namespace doc::detail {

namespace {

void require(bool condition) {
  if (!condition) throw Malformed{};
}

// The number of bytes the subsetter reads of head, hhea and maxp as fixed records.
constexpr std::size_t kHeadSize = 54;
constexpr std::size_t kHheaSize = 36;
constexpr std::size_t kMaxpSize = 32;

// Name records (12 bytes each) after a 6-byte header; each string inside the table.
void check_name(const Reader& r, const Table& name) {
  require(name.length >= 6);
  const std::size_t format = r.u16(name.offset);
  const std::size_t count = r.u16(name.offset + 2);
  const std::size_t storage = r.u16(name.offset + 4);
  require(format <= 1);
  require(name.holds(6, 12 * count));
  require(storage <= name.length);
  const auto string_inside = [&](std::size_t length, std::size_t offset) {
    require(name.holds(storage + offset, length));
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = name.offset + 6 + 12 * i;
    string_inside(r.u16(record + 8), r.u16(record + 10));
  }
  if (format == 1) {
    const std::size_t tags_at = 6 + 12 * count;
    require(name.holds(tags_at, 2));
    const std::size_t tags = r.u16(name.offset + tags_at);
    require(name.holds(tags_at + 2, 4 * tags));
    for (std::size_t i = 0; i < tags; ++i) {
      const std::size_t record = name.offset + tags_at + 2 + 4 * i;
      string_inside(r.u16(record), r.u16(record + 2));
    }
  }
}

// Version 2 glyph names: an index per glyph and, for indexes past the 258 standard names,
// that many Pascal strings inside the table.
void check_post(const Reader& r, const Table& post, std::size_t num_glyphs) {
  require(post.length >= 32);
  const std::uint32_t version = r.u32(post.offset);
  if (version == 0x00020000) {
    require(post.holds(32, 2));
    const std::size_t count = r.u16(post.offset + 32);
    require(count <= num_glyphs);
    require(post.holds(34, 2 * count));
    std::size_t strings_needed = 0;
    for (std::size_t g = 0; g < count; ++g) {
      const std::size_t index = r.u16(post.offset + 34 + 2 * g);
      if (index >= 258 && index - 258 + 1 > strings_needed) strings_needed = index - 258 + 1;
    }
    std::size_t at = 34 + 2 * count;
    for (std::size_t s = 0; s < strings_needed; ++s) {
      require(post.holds(at, 1));
      const std::size_t length = r.u8(post.offset + at);
      require(post.holds(at + 1, length));
      at += 1 + length;
    }
  } else if (version == 0x00025000) {
    require(post.holds(32, 2));
    const std::size_t count = r.u16(post.offset + 32);
    require(count <= num_glyphs);
    require(post.holds(34, count));
  }
}

// The OS/2 record as long as its version makes it (the oldest fonts end version 0 after 68
// bytes).
void check_os2(const Table& os2, const Reader& r) {
  require(os2.length >= 68);
  const std::size_t version = r.u16(os2.offset);
  if (version >= 1) require(os2.length >= 86);
  if (version >= 2) require(os2.length >= 96);
  if (version >= 5) require(os2.length >= 100);
}

// A format 4 subtable: its arrays inside its declared length, its segments ordered within
// themselves, and every glyph index that a segment's range offset points at inside it.
void check_cmap4(const Reader& r, std::size_t sub, std::size_t length) {
  require(length >= 16);
  const std::size_t seg_x2 = r.u16(sub + 6);
  require(seg_x2 % 2 == 0);
  const std::size_t segments = seg_x2 / 2;
  require(16 + 8 * segments <= length);
  const std::size_t ends = sub + 14;
  const std::size_t starts = ends + 2 * segments + 2;
  const std::size_t range_offsets = starts + 4 * segments;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t end = r.u16(ends + 2 * i);
    const std::size_t start = r.u16(starts + 2 * i);
    require(start <= end);
    const std::size_t range_offset = r.u16(range_offsets + 2 * i);
    // The closing segment (0xFFFF alone) is never looked up through its range offset.
    if (range_offset == 0 || (start == 0xFFFF && end == 0xFFFF)) continue;
    const std::size_t last = range_offsets + 2 * i + range_offset + 2 * (end - start);
    require(last + 2 <= sub + length);
  }
}

// The encoding records inside the table, each subtable inside the table by its own length.
void check_cmap(const Reader& r, const Table& cmap) {
  require(cmap.length >= 4);
  const std::size_t count = r.u16(cmap.offset + 2);
  require(cmap.holds(4, 8 * count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = r.u32(cmap.offset + 4 + 8 * i + 4);
    require(cmap.holds(at, 4));
    const std::size_t sub = cmap.offset + at;
    const std::size_t format = r.u16(sub);
    std::size_t length = 0;
    switch (format) {
      case 0:
      case 2:
      case 4:
      case 6:
        length = r.u16(sub + 2);
        break;
      case 8:
      case 10:
      case 12:
      case 13:
        require(cmap.holds(at, 8));
        length = r.u32(sub + 4);
        break;
      case 14:
        require(cmap.holds(at, 6));
        length = r.u32(sub + 2);
        break;
      default:
        throw Malformed{};
    }
    require(cmap.holds(at, length));
    if (format == 0) require(length >= 262);
    if (format == 6) require(length >= 10 && (length - 10) / 2 >= r.u16(sub + 8));
    if (format == 4) check_cmap4(r, sub, length);
    if (format == 12 || format == 13) {
      require(length >= 16);
      const std::size_t groups = r.u32(sub + 12);
      require(groups <= (length - 16) / 12);
    }
  }
}

// A simple glyph: contour ends, instructions, then flags and coordinates for every point.
void check_simple_glyph(const Reader& r, std::size_t begin, std::size_t end, std::size_t contours) {
  std::size_t at = begin + 10;
  require(at + 2 * contours + 2 <= end);
  std::size_t points = 0;
  for (std::size_t c = 0; c < contours; ++c) {
    const std::size_t last = r.u16(at + 2 * c);
    require(c == 0 || last >= points);  // each contour ends past the one before
    points = last + 1;
  }
  at += 2 * contours;
  const std::size_t instructions = r.u16(at);
  at += 2;
  require(at + instructions <= end);
  at += instructions;
  std::size_t x_bytes = 0, y_bytes = 0;
  for (std::size_t p = 0; p < points;) {
    require(at < end);
    const std::uint8_t flag = r.u8(at++);
    std::size_t repeat = 1;
    if (flag & 0x08) {
      require(at < end);
      repeat += r.u8(at++);
    }
    const std::size_t x = (flag & 0x02) ? 1 : (flag & 0x10) ? 0 : 2;
    const std::size_t y = (flag & 0x04) ? 1 : (flag & 0x20) ? 0 : 2;
    // A repeat that runs past the last point is damage too.
    require(repeat <= points - p);
    x_bytes += x * repeat;
    y_bytes += y * repeat;
    p += repeat;
  }
  require(at + x_bytes + y_bytes <= end);
}

// A composite glyph: each component's record inside the glyph, naming a glyph of the font
// other than glyph 0 (the subsetter gives glyph 0 no slot of its own, so every reference to
// it takes one more), and the instructions that may follow the last one.
void check_composite_glyph(const Reader& r, std::size_t begin, std::size_t end, std::size_t num_glyphs) {
  constexpr unsigned kArgsAreWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kXYScale = 0x0040, kTwoByTwo = 0x0080,
                     kInstructions = 0x0100;
  std::size_t at = begin + 10;
  unsigned flags = 0;
  do {
    require(at + 4 <= end);
    flags = r.u16(at);
    const std::size_t glyph = r.u16(at + 2);
    require(glyph != 0 && glyph < num_glyphs);
    std::size_t size = 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kScale) {
      size += 2;
    } else if (flags & kXYScale) {
      size += 4;
    } else if (flags & kTwoByTwo) {
      size += 8;
    }
    require(at + size <= end);
    at += size;
  } while (flags & kMore);
  if (flags & kInstructions) {
    require(at + 2 <= end);
    require(at + 2 + r.u16(at) <= end);
  }
}

// loca: one offset more than there are glyphs, never decreasing, none past glyf; each glyph
// that has data holds a whole header and a whole outline.
void check_glyphs(const Reader& r, const Table& head, const Table& loca, const Table& glyf, std::size_t num_glyphs) {
  const int format = r.s16(head.offset + 50);
  require(format == 0 || format == 1);
  const std::size_t entry = format == 0 ? 2 : 4;
  require(loca.holds(0, entry * (num_glyphs + 1)));
  const auto offset_of = [&](std::size_t g) -> std::size_t {
    return format == 0 ? 2 * std::size_t(r.u16(loca.offset + 2 * g)) : std::size_t(r.u32(loca.offset + 4 * g));
  };
  std::size_t begin = offset_of(0);
  for (std::size_t g = 0; g < num_glyphs; ++g) {
    const std::size_t end = offset_of(g + 1);
    require(begin <= end && end <= glyf.length);
    if (end > begin) {
      require(end - begin >= 10);
      const std::size_t from = glyf.offset + begin;
      const std::size_t to = glyf.offset + end;
      const int contours = r.s16(from);
      if (contours >= 0) {
        check_simple_glyph(r, from, to, std::size_t(contours));
      } else {
        check_composite_glyph(r, from, to, num_glyphs);
      }
    }
    begin = end;
  }
}

}  // namespace

void check_font_structure(const Reader& r, const TableDirectory& tables) {
  const Table& head = tables.at(tag("head"));
  const Table& hhea = tables.at(tag("hhea"));
  const Table& maxp = tables.at(tag("maxp"));
  require(head.length >= kHeadSize && hhea.length >= kHheaSize && maxp.length >= kMaxpSize);

  const std::size_t num_glyphs = r.u16(maxp.offset + 4);
  require(num_glyphs > 0);
  const std::size_t long_metrics = r.u16(hhea.offset + 34);
  require(long_metrics > 0);
  const std::size_t short_metrics = num_glyphs > long_metrics ? num_glyphs - long_metrics : 0;
  require(tables.at(tag("hmtx")).holds(0, 4 * long_metrics + 2 * short_metrics));

  check_glyphs(r, head, tables.at(tag("loca")), tables.at(tag("glyf")), num_glyphs);
  check_cmap(r, tables.at(tag("cmap")));
  check_post(r, tables.at(tag("post")), num_glyphs);
  if (const auto name = tables.find(tag("name")); name != tables.end()) check_name(r, name->second);
  if (const auto os2 = tables.find(tag("OS/2")); os2 != tables.end()) check_os2(os2->second, r);
}

}  // namespace doc::detail
