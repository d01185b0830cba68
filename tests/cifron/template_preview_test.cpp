// The template-only preview without a display: its entries read as numbers, the number text,
// the colour, whether the template lies under the page, and where the texts land on the page.
#include "cifron/preview_output/template_preview.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/doc_fixtures.hpp"
#include "toolkit/base/errors.hpp"

namespace po = cifron::preview_output;

namespace {

const std::string kMeasuringFont = TEST_APP_DIR "/data/Arial.ttf";

po::TemplatePreviewInput typical() {
  po::TemplatePreviewInput in;
  in.first_number = "7";
  in.total_digits = "4";
  in.font_family = "Arial";
  in.font_size = "12";
  in.number_posX = "10";
  in.number_posY = "20";
  in.seriya_vopros = "нет";
  in.seriya_name = "АА";
  in.seriya_posX = "30";
  in.seriya_posY = "40";
  in.maketXmm = 210;
  in.maketYmm = 297;
  in.font_path = "data\\arial.ttf";
  in.maket_vopros = "да";
  in.filename_maket = "/somewhere/maket.pdf";
  return in;
}

// The message of the refusal, or nullopt when the input reads.
std::optional<std::string> refusal(const po::TemplatePreviewInput& in) {
  try {
    (void)po::read_template_preview(in);
    return std::nullopt;
  } catch (const toolkit::UserError& error) {
    return std::string(error.what());
  }
}

TEST(TemplatePreviewNumber, PadsWithZerosAndNeverShortens) {
  const struct {
    const char* entry;
    const char* digits;
    const char* text;
  } cases[] = {
      {"7", "4", "0007"}, {"12345", "3", "12345"}, {"0042", "4", "0042"},     {"0042", "2", "42"},
      {"5", "0", "5"},    {"0", "3", "000"},       {"999999", "6", "999999"}, {"1", "18", "000000000000000001"}};
  for (const auto& c : cases) {
    po::TemplatePreviewInput in = typical();
    in.first_number = c.entry;
    in.total_digits = c.digits;
    const po::TemplatePreviewValues v = po::read_template_preview(in);
    EXPECT_EQ(po::number_text(v.first_number, v.total_digits), c.text) << c.entry << " with " << c.digits;
  }
}

TEST(TemplatePreviewEntries, AnEntryWithoutANumberStopsTheBuildNamingTheField) {
  const struct {
    std::string po::TemplatePreviewInput::*field;
    const char* value;
    const char* caption;  // null: the value reads
  } cases[] = {
      {&po::TemplatePreviewInput::font_size, "0", "Высота НОМЕРА и СЕРИИ (pt)"},
      {&po::TemplatePreviewInput::font_size, "", "Высота НОМЕРА и СЕРИИ (pt)"},
      {&po::TemplatePreviewInput::font_size, "99999999999", "Высота НОМЕРА и СЕРИИ (pt)"},
      {&po::TemplatePreviewInput::font_size, "1", nullptr},
      {&po::TemplatePreviewInput::first_number, "", "Нумерация начнется с НОМЕРА"},
      {&po::TemplatePreviewInput::first_number, "12a", "Нумерация начнется с НОМЕРА"},
      {&po::TemplatePreviewInput::total_digits, "", "Сколько знаков в номере включая нули"},
      {&po::TemplatePreviewInput::total_digits, "1001", "Сколько знаков в номере включая нули"},
      {&po::TemplatePreviewInput::total_digits, "1000", nullptr},
      {&po::TemplatePreviewInput::number_posX, "1,5", "до НОМЕРА по оси Х (мм)"},
      {&po::TemplatePreviewInput::number_posX, "inf", "до НОМЕРА по оси Х (мм)"},
      {&po::TemplatePreviewInput::number_posY, "", "до НОМЕРА по оси Y (мм)"},
      {&po::TemplatePreviewInput::number_posY, "-3.5", nullptr},
      // the series is off: its entries are not read
      {&po::TemplatePreviewInput::seriya_posX, "", nullptr},
      {&po::TemplatePreviewInput::seriya_posY, "абв", nullptr},
  };
  for (const auto& c : cases) {
    po::TemplatePreviewInput in = typical();
    in.*c.field = c.value;
    const std::optional<std::string> said = refusal(in);
    if (c.caption == nullptr) {
      EXPECT_EQ(said, std::nullopt) << "«" << c.value << "»";
    } else {
      ASSERT_TRUE(said) << "«" << c.value << "» should be refused";
      EXPECT_NE(said->find(c.caption), std::string::npos) << *said;
    }
  }
  po::TemplatePreviewInput in = typical();
  in.seriya_vopros = "да";
  in.seriya_posX = "";
  const std::optional<std::string> said = refusal(in);
  ASSERT_TRUE(said);
  EXPECT_NE(said->find("до СЕРИИ по оси Х (мм)"), std::string::npos) << *said;
}

TEST(TemplatePreviewColour, StripsParenthesesAndTruncates) {
  const struct {
    const char* text;
    std::array<int, 3> rgb;
  } cases[] = {{"(255, 0, 0)", {255, 0, 0}},
               {"(12.7, 0, 0)", {12, 0, 0}},
               {"((0, 128, 255))", {0, 128, 255}},
               {"( 1 , 2 , 3 , 4)", {1, 2, 3}},
               {"10,20,30", {10, 20, 30}}};
  for (const auto& c : cases) EXPECT_EQ(po::text_colour(c.text), c.rgb) << c.text;
  for (const char* bad : {"", "()", "(1, 2)", "(a, b, c)", "(256, 0, 0)", "(-1, 0, 0)", "#ff0000"})
    EXPECT_THROW(po::text_colour(bad), toolkit::UserError) << bad;
}

TEST(TemplatePreviewPicture, OnlyWithAChosenTemplate) {
  const struct {
    const char* maket_vopros;
    const char* filename;
    const char* mode;
    bool picture;
  } cases[] = {
      {"да", "maket.pdf", "sample", true},  {"нет", "maket.pdf", "sample", true}, {"да", "maket.pdf", "print", true},
      {"нет", "maket.pdf", "print", false}, {"да", "НЕ ВЫБРАН", "sample", false}, {"нет", "НЕ ВЫБРАН", "sample", false},
      {"", "maket.pdf", "sample", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(po::template_preview_has_picture(c.maket_vopros, c.filename, c.mode), c.picture)
        << c.maket_vopros << " " << c.filename << " " << c.mode;
}

TEST(TemplatePreviewPage, TemplateSizedPageWithCorrectedCells) {
  po::TemplatePreviewInput in = typical();
  in.maketXmm = 297;
  in.maketYmm = 210;  // wider than high, although the orientation code is "P"
  const po::Correction correction{1.026, 1.3585};
  po::TemplatePreviewPage page = po::template_preview_page(in, po::read_template_preview(in), correction, "sample");
  EXPECT_EQ(page.width_mm, 297);
  EXPECT_EQ(page.height_mm, 210);
  EXPECT_TRUE(page.picture);
  // the series is off: the number alone, although a series text is typed
  ASSERT_EQ(page.cells.size(), 1u);
  EXPECT_EQ(page.cells[0], (po::TextCell{"0007", 10 - 1.026, 20 - 1.3585}));

  in.seriya_vopros = "да";
  in.filename_maket = cifron::kNotChosen;
  page = po::template_preview_page(in, po::read_template_preview(in), correction, "sample");
  EXPECT_FALSE(page.picture);
  ASSERT_EQ(page.cells.size(), 2u);
  EXPECT_EQ(page.cells[1], (po::TextCell{"АА", 30 - 1.026, 40 - 1.3585}));

  // The exact size of the media box, where the raster measured it: the page the print lays a
  // copy at, not its whole millimetres.
  in.maketXmm = 89;
  in.maketYmm = 57;
  in.width_mm = 89.6;
  in.height_mm = 57.98;
  page = po::template_preview_page(in, po::read_template_preview(in), correction, "sample");
  EXPECT_EQ(page.width_mm, 89.6);
  EXPECT_EQ(page.height_mm, 57.98);
  EXPECT_EQ(page.cells[0], (po::TextCell{"0007", 10 - 1.026, 20 - 1.3585}));
}

// 12 pt at (10, 20) mm with the build's measuring font: the letters start at 9.974 mm and
// stand on the baseline at 19.912 mm, where the print puts them on a copy.
TEST(TemplatePreviewDocument, TextLandsWhereTheCorrectionPutsIt) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("template_preview_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  po::TemplatePreviewInput in = typical();
  in.first_number = "1";
  in.total_digits = "6";
  in.seriya_vopros = "да";
  in.seriya_name = "АБ";
  const po::TemplatePreviewValues v = po::read_template_preview(in);
  const po::Correction correction = po::correction_coordinate(kMeasuringFont, v.font_size, "000001");
  const po::TemplatePreviewPage page = po::template_preview_page(in, v, correction, "sample");
  const std::string file = (dir / "sample_n.pdf").string();
  po::template_preview_document(page, v, "Arial", doc_test::arial_path(), "1.7")->output(file);

  const std::vector<doc_test::Word> words = doc_test::words_on_page(file);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "000001");
  ASSERT_FALSE(words[0].glyph_left.empty());
  // poppler's boxes start at the glyph origin; the baseline lies at the box bottom less the
  // descent (0.212 em in the build's Arial)
  EXPECT_NEAR(words[0].left, 9.974, 0.02);
  const double descent_mm = 0.212 * 12 / doc_test::kPtPerMm;
  EXPECT_NEAR(words[0].bottom - descent_mm, 19.912, 0.05);
  EXPECT_EQ(words[1].text, "АБ");
  EXPECT_NEAR(words[1].left, 30 - correction.x_mm + 1.000125, 0.02);

  // a file the writer cannot embed is refused as the font, not as the file
  doc_test::write_file((dir / "bad.ttf").string(), "not a font");
  EXPECT_THROW(po::template_preview_document(page, v, "Bad", (dir / "bad.ttf").string(), "1.7"), po::FontRejected);
  std::filesystem::remove_all(dir);
}

}  // namespace
