// Inside toolkit/doc: bounds-checked reading of big-endian TrueType data and the table
// directory of a font file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace doc::detail {

constexpr std::uint32_t tag(const char (&t)[5]) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// Thrown by every read that leaves the data and by every structure check that fails.
struct Malformed {};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  bool has(std::size_t offset, std::size_t length) const {
    return offset <= bytes_.size() && length <= bytes_.size() - offset;
  }
  std::uint8_t u8(std::size_t offset) const {
    if (!has(offset, 1)) throw Malformed{};
    return std::uint8_t(bytes_[offset]);
  }
  std::uint16_t u16(std::size_t offset) const {
    if (!has(offset, 2)) throw Malformed{};
    return std::uint16_t((std::uint8_t(bytes_[offset]) << 8) | std::uint8_t(bytes_[offset + 1]));
  }
  std::int16_t s16(std::size_t offset) const { return std::int16_t(u16(offset)); }
  std::uint32_t u32(std::size_t offset) const {
    return (std::uint32_t(u16(offset)) << 16) | std::uint32_t(u16(offset + 2));
  }

 private:
  std::string_view bytes_;
};

struct Table {
  std::size_t offset = 0;
  std::size_t length = 0;
  // Whether `length` bytes at `at` (counted from the table's start) lie inside the table.
  bool holds(std::size_t at, std::size_t count) const { return at <= length && count <= length - at; }
};

using TableDirectory = std::map<std::uint32_t, Table>;

// Throws Malformed unless every table and record that the writer's embedding reads (by
// itself, through FreeType and through cairo's TrueType subsetter) lies inside its table
// and inside the file, with counts that agree with the sizes. `tables` holds at least head,
// hhea, maxp, hmtx, cmap, glyf, loca and post, each inside the file.
void check_font_structure(const Reader& r, const TableDirectory& tables);

}  // namespace doc::detail
