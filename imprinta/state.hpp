// The program-wide state of Imprinta: every variable the handlers share and every widget of
// the main window, under their documented names, gathered in one struct. Start-up creates one
// State and builds the window into it; every handler reaches everything through it, and a test
// builds a fresh one over its own interpreter and scripted dialogs.
//
// Widgets are tk::Widget handles (invalid until their builder has run); the last component of
// a widget's Tk path is its name here ("….frame_main.csv_frame.print_btn"). Bound Tk variables
// are tk::Var handles whose global Tcl variable carries the same name ("maket_vopros").
//
// font_record sharing. A font_record is a JSON array of seven items held in a
// std::shared_ptr<nlohmann::json> (FontRecord). font_list holds nine such handles. settings_all
// is a plain nlohmann::json document, so it cannot hold the handles themselves; the sharing of
// the records between the two names is kept by this rule:
//   - after a load of the settings document, adopt_font_records() makes font_list's nine
//     records the document's block records ([3][1..4][4], [5][1..5][4]) and sets
//     font_list_shared; from then on a record is changed through font_list only;
//   - every writer of settings_all to a file writes settings_with_font_list(state), which puts
//     the current font_list records into their block rows while font_list_shared is set;
//   - code that replaces settings_all whole without loading it into the window (the default
//     document, a reset) clears font_list_shared first.
#pragma once

// The window's state is out of reach of the core: see imprinta/CMakeLists.txt.
#ifdef IMPRINTA_CORE
#error "imprinta/state.hpp belongs to the window: a source of imprinta_core must not include it"
#endif

#include <array>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "imprinta/production/list_lines.hpp"
#include "imprinta/settings/settings.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/version.hpp"

namespace imprinta::preview {
struct PreviewCache;  // the template picture as the preview draws it
}

namespace imprinta {

// The value of a template, list path, folder or file name that has not been chosen.
using toolkit::kNotChosen;
// Item 0 of font_list.
inline constexpr const char* kFontListTitle = "Список параметров написания всех элеменов";

// One text block's font: ["Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"]
// (name, height in points as text, "(r, g, b)", "#rrggbb", TrueType file, an integer carried
// unchanged, line height in mm as text), shared between font_list and settings_all.
using FontRecord = std::shared_ptr<nlohmann::json>;

// A new default font_record, not shared with any other.
FontRecord default_font_record();

// font_list: the title and the records of text blocks 1 to 9 (1–4 fixed, 5–9 variable 1–5).
struct FontList {
  std::string title = kFontListTitle;
  std::array<FontRecord, 9> records;  // block n at [n - 1]; nine separate defaults at start
  FontList();
  // The handle of text block n (1 to 9); throws std::out_of_range for any other n.
  FontRecord& operator[](int text_block);
  const FontRecord& operator[](int text_block) const;
};

// An "icon_" variable: the picture (a PNG of data/) and the canvas that shows it (the
// picture's attribute `canvas`; its Tk path ends in the icon's name). The picture is invalid
// when its file was missing: the canvas then stays blank.
using Icon = toolkit::Icon;

// A multi-line text box with a vertical scroll bar: `box` is the holder frame that is gridded,
// `text` the text widget inside it that carries the documented name, `scrollbar` its bar.
struct ScrolledText {
  tk::Widget box;
  tk::Widget text;
  tk::Widget scrollbar;
};

// Fixed row n (1 to 4): the widgets and values of text block n. A row is reached in place
// (State::fixed_row), never copied: its handles are the window's.
struct FixedRow {
  FixedRow() = default;
  FixedRow(const FixedRow&) = delete;
  FixedRow& operator=(const FixedRow&) = delete;
  ScrolledText text_box;                   // fixed_parametr_frame_n
  tk::Widget caption;                      // the row's themed caption label
  tk::Widget align_combobox;               // fixed_align_combobox_n
  std::string align = "C";                 // fixed_align_n
  tk::Var tabY_mm;                         // fixed_tabY_mm_n
  tk::Widget tabY_tf;                      // fixed_tabY_tf_n
  tk::Var tabX_mm;                         // fixed_tabX_mm_n
  tk::Widget tabX_tf;                      // fixed_tabX_tf_n
  std::array<tk::Widget, 4> side_move_lb;  // fixed_side_move_lb_n_1 … _4: up, down, left, right
  tk::Widget font_button;                  // font_button_n
  tk::Widget color_label;                  // color_label_n
};

// Variable row k (1 to 5): the widgets and values of text block k + 4.
struct VariableRow {
  VariableRow() = default;
  VariableRow(const VariableRow&) = delete;
  VariableRow& operator=(const VariableRow&) = delete;
  tk::Widget align_combobox;  // variable_align_combobox_k
  std::string align = "L";    // var_align_k
  tk::Var tabX_mm;            // variable_tabX_mm_k
  tk::Widget tabX_tf;         // variable_tabX_tf_k
  tk::Var tabY_mm;            // variable_tabY_mm_k
  tk::Widget tabY_tf;         // variable_tabY_tf_k
  tk::Widget font_button;     // font_button_{k+4}
  tk::Widget color_label;     // color_label_{k+4}
  std::string max_variable;   // max_variable_k: the longest value of the list's column k
};

struct State {
  // `interp` carries the window, `dialogs` shows every box and file dialog, `console` takes the
  // console lines of the handlers. Sets every variable to its start value; builds no widget.
  State(tk::Interp& interp, tk::Dialogs& dialogs, std::ostream& console);
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  tk::Interp& interp;
  tk::Dialogs& dialogs;
  std::ostream& console;

