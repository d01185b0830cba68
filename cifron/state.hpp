// The program-wide state of Cifron: every variable the handlers share and every widget of the
// main window, under their documented names, gathered in one struct. Start-up creates one State
// and builds the window into it; every handler reaches everything through it, and a test builds
// a fresh one over its own interpreter and scripted dialogs.
//
// Widgets are tk::Widget handles (invalid until their builder has run); the last component of a
// widget's Tk path is its name here ("….frame_main.button_print_frame.print_btn"). Bound Tk
// variables are tk::Var handles whose global Tcl variable carries the same name
// ("maket_vopros"); a yes/no variable starts as "" (its ttk box then shows the alternate state)
// and holds "да" or "нет" once set. A picture holder ("icon_maket_frame") is a frame that is never
// shown; the canvas it carries is a child of the section frame, named after the holder without
// "_frame" ("icon_maket").
#pragma once

#ifdef CIFRON_CORE
#error "a core source of Cifron includes the State: it belongs to cifron_window, or it takes plain values"
#endif

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cifron/composition/production.hpp"
#include "cifron/program_values.hpp"
#include "cifron/toolkit_run_ui.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/busy_dialogs.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/version.hpp"

namespace cifron {

namespace preview_output {
struct PreviewCache;
}

using Icon = toolkit::Icon;

// A never-shown frame of frame_main that carries one member, the canvas of one picture of a
// section, and the picture it shows.
struct PictureHolder {
  tk::Widget frame;
  tk::Widget canvas;
  tk::Photo picture;
};

// list_variable_position_tab: index 0 the title, 1 to 9 the adjustable entries.
struct PositionTab {
  std::string title = kPositionTabTitle;
  std::array<tk::Widget, 9> entries;  // index n at [n - 1]
  // The entry of index 1 to 9; throws std::out_of_range for any other index.
  const tk::Widget& operator[](int num) const;
};

struct State {
  // `dialogs` is wrapped so that every box holds a BusyGuard; `console` receives the console
  // lines. The hot keys are bound by start-up (bind_hot_keys), not here.
  State(tk::Interp& interp, tk::Dialogs& dialogs, std::ostream& console);
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State();

  tk::Interp& interp;
  toolkit::Busy busy;
  toolkit::BusyDialogs dialogs;
  std::ostream& console;
  toolkit::Shared shared;            // program = cifron; scroll host, loading screen, hint label, fonts
  bool hot_key_refresh_due = false;  // a hot-key move of the batch being carried out asks for a refresh
  // Made by start-up on the GUI thread once the main window exists; empty before.
  std::unique_ptr<toolkit::HotKeyBridge> hot_keys;

  // ---- identity, size, scrolling host
  tk::Widget window;
  std::string version = kVersion;
  tk::Photo window_icon;
  int screen_width = 0, screen_height = 0, window_width = 0, window_height = 0;
  tk::Widget& super_main_frame;  // the scroll host lives in shared
  tk::Widget& sec;
  tk::Widget& my_canvas;
  tk::Widget& second_frame;

  // ---- columns, right-hand and left-hand column, rows of frame_main
  tk::Widget frame_left, frame_main, frame_right, frame_icons;
  tk::Widget tips_frame, sample_title_frame, img_blank_frame, logo_frame;
  int line_w = 620, line_h = 2;
  std::string line_c = "red";  // line_с (its last letter Cyrillic) in the documents
  std::vector<tk::Widget> separator_lines;
  tk::Widget maket_frame, font_frame, seriya_frame, number_frame, duplicat_frame, number_copy_frame, page_size_frame,
      crop_frame, button_print_frame;
  tk::Widget icon_logo_frame, logo_canvas;
  tk::Photo icon_logo;
  std::string about, tip;  // set by build_frame
  std::string defaultbg;

  // ---- picture holders
  PictureHolder icon_maket_frame, icon_font_frame, icon_seriya_XY_frame, icon_arrow_frame, icon_total_digits_frame,
      icon_number_XY_frame, icon_duplicat_XY_frame, icon_number_copy_frame, icon_page_size_frame, icon_crop_frame;

