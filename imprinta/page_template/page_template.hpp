// Imprinta's page, template, preview and font dialog: the sheet size and orientation rules,
// the template raster's size, the preview's display size, the template state in settings
// section 2 and the font dialog's changes to a font_record, as plain values and functions.
// The widget side (window_handlers.hpp) reads the widgets, calls these and writes what they
// return.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/colour.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/sheet.hpp"
#include "toolkit/stored_words.hpp"

namespace imprinta::page_template {

// ---------------------------------------------------------------- sheet size and orientation

// The sheet sizes, orientations and their rules are the toolkit's, shared with Cifron.
using toolkit::checked_orientation;
using toolkit::kLandscapeWord;
using toolkit::kPortraitWord;
using toolkit::kSizeA3;
using toolkit::kSizeA4;
using toolkit::kSizeCustom;
using toolkit::Orientation;
using toolkit::orientation_from_word;
using toolkit::orientation_index;
using toolkit::orientation_of;
using toolkit::orientation_pick;
using toolkit::orientation_word;
using toolkit::OrientationPick;
using toolkit::preset_sheet;
using toolkit::preview_title;
using toolkit::read_sheet;
using toolkit::SheetMm;
using toolkit::size_pick;
using toolkit::SizePick;

// ---------------------------------------------------------------- template state (settings section 2)

using toolkit::kNotChosen;

// filename_maket, filename_maket_path, filename_maket_cut, maketXmm, maketYmm. A cancelled
// template dialog, and a template that cannot be rasterised, keep the state held before the
// dialog opened: section 2 may hold stored sizes that the last raster did not give.
struct TemplateState {
  std::string filename_maket{kNotChosen};
  std::string filename_maket_path{kNotChosen};
  std::string filename_maket_cut{kNotChosen};
  int maketXmm = 0;
  int maketYmm = 0;
  bool operator==(const TemplateState&) const = default;
};

// A chosen template: the path as the dialog gave it, split at its last "/" or "\" into folder
// and file name, with the raster's size in millimetres.
TemplateState chosen_template(std::string_view path, int maketXmm, int maketYmm);
// The state without a template: "НЕ ВЫБРАН" three times, 0, 0.
TemplateState no_template();
using toolkit::template_failure_message;
// "Выбран макет: " + file name after a choice, "Макет: НЕ ВЫБРАН" without a template.
std::string template_label(const TemplateState& state);

// settings_all with items [2][2]..[2][6] set from a choice; item [2][1] (the print flag) is kept.
// Throws std::invalid_argument when settings_all has no section 2 list.
nlohmann::json with_template_chosen(const nlohmann::json& settings_all, const TemplateState& state);
// settings_all with items [2][1]..[2][6] set to 0, "НЕ ВЫБРАН" ×3, 0, 0.
nlohmann::json with_template_removed(const nlohmann::json& settings_all);

// ---------------------------------------------------------------- font dialog and font_record

// font_record: [name, height text, "(r, g, b)", "#rrggbb", TrueType path, int, line-height text].
// ["Arial", "16", "(0, 0, 0)", "#000000", "data\arial.ttf", 0, "6"].
nlohmann::json default_font_record();

// A font button's text: the record's height, ", " and name, each written as Python writes it
// ("16, Arial").
std::string font_button_text(const nlohmann::json& record);

// The colour texts are the toolkit's, shared with Cifron.
using toolkit::hex_text;
using toolkit::parse_hex_color;
using toolkit::rgb_text;
using toolkit::RgbColor;

// The line height the dialog derives from a typed height: the height read as a decimal number,
// divided by 2.2 and truncated ("33" → "14", "110" → "49"); nullopt when the height reads as no
// number (the line-height field keeps its text).
std::optional<std::string> auto_line_height(std::string_view height_text);

// Why a picked font's file (a stored path, "data\arial.ttf" or absolute) cannot be used: "" when
// it is a regular file, else the box text naming the font, the file and the cause.
std::string font_file_problem(const std::string& name, const std::string& path);
// A font picked in the dialog: items 0 and 4 become the name and its TrueType file.
nlohmann::json record_with_font(const nlohmann::json& record, const std::string& name, const std::string& path);
// A colour chosen in the dialog: items 2 and 3 become "(r, g, b)" and "#rrggbb".
nlohmann::json record_with_color(const nlohmann::json& record, const RgbColor& color);
// Return in the height or line-height field: items 1 and 6 take the fields' texts as typed;
// an empty field is not stored (the item keeps its value).
nlohmann::json record_with_fields(const nlohmann::json& record, std::string_view height_text,
                                  std::string_view line_height_text);

// The result of "ОК": a new record, or the message of an "Ошибка" box and the dialog kept.
struct FontConfirmation {
  std::optional<nlohmann::json> record;
  std::string error;  // empty when record is set
};
// The record "ОК" stores: the font combo box's text, the height field's text, items 2, 3 and 5 of
// the current record, the dialog's font_path and the line-height field's text. An empty height or
// line height gives no record but an error message.
FontConfirmation confirm_font_record(const nlohmann::json& record, std::string_view name_text,
                                     std::string_view height_text, std::string_view line_height_text,
                                     std::string_view font_path);

// Working files of the preview and the template raster, in data/ of the working folder.
inline constexpr std::string_view kMaketPicture = "data\\maket_p.png";
inline constexpr std::string_view kSamplePdf = "data\\sample_p.pdf";
inline constexpr std::string_view kSamplePicture = "data\\sample_p.png";
// Resolution of the template raster and of the preview raster.
inline constexpr int kRasterDpi = 300;

}  // namespace imprinta::page_template