  // The toolkit's values under their documented names: the main window "." and its scroll host
  // (super_main_frame, sec, my_canvas, second_frame, the scroll bars), the loading screen, the
  // hint label tip_lb, defaultbg, the digit validator, the context menu m of the fixed-text
  // boxes, the page-size/cancel/new-version icons, the font catalogue (fonts_map, font_names,
  // BLOCKLIST_NAMES) and the update check's answers.
  toolkit::Shared shared;

  // ---------------------------------------------------------------- window and frame
  std::string version = toolkit::kVersion;  // program version: title, about text, settings document
  int screen_width = 0;                     // screen size in pixels, read by the geometry rule
  int screen_height = 0;
  int window_width = 0;  // 1900 x 1002, 1000 x 700 or 1920 x 1080
  int window_height = 0;
  tk::Widget frame_left;   // column 0: logo and hint label
  tk::Widget frame_main;   // column 1: the option sections
  tk::Widget frame_right;  // column 2: the preview
  tk::Widget frame_icons;  // column 2, top right: the icon column
  int line_w = 710;        // separator lines: width, height, colour (line_с)
  int line_h = 2;
  std::string line_c = "red";
  tk::Widget logo_frame;                    // holds the logo canvas
  tk::Widget tips_frame;                    // empty frame of frame_right
  tk::Widget sample_title_frame;            // empty frame of frame_right
  tk::Widget img_blank_frame;               // the preview area
  std::vector<tk::Widget> separator_lines;  // the red separator lines of frame_main, top to bottom
  int r = 1;                                // row counter of frame_main (12 after start-up)
  int r2 = 11;                              // row of variable_parametr_frame
  tk::Widget page_size_frame;               // option section 1, page
  tk::Widget maket_frame;                   // option section 2, template
  tk::Widget fixed_parametr_frame;          // option section 3, fixed texts
  tk::Widget csv_frame;                     // option section 4, list
  tk::Widget variable_parametr_frame;       // option section 5, variable texts (recreated per list)
  tk::Widget button_print_frame;            // holds print_btn
  tk::Widget icon_logo_frame;               // empty frame; its `canvas` is logo_canvas
  tk::Widget logo_canvas;                   // the logo canvas (icon_logo_frame's attribute `canvas`)
  tk::Photo icon_logo;                      // the logo picture data/logo_imprinta.png
  tk::Photo window_icon;                    // the window's icon picture (wm iconphoto)
  std::string about;                        // the about text: hint of the logo

  // ---------------------------------------------------------------- settings document
  std::string file_settings{settings::kWorkingFile};      // settings document in use
  std::string setup_mode = "light";                       // stored in the document's last section
  int error = 0;                                          // template-repair code of the settings loader
  nlohmann::json settings_all = nlohmann::json::array();  // the settings document in memory
  std::string settings_version;                           // [0][1] of the loaded document, as stored
  bool isExist_settings = false;                          // "settings-i.isf" existed at start-up
  bool font_list_shared = false;                          // font_list's records are settings_all's (see above)
  std::string font_status;                                // result of the loader's font-file check

  // ---------------------------------------------------------------- fonts
  FontList font_list;                                      // formatting of text blocks 1 to 9
  nlohmann::json old_font_list = nlohmann::json::array();  // the font dialog's working copy
  std::array<int, 3> font_color_RGB = {0, 0, 0};           // the font dialog's working colour
  std::string font_color_HEX = "#000000";
  std::string font_width = "normal";  // weight and slant words of the block buttons' font
  std::string font_slant = "roman";
  std::string font_name = "Arial";  // the font the font dialog picked last, and its file
  std::string font_path = "data\\arial.ttf";

  // ---------------------------------------------------------------- sections (shared)
  int razdel = 1;        // number of the option section being built
  tk::Widget razdel_lb;  // numeral label of the section built last

  // ---------------------------------------------------------------- section 1, page
  std::vector<std::string> page_size = {"А4", "А3", "Свой размер"};  // Cyrillic А
  std::vector<std::string> page_orientation_list = {"Портретная", "Альбомная"};
  tk::Widget page_size_lb;
  tk::Widget page_size_combobox;  // "А4", "А3", "Свой размер"
  tk::Widget page_sizeX_lb;
  tk::Widget page_sizeX_tf;  // sheet width in mm (digits only)
  tk::Widget page_sizeY_lb;
  tk::Widget page_sizeY_tf;  // sheet height in mm (digits only)
  tk::Widget page_orientation_lb;
  tk::Widget page_orientation_combobox;  // "Портретная", "Альбомная"

