// The settings document of Imprinta: the default document, its exact text form, safe
// writing, reading with a damaged-file fallback, the conversions of older documents, the
// repair of missing template and list files, the document a save builds from the window,
// and the rules of user settings files. Everything here works on plain values; the load
// plans in stages on them (SettingsLoad), and the widget side applies the plans.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/base/dialogs.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/version.hpp"

namespace imprinta::settings {

// ---------------------------------------------------------------- names and texts

inline constexpr std::string_view kWorkingFile = "settings-i.isf";
// The working file set aside when it cannot be used.
inline constexpr std::string_view kDamagedSuffix = toolkit::kDamagedSuffix;
using toolkit::kNotChosen;
inline constexpr std::string_view kProgramVersion = toolkit::kVersion;
inline constexpr std::string_view kDefaultSetupMode = "light";
inline constexpr std::string_view kAlignFree = "Произвольное";
inline constexpr std::string_view kAlignCentred = "По центру";
inline constexpr std::string_view kFontListTitle = "Список параметров написания всех элеменов";
inline constexpr std::string_view kUserFileExtension = ".isf";

inline constexpr int kFixedBlocks = 4;     // text blocks 1..4, rows [3][1..4]
inline constexpr int kVariableBlocks = 5;  // text blocks 5..9, rows [5][1..5]

// ---------------------------------------------------------------- the document

// A fresh default font record: "Arial", "16", "(0, 0, 0)", "#000000", "data\arial.ttf", 0, "6".
nlohmann::json default_font_record();
// The default fixed row n (1..4): "\n", "По центру", "0", Y "10".."40", default record.
nlohmann::json default_fixed_row(int n);
// The default variable row k (1..5): "НЕ ВЫБРАН", "По центру", "0", Y "50".."90", default record.
nlohmann::json default_variable_row(int k);
// The filler row a save writes for a variable row no list column fills (Y "50").
nlohmann::json filler_variable_row();
// The default document of eight sections, every row and record a list of its own.
nlohmann::json default_settings(std::string_view version = kProgramVersion,
                                std::string_view setup_mode = kDefaultSetupMode);

// The document's text form: one line, ", " between items, ASCII only. Throws
// std::domain_error / std::invalid_argument for values that have no text form. Files are
// written by toolkit::write_settings_file.
std::string settings_text(const nlohmann::json& document);
// The one writer of settings files (temporary file and rename), shared with Cifron.
using toolkit::write_settings_file;

// Makes the default document the new settings_all, then writes it to file_settings and prints
// "Запись настроек по-умолчанию прошла успешно!". Throws toolkit::UserError when the write fails
// (settings_all already holds the defaults then).
void create_settings_file(nlohmann::json& settings_all, const std::string& file_settings,
                          std::string_view version = kProgramVersion, std::string_view setup_mode = kDefaultSetupMode,
                          std::ostream& console = std::cout);

// ---------------------------------------------------------------- reading

// The version text read as a decimal number ("1.7" → 1.7, "1.10" → 1.1); nullopt when it is none.
std::optional<double> version_number(std::string_view version);
// Documents of version 1.6 and older hold bold/italic flags in items 4 and 5 of a font record.
bool has_flag_font_records(double version);
// Documents of version 1.5 and later carry the list file time in [4][7].
bool has_list_time(double version);

// Checks that a parsed document has the shape the load reads (eight sections; the items the
// load reads present and of a usable type) and gives every short, missing or malformed row
// of sections 3 and 5 its default row. Returns "" when the document is usable, else a Russian
// description of the first fault; the document is changed only when it is usable. Each row
// replaced is named in a console line.
std::string check_and_complete(nlohmann::json& document, std::ostream& console = std::cout);

// Reads and checks a settings file (the file's bytes are windows-1251 text, as the programs
// write only ASCII). Throws toolkit::UserError naming the file when it cannot be read, is not
// JSON or has the wrong shape; the file is not changed.
nlohmann::json read_settings_file(const std::string& path, std::ostream& console = std::cout);

using WorkingDocument = toolkit::WorkingDocument;
// Reads the working file; when it is damaged it is renamed to the first free of
// path + ".bad", ".bad-2", …, the default document is written in its place and used, and `problem` says so. A file that
// is missing is taken as damaged too (the start-up creates it before the load). A folder, a pipe or a device of that
// name is left where it is: the defaults are used and `problem` says why the file can be neither read nor written.
WorkingDocument read_working_settings_file(const std::string& path, std::string_view version = kProgramVersion,
                                           std::string_view setup_mode = kDefaultSetupMode,
                                           std::ostream& console = std::cout);

// The fallback for a damaged working file: renamed to the first free of path + ".bad",
// ".bad-2", …, the default document written in its place; `problem` (the fault found) is
// completed with what was done.
WorkingDocument set_working_file_aside(const std::string& path, std::string problem,
                                       std::string_view version = kProgramVersion,
                                       std::string_view setup_mode = kDefaultSetupMode,
                                       std::ostream& console = std::cout);

// Whether a colour text is one Tk takes as the programs write it: "#rrggbb".
bool is_colour_text(std::string_view colour);

// ---------------------------------------------------------------- font records

// Weight and slant words of a block's font button.
struct FontStyle {
  std::string weight;  // "bold" or "normal"
  std::string slant;   // "italic" or "roman"
};
// "bold" when width_value is the number 1 (or true), "italic" likewise for slant_value; any
// text, "1" and a file path included, counts as off.
FontStyle font_width_slant(const nlohmann::json& width_value, const nlohmann::json& slant_value);

// Converts one record of a 1.6-or-older document by its name and its bold/italic flags
// ("Arial" 1/1 → "Arial Bold Italic", "data\arialnbi.ttf", …); items other than 0 and 4 stay.
// Returns whether it changed. Already converted records and other names match no row.
bool convert_flag_font_record(nlohmann::json& record);
// Converts records [3][1..4][4] and [5][1..5][4] of a document; returns how many changed.
int convert_flag_font_records(nlohmann::json& document);
// For documents above 1.6: "Arial", "Arial Bold", "Arial Italic" and "Times" get the
// programs' own font files; any other name keeps its path.
void fix_font_path_by_name(nlohmann::json& record);

// The record of text block 1..9 inside the document ([3][n][4] or [5][n-4][4]).
nlohmann::json& block_font_record(nlohmann::json& document, int block);

// What one restored text block shows (fixed blocks 1..4, variable blocks 5..9).
struct BlockView {
  int block = 0;
  std::optional<std::string> text;        // fixed blocks: the text box content; variable: none
  std::optional<int> align_index;         // 0 "Произвольное", 1 "По центру"; none for another word
  std::optional<std::string> align_code;  // "L" / "C" with align_index
  std::optional<std::string> x_text;      // "Произвольное" only: X entry set normal with this text
  std::string y_text;
  std::string button_text;                  // "16, Arial"
  std::optional<FontStyle> button_font;     // documents of 1.6 and older: (default family, 9, weight, slant)
  std::string color;                        // "#rrggbb" of the colour mark
  bool font_checked = false;                // the font file check ran (font_status)
  std::optional<std::string> missing_font;  // the stored name of a font file that is missing
};
// Restores block `block` from its row (its record is changed in place: a missing font file
// becomes "Arial" with "data\arial.ttf"; above 1.6 the path fix by name). `check_fonts` says
// whether the font check runs (documents above 1.6 for fixed blocks, always for variable ones).
BlockView restore_block(nlohmann::json& row, int block, double version, bool check_fonts,
                        const std::function<bool(const std::string&)>& font_exists);
// The info box of a missing font file: title "Инфо" and its text.
std::pair<std::string, std::string> missing_font_notice(const std::string& font_name);
// "Выбранный 5й шрифт не существует, заменяю на Arial".
std::string missing_font_console_line(int block);

// ---------------------------------------------------------------- paths

// Splits a path at its last "/" or "\" into folder and file name (drive and share roots kept).
using text::split_folder_file;
// Whether a file or folder exists at a stored path; false for "".
using platform::stored_path_exists;
// The modification time of a stored list path in seconds since 1970 (seconds + ns / 1e9, the
// same value the list reader records). Throws toolkit::UserError naming the file when it cannot be read.
double list_file_time(const std::string& stored);

// ---------------------------------------------------------------- template and list repair

// The template file dialog of the load and the template choice.
tk::FileDialogRequest template_dialog_request();

// The template step of a load: what is shown and kept, driven by the user's answers.
// Start it with the stored flag, path and whether that path exists; then, while step() is
// ask, call answer(yes); while it is choose_file, call chosen(path or "" when cancelled).
class TemplateRepair {
 public:
  enum class Step { done, ask, choose_file };
  TemplateRepair(int stored_flag, std::string stored_path, bool file_exists);

