// The settings document of Cifron: the default document and its exact text form, reading with
// its damage check (nothing changes before a document passes it), the conversions of older
// documents, the save from a plain snapshot of the window's values, and the load as a plan: a
// plain record of what every widget and variable gets, made after the questions of a missing
// template have been answered. Everything here works on plain values; the widget side fills a
// SettingsSnapshot from the widgets and applies a LoadPlan to them.
#pragma once

#include <array>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cifron/program_values.hpp"
#include "toolkit/base/dialogs.hpp"
#include "toolkit/colour.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/version.hpp"

namespace cifron::settings {

// ---------------------------------------------------------------- names and texts

inline constexpr std::string_view kWorkingFile = "settings-c.csf";
inline constexpr std::string_view kDamagedSuffix = toolkit::kDamagedSuffix;
using toolkit::kNotChosen;
inline constexpr std::string_view kProgramVersion = toolkit::kVersion;
inline constexpr std::string_view kDefaultSetupMode = "full";
inline constexpr std::string_view kUserFileExtension = ".csf";
inline constexpr std::string_view kSamplesFolder = cifron::kSamplesFolder;
inline constexpr std::string_view kYes = "да";
inline constexpr std::string_view kNo = "нет";
using cifron::kModeTemplateOnly;
using cifron::kModeWholeSheet;
// The font a missing or unknown font is replaced by.
inline constexpr std::string_view kFallbackFontName = "Arial";
inline constexpr std::string_view kFallbackFontPath = "data\\arial.ttf";

// ---------------------------------------------------------------- the document

// The default document of nine sections (element 0.1 `version`, 8.1 `setup_mode`); each call
// builds new lists. Its text form is 1684 bytes for "1.7" and "full".
nlohmann::json default_settings(std::string_view version = kProgramVersion,
                                std::string_view setup_mode = kDefaultSetupMode);

// The document's text form: one line, ", " between items, ASCII only.
std::string settings_text(const nlohmann::json& document);

// Makes the default document the new settings_all, writes it to file_settings and prints
// "Запись настроек по-умолчанию прошла успешно!". Throws toolkit::UserError when the write fails
// (settings_all already holds the defaults then).
void create_settings_file(nlohmann::json& settings_all, const std::string& file_settings,
                          std::string_view version = kProgramVersion, std::string_view setup_mode = kDefaultSetupMode,
                          std::ostream& console = std::cout);

// ---------------------------------------------------------------- reading

// The version text read as a decimal number ("1.7" → 1.7, "1.10" → 1.1); nullopt when it is none.
std::optional<double> version_number(std::string_view version);
// Element 2.5 holds the font file's path from version 1.7 on; older documents hold a bold flag.
bool has_font_path(double version);
// Documents of exactly version "1.0" have no grouped layout: their element 5.4 is never read.
bool reads_grouping(std::string_view settings_version);

// Whether Tk takes the text as a colour in the form the documents use: "#rgb", "#rrggbb",
// "#rrrgggbbb" or "#rrrrggggbbbb".
bool is_colour_text(std::string_view colour);

// "" when the load can use the document, else a Russian description of the first fault: not
// nine lists; an element the load reads (as the document's own values decide) missing or of
// the wrong kind. Texts: 1.2, 1.4, 2.1, 2.5; a decimal as text: 0.1; whole numbers: 1.5, 1.6;
// a colour: 2.4; texts or numbers: the entries' and the options' elements, and 5.4 when 5.1
// is "да" in a document of a version other than "1.0". 5.5 and 8.3 may be absent.
std::string check_document(const nlohmann::json& document);

// Reads and checks a settings file (windows-1251 bytes). Throws toolkit::UserError naming the file
// when it cannot be read, is not JSON or fails the check; nothing else changes.
nlohmann::json read_settings_file(const std::string& path);

// Reads the working file; a damaged or missing one is renamed to the first free of
// path + ".bad", ".bad-2", … and the defaults are written in its place and used, with `problem`
// saying so for an "Ошибка" box. A folder, a pipe or a device of that name stays: the
// defaults are used, `problem` says why.
toolkit::WorkingDocument read_working_settings_file(const std::string& path = std::string(kWorkingFile),
                                                    std::string_view version = kProgramVersion,
                                                    std::string_view setup_mode = kDefaultSetupMode,
                                                    std::ostream& console = std::cout);

// ---------------------------------------------------------------- values of the load

// The font a load takes from elements 2.1 and 2.5.
struct FontChoice {
  std::string font_name;
  std::string font_path;
  bool missing = false;  // replaced by Arial: the "Инфо" notice names the stored font
};
// The older documents' pair (name, bold flag) as a font and its file: "Arial"/"да" → "Arial
// Bold", "data\arialbd.ttf"; "Arial"/"нет" → "Arial", "data\arial.ttf"; "Times"/"да" →
// "Times New Roman Bold", "data\timesbd.ttf"; "Times"/"нет" → "Times New Roman",
// "data\times.ttf"; nullopt for any other pair.
std::optional<std::pair<std::string, std::string>> older_font(std::string_view name, std::string_view flag);
// The font of a document of `version`: for 1.7 and up the stored pair, or Arial when nothing
// exists at the stored path (`exists`); for older ones the table above, or Arial for a pair it
// does not hold.
FontChoice load_font(const std::string& name, const std::string& path_or_flag, double version,
                     const std::function<bool(const std::string&)>& exists);
// The "Инфо" box of a replaced font: title and text naming the stored font.
std::pair<std::string, std::string> missing_font_notice(const std::string& font_name);

// font_color_RGB of a colour: "(255, 0, 0)" for "#ff0000"; "" for a text that is no colour.
// The toolkit's, which the option handlers use too.
using toolkit::rgb_text;

// Whether a stored path names a file or a folder here; false for "".
using platform::stored_path_exists;
// The folder and file name of a template path ("D:/work/maket.pdf" → "D:/work", "maket.pdf").
using text::split_folder_file;

// ---------------------------------------------------------------- the load

// The question box of a missing template: title "ВНИМАНИЕ: Файл макета не найден" and its text.
std::pair<std::string, std::string> template_question(const std::string& stored_path);

// What the load needs besides the document.
class LoadServices {
 public:
  virtual ~LoadServices() = default;
  // The question and the open dialog of a missing template.
  virtual tk::Dialogs& dialogs() = 0;
  virtual std::ostream& console() = 0;
  // Whether a file or folder exists at a stored path (stored_path_exists).
  virtual bool exists(const std::string& stored_path) = 0;
  // refresh_maket_img(300) of the template `filename_maket`: its raster, crop_size_mm and the
  // print button; returns (maketXmm, maketYmm). Throws when it cannot open or rasterise it.
  virtual std::pair<long long, long long> rasterise_template(const std::string& filename_maket) = 0;
};

// A box the widget side shows once the plan is applied ("Инфо" notices, "Ошибка" boxes).
struct Notice {
  std::string kind;  // "info" or "error"
  std::string title;
  std::string message;
};

// An entry as the load leaves it: made normal, its text replaced by `text` (the stored value
// as its text, or "" when the entry's digit filter refuses it), then put in its state.
struct EntryPlan {
  std::string text;
  bool normal = true;
};

// Everything a load sets. Apply it in this order: variables and entries, then the states;
// the combobox indices by `current` (which runs no handler); then replace_paper_size_ico, the
// cancel icon, the notices. The preview is not refreshed by the load: its callers do that.
struct LoadPlan {
  nlohmann::json settings_all;  // the document as the load leaves it (2.1, 2.5 and section 1)
  std::string settings_version;
  int error = 0;           // the repair code this load acted on (0, 1, 2); no program-wide code
  bool rewritten = false;  // the repaired document was written back to file_settings

