// The template-only preview as plain values: its input as typed, the entries read as numbers,
// its page and cells, and its document. No window: print_preview_pdf (preview_output.hpp)
// reads the widgets into these.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cifron/composition/production.hpp"
#include "cifron/preview_output/assembly.hpp"
#include "cifron/program_values.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace cifron::preview_output {

// ---------------------------------------------------------------- template preview

// The hint of the preview picture while a template is chosen.
inline constexpr const char* kPreviewTemplateHint =
    "На превью всегда отображается макет квитанции, если он выбран. \n\nЕсли в PDF его нет, а он вам там "
    "тоже нужен - значит вы забыли поставить в первом разделе галочку \"Печатать макет квитанции\".";
// The measuring font of the text-position correction, as stored (found without regard to case).
inline constexpr const char* kMeasuringFont = "data\\Arial.ttf";

// What the template preview reads, as typed: entries and text variables, and the program-wide
// values it uses.
struct TemplatePreviewInput {
  std::string first_number, total_digits, font_family, font_size;
  std::string number_posX, number_posY;
  std::string seriya_vopros, seriya_name, seriya_posX, seriya_posY;
  int maketXmm = 0, maketYmm = 0;
  // The exact size of the template's media box as its raster measured it, the size the print
  // lays a copy at; 0 when it is not known, and the whole millimetres stand in.
  double width_mm = 0, height_mm = 0;
  std::string font_color_RGB = "(0, 0, 0)";
  std::string font_path;
  std::string maket_vopros;
  std::string filename_maket = kNotChosen;
  std::string version = kVersion;
};

// The part of a run's input the template preview reads: its entries and options as typed, the
// colour, the template and the version. The template's size and the font file are the
// caller's to set.
TemplatePreviewInput template_preview_input(const composition::RunInput& run);

// The entries of a template preview read as numbers. The series is read only while it is on.
struct TemplatePreviewValues {
  long long first_number = 0;
  long long total_digits = 0;
  int font_size = 0;
  double number_posX = 0, number_posY = 0;
  bool seriya = false;
  std::string seriya_name;
  double seriya_posX = 0, seriya_posY = 0;
  std::array<int, 3> rgb{};
};

// Reads the entries in the preview's order. Throws toolkit::UserError naming the first field that
// holds no fitting number (a font size below 1 included) or a colour without three numbers.
TemplatePreviewValues read_template_preview(const TemplatePreviewInput& input);

// The first number with leading zeros up to `total_digits` characters; never shortened.
std::string number_text(long long first_number, long long total_digits);

// R, G, B of a colour text "(r, g, b)": the parentheses stripped, split at commas, each part a
// decimal number truncated toward zero. Throws toolkit::UserError for fewer than three numbers or
// one outside 0..255.
std::array<int, 3> text_colour(const std::string& font_color_RGB);

// Whether the template preview shows the template's picture: a template chosen and its print
// switched on, or (in `mode` "sample") switched off.
bool template_preview_has_picture(const std::string& maket_vopros, const std::string& filename_maket,
                                  const std::string& mode);

// One text cell of the template preview: its text and the cell position (mm from the page's
// top-left corner), the typed position less the correction.
struct TextCell {
  std::string text;
  double x_mm = 0;
  double y_mm = 0;
  bool operator==(const TextCell&) const = default;
};

// The one page of the template preview: the template's exact size (maketXmm x maketYmm when
// that is not known), so that the texts stand on the picture where the print puts them on a
// copy; the number's cell, the series' cell while the series is on, and whether the template
// lies under them.
struct TemplatePreviewPage {
  double width_mm = 0, height_mm = 0;
  std::vector<TextCell> cells;
  bool picture = false;
};
TemplatePreviewPage template_preview_page(const TemplatePreviewInput& input, const TemplatePreviewValues& values,
                                          const Correction& correction, const std::string& mode);

// The font chosen for the texts cannot be embedded.
struct FontRejected : std::runtime_error {
  FontRejected() : std::runtime_error("the font cannot be embedded") {}
};

// The template preview's document: the page, the colour, the font `font_family` from
// `font_file`, the title "Cifron v." + version, margins -1, -1, 0 and one cell (0, 0, text,
// ln 1, align "B") per text cell. Throws FontRejected when the font file cannot be embedded.
std::unique_ptr<doc::PdfWriter> template_preview_document(const TemplatePreviewPage& page,
                                                          const TemplatePreviewValues& values,
                                                          const std::string& font_family, const std::string& font_file,
                                                          const std::string& version);

// What a preview builder leaves for the refresh: whether data\sample_n.pdf was written anew,
// and the picture to lay under its page.
struct PreviewBuild {
  bool written = false;
  std::optional<composition::UnderPicture> under;
};

}  // namespace cifron::preview_output
