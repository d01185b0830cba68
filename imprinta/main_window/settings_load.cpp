// The load's plans onto the widgets, the window's steps between the load's stages, and the
// icon handlers that load.
#include "imprinta/main_window/settings_load.hpp"

#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/window_handlers.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace imprinta::settings {

using nlohmann::json;

namespace {

const std::string kWorking{kWorkingFile};

// Tk ignores delete and insert on a disabled entry, so the entry must be in the normal state when
// this is called; show_page unlocks its entries for that reason.
void set_entry(const tk::Widget& entry, const std::string& text) {
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

// Console text is written as it stands and flushed; a message that is to end its line must bring
// its own newline.
void show_message(State& state, const LoadMessage& message) {
  switch (message.kind) {
    case LoadMessage::Kind::console:
      state.console << message.text << std::flush;
      break;
    case LoadMessage::Kind::info:
      state.dialogs.info(message.title, message.text);
      break;
    case LoadMessage::Kind::error:
      state.dialogs.error(message.title, message.text);
      break;
  }
}

// font_list[1..9] become the records of blocks 1..9 in settings_all (the same records).
void bind_font_list(State& state) {
  // Without shared records yet, adopt_font_records does the whole job. On later loads the loop
  // below assigns through each handle, so font_list[1..9] must all be non-null by then.
  if (!state.font_list_shared) {
    adopt_font_records(state);
    return;
  }
  // Keep the handles: whoever holds a record sees the load's change.
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block) {
    *state.font_list[block] = block_font_record(state.settings_all, block);
  }
}

void show_page(State& state, const PageView& page) {
  // A plan without a size index leaves the list at its present choice. The entries' state below is
  // taken from what the combobox then shows, so the selection has to be made first.
  if (page.size_index) state.page_size_combobox.call("current", {std::to_string(*page.size_index)});
  state.page_orientation_combobox.call("current", {std::to_string(page.orientation_index)});
  // Only a size of one's own is typed in; the others' entries are locked, with their labels,
  // as choosing the size in the list does.
  const char* const entry_state = state.page_size_combobox.call("get") == "Свой размер" ? "normal" : "disabled";
  // Each entry is unlocked, filled and only then given its final state; written while disabled, it
  // would keep the old number without any error.
  for (const auto& [entry, value] :
       {std::pair{state.page_sizeX_tf, page.width}, std::pair{state.page_sizeY_tf, page.height}}) {
    entry.configure({{"-state", "normal"}});
    set_entry(entry, std::to_string(value));
    entry.configure({{"-state", entry_state}});
  }
  for (const tk::Widget* label : {&state.page_sizeX_lb, &state.page_sizeY_lb}) {
    if (label->valid()) label->configure({{"-state", entry_state}});
  }
}

void show_template(State& state, const LoadPlan& plan) {
  // Each part of the template is applied only if the plan carries it; otherwise the state and the
  // widgets keep what they had. The path inside the view is optional as well, so the names can
  // change while filename_maket_path stays.
  if (plan.template_view) {
    const TemplateView& view = *plan.template_view;
    state.filename_maket = view.filename_maket;
    state.filename_maket_cut = view.filename_maket_cut;
    if (view.filename_maket_path) state.filename_maket_path = *view.filename_maket_path;
    state.maket_vopros.set(std::to_string(view.maket_vopros));
  }
  if (plan.template_label) state.maket_lb.configure({{"-text", *plan.template_label}});
  if (plan.template_size) {
    state.maketXmm = static_cast<int>(plan.template_size->first);
    state.maketYmm = static_cast<int>(plan.template_size->second);
  }
  // Compared with both values because an empty cancel_icon equals neither: true draws the icon
  // with its click, false removes it and marks it "off", and empty leaves the icon and its status
  // alone.
  if (plan.cancel_icon == true) {
    toolkit::create_icon_delete(state.shared, state.maket_frame,
                                [&state](const tk::Event&) { page_template::delete_selected_maket(state); });
  } else if (plan.cancel_icon == false) {
    toolkit::remove_icon_delete(state.shared);
    state.icon_delete_status = "off";
  }
}

// Puts one block's view on its row. Blocks up to kFixedBlocks are fixed rows, the later ones count
// from 1 again among the variable rows: with four fixed rows, block 5 is variable_row(1). The two
// kinds of row differ in type, so the branches only pick out the shared widgets and variables and
// the rest is done once. Only a fixed row has a text box; for a variable block view.text is not
// used.
void show_block(State& state, const BlockView& view) {
  const int n = view.block;
  tk::Widget align_combobox, x_entry;
  tk::Var x_var, y_var;
  if (n <= kFixedBlocks) {
    FixedRow& row = state.fixed_row(n);
    if (view.text) {
      row.text_box.text.call("delete", {"1.0", "end"});
      row.text_box.text.call("insert", {"1.0", *view.text});
    }
    align_combobox = row.align_combobox;
    x_entry = row.tabX_tf;
    x_var = row.tabX_mm;
    y_var = row.tabY_mm;
  } else {
    VariableRow& row = state.variable_row(n - kFixedBlocks);
    align_combobox = row.align_combobox;
    x_entry = row.tabX_tf;
    x_var = row.tabX_mm;
    y_var = row.tabY_mm;
  }
  // This stays ahead of the alignment step, so that a centred row's "0" and its disabled entry
  // have the last word. In the other order the stored X would come back and the entry would be
  // open for typing.
  if (view.x_text) {
    x_entry.configure({{"-state", "normal"}});
    x_var.set(*view.x_text);
  }
  // A centred row always shows X "0", disabled, whatever X was stored or typed before: a
  // greyed non-zero X would move the centred text.
  if (view.align_index) {
    text_rows::set_row_alignment(state, n,
                                 *view.align_index == 1 ? text_rows::kAlignCentredWord : text_rows::kAlignFreeWord);
  }
  y_var.set(view.y_text);
  if (view.font_checked) state.font_status = view.missing_font ? "Шрифт не существует" : "Шрифт существует";
  tk::Widget& button = state.font_button(n);
  // The button takes its weight and slant straight from the view. font_width and font_slant are
  // single fields for the whole window, so after a plan with several blocks they hold the pair of
  // the last block that had a button font.
  if (view.button_font) {
    state.font_width = view.button_font->weight;
    state.font_slant = view.button_font->slant;
    button.configure(
        {{"-font", toolkit::default_family_font(state.interp, 9, view.button_font->weight, view.button_font->slant)}});
  }
  // Set through the helper and not as a plain -text, because the helper passes on how much of the
  // button the colour mark covers: the mark's requested width plus 10 pixels, so a 12-pixel mark
  // counts as 22.
  page_template::show_font_button_text(state, n, view.button_text);
  state.color_label(n).configure({{"-foreground", view.color}});
}

// No list is chosen any more: the list state as at a start without a list.
void clear_list_state(State& s) {
  // The rows of a list read before go, as a reset removes them; a start without a list has none.
  if (!s.list_csv.empty()) {
    // The condition above reads list_csv, so the rows must be removed before the list is cleared
    // below. A handle may be empty or name a widget that is already gone, hence both checks before
    // destroy.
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
  // The row objects outlive the list, so the values collected from it have to be emptied in each
  // of them.
  for (int k = 1; k <= kVariableBlocks; ++k) s.variable_row(k).max_variable.clear();
  s.print_btn.configure({{"-state", "disabled"}});
}

// Builds the preview when the plan asks for one. A failure, also one from replacing the paper
// icon, ends as a message here, so a preview that cannot be built does not stop the load or make
// the document count as damaged.
void show_preview(State& state, LoadPlan::Preview preview) {
  if (preview == LoadPlan::Preview::none) return;
  try {
    if (preview == LoadPlan::Preview::finish) {
      toolkit::replace_paper_size_ico(state.shared, state.page_size_frame, state.page_orientation_combobox);
    }
    state.mode = "sample";
    preview::refresh_sample(state);
  } catch (const std::exception& failure) {
    show_message(state, failure_box(failure, "Не удалось построить превью: "));
  }
}

// The load's plan on the window, in the order LoadPlan names.
void apply_plan(State& state, const LoadPlan& plan) {
  for (const LoadMessage& message : plan.messages) show_message(state, message);
  // The document is stored before bind_font_list runs, since that takes the nine font records out
  // of settings_all; swapped, the blocks would get the fonts of the previous document.
  state.settings_all = plan.settings_all;
  bind_font_list(state);
  if (plan.list_names) {
    state.filename_csv = (*plan.list_names)[0];
    state.filename_csv_path = (*plan.list_names)[1];
    state.filename_csv_cut = (*plan.list_names)[2];
  }
  if (plan.settings_version) state.settings_version = *plan.settings_version;
  if (plan.page) show_page(state, *plan.page);
  show_template(state, plan);
  for (const BlockView& view : plan.blocks) show_block(state, view);
  // These texts come after the block views on purpose: a block named in both ends up with the text
  // from font_button_texts.
  for (const auto& [block, text] : plan.font_button_texts) state.font_button(block).configure({{"-text", text}});
  if (plan.modify_time_csv) state.modify_time_csv = *plan.modify_time_csv;
  // Clearing overwrites the list names and the modification time stored above, so it must follow
  // them. It does not touch csv_lb, whose text comes from the plan on the next line.
  if (plan.clear_list) clear_list_state(state);
  if (plan.list_label) state.csv_lb.configure({{"-text", *plan.list_label}});
  if (plan.max_variable) state.checkbutton_max_variable_enabled.set(*plan.max_variable ? "1" : "0");
  if (plan.setup_mode) state.setup_mode = *plan.setup_mode;
  // Last, because the sample is drawn from the state and widgets that the steps above have just
  // filled.
  show_preview(state, plan.preview);
}

// The window's part of the load: each plan applied, each question asked or each step done
// that only the window can do, its outcome handed back.
void load_into_window(State& state, const std::string& file_settings, json document) {
  SettingsLoad load(file_settings, std::move(document), state.console);
  using Question = SettingsLoad::Question;
  // Both the first and the step expression apply a plan, so the window is up to date before each
  // question and also after the last answer. For example, list_read runs read_csv, hands the row
  // count to load.list_read, and the step then applies the plan that follows from it. Each case
  // has to hand an outcome back to the load before the loop goes on.
  for (apply_plan(state, load.take_plan()); load.question() != Question::none; apply_plan(state, load.take_plan())) {
    switch (load.question()) {
      case Question::template_missing:
      case Question::list_missing:
        load.answer(state.dialogs.ask_yes_no(load.question_title(), load.question_text()));
        break;
      case Question::template_file:
        load.chosen(state.dialogs.open_file(template_dialog_request()));
        break;
      case Question::template_raster:
        try {
          page_template::refresh_maket_img(state, 300);
        } catch (const std::exception& failure) {
          // The break inside the catch leaves the switch, so a failed raster is reported through
          // failed() alone and rasterised() is skipped; the load gets one outcome per question.
          // The list_read case works the same way.
          load.failed(failure, state.settings_all);
          break;
        }
        load.rasterised(state.maketXmm, state.maketYmm);
        break;
      case Question::list_file:
        toolkit::clear_loading_window(state.shared);
        choose_csv_file(state);
        // The list's handlers save the settings themselves, so settings_all may have moved on
        // since the last plan. The current document goes back with the answer; otherwise the next
        // plan could put older settings over it.
        load.list_chosen(state.filename_csv, state.settings_all);
        break;
      case Question::list_read:
        try {
          read_csv(state, load.list_file());
        } catch (const std::exception& failure) {
          load.failed(failure, state.settings_all);
          break;
        }
        load.list_read(built_variable_rows(state), state.settings_all);
        break;
      case Question::longest_values:
        // Not wrapped in a try, unlike the raster and the list read: an exception here leaves the
        // whole load and reaches its caller, as one from choose_csv_file does.
        search_max_variable(state);
        load.searched();
        break;
      case Question::none:
        break;
    }
  }
}

}  // namespace

void read_and_load_all_settings(State& state, const std::string& file_settings) {
  // Compared as text, so only this exact spelling takes the path with the fallback to the
  // defaults. The same file under another spelling, such as with "./" in front, is handled as a
  // user file and its errors go to the caller.
  if (file_settings != kWorking) {
    load_into_window(state, file_settings, read_settings_file(file_settings, state.console));
    return;
  }
  WorkingDocument working = read_working_settings_file(file_settings, state.version, state.setup_mode, state.console);
  // A reported problem does not end the load: the returned document is loaded after the box in
  // either case.
  if (!working.problem.empty()) state.dialogs.error("Ошибка", working.problem);
  try {
    load_into_window(state, file_settings, std::move(working.document));
  } catch (const std::exception& failure) {
    // No content of the working file may stop the program: whatever the check let through and
    // the window refused makes the file damaged, and the window takes the defaults.
    const std::string fault = "Файл настроек «" + file_settings + "» не удалось загрузить: " + failure.what();
    // working.document has been moved from by now, so the second load must use the document
    // returned here.
    const WorkingDocument fallback =
        set_working_file_aside(file_settings, fault, state.version, state.setup_mode, state.console);
    state.dialogs.error("Ошибка", fallback.problem);
    // Outside the try, so a failure with the defaults reaches the caller instead of starting
    // another round. The defaults go over whatever widgets the first attempt had already filled.
    load_into_window(state, file_settings, fallback.document);
  }
}

void load_settings_from_user_file(State& state) {
  toolkit::LoadingScreen screen(state.shared, "Подождите, пытаюсь загрузить настройки...");
  const std::string chosen = state.dialogs.open_file(user_open_request());
  if (!chosen.empty()) {
    // Nothing below names this object; it works through its lifetime. It is created before
    // file_settings changes and lives until after both catches.
    WorkingFileAgain again{state};
    state.file_settings = chosen;
    state.console << "Загружен файл с пользовательскими настройками" << std::endl;
    try {
      read_and_load_all_settings(state, chosen);
      if (shows_version_notice(state.settings_version, state.version)) {
        const auto [title, message] = version_notice();
        state.dialogs.info(title, message);
      }
      // Reached only when the load did not throw, so a refused user file is not copied over the
      // working one here. The name is switched back before the write, and from then on the window
      // belongs to the working file again.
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
  // Runs on each path that gets here, also after a cancelled choice or a refused file, so the
  // preview matches whatever the window now holds.
  try {
    state.mode = "sample";
    preview::refresh_sample(state);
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
  // The error_code form does not throw: a missing or locked file leaves the reset running.
  std::filesystem::remove(platform::resolve(kWorking), ignored);
  // Decided from the names still in the state, before the load below replaces them with those of
  // the defaults.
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
  // After the load, because its plans may set this checkbox and the colour marks themselves; set
  // earlier, both could be overwritten.
  state.checkbutton_max_variable_enabled.set("1");
  for (int n = 1; n <= kFixedBlocks; ++n) state.color_label(n).configure({{"-foreground", "#000000"}});
  const auto [title, message] = reset_done_notice();
  state.dialogs.info(title, message);
}

}  // namespace imprinta::settings
