// List reading and PDF production of Imprinta, without a display: the list file and its
// record split, the longest values for the preview, the production run that lays the nine
// text blocks onto one page per record, and the merge of those pages onto the template.
//
// The core works on plain values: the handlers (print_it, read_csv, the preview) read the
// widgets into a ProductionInput, call these functions and write the widgets back. Every
// failure the user must see is a toolkit::UserError carrying a Russian message and the box title
// "Ошибка"; nothing of the core touches Tk. Files lie in the working folder
// (platform::working_dir(): data/, pdf/); stored paths such as "data\arial.ttf" are found
// through platform::resolve. The handlers over the window's State close this header.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imprinta/production/list_lines.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/version.hpp"

namespace doc {
class PdfWriter;
}

namespace imprinta {

// ---------------------------------------------------------------------------------------------
// Messages of the print request (texts shown exactly as the program's own).

// Error box of a print whose result file pdf/Imprinted.pdf cannot be opened for writing.
inline constexpr const char* kResultOpenMessage =
    "Файл Imprinted.pdf уже был создан ранее и он ОТКРЫТ. \n"
    "Закройте этот файл, затем снова нажмите кнопку 'Распечатать в PDF'.";
// The template-choice message, the print's end, its loading screen and the result-file test
// are shared with Cifron: toolkit/print_run.hpp.
// Warning box ("Внимание") of a list whose header has more than five columns.
inline constexpr const char* kTooManyColumnsMessage =
    "В списке обнаружено более пяти групп переменных. Программа поддерживает не более 5 групп.\n\n"
    "Программа все равно загрузит список, но работать будет только с первыми пятью группами.";

// Loading screen of the list choice.
inline constexpr const char* kListLoadingText = "Подождите, пытаюсь прочитать список...";

// The number of list columns the program prints (variable texts 1 to 5).
inline constexpr int kMaxVariableColumns = 5;

// ---------------------------------------------------------------------------------------------
// List file.

// The list state a read gives (filename_csv, list_csv, total_people, modify_time_csv, and
// first_line_csv / total_variable_parametrs describing the header).
struct ListFile {
  std::string filename_csv;                 // the path as given
  ListLines list_csv;                       // every line, header first; each ends in "\n" but possibly the last
  int total_people = 0;                     // the number of lines minus 1
  double modify_time_csv = 0;               // the file's modification time, seconds since the epoch
  std::vector<std::string> first_line_csv;  // the header's fields (the column titles)
  int total_variable_parametrs = 0;         // the header's field count, also above 5
};

// Reads a list file whole: windows-1251 text, lines ending in LF, CR LF or CR (each read as
// one "\n"), the header split. Changes nothing. Throws toolkit::UserError naming the file when it
// is no regular file or cannot be read (the cause in Russian), is saved as UTF-8 (a byte-order
// mark, or letters beyond ASCII that all are UTF-8), holds a byte windows-1251 leaves
// undefined, or holds no line at all.
ListFile read_list_file(const std::string& path);

// The number of columns of the list: the header's field count (0 without lines). Only the
// first min(count, 5) fields of any record are printed.
int header_column_count(const ListLines& list_csv);

// Splits one line into its fields: white space stripped from both ends of the line, cut at
// every ";", every apostrophe removed. Never empty: a blank line gives one empty field.
std::vector<std::string> load_variable(std::string_view line);

// The number of variable rows a header of `column_count` fields fills: min(count, 5).
int variable_row_count(int column_count);

// The modification time of a file in seconds since the epoch; nullopt when it cannot be read.
std::optional<double> file_modify_time(const std::string& path);

// Whether the list must be read again before a print: its file time differs from
// `modify_time_csv`, or the file is gone (the read then reports it).
bool list_file_changed(const std::string& filename_csv, double modify_time_csv);

// ---------------------------------------------------------------------------------------------
// Longest values.

struct LongestValues {
  std::array<std::string, kMaxVariableColumns> max_variable;  // max_variable_1 … max_variable_5
  // The fields of the record split last (first_line_csv afterwards); nullopt when no record
  // was split and the list state stays as it was.
  std::optional<std::vector<std::string>> last_split;
};

// For each column k = 1 to 5 with k ≤ column_count: the first value of the greatest length
// (in characters) among the records' field k; empty text for the other columns. Writes the
// console lines of the search to `console`; changes nothing else.
LongestValues search_max_variable(const ListLines& list_csv, int total_people, int column_count, std::ostream& console);

// ---------------------------------------------------------------------------------------------
// Production run.

// One text block's font_record.
struct BlockFont {
  std::string name = "Arial";            // [0] font name, also the family it is registered under
  std::string height = "16";             // [1] size in points, whole-number text
  std::string color_rgb = "(0, 0, 0)";   // [2] "(r, g, b)"
  std::string color_hex = "#000000";     // [3] "#rrggbb", not read by the run
  std::string file = "data\\arial.ttf";  // [4] TrueType file as stored
  int number = 0;                        // [5] carried unchanged
  std::string line_height = "6";         // [6] millimetres, decimal text
  bool operator==(const BlockFont&) const = default;
};

// A font_record of the settings document ([name, height, "(r, g, b)", "#rrggbb", file, int,
// line height]) as the run reads it: texts as they stand, numbers as their decimal text, a
// missing item empty (the run then names it as not given). Changes nothing.
BlockFont block_font(const nlohmann::json& record);

// One text block's row: its text, alignment code and position entries.
struct BlockInput {
  std::string text;         // blocks 1–4: the text box's content as it returns it ("…\n"); unused for 5–9
  std::string align = "C";  // "C" centred across the page, "L" from X
  std::string x_mm = "0";   // entry texts, millimetres from the page's left and top edges
  std::string y_mm = "50";
};

// Everything a production run reads, taken from the widgets and the program state when the
// run starts (in a print: after the list freshness check and the settings save).
struct ProductionInput {
  std::string mode = "print";      // "sample" (preview, first record) or "print" (the result)
  std::string page_sizeX = "210";  // page_sizeX_tf, page_sizeY_tf: whole millimetres as typed
  std::string page_sizeY = "297";
  std::array<BlockInput, 9> blocks;    // index n−1 is text_block n (1–4 fixed, 5–9 variable 1–5)
  std::array<BlockFont, 9> font_list;  // index n−1 is block n's font_record
  ListLines list_csv;                  // the list's lines, header first
  int total_people = 0;
  std::string filename_maket{toolkit::kNotChosen};  // template PDF path, or "НЕ ВЫБРАН"
  bool maket_vopros = false;                        // the result carries the template
  int maketXmm = 210;                               // template size from its raster, whole millimetres
  int maketYmm = 297;
  bool max_variable_enabled = true;  // the longest-values option (used by the preview only)
  std::array<std::string, kMaxVariableColumns> max_variable;
  std::string version = toolkit::kVersion;
};

struct ProductionResult {
  std::filesystem::path output;  // data/sample_p.pdf or pdf/Imprinted.pdf
  int pages = 0;
  // first_line_csv after the run: the fields of the record split last; nullopt without records.
  std::optional<std::vector<std::string>> last_split;
};

// Throws toolkit::UserError(toolkit::kNoTemplateMessage) when the template option is on without a chosen
// template in a print; does nothing in a preview.
void check_template_choice(const ProductionInput& input);

// Throws toolkit::UserError when pdf/Imprinted.pdf of the working folder exists and cannot be
// written: kResultOpenMessage, or for a folder in its place or a read-only disk a message
// naming the file and that cause.
void check_result_file();

// The pages a print of `input` writes: one per record the list holds, at least one.
long long result_pages(const ProductionInput& input);
// Throws toolkit::UserError ("Ошибка") when a print of `input` would exceed
// toolkit::kMaxResultPages pages, or its estimated size (the template counted once) the free
// space of pdf/ and data/. Reads the disks' free space only; writes nothing.
void check_job_limits(const ProductionInput& input);

// The production run (print_pdf). "sample": the first record's page (or the only page of a
// list without records) with the template raster data/maket_p.png under the texts when a
// template is chosen, written to data/sample_p.pdf. "print": the checks above, then one page
// per record, written to pdf/Imprinted.pdf, through data/Imprinted_.pdf and the template
// merge when maket_vopros is on. Writes the run's console lines to `console`; creates data/
// and pdf/ when missing. Every file is written whole through a temporary file, so a failure
// leaves earlier results untouched; it throws toolkit::UserError naming the cause.
ProductionResult print_pdf(const ProductionInput& input, std::ostream& console);
// The same, a print calling `progress` after every page: toolkit::PrintStopped, thrown there
// when the user stopped it, leaves the run before anything is written.
ProductionResult print_pdf(const ProductionInput& input, std::ostream& console, toolkit::PrintProgress& progress);
// The same, the run's writer left in `writer`: a print stopped while cairo finishes the document
// lets cairo run out there, so the caller shows its box first and frees the writer after it.
ProductionResult print_pdf(const ProductionInput& input, std::ostream& console, toolkit::PrintProgress& progress,
                           std::unique_ptr<doc::PdfWriter>& writer);

// ---------------------------------------------------------------------------------------------
// Template merge.

// Where the template's page lands on a sheet, in whole PDF points.
struct SheetPlacement {
  int sheet_width = 0;   // trunc(W / 10 * 72 / 2.54)
  int sheet_height = 0;  // the same from H
  int tabX = 0;          // trunc((sheet width − template width) / 2), toward zero
  int tabY = 0;          // the same upwards
};

// The sheet size and the template's offsets for a W x H mm sheet and a template page whose
// media box ends at (template_right, template_top) points.
SheetPlacement template_placement(int width_mm, int height_mm, double template_right, double template_top);

// Where the preview draws the template raster so that it stands where and as large as the
// merge puts the page: the media box's corner at (tabX + left, tabY + bottom) points on the
// sheet, the box's exact size; given in points from the top-left corner of the W x H mm page
// the texts are laid on (the text page, merged at the sheet's lower-left corner).
struct PreviewPlacementPt {
  double x = 0, y = 0, width = 0, height = 0;
};
PreviewPlacementPt template_preview_placement(int width_mm, int height_mm, double left, double bottom, double right,
                                              double top);

// Lays every page of `text_layer` over page 1 of `template_pdf`, centred on a blank W x H mm
// sheet, and writes `result` (skleyka_pdf). Changes only `result`; throws toolkit::UserError when
// the template or the text layer cannot be read or the result cannot be written. A print's
// `progress` is ticked as it goes (toolkit::PrintStopped: `result` as it was).
void skleyka_pdf(const std::filesystem::path& template_pdf, const std::filesystem::path& text_layer,
                 const std::filesystem::path& result, int width_mm, int height_mm,
                 toolkit::PrintProgress* progress = nullptr);

}  // namespace imprinta
