// The widget side of the settings save: the window's values into a document and the file, and
// the save icon's handler.
#include <ostream>
#include <string>

#include "imprinta/production/production.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::settings {

using nlohmann::json;

namespace {

// Suits entries and comboboxes, whose "get" takes no arguments. A Tk text widget needs a range, so
// the fixed blocks' text is read by its own call.
std::string widget_text(const tk::Widget& widget) { return widget.call("get"); }

// Takes a snapshot of the widgets and the state without assigning to the state. This lets
// read_and_save_all_settings fail here, for instance on the list file's time, before anything has
// changed.
WindowValues window_values(State& state) {
  WindowValues values;
  values.version = state.version;
  values.page_size = widget_text(state.page_size_combobox);
  values.page_orientation = widget_text(state.page_orientation_combobox);
  values.page_x = widget_text(state.page_sizeX_tf);
  values.page_y = widget_text(state.page_sizeY_tf);
  values.maket_vopros = tk::to_int(state.maket_vopros.get()) != 0;
  values.filename_maket = state.filename_maket;
  values.maketXmm = state.maketXmm;
  values.maketYmm = state.maketYmm;
  for (int n = 1; n <= kFixedBlocks; ++n) {
    FixedRow& row = state.fixed_row(n);
    // Tk keeps a newline at the end of a text widget, and the range up to "end" includes it: a box
    // showing "abc" yields "abc" plus a line break.
    values.fixed[n - 1] = {row.text_box.text.call("get", {"1.0", "end"}), widget_text(row.align_combobox),
                           widget_text(row.tabX_tf), widget_text(row.tabY_tf)};
  }
  values.filename_csv = state.filename_csv;
  // Without a list there is no file to ask for its time, so the field keeps its initial value.
  if (state.filename_csv != kNotChosen) values.modify_time_csv = list_file_time(state.filename_csv);
  values.first_line_csv = state.first_line_csv;
  values.total_variable_parametrs = state.total_variable_parametrs;
  values.total_people = state.total_people;
  const int rows = built_variable_rows(state);
  for (int k = 1; k <= rows; ++k) {
    VariableRow& row = state.variable_row(k);
    values.variable.push_back({widget_text(row.align_combobox), widget_text(row.tabX_tf), widget_text(row.tabY_tf)});
  }
  // Blocks count from 1 and the target from 0. The pointer is dereferenced, so the record's
  // content is handed over and not the shared record itself.
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block)
    values.fonts[block - 1] = *state.font_list[block];
  values.max_variable = tk::to_int(state.checkbutton_max_variable_enabled.get()) != 0;
  values.setup_mode = state.setup_mode;
  return values;
}

}  // namespace

int built_variable_rows(State& state) {
  const int columns = header_column_count(state.list_csv);
  int rows = 0;
  for (int k = 1; k <= variable_row_count(columns); ++k) {
    // Stops at the first gap, so the result is an unbroken run from row 1: if rows 1 and 3 exist
    // but row 2 does not, the answer is 1. The valid() test comes first so that exists() is asked
    // only of a usable widget.
    if (!state.variable_row(k).align_combobox.valid() || !state.variable_row(k).align_combobox.exists()) break;
    rows = k;
  }
  return rows;
}

void create_settings_file(State& state) {
  // Cleared before the write, so it stays false even when the write fails; settings_with_font_list
  // then returns settings_all without putting the font records into it.
  state.font_list_shared = false;
  try {
    create_settings_file(state.settings_all, state.file_settings, state.version, state.setup_mode, state.console);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
}

void read_and_save_all_settings(State& state, const std::string& file_settings) {
  const SavedDocument saved = build_settings_document(window_values(state));
  // The cast drops any fraction, so 209.9 would be kept as 209 in the state, while the document is
  // stored as it was built.
  state.maketXmm = static_cast<int>(saved.maketXmm);
  state.maketYmm = static_cast<int>(saved.maketYmm);
  state.modify_time_csv = saved.modify_time_csv;
  state.settings_all = saved.document;
  // The written document is derived from state.settings_all, so the new one has to be assigned
  // before this call or the old settings would go to the file.
  toolkit::write_settings_file(file_settings, settings_with_font_list(state));
  state.console << "Запись настроек прошла успешно!" << std::endl;
}

void save_settings_in_user_file(State& state) {
  if (state.filename_csv == kNotChosen) {
    const auto [title, message] = no_list_error();
    state.dialogs.error(title, message);
    return;
  }
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь записать настройки...");
  const std::string chosen = state.dialogs.save_file(user_save_request());
  // An empty name means nothing was chosen; nothing is written, and control goes on to clear the
  // loading screen.
  if (!chosen.empty()) {
    const auto [path, appended] = user_settings_path(chosen);
    if (appended) {
      state.console << "Не обнаружено расширение файла в выбранном имени файла - добавляю расширение" << std::endl;
    }
    // Lives until the end of this block, so the working file's name returns after a success and
    // after a caught error alike.
    WorkingFileAgain again{state};
    state.file_settings = path;
    try {
      read_and_save_all_settings(state, path);
      state.console << "Сохранен пользовательский файл настроек" << std::endl;
    } catch (const toolkit::UserError& error) {
      state.dialogs.error(error.title, error.what());
    }
  }
  screen.clear();
}

}  // namespace imprinta::settings