  // Section 1, the template.
  std::string filename_maket;
  std::string filename_maket_cut;
  std::optional<std::string> filename_maket_path;  // set by a repair only, else left as it was
  long long maketXmm = 0, maketYmm = 0;
  std::string maket_vopros;  // "да" with a template, else "нет"
  std::string maket_lb;      // "Макет квитанции: " + file name or "НЕ ВЫБРАН"
  bool cancel_icon = false;  // true: show it (replacing one shown); false: remove one shown
  bool template_chosen() const { return filename_maket != kNotChosen; }
  // Section 1 as the document has it, when its template was left out because it could not be
  // drawn: saves keep it until the user chooses or removes a template.
  std::optional<nlohmann::json> kept_template_section;

  // Section 2, the font (font_name_combobox shows font_name; font_color_canvas gets the HEX colour).
  std::string font_name, font_path, font_color_HEX, font_color_RGB;
  std::string font_size;  // font_size_tf (never disabled)

  // Section 3, the series: the three entries and their three labels share `normal`.
  std::string seriya_vopros;
  EntryPlan seriya_name, seriya_posX_mm, seriya_posY_mm;  // seriya_posX_mm/Y_mm variables too

  // Section 4, the numbers (always normal; number_posX_mm/Y_mm variables too).
  std::string first_number, end_number, total_digits, number_posX_mm, number_posY_mm;

  // Section 5. The copy entries' `normal` also holds for their labels and for
  // checkbutton_type_numeration and lb_type_numeration.
  std::string type_numeration_vopros, duplicat_vopros, group_vopros;
  EntryPlan total_duplicat_onX, total_duplicat_onY;
  bool group_normal = false;  // lb_group, checkbutton_group

  // Section 6 (number_copy_lb shares the entry's state).
  std::string number_copy_vopros;
  EntryPlan number_copy;