  Step step() const { return step_; }
  // The question box: title "ВНИМАНИЕ: Файл макета не найден" and its text naming the file.
  std::string question_title() const;
  std::string question_text() const;
  void answer(bool yes);
  void chosen(const std::string& path);
  // The kept or chosen template could not be rasterised: it is left out for this run (the
  // code stays, so a stored template that merely failed to open is not written away).
  void unreadable();

  bool stored() const { return stored_; }  // a template path was stored
  bool dropped() const;                    // no template after the step
  bool rasterise() const;                  // done and filename_maket is to be rasterised
  int error() const { return error_; }     // 0, 1 or 2
  int maket_vopros() const;                // the print-template option after the step
  const std::string& filename_maket() const { return filename_maket_; }
  const std::string& filename_maket_path() const { return filename_maket_path_; }
  const std::string& filename_maket_cut() const { return filename_maket_cut_; }
  // maket_lb: "Макет: " + name (or "НЕ ВЫБРАН"), the caption the rest of the program writes.
  std::string label() const;
  bool show_cancel_icon() const;  // done with a template kept or chosen

 private:
  Step step_ = Step::done;
  bool stored_ = false;
  int stored_flag_ = 0;
  int error_ = 0;
  std::string filename_maket_;
  std::string filename_maket_path_;
  std::string filename_maket_cut_;
  void drop();
  void take(const std::string& path);
};

// Writes the template section after a repair: error 1 → [2][2..6] from the values, [2][1]
// kept; error 2 → "НЕ ВЫБРАН" three times, the sizes, [2][1] = 0; other codes change nothing.
// Returns whether the document changed (and must be written).
bool apply_template_repair(nlohmann::json& document, int error, const std::string& filename_maket,
                           const std::string& filename_maket_path, const std::string& filename_maket_cut,
                           long long maketXmm, long long maketYmm);

// The list question box: title "ВНИМАНИЕ: Файл CSV не найден" and its text.
std::pair<std::string, std::string> list_question();

// The variable rows the save reads and the load restores for a list whose header has
// `header_columns` columns: at most five.
int variable_row_count(int header_columns);

// ---------------------------------------------------------------- the load

// What the load reads of the page section.
struct PageView {
  std::optional<int> size_index;  // 0 "А4", 1 "А3", 2 "Свой размер"; none for another word
  int orientation_index = 0;      // 0 "Портретная", 1 otherwise
  long long width = 0;            // both entries end disabled
  long long height = 0;
};
PageView page_view(const nlohmann::json& document);

// A console text or a box of the load. The window shows them in the order the load gives them.
struct LoadMessage {
  enum class Kind { console, info, error };
  Kind kind = Kind::console;
  std::string title;  // boxes only
  std::string text;   // a console text as written, its line ends included
};

// The template variables the template step leaves (filename_maket, its folder and name,
// maket_vopros).
struct TemplateView {
  std::string filename_maket;
  std::string filename_maket_cut;
  std::optional<std::string> filename_maket_path;  // only when a template path was stored
  int maket_vopros = 0;
};

// What the window sets of a load since the last plan. The window applies it in this order:
// the messages; settings_all, then font_list[1..9] bound to its block records (the same
// records); the list names, the settings version, the page, the template variables, its caption
// (maket_lb), its size (maketXmm, maketYmm), the cancel icon; the blocks and then the font buttons'
// texts; the list time (modify_time_csv); the list state cleared; the list caption (csv_lb); the
// longest-values option, the set-up mode; last the preview. Unset fields change nothing.
struct LoadPlan {
  std::vector<LoadMessage> messages;
  nlohmann::json settings_all;                           // the document as the load holds it now
  std::optional<std::array<std::string, 3>> list_names;  // filename_csv, its folder, its file name
  std::optional<std::string> settings_version;
  std::optional<PageView> page;
  std::optional<TemplateView> template_view;
  std::optional<std::string> template_label;
  std::optional<std::pair<long long, long long>> template_size;
  std::optional<bool> cancel_icon;  // true: shown (in place of one shown before); false: removed when shown
  std::vector<BlockView> blocks;
  std::vector<std::pair<int, std::string>> font_button_texts;  // block, "16, Arial": after its record changed
  std::optional<double> modify_time_csv;
  // No list is chosen any more: the list state as at a start without a list (filename_csv and
  // its parts "НЕ ВЫБРАН", no lines, no records, no variable rows, print_btn disabled).
  bool clear_list = false;
  std::optional<std::string> list_label;
  std::optional<bool> max_variable;  // checkbutton_max_variable_enabled
  std::optional<std::string> setup_mode;
  // refresh: mode "sample" and refresh_sample (a load cut short at the list question); finish:
  // replace_paper_size_ico first (the end of a full load). A failure is shown, the load is over.
  enum class Preview { none, refresh, finish };
  Preview preview = Preview::none;
};

struct LoadReport {
  int error = 0;           // the template repair code the load acted on
  bool rewritten = false;  // the document was written back to file_settings
  bool ended_at_list_question = false;
  bool list_read = false;
  bool list_dropped = false;  // the stored list could not be read and is no longer chosen
  int variable_rows = 0;      // variable blocks restored
  int converted_records = 0;  // older font records converted
};

// read_and_load_all_settings over an already read document, in stages: the load plans on
// plain values up to the next thing only the window can do (a question, a file dialog, the
// template raster, the list read), the window applies the plan so far (take_plan) and does it,
// and hands the outcome back; then the load plans on. Loop: apply take_plan(); while
// question() is not none, answer it and apply take_plan() again.
//
// The document is checked first (one that fails throws toolkit::UserError before anything is
// asked or written). Missing template and list files are asked about; a template repair is
// written back to file_settings (a failed write is shown, the load goes on). A stored list
// that cannot be read is told in its box and dropped (section 4 "НЕ ВЫБРАН"), and the working
// file is rewritten without it. Older font records are converted whether a list is stored or not.
class SettingsLoad {
 public:
  enum class Question {
    none,              // the load is over
    template_missing,  // ask_yes_no(question_title(), question_text()), then answer(yes)
    template_file,     // open_file(template_dialog_request()), then chosen(path or "")
    template_raster,   // refresh_maket_img(300) of filename_maket, then rasterised(maketXmm, maketYmm) or failed()
    list_missing,      // ask_yes_no(question_title(), question_text()), then answer(yes)
    list_file,         // the loading screen cleared, choose_csv_file, then list_chosen(filename_csv after it)
    list_read,         // read_csv(list_file()), then list_read(the variable rows it built) or failed()
    longest_values,    // search_max_variable (the list was read before the option was set), then searched()
  };