  // ---- program-wide values
  std::string setup_mode = "full";
  int maketXmm = 210, maketYmm = 297;
  int error = 0;
  std::string font_name = "Arial";
  std::string font_path = "data\\arial.ttf";
  std::string font_color_RGB = "(0, 0, 0)";
  std::optional<std::string> font_color_HEX;
  std::string file_settings = "settings-c.csf";
  bool isExist_settings = false;
  std::optional<std::string> settings_version;
  nlohmann::json settings_all;
  std::string page_orientation;  // "P" or "L" once the settings are loaded
  std::string filename_maket = kNotChosen;
  std::optional<std::string> filename_maket_path, filename_maket_cut;
  // Section 1 as the loaded document had it, while its template could not be drawn: every
  // save writes it back unchanged until the user chooses a template or removes it.
  std::optional<nlohmann::json> kept_template_section;
  // The template's bleed as the last raster measured it (refresh_maket_img): points, pixels
  // (console only) and millimetres to one decimal; its media box in exact millimetres, and
  // where its trim box lies inside it (the cut the crop marks show).
  double crop_size_pt = 0, crop_size_px = 0, crop_size_mm = 0;
  double maket_width_mm = 0, maket_height_mm = 0;
  composition::TrimInsets maket_trim;
  tk::Var selected_font_var;  // "Ничего не выбрано"; no widget shows it in this window

  // ---- section 1, template
  tk::Var maket_vopros;
  tk::Widget maket_vopros_lb, checkbutton_maket, maket_lb, maket_btn;
  // ---- key validators (-validatecommand values)
  std::string vcmd_digits, vcmd_alphabet;
  // ---- section 2, font
  tk::Widget font_name_lb, font_name_combobox, font_size_lb, font_size_tf, font_color_lb, font_color_canvas;
  // ---- section 4, number
  tk::Widget first_number_lb, first_number_tf, end_number_lb, end_number_tf, total_digits_lb, total_digits_tf;
  tk::Widget number_posX_lb, number_posX_mm_tf, number_posY_lb, number_posY_mm_tf;
  tk::Var number_posX_mm, number_posY_mm;
  // ---- section 5, copies per sheet
  tk::Var duplicat_vopros, type_numeration_vopros, group_vopros;
  tk::Widget duplicat_vopros_lb, total_duplicat_onX_lb, total_duplicat_onX_tf, total_duplicat_onY_lb,
      total_duplicat_onY_tf, enabled_checkbutton, lb_type_numeration, checkbutton_type_numeration, lb_group,
      checkbutton_group;
  // The count rule after a change of the counts (options::watch_copy_counts): the texts of the
  // two count entries, the counts the rule last ran on, and its pending run.
  tk::Var copy_count_texts[2];
  std::pair<std::string, std::string> counts_ruled;
  std::string count_rule_after;                          // the pending run's `after` id, "" when none
  std::chrono::steady_clock::time_point count_rule_due;  // the counts have settled from then on
  bool count_rule_forced = false;                        // the pointer left an entry: it runs on unchanged counts too
  bool counts_loaded = false;                            // the pending counts were written by a settings load
  int rules_running = 0;                                 // an option rule is being applied now
  // ---- section 6, repeats
  tk::Var number_copy_vopros;
  tk::Widget number_copy_lb, number_copy_tf, enabled_checkbutton2;
  // ---- section 3, series
  tk::Var seriya_vopros, seriya_posX_mm, seriya_posY_mm;
  tk::Widget seriya_name_lb, seriya_name_tf, seriya_posX_mm_lb, seriya_posX_mm_tf, seriya_posY_mm_lb, seriya_posY_mm_tf,
      seriya_vopros_lb, checkbutton_seriya;
  // ---- section 7, sheet
  std::vector<std::string> page_size{"А4", "А3", "Свой размер"};  // Cyrillic А
  std::vector<std::string> page_orientations{"Портретная", "Альбомная"};
  tk::Widget page_size_lb, page_size_combobox, page_sizeX_lb, page_sizeX_tf, page_sizeY_lb, page_sizeY_tf,
      page_orientation_lb, page_orientation_combobox;
  // ---- section 8, extra settings
  tk::Var crop_vopros;
  tk::Widget lb_crop, checkbutton_crop;
  // ---- print button, moves, run mode, preview area
  tk::Widget print_btn;
  PositionTab list_variable_position_tab;
  std::string mode = "sample";
  tk::Widget title_sample_lb, img_paper, mode_preview_checkbutton, refresh_sample_maket_btn;
  tk::Var mode_preview;
  tk::Photo sample_picture;  // the picture img_paper shows after a refresh
  // The template picture cut for the shown size, kept while the place and size stay.
  std::shared_ptr<preview_output::PreviewCache> preview_cache;
  toolkit::WorkingPictureWriter working_picture;  // the 300-dpi picture of the last refresh, written meanwhile

  // ---- icon column
  Icon icon_save, icon_load, icon_reset, icon_folder_with_pdf, icon_otstyp, icon_cifron_small, icon_youtube, icon_adobe;
  bool isExist_imprinta = false;

  // ---- production run
  composition::RunMemory run_memory;
  composition::ToolkitRunUi run_ui{shared, interp, dialogs};  // its boxes hold the busy guard too
  std::filesystem::path file_name;                            // the PDF the last run wrote
};

}  // namespace cifron
