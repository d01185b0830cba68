// The widget side of the settings document: a load plan applied to the widgets, the widgets
// read into a snapshot for the save, and the handlers of the three settings icons.
#include <exception>
#include <ostream>
#include <string>

#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/settings/settings.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace cifron::settings {

using nlohmann::json;

namespace {

const std::string kWorking{kWorkingFile};

const char* state_word(bool normal) { return normal ? "normal" : "disabled"; }

// A plain Tk widget (label, entry) by its -state option.
void set_plain_state(const tk::Widget& widget, bool normal) { widget.configure({{"-state", state_word(normal)}}); }

// A themed check box by its state flags.
void set_themed_state(const tk::Widget& box, bool normal) { box.call("state", {normal ? "!disabled" : "disabled"}); }

// A disabled entry refuses every write, the program's too: it is made normal first. The key
// filter still judges the new text, so a refused value leaves the entry empty.
void write_entry(const tk::Widget& entry, const std::string& text) {
  entry.configure({{"-state", "normal"}});
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

void load_entry(const tk::Widget& entry, const EntryPlan& plan) {
  write_entry(entry, plan.text);
  set_plain_state(entry, plan.normal);
}

std::string text_of(const tk::Widget& entry) { return entry.call("get"); }

// What the load needs of the window: the state's dialogs and console, the template raster.
class StateServices : public LoadServices {
 public:
  explicit StateServices(State& state) : state_(state) {}
  tk::Dialogs& dialogs() override { return state_.dialogs; }
  std::ostream& console() override { return state_.console; }
  bool exists(const std::string& stored_path) override { return stored_path_exists(stored_path); }
  std::pair<long long, long long> rasterise_template(const std::string& filename_maket) override {
    state_.filename_maket = filename_maket;
    // Sizes the raster does not give stay zero rather than those of an earlier template.
    state_.maketXmm = 0;
    state_.maketYmm = 0;
    state_.maket_width_mm = 0;
    state_.maket_height_mm = 0;
    state_.maket_trim = {};
    preview_output::refresh_maket_img(state_, 300);
    return {state_.maketXmm, state_.maketYmm};
  }

 private:
  State& state_;
};

// Section 1: the template, its label and its print option.
void apply_template_section(State& s, const LoadPlan& plan) {
  s.filename_maket = plan.filename_maket;
  s.filename_maket_cut = plan.filename_maket_cut;
  if (plan.filename_maket_path) s.filename_maket_path = plan.filename_maket_path;
  s.kept_template_section = plan.kept_template_section;
  s.maketXmm = static_cast<int>(plan.maketXmm);
  s.maketYmm = static_cast<int>(plan.maketYmm);
  s.maket_vopros.set(plan.maket_vopros);
  s.maket_lb.configure({{"-text", plan.maket_lb}});
}

// Section 2: the font, its colour and its size.
void apply_font_section(State& s, const LoadPlan& plan) {
  s.font_name = plan.font_name;
  s.font_path = plan.font_path;
  s.font_color_HEX = plan.font_color_HEX;
  s.font_color_RGB = plan.font_color_RGB;
  s.font_name_combobox.call("set", {plan.font_name});
  s.font_color_canvas.configure({{"-background", plan.font_color_HEX}});
  write_entry(s.font_size_tf, plan.font_size);
}

// Section 3: the series, its entries and their labels.
void apply_series_section(State& s, const LoadPlan& plan) {
  s.seriya_vopros.set(plan.seriya_vopros);
  load_entry(s.seriya_name_tf, plan.seriya_name);
  load_entry(s.seriya_posX_mm_tf, plan.seriya_posX_mm);
  load_entry(s.seriya_posY_mm_tf, plan.seriya_posY_mm);
  s.seriya_posX_mm.set(plan.seriya_posX_mm.text);
  s.seriya_posY_mm.set(plan.seriya_posY_mm.text);
  set_plain_state(s.seriya_name_lb, plan.seriya_name.normal);
  set_plain_state(s.seriya_posX_mm_lb, plan.seriya_posX_mm.normal);
  set_plain_state(s.seriya_posY_mm_lb, plan.seriya_posY_mm.normal);
}

// Section 4: the numbers and their position.
void apply_number_section(State& s, const LoadPlan& plan) {
  write_entry(s.first_number_tf, plan.first_number);
  write_entry(s.end_number_tf, plan.end_number);
  write_entry(s.total_digits_tf, plan.total_digits);
  write_entry(s.number_posX_mm_tf, plan.number_posX_mm);
  write_entry(s.number_posY_mm_tf, plan.number_posY_mm);
  s.number_posX_mm.set(plan.number_posX_mm);
  s.number_posY_mm.set(plan.number_posY_mm);
}

// Section 5: the copies per sheet, their counts, labels and options.
void apply_copies_section(State& s, const LoadPlan& plan) {
  s.duplicat_vopros.set(plan.duplicat_vopros);
  s.type_numeration_vopros.set(plan.type_numeration_vopros);
  s.group_vopros.set(plan.group_vopros);
  load_entry(s.total_duplicat_onX_tf, plan.total_duplicat_onX);
  load_entry(s.total_duplicat_onY_tf, plan.total_duplicat_onY);
  set_plain_state(s.total_duplicat_onX_lb, plan.total_duplicat_onX.normal);
  set_plain_state(s.total_duplicat_onY_lb, plan.total_duplicat_onY.normal);
  set_plain_state(s.lb_type_numeration, plan.total_duplicat_onX.normal);
  set_themed_state(s.checkbutton_type_numeration, plan.total_duplicat_onX.normal);
  set_plain_state(s.lb_group, plan.group_normal);
  set_themed_state(s.checkbutton_group, plan.group_normal);
}

// Section 6: the repeats.
void apply_repeat_section(State& s, const LoadPlan& plan) {
  s.number_copy_vopros.set(plan.number_copy_vopros);
  load_entry(s.number_copy_tf, plan.number_copy);
  set_plain_state(s.number_copy_lb, plan.number_copy.normal);
}

// Section 7: the sheet size and orientation; `current` runs no selection handler.
void apply_sheet_section(State& s, const LoadPlan& plan) {
  load_entry(s.page_sizeX_tf, plan.page_sizeX);
  load_entry(s.page_sizeY_tf, plan.page_sizeY);
  set_plain_state(s.page_sizeX_lb, plan.page_sizeX.normal);
  set_plain_state(s.page_sizeY_lb, plan.page_sizeY.normal);
  if (plan.page_size_index) s.page_size_combobox.call("current", {std::to_string(*plan.page_size_index)});
  s.page_orientation_combobox.call("current", {std::to_string(plan.page_orientation_index)});
  s.page_orientation = plan.page_orientation;
}

// Section 8 and the preview mode.
void apply_extra_section(State& s, const LoadPlan& plan) {
  s.setup_mode = plan.setup_mode;
  s.mode_preview.set(plan.mode_preview);
  if (plan.disable_mode_preview) set_themed_state(s.mode_preview_checkbutton, false);
  s.crop_vopros.set(plan.crop_vopros);
  set_plain_state(s.lb_crop, plan.crop_normal);
  set_themed_state(s.checkbutton_crop, plan.crop_normal);
  options::copy_counts_loaded(s);
}

// The orientation picture and the template cancel icon as the plan leaves them, then its
// boxes: they stand over a window that already shows the loaded values.
void apply_icons_and_notices(State& state, const LoadPlan& plan) {
  State& s = state;
  toolkit::replace_paper_size_ico(s.shared, s.page_size_frame, s.page_orientation_combobox);
  if (plan.cancel_icon) {
    toolkit::create_icon_delete(s.shared, s.maket_frame,
                                [&state](const tk::Event&) { options::delete_selected_maket(state); });
  } else {
    // A loaded document without a template leaves no icon that would remove one.
    toolkit::remove_icon_delete(s.shared);
  }
  for (const Notice& notice : plan.notices) {
    if (notice.kind == "info") {
      s.dialogs.info(notice.title, notice.message);
    } else {
      s.dialogs.error(notice.title, notice.message);
    }
  }
}

// The plan's values into the widgets, section by section as the document orders them; the
// notices last.
void apply_plan(State& state, const LoadPlan& plan) {
  state.settings_all = plan.settings_all;
  state.settings_version = plan.settings_version;
  state.error = 0;
  apply_template_section(state, plan);
  apply_font_section(state, plan);
  apply_series_section(state, plan);
  apply_number_section(state, plan);
  apply_copies_section(state, plan);
  apply_repeat_section(state, plan);
  apply_sheet_section(state, plan);
  apply_extra_section(state, plan);
  apply_icons_and_notices(state, plan);
}

void load_document(State& state, json document, const std::string& file) {
  StateServices services(state);
  apply_plan(state, plan_load(std::move(document), file, services));
}

SettingsSnapshot window_snapshot(State& state) {
  State& s = state;
  SettingsSnapshot values;
  values.version = s.version;
  values.maket_vopros = s.maket_vopros.get();
  values.filename_maket = s.filename_maket;
  values.maketXmm = s.maketXmm;
  values.maketYmm = s.maketYmm;
  values.kept_template_section = s.kept_template_section;
  values.font_name = s.font_name;
  values.font_size = text_of(s.font_size_tf);
  values.font_color_RGB = s.font_color_RGB;
  values.font_color_HEX = s.font_color_HEX.value_or("#000000");
  values.font_path = s.font_path;
  values.seriya_vopros = s.seriya_vopros.get();
  values.seriya_name = text_of(s.seriya_name_tf);
  values.seriya_posX_mm = text_of(s.seriya_posX_mm_tf);
  values.seriya_posY_mm = text_of(s.seriya_posY_mm_tf);
  values.first_number = text_of(s.first_number_tf);
  values.end_number = text_of(s.end_number_tf);
  values.total_digits = text_of(s.total_digits_tf);
  values.number_posX_mm = text_of(s.number_posX_mm_tf);
  values.number_posY_mm = text_of(s.number_posY_mm_tf);
  values.duplicat_vopros = s.duplicat_vopros.get();
  values.total_duplicat_onX = text_of(s.total_duplicat_onX_tf);
  values.total_duplicat_onY = text_of(s.total_duplicat_onY_tf);
  values.group_vopros = s.group_vopros.get();
  values.type_numeration_vopros = s.type_numeration_vopros.get();
  values.number_copy_vopros = s.number_copy_vopros.get();
  values.number_copy = text_of(s.number_copy_tf);
  values.page_size = text_of(s.page_size_combobox);
  values.page_sizeX = text_of(s.page_sizeX_tf);
  values.page_sizeY = text_of(s.page_sizeY_tf);
  values.page_orientation = text_of(s.page_orientation_combobox);
  values.setup_mode = s.setup_mode;
  values.mode_preview = s.mode_preview.get();
  values.crop_vopros = s.crop_vopros.get();
  return values;
}

// Puts file_settings back to the working file on every way out of a user save or load.
struct WorkingFileAgain {
  State& state;
  explicit WorkingFileAgain(State& s) : state(s) {}
  WorkingFileAgain(const WorkingFileAgain&) = delete;
  WorkingFileAgain& operator=(const WorkingFileAgain&) = delete;
  ~WorkingFileAgain() { state.file_settings = kWorking; }
};

}  // namespace

void create_settings_file(State& state) {
  try {
    create_settings_file(state.settings_all, state.file_settings, state.version, state.setup_mode, state.console);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
}

void read_and_save_all_settings(State& state, const std::string& file_settings) {
  save_settings(window_snapshot(state), state.settings_all, file_settings, state.console);
}

void read_and_load_all_settings(State& state, const std::string& file) {
  const toolkit::BusyGuard guard(state.busy);
  if (file != kWorking) {
    // A user file that cannot be read throws here, before anything changes.
    load_document(state, read_settings_file(file), file);
    return;
  }
  toolkit::WorkingDocument working = read_working_settings_file(file, state.version, state.setup_mode, state.console);
  if (!working.problem.empty()) state.dialogs.error("Ошибка", working.problem);
  load_document(state, std::move(working.document), file);
}

void save_settings_in_user_file(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь записать настройки...");
  const WorkingFileAgain again(state);
  const std::string chosen = state.dialogs.save_file(user_save_request());
  if (!chosen.empty()) {
    state.file_settings = user_settings_path(chosen, state.console);
    try {
      read_and_save_all_settings(state, state.file_settings);
      state.console << "Сохранен пользовательский файл настроек" << std::endl;
    } catch (const toolkit::UserError& error) {
      state.dialogs.error(error.title, error.what());
    }
  }
  state.file_settings = kWorking;
  screen.clear();
}

void load_settings_from_user_file(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь загрузить настройки...");
  const WorkingFileAgain again(state);
  const std::string chosen = state.dialogs.open_file(user_open_request());
  if (!chosen.empty()) {
    state.file_settings = chosen;
    state.console << "Загружен файл с пользовательскими настройками" << std::endl;
    try {
      read_and_load_all_settings(state, state.file_settings);
      if (shows_version_notice(state.settings_version.value_or(""), state.version)) {
        const auto [title, message] = version_notice();
        state.dialogs.info(title, message);
      }
      state.file_settings = kWorking;
      toolkit::write_settings_file(state.file_settings, state.settings_all);
      state.console << "Запись настроек прошла успешно!" << std::endl;
    } catch (const toolkit::UserError& error) {
      state.dialogs.error(error.title, error.what());
    } catch (const std::exception& error) {
      // The document passed its check, yet the window refused part of it: say so, and go on.
      state.dialogs.error("Ошибка", "Файл настроек «" + chosen + "» загружен не полностью: " + error.what());
    }
  }
  state.file_settings = kWorking;
  try {
    preview_output::refresh_sample(state);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
  if (state.filename_maket != kNotChosen) set_themed_state(state.mode_preview_checkbutton, true);
  screen.clear();
}

void reset_settings(State& state) {
  const toolkit::BusyGuard guard(state.busy);
  const auto [question_title, question] = reset_question();
  if (!state.dialogs.ask_yes_no(question_title, question)) {
    const auto [title, message] = reset_declined_notice();
    state.dialogs.info(title, message);
    return;
  }
  if (state.filename_maket != kNotChosen) toolkit::remove_icon_delete(state.shared);
  toolkit::WorkingDocument defaults =
      reset_document(state.file_settings, state.version, state.setup_mode, state.console);
  if (!defaults.problem.empty()) state.dialogs.error("Ошибка", defaults.problem);
  // The defaults load from memory, so a reset works also where the file cannot be written.
  load_document(state, std::move(defaults.document), state.file_settings);
  state.mode_preview.set(std::string(kModeWholeSheet));
  set_themed_state(state.mode_preview_checkbutton, false);
  try {
    preview_output::refresh_sample(state);
  } catch (const toolkit::UserError& error) {
    state.dialogs.error(error.title, error.what());
  }
  const auto [title, message] = reset_done_notice();
  state.dialogs.info(title, message);
}

}  // namespace cifron::settings
