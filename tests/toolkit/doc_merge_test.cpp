/*
 * Tests laying a template page under the pages of a text PDF and placing copies of a page on a
 * sheet. Inputs are mostly built in a scratch folder, and results are read back independently:
 * poppler gives word places and pixels, qpdf gives the objects inside. Offsets count from the
 * bottom-left corner as in PDF, while word places and pixels count from the top, so many expected
 * values turn y over with the sheet's height. Failing inputs must raise doc::PdfError and leave no
 * new result, no temporary file and an earlier result unchanged.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "support/doc_fixtures.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"

namespace {

namespace fs = std::filesystem;
using doc_test::kPtPerMm;

// Word boxes in points from the top-left corner.
struct Spot {
  // `top` grows downwards, against the direction of PDF coordinates.
  double left, top;
};
// Finds the first word equal to `text` and converts its place from millimetres to points. It
// compares single words, so "Страница 1" has to be looked up as "Страница"; nullopt means that the
// page has no such word.
std::optional<Spot> spot_of(const std::string& pdf, int page, const std::string& text) {
  for (const auto& word : doc_test::words_on_page(pdf, page)) {
    if (word.text == text) return Spot{word.left * kPtPerMm, word.top * kPtPerMm};
  }
  return std::nullopt;
}

// A text layer as the production run writes it: `pages` A4 pages, "Страница N" on each.
void write_text_layer(const std::string& path, int pages) {
  doc::PdfWriter pdf("P", {210, 297});
  // Without automatic breaks the file has exactly `pages` pages, whatever is written on them.
  pdf.set_auto_page_break(false, 0);
  pdf.add_font("Arial", "", doc_test::arial_path());
  pdf.set_margins(-1, -1, 0);
  pdf.set_font("Arial", "", 14);
  for (int p = 1; p <= pages; ++p) {
    pdf.add_page();
    pdf.set_xy(20, 40);
    pdf.multi_cell(0, 6, "Страница " + std::to_string(p), 0, "L");
  }
  pdf.output(path);
}

// Collects the object numbers behind the name /Tpl0 over all pages. One entry means that the pages
// share a single stored template, and copies would give one entry each. Pages without the name add
// nothing, so the tests check separately that the template shows.
std::set<QPDFObjGen> template_objects(const std::string& pdf) {
  QPDF q;
  q.processFile(pdf.c_str());
  std::set<QPDFObjGen> out;
  for (auto& page : QPDFPageDocumentHelper(q).getAllPages()) {
    auto xobjects = page.getObjectHandle().getKey("/Resources").getKey("/XObject");
    if (xobjects.isDictionary() && xobjects.hasKey("/Tpl0")) out.insert(xobjects.getKey("/Tpl0").getObjGen());
  }
  return out;
}

TEST(PdfMerge, TemplateLiesUnderEveryPageMovedByTheOffsetAndIsStoredOnce) {
  doc_test::ScratchDir dir;
  // A 100 x 150 mm template (283.46 x 425.2 pt) with a marker, centred on an A4 sheet of
  // 595 x 841 pt: tabX 155, tabY 207.
  doc_test::make_pdf(dir.file("template.pdf"),
                     {{{0, 0, 283.46, 425.2}, {}, {}, 0, doc_test::text_at(30, 300, "MARKER") + "0 0 283 425 re S\n"}});
  // Enough pages for a template stored once per page to show clearly in the file size below.
  const int pages = 2000;
  write_text_layer(dir.file("text.pdf"), pages);
  // The offsets centre the template, with fractions cut: (595 - 283.46) / 2 = 155.77 gives 155,
  // and (841 - 425.2) / 2 = 207.9 gives 207.
  doc::merge_under_template(dir.file("text.pdf"), dir.file("template.pdf"), 0, 595, 841, 155, 207,
                            dir.file("result.pdf"));

  // The places in the two inputs are the base for the expected places in the result.
  const auto in_template = spot_of(dir.file("template.pdf"), 0, "MARKER");
  const auto in_text = spot_of(dir.file("text.pdf"), 0, "Страница");
  ASSERT_TRUE(in_template && in_text);
  std::unique_ptr<poppler::document> result(poppler::document::load_from_file(dir.file("result.pdf")));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->pages(), pages);
  // The first two pages, one from the middle and the last; reading words from all 2000 would be
  // slow.
  for (const int page : {0, 1, 999, pages - 1}) {
    SCOPED_TRACE(page);
    std::unique_ptr<poppler::page> p(result->create_page(page));
    EXPECT_NEAR(p->page_rect(poppler::media_box).width(), 595, 1e-9);
    EXPECT_NEAR(p->page_rect(poppler::media_box).height(), 841, 1e-9);
    const auto marker = spot_of(dir.file("result.pdf"), page, "MARKER");
    ASSERT_TRUE(marker);
    EXPECT_NEAR(marker->left, in_template->left + 155, 1e-3);
    // The marker lies 425.2 - top above the template's lower edge, and that edge lies 207 above
    // the sheet's. Taking both from 841 gives the distance from the top of the sheet.
    EXPECT_NEAR(marker->top, 841 - 207 - (425.2 - in_template->top), 1e-3);
    // The text page keeps its place from the bottom-left corner: 0.89 pt higher on the
    // 841 pt sheet than on its own 841.89 pt page.
    const auto text = spot_of(dir.file("result.pdf"), page, "Страница");
    ASSERT_TRUE(text);
    EXPECT_NEAR(text->left, in_text->left, 1e-3);
    EXPECT_NEAR(text->top, in_text->top - 0.89, 1e-3);
    const auto lines = doc_test::lines_on_page(dir.file("result.pdf"), page);
    // The number on the line shows that the pages kept their order and that the text was not drawn
    // twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Страница " + std::to_string(page + 1)), 1);
  }
  // Under the text: the template is drawn first.
  const std::string content = doc_test::page_content(dir.file("result.pdf"), 5);
  // Later content covers earlier content in PDF, so the template's Do has to come before the first
  // text block.
  EXPECT_LT(content.find("/Tpl0 Do"), content.find("BT")) << content.substr(0, 200);
  EXPECT_EQ(template_objects(dir.file("result.pdf")).size(), 1u);
  const auto size = [&](const char* name) { return double(std::filesystem::file_size(dir.file(name))); };
  // Allows 200 bytes of extra structure a page, 400,000 in all, on top of the two inputs.
  EXPECT_LT(size("result.pdf"), size("text.pdf") + size("template.pdf") + 200.0 * pages);
}

TEST(PdfMerge, OnlyTheChosenTemplatePageIsUsed) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"), {{{0, 0, 300, 400}, {}, {}, 0, doc_test::text_at(50, 100, "FIRST")},
                                                {{0, 0, 300, 400}, {}, {}, 0, doc_test::text_at(50, 100, "SECOND")}});
  write_text_layer(dir.file("text.pdf"), 3);
  // Template pages count from 0, so this takes FIRST and the merge with 1 below takes SECOND.
  doc::merge_under_template(dir.file("text.pdf"), dir.file("template.pdf"), 0, 595, 841, 10, 20, dir.file("b.pdf"));
  for (int page = 0; page < 3; ++page) {
    EXPECT_FALSE(spot_of(dir.file("b.pdf"), page, "SECOND"));
    EXPECT_TRUE(spot_of(dir.file("b.pdf"), page, "FIRST"));
  }
  doc::merge_under_template(dir.file("text.pdf"), dir.file("template.pdf"), 1, 595, 841, 10, 20, dir.file("c.pdf"));
  EXPECT_TRUE(spot_of(dir.file("c.pdf"), 0, "SECOND"));
}

TEST(PdfMerge, TemplateIsClippedToItsCropBox) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"),
                     {{{0, 0, 400, 400},
                       {100, 100, 300, 300},
                       {},
                       0,
                       doc_test::text_at(150, 200, "INSIDE") + doc_test::text_at(20, 20, "OUTSIDE")}});
  write_text_layer(dir.file("text.pdf"), 1);
  doc::merge_under_template(dir.file("text.pdf"), dir.file("template.pdf"), 0, 595, 841, 50, 60, dir.file("r.pdf"));
  QPDF q;
  q.processFile(dir.file("r.pdf").c_str());
  auto form = QPDFPageDocumentHelper(q)
                  .getAllPages()
                  .at(0)
                  .getObjectHandle()
                  .getKey("/Resources")
                  .getKey("/XObject")
                  .getKey("/Tpl0");
  ASSERT_TRUE(form.isStream());
  auto bbox = form.getDict().getKey("/BBox");
  ASSERT_TRUE(bbox.isArray());
  // The form keeps the template's own coordinates, so its clipping box is the crop box as written
  // and not one moved to 0.
  const double expected[] = {100, 100, 300, 300};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bbox.getArrayItem(i).getNumericValue(), expected[i], 1e-9);
  // An unturned page needs no matrix; its place on the sheet comes from the page content that
  // draws the form.
  EXPECT_FALSE(form.getDict().hasKey("/Matrix"));
  EXPECT_TRUE(spot_of(dir.file("r.pdf"), 0, "INSIDE"));
}

TEST(PdfMerge, UnreadableInputsGiveRussianErrorsAndNoResult) {
  doc_test::ScratchDir dir;
  write_text_layer(dir.file("text.pdf"), 1);
  doc_test::make_pdf(dir.file("good.pdf"), {{{0, 0, 300, 300}, {}, {}, 0, doc_test::text_at(10, 10, "X")}});
  doc_test::write_file(dir.file("words.pdf"), "Это не PDF, а просто текст.\n");
  doc_test::write_file(dir.file("empty.pdf"), "");
  // Has a PDF header and end mark but no object between them, so there is nothing to rebuild the
  // file from.
  doc_test::write_file(dir.file("garbage.pdf"), "%PDF-1.4\n" + std::string(3000, '\x07') + "\n%%EOF\n");
  doc_test::make_pdf(dir.file("locked.pdf"), {{{0, 0, 300, 300}, {}, {}, 0, doc_test::text_at(10, 10, "X")}},
                     std::string("secret"));
  doc_test::make_pdf_without_pages(dir.file("nopages.pdf"));
  struct Case {
    std::string file;
    std::string words;
  };
  const Case cases[] = {
      {"missing.pdf", "не найден"},   {"words.pdf", "не читается"}, {"empty.pdf", "не читается"},
      {"garbage.pdf", "не читается"}, {"locked.pdf", "паролем"},    {"nopages.pdf", "нет ни одной страницы"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      // The error has to come on opening, before a page is asked for.
      doc::PdfSource source(dir.file(c.file));
      ADD_FAILURE() << "opened";
    } catch (const doc::PdfError& error) {
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.file), std::string::npos) << error.what();
    }
    // The same bad file is tried in both roles, first as the template and then as the text layer.
    EXPECT_THROW(
        doc::merge_under_template(dir.file("text.pdf"), dir.file(c.file), 0, 595, 841, 0, 0, dir.file("result.pdf")),
        doc::PdfError);
    EXPECT_THROW(
        doc::merge_under_template(dir.file(c.file), dir.file("good.pdf"), 0, 595, 841, 0, 0, dir.file("result.pdf")),
        doc::PdfError);
    // The name result.pdf is shared by the cases, so a file left by one of them would show here.
    EXPECT_FALSE(std::filesystem::exists(dir.file("result.pdf")));
  }
  // good.pdf has one page, so index 3 is past its end.
  EXPECT_THROW(
      doc::merge_under_template(dir.file("text.pdf"), dir.file("good.pdf"), 3, 595, 841, 0, 0, dir.file("result.pdf")),
      doc::PdfError);
  EXPECT_THROW(doc::merge_under_template(dir.file("text.pdf"), dir.file("good.pdf"), 0, 595, 841, 0, 0,
                                         dir.file("no/folder/result.pdf")),
               doc::PdfError);
  auto names = dir.names();
  // Counts leftovers of writing by the ".tmp" in their names, after all the failures above.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp") != n.npos; }),
            0);
}

TEST(PdfMerge, DamagedButRepairableFileOpens) {
  doc_test::ScratchDir dir;
  write_text_layer(dir.file("text.pdf"), 4);
  // Bytes inserted after the header move every object: the cross-reference table is wrong
  // and must be rebuilt.
  std::string bytes = doc_test::read_file(dir.file("text.pdf"));
  // Goes in right after the header line as a comment, so the objects stay whole and only their
  // recorded offsets are wrong.
  bytes.insert(bytes.find('\n') + 1, "% inserted comment that shifts every offset\n");
  doc_test::write_file(dir.file("shifted.pdf"), bytes);
  doc::PdfSource source(dir.file("shifted.pdf"));
  EXPECT_EQ(source.page_count(), 4);
}

// The first page gives only a media box, the second adds a crop box and the third a trim box. A
// box that is not given takes the value of the next wider one.
TEST(PdfMerge, BoxesFallBackFromTrimToCropToMedia) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("boxes.pdf"), {{{-8.5, -8.5, 603.78, 850.39}, {}, {}, 0, ""},
                                             {{0, 0, 600, 800}, {10, 10, 590, 790}, {}, 0, ""},
                                             {{0, 0, 600, 800}, {10, 10, 590, 790}, {20, 20, 580, 780}, 0, ""}});
  doc::PdfSource source(dir.file("boxes.pdf"));
  ASSERT_EQ(source.page_count(), 3);
  const auto first = source.boxes(0);
  EXPECT_EQ(first.media.left, -8.5);
  // `written` keeps the number as text beside its value as a double.
  EXPECT_EQ(first.media.written[0], "-8.5");
  EXPECT_EQ(first.crop.right, 603.78);
  EXPECT_EQ(first.trim.top, 850.39);
  const auto second = source.boxes(1);
  EXPECT_EQ(second.crop.left, 10);
  EXPECT_EQ(second.trim.right, 590);
  const auto third = source.boxes(2);
  EXPECT_EQ(third.trim.left, 20);
  EXPECT_EQ(third.crop.left, 10);
  EXPECT_EQ(third.media.right, 600);
  EXPECT_THROW(source.boxes(3), doc::PdfError);
}

// The numbering program's gluing: a sheet of copies of one template page, then the sheet
// under every numbers page.
TEST(PdfAssembly, SheetOfCopiesSharesOneTemplateAndGoesUnderThePages) {
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"), {{{0, 0, 255, 141}, {}, {}, 0, doc_test::text_at(10, 10, "COPY")},
                                                {{0, 0, 255, 141}, {}, {}, 0, doc_test::text_at(10, 10, "OTHER")}});
  doc::PdfSource source(dir.file("template.pdf"));
  // A4 in points without rounding, 595.276 x 841.890, unlike the whole 595 x 841 used in other
  // tests.
  const double pw = 210 / 25.4 * 72, ph = 297 / 25.4 * 72;
  doc::PdfAssembly sheet;
  EXPECT_EQ(sheet.add_blank_page(pw, ph), 0);
  // Two columns 297.638 apart and five rows 168.378 apart hold ten copies of 255 x 141 without
  // overlap.
  const double xs[] = {21.319, 318.957};
  const double ys[] = {13.689, 182.067, 350.445, 518.823, 687.201};
  for (const double y : ys) {
    for (const double x : xs) sheet.place_page(0, source, 0, x, y);
  }
  sheet.write(dir.file("sheet.pdf"));

  const auto in_template = spot_of(dir.file("template.pdf"), 0, "COPY");
  ASSERT_TRUE(in_template);
  const auto words = doc_test::words_on_page(dir.file("sheet.pdf"));
  // One COPY for each placement, and no word from the template's second page.
  ASSERT_EQ(words.size(), 10u);
  std::set<std::pair<long, long>> found;
  for (const auto& word : words) {
    EXPECT_EQ(word.text, "COPY");
    // Places are kept as whole thousandths of a point, so that they can be put in a set and
    // compared as integers.
    found.emplace(std::lround(word.left * kPtPerMm * 1000), std::lround(word.top * kPtPerMm * 1000));
  }
  for (const double y : ys) {
    for (const double x : xs) {
      const long left = std::lround((in_template->left + x) * 1000);
      // `y` is the lower edge of the copy from the bottom of the sheet; adding the word's height
      // above that edge and taking the sum from the sheet's height gives its top.
      const long top = std::lround((ph - y - (141 - in_template->top)) * 1000);
      bool near = false;
      // Two thousandths either way absorb the rounding of the number in the file and of both sides
      // here.
      for (const auto& [l, t] : found) near = near || (std::abs(l - left) <= 2 && std::abs(t - top) <= 2);
      EXPECT_TRUE(near) << x << "," << y;
    }
  }
  QPDF q;
  q.processFile(dir.file("sheet.pdf").c_str());
  auto xobjects =
      QPDFPageDocumentHelper(q).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey("/XObject");
  // Ten placements, one stored form.
  EXPECT_EQ(xobjects.getKeys().size(), 1u);

  write_text_layer(dir.file("numbers.pdf"), 3);
  // The sheet is already as large as the result's pages, so it goes under them without an offset.
  doc::merge_under_template(dir.file("numbers.pdf"), dir.file("sheet.pdf"), 0, pw, ph, 0, 0, dir.file("out.pdf"));
  for (int page = 0; page < 3; ++page) {
    const auto lines = doc_test::words_on_page(dir.file("out.pdf"), page);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& w) { return w.text == "COPY"; }), 10);
    const auto text = spot_of(dir.file("out.pdf"), page, "Страница");
    const auto own = spot_of(dir.file("numbers.pdf"), page, "Страница");
    ASSERT_TRUE(text && own);
    // The text page is set from the bottom-left corner, so its top moves by the difference of the
    // heights, here nearly 0.
    EXPECT_NEAR(text->top, own->top - (841.89 - ph), 1e-3);
  }
  // The sheet has only page 0.
  EXPECT_THROW(sheet.place_page(1, source, 0, 0, 0), doc::PdfError);
}

// A copy laid with its bleed shows what lies outside its crop box, up to its media box; laid as
// a viewer shows it, it is cut at the crop box. The two placements keep one form each.
TEST(PdfAssembly, APageIsClippedToTheBoxAsked) {
  doc_test::ScratchDir dir;
  // A red square inside the crop box, a black one in the bleed outside it.
  doc_test::make_pdf(
      dir.file("template.pdf"),
      {{{0, 0, 400, 400}, {100, 100, 300, 300}, {}, 0, "1 0 0 rg 150 150 50 50 re f 0 0 0 rg 20 20 30 30 re f\n"}});
  const doc::PdfSource source(dir.file("template.pdf"));
  // Places two copies with the same clip and returns the sheet as a picture at one pixel a point.
  // Two copies are needed to see that they share one form. The next call overwrites sheet.pdf,
  // which does no harm because the picture is already rendered by then.
  const auto sheet_of = [&](doc::PageClip clip) {
    doc::PdfAssembly sheet;
    sheet.add_blank_page(595, 841);
    sheet.place_page(0, source, 0, 50, 60, clip);
    sheet.place_page(0, source, 0, 50, 460, clip);
    sheet.write(dir.file("sheet.pdf"));
    QPDF q;
    q.processFile(dir.file("sheet.pdf").c_str());
    auto xobjects =
        QPDFPageDocumentHelper(q).getAllPages().at(0).getObjectHandle().getKey("/Resources").getKey("/XObject");
    EXPECT_EQ(xobjects.getKeys().size(), 1u);
    return doc::render_page(dir.file("sheet.pdf"), 72, 0).picture;
  };
  // (x, y) points of the template at the copy moved by (50, ty), as a pixel of the sheet.
  const auto at = [](const doc::Image& sheet, double x, double y, double ty) {
    // Pixel rows count down from the top: the point (35, 35) of the copy at 60 becomes column 85
    // and row 841 - 95 = 746.
    return sheet.pixel(static_cast<int>(50 + x), static_cast<int>(841 - (ty + y)));
  };
  const doc::Image cut = sheet_of(doc::PageClip::crop_box);
  const doc::Image whole = sheet_of(doc::PageClip::media_box);
  for (const double ty : {60.0, 460.0}) {
    // (175, 175) lies in the red square, inside the crop box; (35, 35) lies in the black one,
    // outside it. Only the second point may differ between the two clips.
    EXPECT_EQ(at(cut, 175, 175, ty), (doc::Rgb8{255, 0, 0})) << ty;
    EXPECT_EQ(at(cut, 35, 35, ty), (doc::Rgb8{255, 255, 255})) << ty;
    EXPECT_EQ(at(whole, 175, 175, ty), (doc::Rgb8{255, 0, 0})) << ty;
    EXPECT_EQ(at(whole, 35, 35, ty), (doc::Rgb8{0, 0, 0})) << ty;
  }
}

// Page `page` of a PDF as poppler draws it at 72 dpi (one pixel a point), without
// smoothing: what a viewer and the preview raster show.
poppler::image raster_of(const std::string& pdf, int page = 0) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf));
  // An unreadable file or a page that does not exist gives an invalid image, which callers look
  // for with is_valid() before they compare pixels.
  if (!document) return {};
  std::unique_ptr<poppler::page> p(document->create_page(page));
  if (!p) return {};
  poppler::page_renderer renderer;
  return renderer.render_page(p.get(), 72, 72);
}

// The colour of a pixel without its alpha, so white is 0xFFFFFF. Rows are found by
// bytes_per_row(), as they may be longer than 4 * width, and memcpy reads the four bytes whatever
// their alignment.
unsigned pixel(const poppler::image& image, int x, int y) {
  const char* row = image.const_data() + std::ptrdiff_t(y) * image.bytes_per_row();
  std::uint32_t value = 0;
  std::memcpy(&value, row + 4 * x, 4);
  return value & 0xFFFFFFu;
}

// How many pixels of `part` differ from the region of `whole` whose top-left corner is at
// (left, top); -1 when the region does not fit.
long differing_pixels(const poppler::image& whole, const poppler::image& part, int left, int top) {
  // -1 can never equal the expected 0, so a part that is misplaced beyond the edge fails the
  // comparison and nothing is read outside the image.
  if (left < 0 || top < 0 || left + part.width() > whole.width() || top + part.height() > whole.height()) return -1;
  long differ = 0;
  for (int y = 0; y < part.height(); ++y) {
    // The comparison counts as 0 or 1.
    for (int x = 0; x < part.width(); ++x) differ += pixel(part, x, y) != pixel(whole, left + x, top + y);
  }
  return differ;
}

// A template page turned by /Rotate, with box origins away from 0 and a crop box, shows on
// the merged sheet as the viewer shows the page itself: turned the same way, clipped to
// the crop box, nothing of it outside. Both merges: under a text layer, and on a sheet.
TEST(PdfMerge, TurnedTemplateLooksAsTheViewerShowsIt) {
  doc_test::ScratchDir dir;
  // Coloured blocks placed unevenly, one across the crop box's lower-left corner.
  const std::string blocks =
      "1 0 0 rg 20 30 100 50 re f\n0 0 1 rg 250 200 100 70 re f\n0 0.6 0 rg -20 -10 60 30 re f\n"
      "0.9 0.6 0 rg 300 20 40 140 re f\n";
  struct Case {
    int rotate;
    // Boxes after the turn, with width and height exchanged for a quarter turn.
    std::vector<double> media_shown, crop_shown;  // [left bottom right top] as the page is shown
  };
  // Turning moves a box inside its media box. For 90, the shown x is the old y, and the shown y is
  // (-20 + 400) - x = 380 - x; the crop box 0..380 by 10..290 becomes 10..290 by 0..380. For 180,
  // x becomes 380 - x and y becomes 290 - y, which gives 0..380 by 0..280. -90 has to match 270.
  const Case cases[] = {
      {0, {-20, -10, 400, 300}, {0, 10, 380, 290}},  {90, {-10, -20, 300, 400}, {10, 0, 290, 380}},
      {180, {-20, -10, 400, 300}, {0, 0, 380, 280}}, {270, {-10, -20, 300, 400}, {0, 0, 280, 380}},
      {-90, {-10, -20, 300, 400}, {0, 0, 280, 380}},
  };
  write_text_layer(dir.file("text.pdf"), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotate);
    // Adding 360 keeps the minus sign out of the file name: -90 gives template270.pdf and 270
    // gives template630.pdf.
    const std::string name = "template" + std::to_string(c.rotate + 360) + ".pdf";
    doc_test::make_pdf(dir.file(name), {{{-20, -10, 400, 300}, {0, 10, 380, 290}, {}, c.rotate, blocks}});
    doc::PdfSource source(dir.file(name));
    const doc::PageBoxes boxes = source.boxes(0);
    // The two arrays go in the same order, so index b compares like with like.
    const doc::PdfBox* shown[] = {&boxes.media, &boxes.crop};
    const std::vector<double>* expected[] = {&c.media_shown, &c.crop_shown};
    for (int b = 0; b < 2; ++b) {
      EXPECT_NEAR(shown[b]->left, (*expected[b])[0], 1e-9);
      EXPECT_NEAR(shown[b]->bottom, (*expected[b])[1], 1e-9);
      EXPECT_NEAR(shown[b]->right, (*expected[b])[2], 1e-9);
      EXPECT_NEAR(shown[b]->top, (*expected[b])[3], 1e-9);
    }

    const poppler::image alone = raster_of(dir.file(name));
    ASSERT_TRUE(alone.is_valid());
    // At 72 dpi a point is a pixel, so the page drawn alone has the size of its shown crop box,
    // such as 280 x 380 for the quarter turns.
    ASSERT_EQ(alone.width(), int(boxes.crop.width()));
    ASSERT_EQ(alone.height(), int(boxes.crop.height()));
    const double tx = 100, ty = 150, sheet_height = 841;
    // Takes an opened source in place of a path; the same source also serves the sheet below.
    doc::merge_under_template(dir.file("text.pdf"), source, 0, 595, sheet_height, tx, ty, dir.file("merged.pdf"));
    doc::PdfAssembly sheet;
    sheet.add_blank_page(595, sheet_height);
    sheet.place_page(0, source, 0, tx, ty);
    sheet.write(dir.file("sheet.pdf"));
    for (const char* result : {"merged.pdf", "sheet.pdf"}) {
      SCOPED_TRACE(result);
      const poppler::image on_sheet = raster_of(dir.file(result));
      ASSERT_TRUE(on_sheet.is_valid());
      const int left = int(tx + boxes.crop.left);
      // For the unturned page this is 841 - (150 + 290) = 401, and for 90 it is 841 - (150 + 380)
      // = 311. The values are whole, so the casts lose nothing.
      const int top = int(sheet_height - (ty + boxes.crop.top));
      // The text layer's line lies about 113 points from the top, above the compared region in
      // each case, so merged.pdf has to match the template pixel for pixel as well.
      EXPECT_EQ(differing_pixels(on_sheet, alone, left, top), 0);
      // Clipped: the block across the crop box's corner shows nothing beyond it.
      for (const auto& [x, y] :
           {std::pair{left - 3, top + alone.height() / 2}, std::pair{left + alone.width() / 2, top - 3},
            std::pair{left + alone.width() + 2, top + 5}, std::pair{left + 5, top + alone.height() + 2}}) {
        // The probes lie two or three pixels outside each edge. On the unturned page the lower one
        // falls at about (5, 8) of the template, inside the green block, which would show there
        // without the clip.
        EXPECT_EQ(pixel(on_sheet, x, y), 0xFFFFFFu) << x << "," << y;
      }
    }
  }
}

// The page file is merged object by object when it has the writer's plain form, and through
// qpdf whole otherwise (object streams, attributes inherited from the page tree): both give
// the same sheets, and the plain way a file qpdf reads without a single repair.
TEST(PdfMerge, PageFilesOfEveryFormGiveTheSameSheets) {
  // Builds the same pages in several file forms, merges each with one template and compares the
  // results by text, by marker place and by pixels.
  doc_test::ScratchDir dir;
  doc_test::make_pdf(dir.file("template.pdf"),
                     {{{0, 0, 400, 500},
                       {20, 20, 380, 480},
                       {},
                       0,
                       doc_test::text_at(40, 300, "MARK") + "0 0 1 rg 10 10 200 100 re f\n"}});
  const int pages = 4;
  write_text_layer(dir.file("plain.pdf"), pages);
  // Pages that hold a picture already have XObjects of their own.
  {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 10);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(picture, dir.file("picture.png").c_str());
    cairo_surface_destroy(picture);
    // This writer's pages use a picture, so the merge has to add the template to XObjects that are
    // already there and keep them.
    doc::PdfWriter pdf("P", {210, 297});
    pdf.add_font("Arial", "", doc_test::arial_path());
    pdf.set_font("Arial", "", 14);
    for (int p = 1; p <= pages; ++p) {
      pdf.add_page();
      pdf.image(dir.file("picture.png"), 30, 30, 40);
      pdf.set_xy(20, 60);
      pdf.cell(0, 6, "Картинка " + std::to_string(p));
    }
    pdf.output(dir.file("pictured.pdf"));
  }
  for (const char* name : {"plain", "pictured"}) {
    QPDF q;
    q.processFile(dir.file(std::string(name) + ".pdf").c_str());
    // The writer keeps the name's pointer until it writes.
    const std::string out = dir.file(std::string(name) + "-streams.pdf");
    QPDFWriter writer(q, out.c_str());
    // Packs objects into compressed object streams; the pages themselves stay as they were.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
  }
  // Gives the file the short name that the loops below use.
  fs::rename(dir.file("plain-streams.pdf"), dir.file("streams.pdf"));
  {
    // The media box and the resources given once, on the page tree's root.
    QPDF q;
    q.processFile(dir.file("plain.pdf").c_str());
    auto all = QPDFPageDocumentHelper(q).getAllPages();
    auto root = q.getRoot().getKey("/Pages");
    // The values are copied to the root before the pages lose theirs; the other way round there
    // would be nothing to copy. The first page can speak for the rest because write_text_layer
    // makes them with one size and one font.
    root.replaceKey("/MediaBox", all.at(0).getObjectHandle().getKey("/MediaBox"));
    root.replaceKey("/Resources", all.at(0).getObjectHandle().getKey("/Resources"));
    for (auto& page : all) {
      page.getObjectHandle().removeKey("/MediaBox");
      page.getObjectHandle().removeKey("/Resources");
    }
    const std::string out = dir.file("inherited.pdf");
    QPDFWriter writer(q, out.c_str());
    // Keeps object streams out, so that inheritance is the one thing that sets this file apart
    // from the plain one.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
  }
  // The five results are made first, as the later checks compare them in pairs.
  for (const char* name : {"plain", "streams", "inherited", "pictured", "pictured-streams"}) {
    doc::merge_under_template(dir.file(std::string(name) + ".pdf"), dir.file("template.pdf"), 0, 595, 841, 90, 120,
                              dir.file(std::string(name) + "-sheets.pdf"));
  }
  for (const char* name : {"streams", "inherited"}) {
    SCOPED_TRACE(name);
    const std::string other = dir.file(std::string(name) + "-sheets.pdf");
    for (int page = 0; page < pages; ++page) {
      EXPECT_EQ(doc_test::lines_on_page(other, page), doc_test::lines_on_page(dir.file("plain-sheets.pdf"), page));
      const auto mark = spot_of(other, page, "MARK");
      const auto plain_mark = spot_of(dir.file("plain-sheets.pdf"), page, "MARK");
      ASSERT_TRUE(mark && plain_mark);
      // Much tighter than the 1e-3 used against expected places: both files should hold the same
      // numbers.
      EXPECT_NEAR(mark->left, plain_mark->left, 1e-6);
      EXPECT_NEAR(mark->top, plain_mark->top, 1e-6);
    }
    // Pixels are compared on the last page only; text and marker are compared on each page.
    const poppler::image sheet = raster_of(other, pages - 1);
    ASSERT_TRUE(sheet.is_valid());
    EXPECT_EQ(differing_pixels(sheet, raster_of(dir.file("plain-sheets.pdf"), pages - 1), 0, 0), 0);
  }
  EXPECT_EQ(template_objects(dir.file("plain-sheets.pdf")).size(), 1u);
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE(page);
    const poppler::image plain = raster_of(dir.file("pictured-sheets.pdf"), page);
    ASSERT_TRUE(plain.is_valid());
    // The pictured pages are compared with each other, in plain form and in object streams, since
    // their content differs from that of the text pages.
    EXPECT_EQ(differing_pixels(plain, raster_of(dir.file("pictured-streams-sheets.pdf"), page), 0, 0), 0);
    // Each page has its own number and the template's marker once, so neither hides or replaces
    // the other.
    EXPECT_EQ(doc_test::lines_on_page(dir.file("pictured-sheets.pdf"), page),
              (std::vector<std::string>{"Картинка " + std::to_string(page + 1), "MARK"}));
  }

  QPDF read_back;
  read_back.processFile(dir.file("plain-sheets.pdf").c_str());
  ASSERT_EQ(QPDFPageDocumentHelper(read_back).getAllPages().size(), std::size_t(pages));
  const std::string rewritten = dir.file("rewritten.pdf");
  // qpdf reads objects when they are needed. Writing the file out again makes it read the objects
  // it reaches, so that the question about warnings afterwards covers more than the page list.
  QPDFWriter every_object(read_back, rewritten.c_str());
  every_object.write();
  EXPECT_FALSE(read_back.anyWarnings());
}

// Path of a prepared damaged or unusual file in the fixtures folder.
std::string bad_input(const std::string& name) { return std::string(TEST_FIXTURES_DIR) + "/bad-input/" + name; }

TEST(PdfMerge, BoxesAreRectanglesWhateverCornerComesFirst) {
  doc_test::ScratchDir dir;
  write_text_layer(dir.file("text.pdf"), 1);
  // The three boxes start from different corners: media from the upper right, crop from the lower
  // right and trim from the upper left.
  doc_test::make_pdf(dir.file("crossed.pdf"),
                     {{{300, 400, 0, 0}, {290, 10, 10, 390}, {20.5, 380, 280, 20}, 0, doc_test::text_at(50, 50, "X")}});
  const struct {
    std::string file;
    doc::PdfBox media;
    // The texts have to be put in order together with the numbers: left, bottom, right, top.
    std::array<std::string, 4> written;
  } cases[] = {
      {bad_input("template_box_negative.pdf"), {-255, -141, 0, 0, {}}, {"-255", "-141", "0", "0"}},
      {dir.file("crossed.pdf"), {0, 0, 300, 400, {}}, {"0", "0", "300", "400"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const doc::PdfSource source(c.file);
    const doc::PageBoxes boxes = source.boxes(0);
    EXPECT_EQ(boxes.media.left, c.media.left);
    EXPECT_EQ(boxes.media.bottom, c.media.bottom);
    EXPECT_EQ(boxes.media.right, c.media.right);
    EXPECT_EQ(boxes.media.top, c.media.top);
    EXPECT_EQ(boxes.media.written, c.written);
    // Positive sizes show that the corners are in order in the crop and trim boxes as well, given
    // or taken over.
    for (const doc::PdfBox* box : {&boxes.media, &boxes.crop, &boxes.trim}) {
      EXPECT_GT(box->width(), 0);
      EXPECT_GT(box->height(), 0);
    }
    // Placed and merged as any other page.
    doc::merge_under_template(dir.file("text.pdf"), source, 0, 595, 841, 100, 100, dir.file("r.pdf"));
    EXPECT_EQ(doc::PdfSource(dir.file("r.pdf")).page_count(), 1);
  }
  const doc::PageBoxes crossed = doc::PdfSource(dir.file("crossed.pdf")).boxes(0);
  EXPECT_EQ(crossed.crop.left, 10);
  EXPECT_EQ(crossed.crop.top, 390);
  EXPECT_EQ(crossed.trim.left, 20.5);
  EXPECT_EQ(crossed.trim.written[0], "20.5");
  EXPECT_EQ(crossed.trim.bottom, 20);
  // The turned boxes of a turned page come from the ordered box.
  doc_test::make_pdf(dir.file("turned.pdf"), {{{200, 100, 0, 0}, {}, {}, 90, ""}});
  const doc::PdfBox turned = doc::PdfSource(dir.file("turned.pdf")).boxes(0).media;
  // The page is 200 wide and 100 high, and the quarter turn exchanges the two.
  EXPECT_EQ(turned.width(), 100);
  EXPECT_EQ(turned.height(), 200);
}

// The damage shows only when the page content is used, after the file has opened. The error then
// has to blame the template, and the file that already lies at the output path has to survive.
TEST(PdfMerge, ATemplateWhoseContentDoesNotUnpackIsNamedAndTheEarlierResultStays) {
  doc_test::ScratchDir dir;
  write_text_layer(dir.file("text.pdf"), 2);
  for (const char* name : {"template_bad_deflate_content.pdf", "template_damaged_trailer.pdf"}) {
    SCOPED_TRACE(name);
    // Written anew for each template, so that each case has a known content to compare with.
    doc_test::write_file(dir.file("result.pdf"), "earlier result");
    // The file opens (its damage is repaired as far as it can be): only its page is lost.
    const doc::PdfSource source(bad_input(name));
    // Runs one way of using the template and checks the message: it names the file and says that
    // the source is damaged, and it does not speak of a failure in writing.
    const auto expect_named = [&](const std::function<void()>& action) {
      try {
        action();
        ADD_FAILURE() << "no error";
      } catch (const doc::PdfError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(name), std::string::npos) << what;
        EXPECT_NE(what.find("исходный файл PDF повреждён"), std::string::npos) << what;
        EXPECT_EQ(what.find("при записи"), std::string::npos) << what;
      }
    };
    expect_named(
        [&] { doc::merge_under_template(dir.file("text.pdf"), source, 0, 595, 841, 0, 0, dir.file("result.pdf")); });
    // Placing and writing are inside one action, so the error may come from either step.
    expect_named([&] {
      doc::PdfAssembly sheet;
      sheet.add_blank_page(595, 841);
      sheet.place_page(0, source, 0, 0, 0);
      sheet.write(dir.file("result.pdf"));
    });
    // Compares the content, since a result that was emptied or half written would still exist.
    EXPECT_EQ(doc_test::read_file(dir.file("result.pdf")), "earlier result");
  }
  auto names = dir.names();
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".tmp") != n.npos; }),
            0);
}

}  // namespace
