// The widget side of the settings document: the window's values into a document and the
// file, a document into the widgets (through the load's host), and the icon handlers.
#include <filesystem>
#include <ostream>
#include <system_error>

#include "imprinta/main_window/neighbours.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::settings {

using nlohmann::json;

namespace {

const std::string kWorking{kWorkingFile};

std::string widget_text(const tk::Widget& widget) { return widget.call("get"); }

// The variable rows that exist now: the header's columns, at most five, and only rows whose
// widgets are there.
int built_variable_rows(State& state) {
  const int columns = header_column_count(state.list_csv);
  int rows = 0;
  for (int k = 1; k <= variable_row_count(columns); ++k) {
    if (!state.variable_row(k).align_combobox.valid() || !state.variable_row(k).align_combobox.exists()) break;
    rows = k;
  }
  return rows;
}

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
    FixedRowRefs row = state.fixed_row(n);
    values.fixed[n - 1] = {row.text_box.text.call("get", {"1.0", "end"}), widget_text(row.align_combobox),
                           widget_text(row.tabX_tf), widget_text(row.tabY_tf)};
  }
  values.filename_csv = state.filename_csv;
  if (state.filename_csv != kNotChosen) values.modify_time_csv = list_file_time(state.filename_csv);
  values.first_line_csv = state.first_line_csv;
  values.total_variable_parametrs = state.total_variable_parametrs;
  values.total_people = state.total_people;
  const int rows = built_variable_rows(state);
  for (int k = 1; k <= rows; ++k) {
    VariableRowRefs row = state.variable_row(k);
    values.variable.push_back({widget_text(row.align_combobox), widget_text(row.tabX_tf), widget_text(row.tabY_tf)});
  }
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block)
    values.fonts[block - 1] = *state.font_list[block];
  values.max_variable = tk::to_int(state.checkbutton_max_variable_enabled.get()) != 0;
  values.setup_mode = state.setup_mode;
  return values;
}

