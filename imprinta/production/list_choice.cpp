// The list on the window: the list dialog, a list read into the list state and the variable
// section, and the longest values kept for the preview.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/production.hpp"
#include "imprinta/production/window_handlers.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace imprinta {
namespace {

// A list read ends the loading screen of whoever showed it (the list choice, the settings
// load or a print), also when the file cannot be read.
struct EndsLoadingScreen {
  State& state;
  ~EndsLoadingScreen() {
    try {
      if (state.shared.frame_loading.exists()) state.shared.frame_loading.destroy();
    } catch (const tk::TclError&) {
      // The window is gone already, and the screen with it.
    }
  }
};

tk::FileDialogRequest list_dialog_request() {
  // Tk's X11 dialog matches each space-separated pattern as written: both letter cases.
  return {"Открыть файл списка", platform::resolve("samples").string(), {{"Списки", "*.csv *.CSV"}}, "", ""};
}

// The file a stored list path names ("samples\list.csv" from an older document included).
std::string list_file_path(const std::string& filename_csv) { return platform::resolve(filename_csv).string(); }

// Writes the file time into [4][7] of settings_all when the document in use is of this
// program's version or newer: older documents keep no list time there.
void record_list_time(State& state, double time) {
  const auto document_version = settings::version_number(state.settings_version);
  const auto program_version = settings::version_number(state.version);
  if (!document_version || !program_version || *document_version < *program_version) return;
  nlohmann::json& all = state.settings_all;
  if (all.is_array() && all.size() > 4 && all[4].is_array() && all[4].size() > 7) all[4][7] = time;
}

// A new, empty variable section in place of the old one and every row on it.
void renew_variable_section(State& state) {
  if (state.variable_parametr_frame.exists()) state.variable_parametr_frame.destroy();
  state.variable_parametr_frame =
      tk::make("frame", state.frame_main, "variable_parametr_frame", {{"-padx", "10"}, {"-pady", "5"}});
  state.variable_parametr_frame.grid({{"-row", std::to_string(state.r2)}, {"-column", "0"}, {"-sticky", "we"}});
}

// Column 1 of the variable rows: the header's names of the columns that are printed.
void show_column_titles(State& state, const std::vector<std::string>& header) {
  const int rows = variable_row_count(static_cast<int>(header.size()));
  for (int k = 1; k <= rows; ++k) {
    // The name is data: it goes to Tk as one word and is shown as it stands.
    tk::Widget title = tk::make("label", state.variable_parametr_frame, "variable_title_lb_" + std::to_string(k),
                                {{"-text", header[static_cast<std::size_t>(k - 1)]}, {"-width", "13"}});
    title.grid({{"-row", std::to_string(k)}, {"-column", "1"}, {"-sticky", "we"}, {"-padx", "12"}});
  }
}

// The preview at the end of a read. It cannot undo the read: a failure is told and the list
// stays in force with the previous picture.
void refresh_preview_after_read(State& state) {
  state.mode = "sample";
  try {
    preview::refresh_sample(state);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, std::string("Не удалось построить превью: ") + error.what());
  }
}

// Everything a read changes, from a list already read whole: nothing before this can fail
// for the list's sake, so an unreadable file leaves the window as it was.
void show_list(State& state, const ListFile& list) {
  const auto [folder, file] = settings::split_folder_file(list.filename_csv);
  state.csv_lb.configure({{"-text", "Список: " + file}});
  state.list_csv = list.list_csv;
  state.modify_time_csv = list.modify_time_csv;
  record_list_time(state, list.modify_time_csv);
  state.total_people = list.total_people;
  state.console << "Общее кол-во записей: " << state.total_people << std::endl;
  renew_variable_section(state);
  state.first_line_csv = list.first_line_csv;
  state.total_variable_parametrs = list.total_variable_parametrs;
  text_rows::create_variable_zone(state);
  if (list.total_variable_parametrs > kMaxVariableColumns) state.dialogs.warning("Внимание", kTooManyColumnsMessage);
  show_column_titles(state, list.first_line_csv);
  state.print_btn.configure({{"-state", "normal"}});
  if (tk::to_int(state.checkbutton_max_variable_enabled.get()) != 0) search_max_variable(state);
  refresh_preview_after_read(state);
}

// The settings document saved before another list replaces the one in use, so that the new
// rows start from the rows on screen. A failed write puts back what the save changed.
void save_before_new_list(State& state, const std::string& previous_filename_csv) {
  const nlohmann::json settings_all = state.settings_all;
  const int maketXmm = state.maketXmm;
  const int maketYmm = state.maketYmm;
  const double modify_time_csv = state.modify_time_csv;
  try {
    settings::read_and_save_all_settings(state, std::string(settings::kWorkingFile));
  } catch (...) {
    state.filename_csv = previous_filename_csv;
    state.settings_all = settings_all;
    state.maketXmm = maketXmm;
    state.maketYmm = maketYmm;
    state.modify_time_csv = modify_time_csv;
    throw;
  }
}

void choose(State& state) {
  toolkit::LoadingScreen screen(state.shared, kListLoadingText);
  const std::string path = state.dialogs.open_file(list_dialog_request());
  if (path.empty()) return;  // cancelled: the list in force stays
  ListFile list = read_list_file(list_file_path(path));
  list.filename_csv = path;
  const std::string previous = state.filename_csv;
  state.filename_csv = path;
  // A list in use (also one without records) has rows whose settings the next list takes over.
  if (!state.list_csv.empty()) {
    save_before_new_list(state, previous);
    if (state.line_variable.exists()) state.line_variable.destroy();
    state.variable_zone = "off";
  }
  EndsLoadingScreen ends{state};
  show_list(state, list);
}

}  // namespace

void choose_csv_file(State& state) {
  // Also the settings load calls this: whatever fails is told here and the caller goes on.
  try {
    choose(state);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
}

void read_csv(State& state, const std::string& filename_csv) {
  EndsLoadingScreen ends{state};
  if (filename_csv.empty()) return;
  ListFile list = read_list_file(list_file_path(filename_csv));
  list.filename_csv = filename_csv;
  show_list(state, list);
}

void search_max_variable(State& state) {
  // The columns are the header's: the line split last (after a print, maybe a blank last
  // record) says nothing about them.
  const LongestValues found =
      search_max_variable(state.list_csv, state.total_people, header_column_count(state.list_csv), state.console);
  for (int k = 1; k <= kMaxVariableColumns; ++k) {
    state.variable_row(k).max_variable = found.max_variable[static_cast<std::size_t>(k - 1)];
  }
  if (found.last_split) {
    state.first_line_csv = *found.last_split;
    state.total_variable_parametrs = static_cast<int>(found.last_split->size());
  }
  state.console.flush();
}

void checkbutton_max_variable_changed(State& state) {
  search_max_variable(state);
  state.mode = "sample";
  preview::refresh_sample(state);
}

}  // namespace imprinta
