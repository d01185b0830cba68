// The template-only preview: one page of the template's size with the first number and the
// series text where the print puts them on a copy, written to data\sample_n.pdf. The template's
// raster is handed to the refresh, which lays it under the page while drawing: embedding a
// 300-dpi picture in the PDF and decoding it again at every key press costs half a second.
#include "cifron/preview_output/template_preview.hpp"

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cifron/composition/captions.hpp"
#include "cifron/composition/entry_reading.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/truetype.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::preview_output {

namespace {

namespace fs = std::filesystem;

// The preview's refusal follows words of its own, so it opens in lower case.
constexpr composition::EntryWording kPreviewWording{"не заполнено поле ", "в поле ", " ", "."};

// Reads first_number for read_template_preview. The caption goes into the refusal, so the console
// line names the field at fault. A number of 18 digits fits a long long, whose largest value has
// 19.
long long whole(const char* caption, const std::string& value) {
  return composition::entry_whole(kPreviewWording, caption, value, "Нужно целое число не больше 18 цифр");
}

// Reads the number's and the series' positions in millimetres; its refusal asks for a point
// because a typed comma is the likely slip.
double decimal(const char* caption, const std::string& value) {
  return composition::entry_position(kPreviewWording, caption, value, "Нужно число, вместо запятой точка");
}

}  // namespace

// Leaves maketXmm, maketYmm, width_mm, height_mm and font_path at their defaults. A caller that
// forgot the sizes would get a page of 0 x 0 mm from template_preview_page.
TemplatePreviewInput template_preview_input(const composition::RunInput& run) {
  TemplatePreviewInput in;
  in.first_number = run.first_number;
  in.total_digits = run.total_digits;
  in.font_family = run.font_family;
  in.font_size = run.font_size;
  in.number_posX = run.number_posX;
  in.number_posY = run.number_posY;
  in.seriya_vopros = run.seriya_vopros;
  in.seriya_name = run.seriya_name;
  in.seriya_posX = run.seriya_posX;
  in.seriya_posY = run.seriya_posY;
  in.font_color_RGB = run.font_color_RGB;
  in.maket_vopros = run.maket_vopros;
  in.filename_maket = run.filename_maket;
  in.version = run.version;
  return in;
}

TemplatePreviewValues read_template_preview(const TemplatePreviewInput& in) {
  TemplatePreviewValues v;
  v.first_number = whole(composition::kFirstNumberCaption, in.first_number);
  // 0 is accepted and means no padding. The upper bound also limits the string of zeros that
  // number_text builds.
  v.total_digits = composition::entry_whole(kPreviewWording, composition::kTotalDigitsCaption, in.total_digits,
                                            "Нужно целое число от 0 до 1000", 0, composition::kMaxTotalDigits);
  // A size of 0 opens the measuring font at no pixels and draws nothing.
  v.font_size =
      static_cast<int>(composition::entry_whole(kPreviewWording, composition::kFontSizeCaption, in.font_size,
                                                "Нужно целое число от 1 до 14400", 1, composition::kMaxFontSize));
  v.number_posX = decimal(composition::kNumberPosXCaption, in.number_posX);
  v.number_posY = decimal(composition::kNumberPosYCaption, in.number_posY);
  // A switched-off series is not drawn, whatever its entries hold.
  v.seriya = in.seriya_vopros == "да";
  // With the series off its name stays empty and its positions 0, so a half-typed series position
  // cannot stop the preview.
  if (v.seriya) {
    v.seriya_name = in.seriya_name;
    v.seriya_posX = decimal(composition::kSeriesPosXCaption, in.seriya_posX);
    v.seriya_posY = decimal(composition::kSeriesPosYCaption, in.seriya_posY);
  }
  // Read last: a bad colour is reported only once the entries before it have passed.
  v.rgb = text_colour(in.font_color_RGB);
  return v;
}