  // The document's check writes its lines to `checking` at once.
  SettingsLoad(std::string file_settings, nlohmann::json document, std::ostream& checking);

  Question question() const { return question_; }
  std::string question_title() const;
  std::string question_text() const;
  const std::string& list_file() const { return filename_csv_; }
  // What the window sets before it does what question() asks (or, at the end, at all).
  LoadPlan take_plan();

  // The outcomes. `settings_all` is the document as the window holds it afterwards: the list
  // dialog saves the settings, and a list read records the list's time in them.
  void answer(bool yes);
  void chosen(const std::string& path);  // the template file dialog
  void rasterised(long long maketXmm, long long maketYmm);
  void list_chosen(const std::string& filename_csv, const nlohmann::json& settings_all);
  void list_read(int rows_built, const nlohmann::json& settings_all);
  // The template raster or the list read failed: the failure is shown and the load goes on.
  void failed(const std::exception& failure, const nlohmann::json& settings_all);
  void searched();

  const LoadReport& report() const { return report_; }

 private:
  void console(const std::string& line);
  void start_template();
  void show_template();
  void template_asked();
  void template_done();
  void restore_and_show(nlohmann::json& row, int block, bool check_fonts);
  void fixed_blocks();
  void check_converted_fixed_fonts();
  void list_stored();
  void drop_list();
  void finish();
  void write_back();