void set_entry(const tk::Widget& entry, const std::string& text) {
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

// The load's host over the State: each call sets the variables and widgets it names.
class StateHost : public LoadHost {
 public:
  explicit StateHost(State& state) : state_(state) {}
  tk::Dialogs& dialogs() override { return state_.dialogs; }
  std::ostream& console() override { return state_.console; }
  bool exists(const std::string& path) override { return stored_path_exists(path); }
  bool font_exists(const std::string& path) override { return stored_path_exists(path); }
  json& settings_all() override { return state_.settings_all; }

  void bind_font_list() override {
    if (!state_.font_list_shared) {
      adopt_font_records(state_);
      return;
    }
    // Keep the handles: whoever holds a record sees the load's change.
    for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block) {
      *state_.font_list[block] = block_font_record(state_.settings_all, block);
    }
  }

  void set_list_names(const std::string& csv, const std::string& path, const std::string& cut) override {
    state_.filename_csv = csv;
    state_.filename_csv_path = path;
    state_.filename_csv_cut = cut;
  }
  void set_settings_version(const std::string& version) override { state_.settings_version = version; }

  void show_page(const PageView& page) override {
    if (page.size_index) state_.page_size_combobox.call("current", {std::to_string(*page.size_index)});
    state_.page_orientation_combobox.call("current", {std::to_string(page.orientation_index)});
    // Only a size of one's own is typed in; the others' entries are locked, with their labels,
    // as choosing the size in the list does.
    const char* const entry_state = state_.page_size_combobox.call("get") == "Свой размер" ? "normal" : "disabled";
    for (const auto& [entry, value] :
         {std::pair{state_.page_sizeX_tf, page.width}, std::pair{state_.page_sizeY_tf, page.height}}) {
      entry.configure({{"-state", "normal"}});
      set_entry(entry, std::to_string(value));
      entry.configure({{"-state", entry_state}});
    }
    for (const tk::Widget* label : {&state_.page_sizeX_lb, &state_.page_sizeY_lb}) {
      if (label->valid()) label->configure({{"-state", entry_state}});
    }
  }

  void set_template(const TemplateRepair& repair) override {
    state_.filename_maket = repair.filename_maket();
    state_.filename_maket_cut = repair.filename_maket_cut();
    if (repair.stored()) state_.filename_maket_path = repair.filename_maket_path();
    state_.maket_vopros.set(std::to_string(repair.maket_vopros()));
  }
  void set_template_label(const std::string& text) override { state_.maket_lb.configure({{"-text", text}}); }
  std::pair<long long, long long> rasterise_template() override {
    page_template::refresh_maket_img(state_, 300);
    return {state_.maketXmm, state_.maketYmm};
  }
  void set_template_size(long long x, long long y) override {
    state_.maketXmm = static_cast<int>(x);
    state_.maketYmm = static_cast<int>(y);
  }
  void show_template_cancel_icon() override {
    State& state = state_;
    toolkit::create_icon_delete(state.shared, state.maket_frame,
                                [&state](const tk::Event&) { page_template::delete_selected_maket(state); });
  }
  void remove_template_cancel_icon() override {
    toolkit::remove_icon_delete(state_.shared);
    state_.icon_delete_status = "off";
  }

  void show_block(const BlockView& view) override {
    const int n = view.block;
    tk::Widget align_combobox, x_entry;
    tk::Var x_var, y_var;
    if (n <= kFixedBlocks) {
      FixedRowRefs row = state_.fixed_row(n);
      if (view.text) {
        row.text_box.text.call("delete", {"1.0", "end"});
        row.text_box.text.call("insert", {"1.0", *view.text});
      }
      align_combobox = row.align_combobox;
      x_entry = row.tabX_tf;
      x_var = row.tabX_mm;
      y_var = row.tabY_mm;
    } else {
      VariableRowRefs row = state_.variable_row(n - kFixedBlocks);
      align_combobox = row.align_combobox;
      x_entry = row.tabX_tf;
      x_var = row.tabX_mm;
      y_var = row.tabY_mm;
    }
    if (view.x_text) {
      x_entry.configure({{"-state", "normal"}});
      x_var.set(*view.x_text);
    }
    // A centred row always shows X "0", disabled, whatever X was stored or typed before: a
    // greyed non-zero X would move the centred text.
    if (view.align_index) {
      text_rows::set_row_alignment(state_, n, *view.align_index == 1 ? text_rows::kAlignCentredWord
                                                                      : text_rows::kAlignFreeWord);
    }
    y_var.set(view.y_text);
    if (view.font_checked) state_.font_status = view.missing_font ? "Шрифт не существует" : "Шрифт существует";
    tk::Widget& button = state_.font_button(n);
    if (view.button_font) {
      state_.font_width = view.button_font->weight;
      state_.font_slant = view.button_font->slant;
      button.configure({{"-font", toolkit::default_family_font(state_.interp, 9, view.button_font->weight,
                                                               view.button_font->slant)}});
    }
    text_rows::show_font_button_text(state_, n, view.button_text);
    state_.color_label(n).configure({{"-foreground", view.color}});
  }

  void set_font_button_text(int block, const std::string& text) override {
    state_.font_button(block).configure({{"-text", text}});
  }

  void set_modify_time_csv(double time) override { state_.modify_time_csv = time; }
  void set_list_label(const std::string& text) override { state_.csv_lb.configure({{"-text", text}}); }
  void clear_list_state() override {
    State& s = state_;
    // The rows of a list read before go, as a reset removes them; a start without a list has none.
    if (!s.list_csv.empty()) {
      for (const tk::Widget* widget : {&s.variable_parametr_frame, &s.line_variable}) {
        if (widget->valid() && widget->exists()) widget->destroy();
      }
      s.variable_zone = "off";
    }
    s.filename_csv = s.filename_csv_path = s.filename_csv_cut = std::string(kNotChosen);
    s.list_csv.clear();
    s.total_people = 0;
    s.total_variable_parametrs = 0;
    s.first_line_csv = std::vector<std::string>(5, "отсутствует");
    s.modify_time_csv = 0;
    for (int k = 1; k <= kVariableBlocks; ++k) s.variable_row(k).max_variable.clear();
    s.print_btn.configure({{"-state", "disabled"}});
  }
  void clear_loading_screen() override { toolkit::clear_loading_window(state_.shared); }
  std::string choose_list_file() override {
    choose_csv_file(state_);
    return state_.filename_csv;
  }
  int read_list(const std::string& csv) override {
    read_csv(state_, csv);
    list_read_ = true;
    return built_variable_rows(state_);
  }
  void set_max_variable(bool on) override {
    state_.checkbutton_max_variable_enabled.set(on ? "1" : "0");
    // read_csv ran before the option was set: the preview needs the longest values now.
    if (on && list_read_) search_max_variable(state_);
  }
  void set_setup_mode(const std::string& mode) override { state_.setup_mode = mode; }
  void refresh_preview() override {
    state_.mode = "sample";
    page_template::refresh_sample(state_, state_.font_name, state_.font_path);
  }
  void finish_preview() override {
    toolkit::replace_paper_size_ico(state_.shared, state_.page_size_frame, state_.page_orientation_combobox);
    refresh_preview();
  }

 private:
  State& state_;
  bool list_read_ = false;
};

void load_into_window(State& state, const std::string& file_settings, json document) {
  StateHost host(state);
  load_settings(host, file_settings, std::move(document));
}

// Puts file_settings back to the working file on every way out of a user save or load.
struct WorkingFileAgain {
  State& state;
  ~WorkingFileAgain() { state.file_settings = kWorking; }
};

}  // namespace