  // Section 7 (page_sizeX_lb, page_sizeY_lb share the entries' state).
  EntryPlan page_sizeX, page_sizeY;
  std::optional<int> page_size_index;  // 0 "А4", 1 "А3", 2 "Свой размер"; none: selection stays
  int page_orientation_index = 0;      // 0 "Портретная", 1 "Альбомная"
  std::string page_orientation;        // "P" or "L"

  // Section 8.
  std::string setup_mode, mode_preview;
  bool disable_mode_preview = false;  // mode_preview_checkbutton disabled; else its state stays
  std::string crop_vopros;
  bool crop_normal = false;  // lb_crop, checkbutton_crop (composition::crop_marks_available)

  std::vector<Notice> notices;
};

// read_and_load_all_settings over a parsed document (one that fails check_document throws
// toolkit::UserError before anything is asked or written): asks about a missing
// template through `services`, rasterises a present one, converts the font, writes a repaired
// section 1 back to file_settings (a failed write becomes an "Ошибка" notice) and returns what
// the widgets get. A template that cannot be rasterised is left out for this run, with an
// "Ошибка" notice naming it; the document then keeps naming it. Console lines as the load
// prints them.
LoadPlan plan_load(nlohmann::json document, const std::string& file_settings, LoadServices& services);

// ---------------------------------------------------------------- the save

// The window's values a save reads, texts exactly as the widgets and variables hold them.
struct SettingsSnapshot {
  std::string version{kProgramVersion};
  std::string maket_vopros{kNo};
  std::string filename_maket{kNotChosen};
  long long maketXmm = 0, maketYmm = 0;
  std::string font_name{kFallbackFontName}, font_size, font_color_RGB{"(0, 0, 0)"}, font_color_HEX{"#000000"},
      font_path{kFallbackFontPath};
  std::string seriya_vopros{kNo}, seriya_name, seriya_posX_mm, seriya_posY_mm;
  std::string first_number, end_number, total_digits, number_posX_mm, number_posY_mm;
  std::string duplicat_vopros{kNo}, total_duplicat_onX, total_duplicat_onY, group_vopros{kNo},
      type_numeration_vopros{kYes};
  std::string number_copy_vopros{kNo}, number_copy;
  std::string page_size{"А4"}, page_sizeX, page_sizeY, page_orientation{"Портретная"};  // combobox texts
  std::string setup_mode{kDefaultSetupMode}, mode_preview{kModeTemplateOnly}, crop_vopros{kNo};
  // Section 1 to write as it stands instead of the template values above (a stored template
  // the load could not draw, kept for the next start).
  std::optional<nlohmann::json> kept_template_section;
};

// The document read_and_save_all_settings builds: sections of 2, 7, 6, 5, 6, 6, 3, 5 and 4
// elements, every entry's text unchanged, 1.3 and 1.4 split from filename_maket.
nlohmann::json build_settings_document(const SettingsSnapshot& values);
// read_and_save_all_settings: the built document becomes settings_all, then it is written to
// `file_settings` and "Запись настроек прошла успешно!" printed. Throws toolkit::UserError when the
// write fails (settings_all is new then, the old file unchanged).
void save_settings(const SettingsSnapshot& values, nlohmann::json& settings_all, const std::string& file_settings,
                   std::ostream& console = std::cout);

// ---------------------------------------------------------------- user files and reset

// The save and open dialogs of user files ("Сохранить файл", "Открыть файл", smples/,
// "Файл настроек" *.csf).
tk::FileDialogRequest user_save_request();
tk::FileDialogRequest user_open_request();
// The path a user save writes: prints the chosen path, then, when it does not end exactly in
// ".csf" (case counts), "Не обнаружено расширение файла в выбранном имени файла - добавляю
// расширение" and appends ".csf".
std::string user_settings_path(const std::string& chosen, std::ostream& console = std::cout);
// Whether a user load of a document of this version shows the version notice (texts differ).
bool shows_version_notice(std::string_view settings_version, std::string_view version = kProgramVersion);

// Texts (title, message) of the user files and of the reset.
std::pair<std::string, std::string> version_notice();         // "Инфо"
std::pair<std::string, std::string> reset_question();         // "Подтвержение операции"
std::pair<std::string, std::string> reset_done_notice();      // "Сброс настроек" / done
std::pair<std::string, std::string> reset_declined_notice();  // "Сброс настроек" / cancelled

// The document a confirmed reset loads: the defaults, written to file_settings first. A write
// that fails does not stop the reset: `problem` holds the text of its "Ошибка" box, and the
// defaults are loaded from memory all the same.
toolkit::WorkingDocument reset_document(const std::string& file_settings = std::string(kWorkingFile),
                                        std::string_view version = kProgramVersion,
                                        std::string_view setup_mode = kDefaultSetupMode,
                                        std::ostream& console = std::cout);

}  // namespace cifron::settings
