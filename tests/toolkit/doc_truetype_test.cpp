/*
 * Checks that doc::check_truetype accepts intact fonts and refuses damaged or unembeddable ones
 * with a fitting Russian reason. The helpers treat a font as a string of big-endian numbers and
 * find tables through the font's own directory, so a test can spoil one chosen field without fixed
 * offsets. The spoiled copy goes to a scratch folder and the check gets its path. Two tests also
 * pass the file to the PDF writer, and one to the font catalogue, to keep their answers in step
 * with the check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/truetype.hpp"
#include "toolkit/fonts.hpp"

namespace {

// Font numbers are big-endian. The casts to std::uint8_t matter where char is signed: without them
// a byte such as 0x80 would turn negative and spoil the high bits. The bytes 01 02 give 258.
unsigned u16(const std::string& b, std::size_t at) {
  return (unsigned(std::uint8_t(b[at])) << 8) | std::uint8_t(b[at + 1]);
}
unsigned u32(const std::string& b, std::size_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }
// Keeps the low 16 bits of v only, so 0x12345 is stored as 23 45. The string must already hold
// both bytes, since it is not extended.
void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v & 0xFF);
}
void put32(std::string& b, std::size_t at, unsigned v) {
  put16(b, at, v >> 16);
  put16(b, at + 2, v & 0xFFFF);
}

// Walks the table directory: a 12-byte header with the table count at offset 4, then 16-byte
// records holding the tag, checksum, offset (+8) and length (+12). An unknown tag gives 0, which
// no record can have because the header is there. table_offset and table_length don't test for 0,
// so their tag must be present in the font.
std::size_t table_entry(const std::string& font, const char* tag) {
  for (unsigned i = 0; i < u16(font, 4); ++i) {
    if (font.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
  }
  return 0;
}
std::size_t table_offset(const std::string& font, const char* tag) { return u32(font, table_entry(font, tag) + 8); }
std::size_t table_length(const std::string& font, const char* tag) { return u32(font, table_entry(font, tag) + 12); }

unsigned num_glyphs(const std::string& font) { return u16(font, table_offset(font, "maxp") + 4); }
// The field at offset 50 of head selects the loca format: 0 means two-byte entries, and other
// values are read here as four-byte entries.
bool long_loca(const std::string& font) { return u16(font, table_offset(font, "head") + 50) != 0; }
// Where loca keeps the start of glyph g (g = num_glyphs: the end of the last glyph).
std::size_t loca_entry(const std::string& font, unsigned g) {
  return table_offset(font, "loca") + (long_loca(font) ? 4 : 2) * g;
}
// The result counts from the start of glyf. Short loca entries store half the offset, so an entry
// of 100 means byte 200.
std::size_t glyph_start(const std::string& font, unsigned g) {
  const std::size_t at = loca_entry(font, g);
  return long_loca(font) ? u32(font, at) : 2 * std::size_t(u16(font, at));
}
// In the short format the offset is halved, so it has to be even: 201 would be stored as 100 and
// read back as 200.
void set_glyph_start(std::string& font, unsigned g, std::size_t offset) {
  const std::size_t at = loca_entry(font, g);
  if (long_loca(font)) {
    put32(font, at, unsigned(offset));
  } else {
    put16(font, at, unsigned(offset / 2));
  }
}
// The glyph's data in the file (its offset), the first composite glyph of the font, the
// first simple glyph that has outlines.
std::size_t glyph_data(const std::string& font, unsigned g) {
  return table_offset(font, "glyf") + glyph_start(font, g);
}
// Equal neighbouring loca entries mean a glyph without data, which has no header to read. The sign
// bit of the contour count marks a composite glyph. The search starts at 1, so a result of 0 means
// that none was found. Reading entry g + 1 stays within loca because it has one entry more than
// there are glyphs.
unsigned first_glyph(const std::string& font, bool composite) {
  for (unsigned g = 1; g < num_glyphs(font); ++g) {
    if (glyph_start(font, g + 1) == glyph_start(font, g)) continue;
    const bool is_composite = (u16(font, glyph_data(font, g)) & 0x8000) != 0;
    if (is_composite == composite) return g;
  }
  return 0;
}
// The bytes of a composite glyph's component record with these flags.
std::size_t component_size(unsigned flags) {
  // Flag 0x0001 makes the two arguments words instead of bytes. The other three flags choose one
  // scale, two scales or a 2x2 matrix, at two bytes a number. Flags 0x0021 give 4 + 4 + 0 = 8
  // bytes.
  const std::size_t args = (flags & 0x0001) ? 4 : 2;
  const std::size_t transform = (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
  return 4 + args + transform;
}
// The offset of the first format 4 subtable of cmap.
std::size_t first_cmap4(const std::string& font) {
  const std::size_t cmap = table_offset(font, "cmap");
  for (unsigned i = 0; i < u16(font, cmap + 2); ++i) {
    // Encoding records are 8 bytes long and start 4 bytes into cmap. Their last four bytes hold
    // the subtable's offset, counted from the start of cmap and not of the file.
    const std::size_t sub = cmap + u32(font, cmap + 4 + 8 * i + 4);
    if (u16(font, sub) == 4) return sub;
  }
  return 0;
}

// The good font with one change.
std::string patched(const std::function<void(std::string&)>& change) {
  // The font is read afresh for each call, so changes from different cases don't add up.
  std::string font = doc_test::read_file(doc_test::arial_path());
  change(font);
  return font;
}

// The embedding permissions are the 16-bit fsType field at offset 8 of OS/2.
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
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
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
    // Usable cases have an empty reason_part, which find locates at position 0 of any string, so
    // this line constrains refused fonts only.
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

// The writer embeds an accepted font through cairo's subsetter, which follows the counts and
// offsets of these tables without checking them: a font whose records leave their tables is
// refused, whatever the rest of it looks like.
TEST(TrueTypeCheck, RefusesRecordsOutsideTheirTables) {
  struct Case {
    std::string name;
    std::function<void(std::string&)> change;
  };
  // Some changes spoil a number inside a table, others shorten the table's length in the directory
  // (+12) and leave the data alone. For post, 34 + num_glyphs bytes cover the 32-byte header, the
  // two-byte count and only half of the two-byte name indexes of format 2. In the composite cases
  // +12 is the first component's glyph index, after the 10-byte glyph header and the two flag
  // bytes.
  const std::vector<Case> cases = {
      {"name: more records than the table holds",
       [](std::string& f) { put16(f, table_offset(f, "name") + 2, 0xFFFF); }},
      {"name: a string past the table",
       [](std::string& f) { put16(f, table_offset(f, "name") + 6 + 10, unsigned(table_length(f, "name"))); }},
      {"name: string storage past the table", [](std::string& f) { put16(f, table_offset(f, "name") + 4, 0xFFF0); }},
      {"loca: a glyph ends past glyf",
       [](std::string& f) { set_glyph_start(f, num_glyphs(f), table_length(f, "glyf") + 2); }},
      {"loca: offsets going backwards", [](std::string& f) { set_glyph_start(f, 2, 0); }},
      {"loca: shorter than the glyph count", [](std::string& f) { put16(f, table_offset(f, "maxp") + 4, 0xFFFF); }},
      {"head: unknown loca format", [](std::string& f) { put16(f, table_offset(f, "head") + 50, 2); }},
      {"composite: component past the glyph count",
       [](std::string& f) { put16(f, glyph_data(f, first_glyph(f, true)) + 12, num_glyphs(f)); }},
      {"composite: component glyph 0", [](std::string& f) { put16(f, glyph_data(f, first_glyph(f, true)) + 12, 0); }},
      {"composite: more components past the glyph end",
       [](std::string& f) {
         // The last component says that another follows.
         std::size_t at = glyph_data(f, first_glyph(f, true)) + 10;
         while (u16(f, at) & 0x0020) at += component_size(u16(f, at));
         // The loop stops at the record whose 0x0020 bit is clear, which is the last one. Setting
         // the bit there makes a reader take whatever follows as another component.
         put16(f, at, u16(f, at) | 0x0020);
       }},
      {"simple glyph: instructions past the glyph",
       [](std::string& f) {
         // A simple glyph has a 10-byte header that begins with the contour count, then one
         // two-byte end point per contour, then the instruction length. With two contours that
         // length is at 10 + 2 * 2 = 14.
         const std::size_t at = glyph_data(f, first_glyph(f, false));
         put16(f, at + 10 + 2 * u16(f, at), 0xFFFF);
       }},
      {"hmtx: fewer metrics than hhea and maxp count",
       [](std::string& f) { put32(f, table_entry(f, "hmtx") + 12, 400); }},
      {"hhea: more long metrics than hmtx holds",
       [](std::string& f) { put16(f, table_offset(f, "hhea") + 34, 0xFFFF); }},
      {"maxp: shorter than its record", [](std::string& f) { put32(f, table_entry(f, "maxp") + 12, 6); }},
      {"cmap: more encoding records than the table holds",
       [](std::string& f) { put16(f, table_offset(f, "cmap") + 2, 0xFFFF); }},
      {"cmap: a subtable past the table",
       [](std::string& f) { put32(f, table_offset(f, "cmap") + 4 + 4, unsigned(table_length(f, "cmap"))); }},
      {"cmap: format 4 with more segments than its length",
       [](std::string& f) { put16(f, first_cmap4(f) + 6, 0xFFFE); }},
      {"cmap: format 4 shorter than its header", [](std::string& f) { put16(f, first_cmap4(f) + 2, 4); }},
      {"cmap: format 4 longer than the table", [](std::string& f) { put16(f, first_cmap4(f) + 2, 0xFFFF); }},
      {"post: more glyph names than the table holds",
       [](std::string& f) { put32(f, table_entry(f, "post") + 12, 34 + num_glyphs(f)); }},
      {"OS/2: shorter than its version", [](std::string& f) { put32(f, table_entry(f, "OS/2") + 12, 78); }},
      {"two tables of one name", [](std::string& f) { f.replace(table_entry(f, "gasp"), 4, "name"); }},
  };
  doc_test::ScratchDir dir;
  const std::string file = dir.file("font.ttf");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = patched(c.change);
    // Makes sure that the change altered something. Writing a value that was already there would
    // leave a good font, and the refusal expected below would then fail for a misleading reason.
    ASSERT_NE(bytes, doc_test::read_file(doc_test::arial_path()));
    doc_test::write_file(file, bytes);
    const auto check = doc::check_truetype(file);
    EXPECT_FALSE(check.usable);
    EXPECT_NE(check.reason.find("повреждён"), std::string::npos) << check.reason;
  }
}

TEST(TrueTypeCheck, RefusesGlyphOutlinesBesidePostScriptOutlines) {
  doc_test::ScratchDir dir;
  const std::string file = dir.file("font.ttf");
  // Renaming an entry keeps the table count and the other entries as they were, so glyf remains
  // and the font appears to carry both kinds of outlines.
  doc_test::write_file(file, patched([](std::string& f) { f.replace(table_entry(f, "FFTM"), 4, "CFF "); }));
  const auto check = doc::check_truetype(file);
  EXPECT_FALSE(check.usable);
  EXPECT_NE(check.reason.find("CFF"), std::string::npos) << check.reason;
}

// Every font the machine offers passes: the check refuses damage, not ordinary fonts.
TEST(TrueTypeCheck, AcceptsTheInstalledFonts) {
  int checked = 0;
  for (const char* folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".ttf") continue;
      SCOPED_TRACE(entry.path().string());
      const auto check = doc::check_truetype(entry.path());
      EXPECT_TRUE(check.usable) << check.reason;
      ++checked;
    }
  }
  // Missing folders are skipped above, so without this line the test would pass on a machine where
  // it had looked at no font.
  EXPECT_GT(checked, 0);
}

// Fonts that once passed the check and then made the PDF writer read out of bounds inside
// cairo. Each is refused by the check, by the writer and by the font catalogue.
TEST(TrueTypeCheck, RefusesTheFontsThatBrokeThePdfWriter) {
  for (const char* name : {"ttf_cairo_crash_reduced.ttf", "ttf_cairo_crash_1.ttf", "ttf_cairo_crash_3_timesbd.ttf"}) {
    SCOPED_TRACE(name);
    const std::string file = std::string(TEST_FIXTURES_DIR) + "/bad-input/" + name;
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    const auto check = doc::check_truetype(file);
    EXPECT_FALSE(check.usable);
    EXPECT_NE(check.reason.find("повреждён"), std::string::npos) << check.reason;

    doc::PdfWriter pdf("P", {100, 100});
    pdf.add_page();
    try {
      pdf.add_font("Проба", "", file);
      // Reached only if add_font returns. A try block is used because the message is examined too;
      // an exception of another type escapes it and fails the test.
      ADD_FAILURE() << "the writer took the font";
    } catch (const doc::PdfError& error) {
      EXPECT_NE(std::string(error.what()).find("не подходит для PDF"), std::string::npos) << error.what();
    }

    toolkit::BlockList blocked;
    std::ostringstream console;
    EXPECT_FALSE(toolkit::is_safe_font("Broken (TrueType)", file, blocked, console));
    // The whole output is compared, including the line end, and the font name is expected in lower
    // case although it was passed with capitals.
    EXPECT_EQ(console.str(), "Найден не поддерживаемый шрифт broken (truetype)\n");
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
  // Tries 51 lengths, from 0 to 19850 bytes. The good font has to be longer than that, or the last
  // cut would be the intact file.
  for (std::size_t length = 0; length < 20000; length += 397) {
    doc_test::write_file(file, good.substr(0, length));
    EXPECT_FALSE(doc::check_truetype(file).usable) << length;
  }
  std::mt19937 random(11);
  // Damage in the table directory and the tables the check reads (all near the start or
  // in the small tables), 300 times.
  for (int round = 0; round < 300; ++round) {
    // Every round starts from the good bytes, so a round holds at most its own eight hits.
    std::string bytes = good;
    for (int n = 0; n < 8; ++n) {
      const std::size_t at = random() % 2 ? random() % 400 : table_offset(bytes, "cmap") + random() % 2000;
      // The cmap offset comes from the bytes being damaged, so an earlier hit in the round can
      // move it past the end. Such a hit is dropped.
      if (at < bytes.size()) bytes[at] = char(random());
    }
    // The answer is ignored because a few random bytes may leave the font usable. The round only
    // requires that the call returns without a crash or an exception.
    doc_test::write_file(file, bytes);
    (void)doc::check_truetype(file);
  }
}

}  // namespace