// For example, 42 with total_digits 5 gives "00042", while 12345 with total_digits 3 stays
// "12345".
std::string number_text(long long first_number, long long total_digits) {
  const std::string number = std::to_string(first_number);
  const long long vsego_symbols = static_cast<long long>(number.size());
  // The comparison also guards the cast below: a negative difference would turn into a huge
  // unsigned count of zeros.
  if (total_digits > vsego_symbols)
    return std::string(static_cast<std::size_t>(total_digits - vsego_symbols), '0') + number;
  return number;
}

std::array<int, 3> text_colour(const std::string& font_color_RGB) {
  const std::optional<std::array<int, 3>> rgb = composition::colour_parts(font_color_RGB);
  if (!rgb) {
    throw toolkit::UserError("цвет номеров «" + font_color_RGB +
                             "» не прочитан: нужны три числа от 0 до 255, например (0, 0, 0). Выберите цвет заново.");
  }
  return *rgb;
}

bool template_preview_has_picture(const std::string& maket_vopros, const std::string& filename_maket,
                                  const std::string& mode) {
  if (filename_maket == kNotChosen) return false;
  // With "нет" a sample still shows the template, as kPreviewTemplateHint tells the user, and
  // other modes leave it out. A word other than these two gives no picture in any mode.
  return maket_vopros == "да" || (maket_vopros == "нет" && mode == "sample");
}

TemplatePreviewPage template_preview_page(const TemplatePreviewInput& in, const TemplatePreviewValues& v,
                                          const Correction& correction, const std::string& mode) {
  TemplatePreviewPage page;
  // Both exact sizes must be known, otherwise both sides fall back to whole millimetres; an exact
  // width is never paired with a rounded height.
  const bool exact = in.width_mm > 0 && in.height_mm > 0;
  page.width_mm = exact ? in.width_mm : in.maketXmm;
  page.height_mm = exact ? in.height_mm : in.maketYmm;
  page.picture = template_preview_has_picture(in.maket_vopros, in.filename_maket, mode);
  // A typed X of 20 mm with a correction of 0.5 mm puts the cell at 19.5 mm. The series takes the
  // same correction, so the two texts keep their typed distance.
  page.cells.push_back(
      {number_text(v.first_number, v.total_digits), v.number_posX - correction.x_mm, v.number_posY - correction.y_mm});
  if (v.seriya) page.cells.push_back({v.seriya_name, v.seriya_posX - correction.x_mm, v.seriya_posY - correction.y_mm});
  return page;
}

std::unique_ptr<doc::PdfWriter> template_preview_document(const TemplatePreviewPage& page,
                                                          const TemplatePreviewValues& v,
                                                          const std::string& font_family, const std::string& font_file,
                                                          const std::string& version) {
  auto pdf = std::make_unique<doc::PdfWriter>("P", std::pair{page.width_mm, page.height_mm});
  // The preview is a single page, so a text placed near the bottom edge must not open a second
  // one.
  pdf->set_auto_page_break(false, 0.0);
  pdf->set_text_color(v.rgb[0], v.rgb[1], v.rgb[2]);
  try {
    // FontRejected does not derive from doc::PdfError, so this throw passes the catch below. An
    // unusable file and a failed embedding thus reach the caller as the same exception.
    if (!doc::check_truetype(font_file).usable) throw FontRejected();
    pdf->add_font(font_family, "", font_file);
  } catch (const doc::PdfError&) {
    throw FontRejected();
  }
  pdf->set_title("Cifron v." + version);
  pdf->set_margins(-1, -1, 0);
  pdf->add_page();
  // The family and the empty style must match those given to add_font above, as they pick the
  // embedded font.
  pdf->set_font(font_family, "", v.font_size);
  for (const TextCell& cell : page.cells) {
    // Each cell is placed on its own, because the cell before it ends with a move to the next
    // line.
    pdf->set_xy(cell.x_mm, cell.y_mm);
    pdf->cell(0, 0, cell.text, 0, 1, "B");
  }
  // The caller owns the document and has to write it out; nothing has gone to disk here.
  return pdf;
}

}  // namespace cifron::preview_output