  std::string file_settings_;
  nlohmann::json all_;
  LoadPlan plan_;
  Question question_ = Question::none;
  LoadReport report_;
  double version_ = 0;
  bool flag_records_ = false;
  std::optional<TemplateRepair> repair_;
  long long maketXmm_ = 0, maketYmm_ = 0;
  std::string filename_csv_;
  std::string filename_csv_cut_stored_;
};

// The box of a failure the load goes on after: a toolkit::UserError with its own title and text,
// anything else as "Ошибка" with `context` before its text.
LoadMessage failure_box(const std::exception& failure, const std::string& context);

// ---------------------------------------------------------------- the save

// The window's values that a save reads, texts exactly as the widgets return them.
struct FixedRowValues {
  std::string text;   // the text box from its first character to its end (ends in "\n")
  std::string align;  // the alignment combo box's text
  std::string x;
  std::string y;
};
struct VariableRowValues {
  std::string align;
  std::string x;
  std::string y;
};
struct WindowValues {
  std::string version{kProgramVersion};
  std::string page_size, page_orientation, page_x, page_y;
  bool maket_vopros = false;
  std::string filename_maket{kNotChosen};
  long long maketXmm = 0, maketYmm = 0;
  std::array<FixedRowValues, 4> fixed;
  std::string filename_csv{kNotChosen};
  double modify_time_csv = 0;  // the list file's present time (list_file_time) when a list is chosen
  nlohmann::json first_line_csv = nlohmann::json::array();
  long long total_variable_parametrs = 0;
  long long total_people = 0;
  // The variable rows that exist: rows 1..variable_row_count(header columns), no more.
  std::vector<VariableRowValues> variable;
  std::array<nlohmann::json, 9> fonts;  // font_list[1..9] as held
  bool max_variable = true;
  std::string setup_mode{kDefaultSetupMode};
};
// The program-wide values a save sets besides settings_all.
struct SavedDocument {
  nlohmann::json document;
  long long maketXmm = 0, maketYmm = 0;  // 0 and 0 without a template
  double modify_time_csv = 0;            // 0 without a list
};
// The document read_and_save_all_settings builds from the window's values.
SavedDocument build_settings_document(const WindowValues& values);

// ---------------------------------------------------------------- user files and reset

// The save and open dialogs of user settings files ("Сохранить файл", "Открыть файл настроек",
// samples/, "Файл настроек" *.isf).
tk::FileDialogRequest user_save_request();
tk::FileDialogRequest user_open_request();
// The path a user save writes: the chosen one when it ends exactly in ".isf" (case counts),
// else the chosen one + ".isf" (second: whether it was appended).
std::pair<std::string, bool> user_settings_path(const std::string& chosen);
// Whether loading a document of this version shows the "Инфо" notice (versions differ as texts).
bool shows_version_notice(std::string_view settings_version, std::string_view version = kProgramVersion);

// Message texts of the user files and of the reset.
std::pair<std::string, std::string> no_list_error();          // "ОШИБКА" box of a save without a list
std::pair<std::string, std::string> version_notice();         // "Инфо" box of another version
std::pair<std::string, std::string> reset_question();         // "Подтвержение операции"
std::pair<std::string, std::string> reset_done_notice();      // "Сброс настроек" / done
std::pair<std::string, std::string> reset_declined_notice();  // "Сброс настроек" / cancelled

// What a confirmed reset does before it reloads the window.
struct ResetSteps {
  bool flag_cancel_icon = false;          // a template is chosen: icon_delete_status "on"
  bool destroy_variable_section = false;  // a list is chosen: variable_parametr_frame and line_variable
};
ResetSteps reset_steps(const std::string& filename_maket, const std::string& filename_csv);

}  // namespace imprinta::settings
