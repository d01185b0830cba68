/*
 * Lays out text and lines with doc::PdfWriter, saves the document and reads it back through
 * poppler, so the tests judge the finished PDF and not only the writer's own state. Expected
 * positions are in millimetres and come from a small model: text starts one cell margin inside its
 * area, advances by get_string_width, and has its baseline three tenths of the font size below the
 * middle of the line. BlockPage gives many tests the same prepared page. A font has to be
 * registered before it is selected, and pages have to be added before a successful output, which
 * closes the document.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

using doc_test::kPtPerMm;

constexpr double kSize16 = 16 * 25.4 / 72;  // 16 pt in mm
// Space in mm between the edge of a cell and its text. Wrapping loses it on both sides, so a line
// of text has the area's width less 2.00025 mm.
constexpr double kCellMargin = 1.000125;
// Glyphs advance by the model's widths; poppler reports positions to about a micrometre.
constexpr double kGlyphTolerance = 0.002;

// Ascender of the test font in whole thousandths of the em (the font descriptor's /Ascent):
// poppler's word box starts that far above the baseline.
double ascender_ratio(const std::string& font) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  FT_New_Face(library, font.c_str(), 0, &face);
  // The 1000.0 keeps the division in floating point. An ascender of 1854 in 2048 units gives
  // 905.27, which rounds to 905 and returns 0.905.
  const double ratio = std::round(1000.0 * face->ascender / face->units_per_EM) / 1000;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return ratio;
}

// Holds only for words set in the font of arial_path, because its ascender is what turns the top
// of the box into a baseline.
double baseline_of(const doc_test::Word& word, double size_mm) {
  return word.top + ascender_ratio(doc_test::arial_path()) * size_mm;
}

// A document as the text blocks set it up: A4 in mm, margins -1/-1/0, no page breaks,
// Arial 16 pt.
struct BlockPage {
  // With a right margin of 0, a cell of width 0 runs from its x to the page edge at 210. The left
  // margin of -1 is where x returns after a block, which the tests check.
  doc::PdfWriter pdf{"P", {210, 297}};
  BlockPage() {
    pdf.add_page();
    pdf.add_font("Arial", "", doc_test::arial_path());
    pdf.set_margins(-1, -1, 0);
    pdf.set_auto_page_break(false, 0);
    pdf.set_font("Arial", "", 16);
  }
  void block(double x, double y, const std::string& text, const std::string& align, double h = 6) {
    pdf.set_xy(x, y - 2.2);
    pdf.multi_cell(0, h, text, 0, align);
  }
};

TEST(PdfWriterGeometry, CentredBlockSitsOnTheMiddleWithItsFirstBaselineAt12_4933) {
  doc_test::ScratchDir dir;
  BlockPage page;
  const std::string text = "Грамота";
  const double width = page.pdf.get_string_width(text);
  page.block(0, 10, text + "\n", "C");
  page.pdf.output(dir.file("c.pdf"));

  const auto words = doc_test::words_on_page(dir.file("c.pdf"));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, text);
  // The area runs from 0 to 210, so its middle is 105. The width was taken without the line break,
  // which must not shift the text.
  EXPECT_NEAR(words[0].left, 105 - width / 2, 1e-3);
  EXPECT_NEAR(words[0].left + width / 2, 105, 1e-3);
  EXPECT_NEAR(baseline_of(words[0], kSize16), 7.8 + 3 + 0.3 * kSize16, 2e-3);
  EXPECT_NEAR(7.8 + 3 + 0.3 * kSize16, 12.4933, 1e-4);
}

TEST(PdfWriterGeometry, AlignmentCodesPlaceLines) {
  struct Case {
    double x;
    std::string align;
    double expected_start_or_centre;
    bool centred;
  };
  const Case cases[] = {
      {20, "L", 20 + kCellMargin, false},  // 21.000125
      {50, "C", 130, true},                // (50 + 210) / 2
      {20, "B", 20 + kCellMargin, false},  // unknown codes start at the cell margin
      {20, "", 20 + kCellMargin, false},
      {0, "R", 210 - kCellMargin, false},  // right end at the right edge less the margin
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align + " at " + std::to_string(c.x));
    doc_test::ScratchDir dir;
    BlockPage page;
    const double width = page.pdf.get_string_width("Иванов");
    page.block(c.x, 40, "Иванов", c.align);
    page.pdf.output(dir.file("a.pdf"));
    const auto words = doc_test::words_on_page(dir.file("a.pdf"));
    ASSERT_EQ(words.size(), 1u);
    // Alignment fixes one point of the word: its middle, its right end or its left end. Poppler's
    // left edge is turned into that point with the width from the writer. For "R" the right end is
    // due at 210 - 1.000125 = 208.999875.
    if (c.centred) {
      EXPECT_NEAR(words[0].left + width / 2, c.expected_start_or_centre, 1e-3);
    } else if (c.align == "R") {
      EXPECT_NEAR(words[0].left + width, c.expected_start_or_centre, 1e-3);
    } else {
      EXPECT_NEAR(words[0].left, c.expected_start_or_centre, 1e-3);
    }
  }
}

TEST(PdfWriterGeometry, LinesFollowEachOtherByTheLineHeightAndTrailingBreakAddsNone) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    double height_used;  // in line heights
  };
  const std::vector<Case> cases = {
      {"Иван\nПетрович\nСидоров", {"Иван", "Петрович", "Сидоров"}, 3},
      {"один\n", {"один"}, 1},
      {"один", {"один"}, 1},
      {"один\r\nдва\r\n", {"один", "два"}, 2},
      {"один\n\n", {"один"}, 2},  // only one trailing break is ignored; the other gives an empty line
      {"", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    doc_test::ScratchDir dir;
    BlockPage page;
    page.block(0, 30, c.text, "C", 7);
    // The block starts at 30 - 2.2 = 27.8, and y ends below the last line. Three lines of 7 mm
    // give 48.8.
    EXPECT_NEAR(page.pdf.get_y(), 27.8 + 7 * c.height_used, 1e-9);
    EXPECT_EQ(page.pdf.get_x(), -1);  // back at the left margin
    page.pdf.output(dir.file("l.pdf"));
    // Empty lines leave no text to extract, so "один\n\n" yields one line here although it takes
    // the height of two.
    EXPECT_EQ(doc_test::lines_on_page(dir.file("l.pdf")), c.lines);
    const auto words = doc_test::words_on_page(dir.file("l.pdf"));
    for (std::size_t i = 0; i < words.size(); ++i) {
      // Every line in these cases is a single word, so the word's index is also its line number.
      // The first baseline is at 27.8 + 3.5 + 1.6933 = 32.9933, and the second is 7 mm lower.
      EXPECT_NEAR(baseline_of(words[i], kSize16), 27.8 + 3.5 + 0.3 * kSize16 + 7 * double(i), 2e-3);
    }
  }
}

TEST(PdfWriterLineBreaking, BreaksAtTheLastSpaceAndDropsIt) {
  doc_test::ScratchDir dir;
  BlockPage page;
  // An area half a millimetre wider than the first two words need.
  const double one = page.pdf.get_string_width("Сидоров Петр");
  // The area ends at the page edge, so its width is set through x. The half millimetre to spare is
  // too little for a space and the third word.
  const double x = 210 - (one + 2 * kCellMargin) - 0.5;
  page.block(x, 20, "Сидоров Петр Иванович", "L");
  page.pdf.output(dir.file("b.pdf"));
  EXPECT_EQ(doc_test::lines_on_page(dir.file("b.pdf")), (std::vector<std::string>{"Сидоров Петр", "Иванович"}));
  const auto words = doc_test::words_on_page(dir.file("b.pdf"));
  ASSERT_EQ(words.size(), 3u);
  EXPECT_NEAR(words[2].left, x + kCellMargin, 1e-3);  // the second line starts afresh, no space
}

TEST(PdfWriterLineBreaking, LongWordIsCutAtTheAreaWidthLessTwoCellMargins) {
  const std::string word = "ШШШШШШШШШШШШШШШШШШШШШШШШШШШШШШ";  // 30 letters
  for (const double slack : {+0.001, -0.001}) {
    SCOPED_TRACE(slack);
    doc_test::ScratchDir dir;
    BlockPage page;
    const double letter = page.pdf.get_string_width("Ш");
    // An area exactly 2.00025 mm wider than 12 letters, give or take a thousandth of a mm.
    const double area = 12 * letter + 2.00025 + slack;
    page.block(210 - area, 20, word, "L");
    page.pdf.output(dir.file("w.pdf"));
    const auto lines = doc_test::lines_on_page(dir.file("w.pdf"));
    // One thousandth of a millimetre decides whether the twelfth letter fits, which pins the
    // usable width to the area less exactly two cell margins.
    const std::size_t per_line = slack > 0 ? 12 : 11;
    ASSERT_FALSE(lines.empty());
    // size() counts bytes and "Ш" takes two in UTF-8, so the first line has 24 or 22 bytes.
    EXPECT_EQ(lines[0].size(), per_line * std::string("Ш").size());
    std::string joined;
    // Joining the lines shows that a cut inside a word loses no letter and adds no hyphen.
    for (const auto& l : lines) joined += l;
    EXPECT_EQ(joined, word);
  }
}

TEST(PdfWriterLineBreaking, NarrowAreaStillTakesOneCharacterPerLine) {
  doc_test::ScratchDir dir;
  BlockPage page;
  page.block(205, 20, "АБВ", "L");  // 5 mm: less than one letter between the cell margins
  // Each letter breaks its own line; the break after the last one leaves an empty last line.
  EXPECT_NEAR(page.pdf.get_y(), 17.8 + 4 * 6, 1e-9);
  page.pdf.output(dir.file("n.pdf"));
  EXPECT_EQ(doc_test::lines_on_page(dir.file("n.pdf")), (std::vector<std::string>{"А", "Б", "В"}));
}

TEST(PdfWriterFonts, FamiliesDifferingInCaseShareTheFirstRegistration) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.set_margins(-1, -1, 0);
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.add_font("ARIAL", "", doc_test::serif_path());  // ignored: the key is taken
  pdf.add_font("Times", "", doc_test::serif_path());
  pdf.set_font("ARIAL", "", 16);
  const double arial_width = pdf.get_string_width("Пример");
  pdf.set_xy(0, 20);
  pdf.cell(0, 10, "Пример", 0, 1, "C");
  pdf.set_font("Times", "", 16);
  // Different widths show that set_font switched to another face. Were both families the same
  // font, the checks on the first word would prove little.
  EXPECT_NE(pdf.get_string_width("Пример"), arial_width);
  pdf.set_xy(0, 40);
  pdf.cell(0, 10, "Образец", 0, 1, "C");
  pdf.output(dir.file("f.pdf"));
  const auto words = doc_test::words_on_page(dir.file("f.pdf"));
  ASSERT_EQ(words.size(), 2u);
  // Searches for part of the name because a subset font embedded in a PDF usually has a prefix
  // before its name.
  EXPECT_NE(words[0].font.find("LiberationSans"), std::string::npos) << words[0].font;
  EXPECT_NE(words[1].font.find("LiberationSerif"), std::string::npos) << words[1].font;
  EXPECT_NEAR(words[0].left, 105 - arial_width / 2, 1e-3);
}

TEST(PdfWriterFonts, RegisteredKeyIsNotReadAgain) {
  doc_test::ScratchDir dir;
  const std::string copy = dir.file("font.ttf");
  std::filesystem::copy_file(doc_test::arial_path(), copy);
  doc::PdfWriter pdf("P", {100, 100});
  pdf.add_page();
  pdf.add_font("Мой шрифт", "", copy);
  // With the file gone, the second add_font can succeed only if the family is recognised before
  // the file is opened.
  std::filesystem::remove(copy);
  EXPECT_NO_THROW(pdf.add_font("МОЙ ШРИФТ", "", copy));  // Cyrillic case folds too
  EXPECT_NO_THROW(pdf.set_font("мой шрифт", "", 12));
  EXPECT_NO_THROW(pdf.set_font("", "", 14));  // an empty family keeps the current one
  EXPECT_THROW(pdf.set_font("Другой", "", 12), doc::PdfError);
}

TEST(PdfWriterFonts, UnusableFontFileIsRefusedNamingTheFile) {
  doc_test::ScratchDir dir;
  doc_test::write_file(dir.file("bad.ttf"), "not a font at all, just words");
  doc::PdfWriter pdf("P", {100, 100});
  for (const auto& file : {dir.file("bad.ttf"), dir.file("missing.ttf")}) {
    try {
      pdf.add_font("Плохой", "", file);
      ADD_FAILURE() << "accepted " << file;
    } catch (const doc::PdfError& error) {
      // Both a file that is no font and a missing one must raise PdfError with the path in its
      // message, so that the user can tell which file to replace.
      EXPECT_NE(std::string(error.what()).find(file), std::string::npos) << error.what();
    }
  }
}

// Widths in thousandths of the em as int(round(1000 * advance / unitsPerEm)), ties to even:
// a copy of the font whose "a" advances 128/2048 em (62.5) and "b" 384/2048 (187.5).
TEST(PdfWriterFonts, AdvanceWidthsRoundHalfToEven) {
  doc_test::ScratchDir dir;
  std::string bytes = doc_test::read_file(doc_test::arial_path());
  const auto u16 = [&](std::size_t at) {
    return (unsigned(std::uint8_t(bytes[at])) << 8) | std::uint8_t(bytes[at + 1]);
  };
  const auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
  std::size_t hmtx = 0;
  // Finds hmtx through the font's table directory, whose 16-byte records begin at offset 12 and
  // hold the table's offset at +8. A result of 0 means that it was not found.
  for (unsigned i = 0; i < u16(4); ++i) {
    if (bytes.compare(12 + 16 * i, 4, "hmtx") == 0) hmtx = u32(12 + 16 * i + 8);
  }
  ASSERT_NE(hmtx, 0u);
  // Glyph ids of "a" and "b" through FreeType's cmap.
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, doc_test::arial_path().c_str(), 0, &face), 0);
  // The advances 128 and 384 fall exactly on a half only with 2048 units per em, so another font
  // would make the test meaningless.
  ASSERT_EQ(face->units_per_EM, 2048);
  const unsigned ga = FT_Get_Char_Index(face, 'a');
  const unsigned gb = FT_Get_Char_Index(face, 'b');
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  const auto set_advance = [&](unsigned glyph, unsigned advance) {
    // Records in hmtx take four bytes, the advance first and the side bearing after it. This
    // address is right only for glyphs that have a full record, not for those at the end that
    // share the last advance.
    bytes[hmtx + 4 * glyph] = char(advance >> 8);
    bytes[hmtx + 4 * glyph + 1] = char(advance & 0xFF);
  };
  set_advance(ga, 128);
  set_advance(gb, 384);
  doc_test::write_file(dir.file("patched.ttf"), bytes);

  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_font("Patched", "", dir.file("patched.ttf"));
  pdf.set_font("Patched", "", 10);
  // Dividing a width by this gives thousandths of the em again. At 10 pt the size is 3.5278 mm, so
  // one unit is 0.0035278 mm.
  const double per_unit = 10 / kPtPerMm / 1000;  // mm per thousandth of the em at 10 pt
  EXPECT_NEAR(pdf.get_string_width("a") / per_unit, 62, 1e-9);
  EXPECT_NEAR(pdf.get_string_width("b") / per_unit, 188, 1e-9);
  // Widths are rounded per glyph and then added: 62 + 188 = 250. Rounding halves up would give 63
  // + 188 = 251.
  EXPECT_NEAR(pdf.get_string_width("ab") / per_unit, 250, 1e-9);
}

TEST(PdfWriterCell, HeightZeroPutsTheBaselineAtThreeTenthsOfTheSize) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.set_margins(-1, -1, 0);
  pdf.set_auto_page_break(false, 0);
  pdf.set_font("Arial", "", 20);
  pdf.set_xy(30, 50);
  pdf.cell(0, 0, "000123", 0, 1, "B");
  // The 1 after the border argument moves to the next line: x returns to the left margin, and y
  // grows by the cell height, which is 0 here.
  EXPECT_EQ(pdf.get_x(), -1);
  EXPECT_EQ(pdf.get_y(), 50);
  pdf.output(dir.file("n.pdf"));
  const auto words = doc_test::words_on_page(dir.file("n.pdf"));
  ASSERT_EQ(words.size(), 1u);
  EXPECT_NEAR(words[0].left, 31.000125, 1e-3);
  // With no height the middle of the line is y itself, so the baseline is at 50 + 0.3 * 7.0556 =
  // 52.1167.
  EXPECT_NEAR(baseline_of(words[0], 20 * 25.4 / 72), 50 + 0.3 * 20 * 25.4 / 72, 2e-3);
}

TEST(PdfWriterCell, NegativePositionsArePlacedWhereTheNumbersSay) {
  doc_test::ScratchDir dir;
  BlockPage page;
  page.pdf.set_xy(-20, 100);
  EXPECT_EQ(page.pdf.get_x(), -20);
  // The cell starts 20 mm left of the page. These letters fill the space outside, so that the word
  // after them lands on the page where poppler can report it.
  const double w_before = page.pdf.get_string_width("ЖЖЖЖЖЖЖЖ");
  page.pdf.cell(0, 6, "ЖЖЖЖЖЖЖЖ Видно", 0, 0, "L");
  page.pdf.set_xy(30, -3);
  EXPECT_EQ(page.pdf.get_y(), -3);
  page.pdf.cell(0, 0, "Над", 0, 0, "L");
  page.pdf.output(dir.file("neg.pdf"));
  // The position checks run only if the word is found, so the flag keeps the test from passing
  // when it is absent.
  bool seen = false;
  for (const auto& word : doc_test::words_on_page(dir.file("neg.pdf"))) {
    if (word.text == "Видно") {
      seen = true;
      EXPECT_NEAR(word.left, -20 + kCellMargin + w_before + page.pdf.get_string_width(" "), kGlyphTolerance);
      EXPECT_NEAR(baseline_of(word, kSize16), 103 + 0.3 * kSize16, 2e-3);
    }
    // Were y = -3 counted from the bottom edge, "Над" would appear near 294.
    EXPECT_LT(word.top, 200) << "nothing is wrapped to the page foot";
  }
  EXPECT_TRUE(seen);
}

TEST(PdfWriterCell, GlyphsFollowTheRoundedWidths) {
  doc_test::ScratchDir dir;
  BlockPage page;
  const std::string text = "Съешь же ещё этих мягких французских булок";
  page.pdf.set_xy(5, 50);
  page.pdf.cell(0, 6, text, 0, 0, "L");
  page.pdf.output(dir.file("g.pdf"));
  const auto words = doc_test::words_on_page(dir.file("g.pdf"));
  ASSERT_FALSE(words.empty());
  std::size_t offset = 0;
  for (const auto& word : words) {
    // The search continues from the end of the previous word, so a short word can't match inside
    // text already passed.
    const std::size_t at = text.find(word.text, offset);
    ASSERT_NE(at, std::string::npos);
    // The start is computed from the whole text before the word, spaces included. The tolerance is
    // the same for the last word as for the first, so rounding errors must not build up along the
    // line.
    const double start = 5 + kCellMargin + page.pdf.get_string_width(text.substr(0, at));
    EXPECT_NEAR(word.left, start, kGlyphTolerance) << word.text;
    offset = at + word.text.size();
  }
}

TEST(PdfWriterDocument, PageFormatIsUsedAsGivenAndLandscapeSwaps) {
  struct Case {
    std::string orientation;
    double w, h;
    double page_w_pt, page_h_pt;
  };
  // Page sizes in points are rounded to two decimals: 210 mm is 595.2756 pt and becomes 595.28.
  // The tolerance of 1e-6 below would reject the unrounded value.
  const Case cases[] = {
      {"P", 210, 297, 595.28, 841.89},
      {"P", 297, 210, 841.89, 595.28},  // wider than high stays so
      {"L", 210, 297, 841.89, 595.28},
      {"P", 100, 150, 283.46, 425.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation + std::to_string(c.w));
    doc_test::ScratchDir dir;
    doc::PdfWriter pdf(c.orientation, {c.w, c.h});
    pdf.add_page();
    // The second page is the one measured, which shows that the format also applies to later
    // pages.
    pdf.add_page();
    pdf.output(dir.file("p.pdf"));
    std::unique_ptr<poppler::document> d(poppler::document::load_from_file(dir.file("p.pdf")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->pages(), 2);
    std::unique_ptr<poppler::page> p(d->create_page(1));
    EXPECT_NEAR(p->page_rect(poppler::media_box).width(), c.page_w_pt, 1e-6);
    EXPECT_NEAR(p->page_rect(poppler::media_box).height(), c.page_h_pt, 1e-6);
  }
}

TEST(PdfWriterDocument, OutputWithoutPagesHasOneBlankPageAndMetadata) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.set_title("Imprinta v.1.7");
  pdf.set_author("Типография");
  pdf.output(dir.file("e.pdf"));
  std::unique_ptr<poppler::document> d(poppler::document::load_from_file(dir.file("e.pdf")));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->pages(), 1);
  const auto title = d->get_title().to_utf8();
  EXPECT_EQ(std::string(title.begin(), title.end()), "Imprinta v.1.7");
  const auto author = d->get_author().to_utf8();
  EXPECT_EQ(std::string(author.begin(), author.end()), "Типография");
  // The folder listing shows that no temporary file stays behind after a successful output.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"e.pdf"});
  // Output has closed the document, so adding a page to it is an error.
  EXPECT_THROW(pdf.add_page(), doc::PdfError);
}

TEST(PdfWriterDocument, FailedOutputLeavesNoFileAndKeepsTheOldOne) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  // A failed output leaves the document usable: the same object tries again below and finally
  // succeeds.
  EXPECT_THROW(pdf.output(dir.file("missing/folder/x.pdf")), doc::PdfError);
  doc_test::write_file(dir.file("old.pdf"), "old");
  std::filesystem::create_directory(dir.file("old.pdf.d"));
  // A folder in the way of the result: the rename fails and nothing is left behind.
  EXPECT_THROW(pdf.output(dir.file("old.pdf.d")), doc::PdfError);
  auto names = dir.names();
  std::sort(names.begin(), names.end());
  // Neither failure may leave a partial or temporary file. The names are sorted first because
  // their order in the listing is not relied on.
  EXPECT_EQ(names, (std::vector<std::string>{"old.pdf", "old.pdf.d"}));
  pdf.output(dir.file("old.pdf"));
  // A successful output replaces an existing file: the text "old" gives way to a PDF header.
  EXPECT_EQ(doc_test::read_file(dir.file("old.pdf")).substr(0, 5), "%PDF-");
}

TEST(PdfWriterDocument, TextIsExtractable) {
  doc_test::ScratchDir dir;
  BlockPage page;
  page.block(0, 50, "Благодарственное письмо\nвручается Иванову И. И.", "C");
  // No font is selected again, so the text on the second page relies on the font setting carrying
  // over to a new page.
  page.pdf.add_page();
  page.block(20, 50, "Вторая страница", "L");
  page.pdf.output(dir.file("t.pdf"));
  EXPECT_EQ(doc_test::lines_on_page(dir.file("t.pdf"), 0),
            (std::vector<std::string>{"Благодарственное письмо", "вручается Иванову И. И."}));
  EXPECT_EQ(doc_test::lines_on_page(dir.file("t.pdf"), 1), std::vector<std::string>{"Вторая страница"});
}

// ";" and the Greek question mark share one glyph of the font: each keeps its own text.
TEST(PdfWriterDocument, CharactersSharingAGlyphKeepTheirText) {
  doc_test::ScratchDir dir;
  BlockPage page;
  // Mapping a glyph back to one character would turn both signs into the same one, and the
  // extracted text would differ from the input.
  const std::string text = "x;y\u037Ez";
  page.block(20, 50, text, "L");
  page.pdf.output(dir.file("shared.pdf"));
  EXPECT_EQ(doc_test::lines_on_page(dir.file("shared.pdf")), std::vector<std::string>{text});
}

TEST(PdfWriterDrawing, LinesUseTheLineWidthAndDrawColour) {
  doc_test::ScratchDir dir;
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.set_line_width(0.1);
  pdf.set_draw_color(255, 0, 0);
  pdf.line(60, 80.5, 60, 85.5);
  pdf.output(dir.file("line.pdf"));
  const std::string content = doc_test::page_content(dir.file("line.pdf"));
  EXPECT_NE(content.find("1 0 0 RG"), std::string::npos) << content;
  // The width of 0.1 mm is written in points: 0.1 * 72 / 25.4 = 0.283465.
  EXPECT_NE(content.find("0.283465 w"), std::string::npos) << content;
  EXPECT_NE(content.find("2 J"), std::string::npos) << content;  // square caps
}

TEST(PdfWriterDocument, AutomaticPageBreakAddsPagesWhenOn) {
  doc::PdfWriter pdf("P", {100, 100});
  pdf.add_page();
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.set_font("Arial", "", 12);
  pdf.set_auto_page_break(true, 10);
  // The page is 100 mm high with a bottom margin of 10, so lines must end by 90. The first would
  // end at 95 and moves to page two, where all three fit.
  pdf.set_xy(10, 85);
  pdf.multi_cell(0, 10, "один\nдва\nтри");
  EXPECT_EQ(pdf.page_count(), 2);
  pdf.set_auto_page_break(false, 0);
  pdf.set_xy(10, 85);
  pdf.multi_cell(0, 10, "один\nдва\nтри");
  // With breaks off the lines run to 115, past the page foot, and the page count stays the same.
  EXPECT_EQ(pdf.page_count(), 2);
}

}  // namespace
