#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/toolkit/doc_fixtures.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/truetype.hpp"

namespace {

unsigned u16(const std::string& b, std::size_t at) {
  return (unsigned(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
}
unsigned u32(const std::string& b, std::size_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }
void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v & 0xFF);
}

std::size_t table_entry(const std::string& font, const char* tag) {
  for (unsigned i = 0; i < u16(font, 4); ++i) {
    if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  }
  return 0;
}
std::size_t table_offset(const std::string& font, const char* tag) { return u32(font, table_entry(font, tag) + 8); }

// The good font with one change.
std::string patched(const std::function<void(std::string&)>& change) {
  std::string font = doc_test::read_file(doc_test::arial_path());
  change(font);
  return font;
}

std::string with_fs_type(unsigned fs_type) {
  return patched([&](std::string& f) { put16(f, table_offset(f, "OS/2") + 8, fs_type); });
}

TEST(TrueTypeCheck, TellsUsableFontsFromTheOthers) {
  struct Case {
    std::string name;
    std::string bytes;
    bool usable;
    std::string reason_part;  // a word of the Russian reason
  };
  std::mt19937 random(7);
  std::string noise(5000, '\0');
  for (auto& c : noise) c = char(random());
  const std::string good = doc_test::read_file(doc_test::arial_path());
  const std::vector<Case> cases = {
      {"good TrueType", good, true, ""},
      {"CFF outlines", patched([](std::string& f) { f.replace(0, 4, "OTTO"); }), false, "CFF"},
      {"collection", patched([](std::string& f) { f.replace(0, 4, "ttcf"); }), false, "коллекции"},
      {"truncated", good.substr(0, 3000), false, "повреждён"},
      {"empty", "", false, "пустой"},
      {"random bytes", noise, false, "TrueType"},
      {"restricted licence", with_fs_type(0x0002), false, "лицензия"},
      {"no subsetting", with_fs_type(0x0100), false, "лицензия"},
      {"bitmap embedding only", with_fs_type(0x0200), false, "лицензия"},
      {"preview and print", with_fs_type(0x0004), true, ""},
      {"editable", with_fs_type(0x0008), true, ""},
      {"restricted but also printable", with_fs_type(0x0006), true, ""},
      {"no Unicode cmap", patched([](std::string& f) {
         const std::size_t cmap = table_offset(f, "cmap");
         for (unsigned i = 0; i < u16(f, cmap + 2); ++i) put16(f, cmap + 4 + 8 * i, 1);  // every subtable Macintosh
       }),
       false, "Unicode"},
      {"table past the end", patched([](std::string& f) { put16(f, table_entry(f, "glyf") + 8, 0x7FFF); }), false,
       "повреждён"},
      {"no glyph outlines", patched([](std::string& f) { f.replace(table_entry(f, "glyf"), 4, "xxxx"); }), false,
       "таблиц"},
      {"zero units per em", patched([](std::string& f) { put16(f, table_offset(f, "head") + 18, 0); }), false,
       "повреждён"},
  };
  doc_test::ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.file("font.ttf");
    doc_test::write_file(file, c.bytes);
    const auto check = doc::check_truetype(file);
    EXPECT_EQ(check.usable, c.usable) << check.reason;
    EXPECT_NE(check.reason.find(c.reason_part), std::string::npos) << check.reason;
    if (!c.usable) {
      EXPECT_FALSE(check.reason.empty());
    }
    // The writer refuses exactly what the check refuses.
    doc::PdfWriter pdf("P", {100, 100});
    if (c.usable) {
      EXPECT_NO_THROW(pdf.add_font("Проба", "", file));
    } else {
      EXPECT_THROW(pdf.add_font("Проба", "", file), doc::PdfError);
    }
  }
}

TEST(TrueTypeCheck, MissingFileOrFolderIsNotUsable) {
  doc_test::ScratchDir dir;
  EXPECT_FALSE(doc::check_truetype(dir.file("none.ttf")).usable);
  EXPECT_FALSE(doc::check_truetype(dir.file("")).usable);
}

// Damage anywhere in the file, or a cut at any length, gives an answer and no crash.
TEST(TrueTypeCheck, DamagedFilesNeverCrash) {
  doc_test::ScratchDir dir;
  const std::string good = doc_test::read_file(doc_test::arial_path());
  const std::string file = dir.file("damaged.ttf");
  for (std::size_t length = 0; length < 20000; length += 397) {
    doc_test::write_file(file, good.substr(0, length));
    EXPECT_FALSE(doc::check_truetype(file).usable) << length;
  }
  std::mt19937 random(11);
  // Damage in the table directory and the tables the check reads (all near the start or
  // in the small tables), 300 times.
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    for (int n = 0; n < 8; ++n) {
      const std::size_t at = random() % 2 ? random() % 400 : table_offset(bytes, "cmap") + random() % 2000;
      if (at < bytes.size()) bytes[at] = char(random());
    }
    doc_test::write_file(file, bytes);
    (void)doc::check_truetype(file);
  }
}

}  // namespace