void create_settings_file(State& state) {
  state.font_list_shared = false;
  try {
    create_settings_file(state.settings_all, state.file_settings, state.version, state.setup_mode, state.console);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
}

void read_and_save_all_settings(State& state, const std::string& file_settings) {
  const SavedDocument saved = build_settings_document(window_values(state));
  state.maketXmm = static_cast<int>(saved.maketXmm);
  state.maketYmm = static_cast<int>(saved.maketYmm);
  state.modify_time_csv = saved.modify_time_csv;
  state.settings_all = saved.document;
  toolkit::write_settings_file(file_settings, settings_with_font_list(state));
  state.console << "Запись настроек прошла успешно!" << std::endl;
}

void read_and_load_all_settings(State& state, const std::string& file_settings) {
  if (file_settings != kWorking) {
    load_into_window(state, file_settings, read_settings_file(file_settings, state.console));
    return;
  }
  WorkingDocument working = read_working_settings_file(file_settings, state.version, state.setup_mode, state.console);
  if (!working.problem.empty()) state.dialogs.error("Ошибка", working.problem);
  try {
    load_into_window(state, file_settings, std::move(working.document));
  } catch (const std::exception& failure) {
    // No content of the working file may stop the program: whatever the check let through and
    // the window refused makes the file damaged, and the window takes the defaults.
    const std::string fault = "Файл настроек «" + file_settings + "» не удалось загрузить: " + failure.what();
    const WorkingDocument fallback =
        set_working_file_aside(file_settings, fault, state.version, state.setup_mode, state.console);
    state.dialogs.error("Ошибка", fallback.problem);
    load_into_window(state, file_settings, fallback.document);
  }
}

void save_settings_in_user_file(State& state) {
  if (state.filename_csv == kNotChosen) {
    const auto [title, message] = no_list_error();
    state.dialogs.error(title, message);
    return;
  }
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь записать настройки...");
  const std::string chosen = state.dialogs.save_file(user_save_request());
  if (!chosen.empty()) {
    const auto [path, appended] = user_settings_path(chosen);
    if (appended) {
      state.console << "Не обнаружено расширение файла в выбранном имени файла - добавляю расширение" << std::endl;
    }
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

void load_settings_from_user_file(State& state) {
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь загрузить настройки...");
  const std::string chosen = state.dialogs.open_file(user_open_request());
  if (!chosen.empty()) {
    WorkingFileAgain again{state};
    state.file_settings = chosen;
    state.console << "Загружен файл с пользовательскими настройками" << std::endl;
    try {
      read_and_load_all_settings(state, chosen);
      if (shows_version_notice(state.settings_version, state.version)) {
        const auto [title, message] = version_notice();
        state.dialogs.info(title, message);
      }
      state.file_settings = kWorking;
      toolkit::write_settings_file(kWorking, settings_with_font_list(state));
      state.console << "Запись настроек прошла успешно!" << std::endl;
    } catch (const toolkit::UserError& error) {
      state.dialogs.error(error.title, error.what());
    } catch (const std::exception& error) {
      // The document passed its check, yet the window refused part of it: say so, and go on.
      state.dialogs.error("Ошибка", "Файл настроек «" + chosen + "» загружен не полностью: " + error.what());
    }
  }
  try {
    state.mode = "sample";
    page_template::refresh_sample(state, state.font_name, state.font_path);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
  screen.clear();
}

void reset_settings(State& state) {
  const auto [question_title, question] = reset_question();
  if (!state.dialogs.ask_yes_no(question_title, question)) {
    const auto [title, message] = reset_declined_notice();
    state.dialogs.info(title, message);
    return;
  }
  std::error_code ignored;
  std::filesystem::remove(platform::resolve(kWorking), ignored);
  const ResetSteps steps = reset_steps(state.filename_maket, state.filename_csv);
  if (steps.flag_cancel_icon) state.icon_delete_status = "on";
  if (steps.destroy_variable_section) {
    for (const tk::Widget* widget : {&state.variable_parametr_frame, &state.line_variable}) {
      if (widget->valid() && widget->exists()) widget->destroy();
    }
  }
  create_settings_file(state);
  state.total_variable_parametrs = 0;
  state.print_btn.configure({{"-state", "disabled"}});
  state.total_people = 0;
  state.variable_zone = "off";
  // The default document loads from memory, so a reset works also where the file cannot be written.
  load_into_window(state, kWorking, default_settings(state.version, state.setup_mode));
  state.checkbutton_max_variable_enabled.set("1");
  for (int n = 1; n <= kFixedBlocks; ++n) state.color_label(n).configure({{"-foreground", "#000000"}});
  const auto [title, message] = reset_done_notice();
  state.dialogs.info(title, message);
}

}  // namespace imprinta::settings