  // ---------------------------------------------------------------- section 2, template
  tk::Var maket_vopros;                          // print the template (boolean, "0"/"1")
  std::string filename_maket = kNotChosen;       // template path
  std::string filename_maket_path = kNotChosen;  // its folder
  std::string filename_maket_cut = kNotChosen;   // its file name
  int maketXmm = 210;                            // template page size in whole mm
  int maketYmm = 297;
  tk::Widget checkbutton_maket;
  tk::Widget maket_lb;                     // "Макет: " + filename_maket
  tk::Widget maket_btn;                    // "Выбрать макет"
  std::string icon_delete_status = "off";  // whether the cancel icon exists

  // ---------------------------------------------------------------- section 3, fixed texts
  std::array<FixedRow, 4> fixed_rows;  // rows 1 to 4 at [0] to [3]; their font buttons and colour marks
                                       // are text blocks 1 to 4 (5 to 9 are the variable rows')
  // Item 0 is an invalid handle, so that item 2n-1 is row n's Y entry (fixed_tabY_tf_n) and
  // item 2n its X entry (fixed_tabX_tf_n), as the arrows address them.
  std::vector<tk::Widget> list_fixed_position_tab;
  Icon icon_seriya_XY;  // preview-refresh icon of the section

  // ---------------------------------------------------------------- section 4, list
  std::string filename_csv = kNotChosen;                                                 // list path
  std::string filename_csv_path = kNotChosen;                                            // its folder
  std::string filename_csv_cut = kNotChosen;                                             // its file name
  std::vector<std::string> first_line_csv = std::vector<std::string>(5, "отсутствует");  // line split last
  ListLines list_csv;                // the list's lines, header first
  int total_variable_parametrs = 0;  // field count of the line split last
  int total_people = 0;              // number of list records
  double modify_time_csv = 0;        // list file time when read; 0 = none
  tk::Widget csv_lb;                 // "Список с переменными: " + filename_csv
  tk::Widget load_csv_button;        // "Выбрать список"

  // ---------------------------------------------------------------- section 5, variable texts
  std::string variable_zone = "off";                   // whether line_variable exists yet
  tk::Widget line_variable;                            // the variable section's separator line
  std::array<VariableRow, 5> variable_rows;            // rows 1 to 5 at [0] to [4], made per list
  std::vector<tk::Widget> list_variable_position_tab;  // as list_fixed_position_tab, for the built rows

  // ---------------------------------------------------------------- print button and preview
  tk::Widget print_btn;         // "Распечатать в PDF", disabled until a list is read
  std::string mode = "sample";  // run mode: "sample" or "print"
  tk::Widget title_sample_lb;   // "Превью листа (…)"
  tk::Widget img_paper;         // the preview widget (blank sheet, then the picture)
  tk::Photo sample_picture;     // the picture img_paper shows after a refresh
  std::shared_ptr<preview::PreviewCache> preview_cache;  // template picture decoded once per raster
  toolkit::WorkingPictureWriter working_picture;         // the 300-dpi picture of the last refresh, written meanwhile
  tk::Var checkbutton_max_variable_enabled;              // show the longest values (boolean, starts "1")
  tk::Widget checkbutton_max_variable;
  tk::Widget refresh_sample_blank_btn;  // "Обновить превью"

  // ---------------------------------------------------------------- icon column
  bool isExist_cifron = false;  // the sibling program existed at start-up
  Icon icon_save, icon_load, icon_reset, icon_folder_with_pdf, icon_otstyp, icon_cifron_small, icon_youtube, icon_adobe;

  // ---------------------------------------------------------------- row access
  // Fixed row n (1 to 4); throws std::out_of_range for any other n.
  FixedRow& fixed_row(int n);
  // Variable row k (1 to 5); throws std::out_of_range for any other k.
  VariableRow& variable_row(int k);
  // font_button_n and color_label_n of text block n (1 to 9); throw std::out_of_range otherwise.
  tk::Widget& font_button(int text_block);
  tk::Widget& color_label(int text_block);
  // The align code of fixed row n for blocks 1–4, of variable row n - 4 for blocks 5–9.
  std::string& align_code(int text_block);
};

// The about text of the logo for a version: "Импринтор 1.7 Программа для …".
std::string about_text(const std::string& version);

// Makes font_list's nine records the block records of settings_all ([3][n][4] for n = 1 to 4,
// [5][k][4] for k = 1 to 5), as fresh shared handles, and sets font_list_shared. A block whose
// row is missing from settings_all keeps its current record.
void adopt_font_records(State& state);

// settings_all with the current font_list records written into their block rows while
// font_list_shared is set; settings_all itself otherwise. Changes nothing.
nlohmann::json settings_with_font_list(const State& state);

}  // namespace imprinta
