// read_and_load_all_settings as plans in stages: the document checked, its sections read into
// what the window shows, the questions about a missing template or list file left to the
// window between the stages, and the write-back of a repaired template section.
#include <exception>
#include <iostream>
#include <string>

#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/values.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/text/json_text.hpp"

namespace imprinta::settings {

using nlohmann::json;

PageView page_view(const json& document) {
  const json& page = document.at(1);
  PageView view;
  const std::string size = text_of(page.at(1));
  if (size == "А4") view.size_index = 0;
  if (size == "А3") view.size_index = 1;
  if (size == "Свой размер") view.size_index = 2;
  view.orientation_index = text_of(page.at(2)) == "Портретная" ? 0 : 1;
  view.width = whole_number(page.at(3)).value_or(0);
  view.height = whole_number(page.at(4)).value_or(0);
  return view;
}

LoadMessage failure_box(const std::exception& failure, const std::string& context) {
  if (const auto* user = dynamic_cast<const toolkit::UserError*>(&failure)) {
    return {LoadMessage::Kind::error, user->title, user->what()};
  }
  return {LoadMessage::Kind::error, "Ошибка", context + failure.what()};
}

SettingsLoad::SettingsLoad(std::string file_settings, json document, std::ostream& checking)
    : file_settings_(std::move(file_settings)) {
  const std::string fault = check_and_complete(document, checking);
  if (!fault.empty()) throw toolkit::UserError("Файл настроек «" + file_settings_ + "» не подходит: " + fault + ".");
  all_ = std::move(document);

  // The list names first: the template raster enables the print button by filename_csv.
  filename_csv_ = text_of(all_[4][1]);
  plan_.list_names = {filename_csv_, text_of(all_[4][2]), text_of(all_[4][3])};
  filename_csv_cut_stored_ = text_of(all_[4][3]);

  const std::string settings_version = text_of(all_[0][1]);
  console("Версия программы в которой были созданы эти настройки: " + settings_version);
  plan_.settings_version = settings_version;
  version_ = version_number(settings_version).value_or(0);
  flag_records_ = has_flag_font_records(version_);

  plan_.page = page_view(all_);
  start_template();
}

std::string SettingsLoad::question_title() const {
  if (question_ == Question::template_missing) return repair_->question_title();
  if (question_ == Question::list_missing) return list_question().first;
  return {};
}

std::string SettingsLoad::question_text() const {
  if (question_ == Question::template_missing) return repair_->question_text();
  if (question_ == Question::list_missing) return list_question().second;
  return {};
}

LoadPlan SettingsLoad::take_plan() {
  plan_.settings_all = all_;
  LoadPlan plan = std::move(plan_);
  plan_ = LoadPlan{};
  return plan;
}

void SettingsLoad::answer(bool yes) {
  if (question_ == Question::template_missing) {
    repair_->answer(yes);
    if (repair_->step() == TemplateRepair::Step::choose_file) {
      question_ = Question::template_file;
      return;
    }
    show_template();
    template_asked();
    return;
  }
  if (!yes) {
    // The run ends here: nothing of the list, the variable rows, the option, the set-up
    // mode or the template repair is done.
    report_.ended_at_list_question = true;
    report_.error = repair_->error();
    plan_.preview = LoadPlan::Preview::refresh;
    question_ = Question::none;
    return;
  }
  question_ = Question::list_file;
}

void SettingsLoad::chosen(const std::string& path) {
  repair_->chosen(path);
  if (!repair_->dropped()) console(repair_->filename_maket());
  show_template();
  template_asked();
}

void SettingsLoad::rasterised(long long maketXmm, long long maketYmm) {
  maketXmm_ = maketXmm;
  maketYmm_ = maketYmm;
  template_done();
}

void SettingsLoad::list_chosen(const std::string& filename_csv, const json& settings_all) {
  all_ = settings_all;
  filename_csv_ = filename_csv;
  // A cancelled list dialog keeps the missing path: the load goes on without the list.
  if (stored_path_exists(filename_csv_)) {
    question_ = Question::list_read;
    return;
  }
  console("Список не выбран: переменные строки не восстановлены.");
  finish();
}

void SettingsLoad::list_read(int rows_built, const json& settings_all) {
  all_ = settings_all;
  report_.list_read = true;
  // Only the rows the list has built exist: as many as the header has columns, at most five.
  report_.variable_rows = variable_row_count(rows_built);
  for (int k = 1; k <= report_.variable_rows; ++k) restore_and_show(all_[5][k], kFixedBlocks + k, true);
  finish();
}

void SettingsLoad::failed(const std::exception& failure, const json& settings_all) {
  all_ = settings_all;
  if (question_ == Question::template_raster) {
    plan_.messages.push_back(failure_box(failure, "Макет «" + repair_->filename_maket() + "» не удалось прочитать: "));
    // A template that cannot be rasterised cannot be previewed or printed either: it is left
    // out for this run, and the stored document keeps naming it.
    repair_->unreadable();
    template_done();
    return;
  }
  plan_.messages.push_back(failure_box(failure, "Список «" + filename_csv_ + "» не удалось прочитать: "));
  // A list that cannot be read would fail again at every start and print: after the box it is
  // no longer the chosen list.
  drop_list();
  report_.list_dropped = true;
  finish();
}

void SettingsLoad::console(const std::string& line) {
  plan_.messages.push_back({LoadMessage::Kind::console, "", line + "\n"});
}

// ---------------------------------------------------------------- the template step

// The stored template, or the user's answers when it has gone.
void SettingsLoad::start_template() {
  const json& section = all_[2];
  const std::string stored = text_of(section.at(2));
  const bool stored_exists = stored != kNotChosen && stored_path_exists(stored);
  repair_.emplace(static_cast<int>(whole_number(section.at(1)).value_or(0)), stored, stored_exists);
  show_template();
  plan_.template_label = repair_->label();
  if (!repair_->stored()) {
    plan_.template_size = std::pair{0LL, 0LL};
    plan_.cancel_icon = false;
    fixed_blocks();
    return;
  }
  if (repair_->step() == TemplateRepair::Step::ask) {
    console("Файл макета, указанный в настройках, не найден.");
    question_ = Question::template_missing;
    return;
  }
  template_asked();
}

void SettingsLoad::show_template() {
  plan_.template_view = TemplateView{repair_->filename_maket(), repair_->filename_maket_cut(),
                                     repair_->stored() ? std::optional(repair_->filename_maket_path()) : std::nullopt,
                                     repair_->maket_vopros()};
}

// The raster needs the template variables in the window: they are in the plan before it.
void SettingsLoad::template_asked() {
  if (repair_->rasterise()) {
    question_ = Question::template_raster;
    return;
  }
  template_done();
}

void SettingsLoad::template_done() {
  if (repair_->dropped()) {
    maketXmm_ = 0;
    maketYmm_ = 0;
  }
  plan_.template_size = std::pair{maketXmm_, maketYmm_};
  show_template();
  plan_.template_label = repair_->label();
  // The icon of a template shown before this load goes with it.
  plan_.cancel_icon = repair_->show_cancel_icon();
  question_ = Question::none;
  fixed_blocks();
}

// ---------------------------------------------------------------- the text blocks

void SettingsLoad::restore_and_show(json& row, int block, bool check_fonts) {
  const BlockView view = restore_block(row, block, version_, check_fonts, stored_path_exists);
  if (view.missing_font) {
    const auto [title, message] = missing_font_notice(*view.missing_font);
    plan_.messages.push_back({LoadMessage::Kind::info, title, message});
    console(missing_font_console_line(block));
  }
  plan_.blocks.push_back(view);
}

void SettingsLoad::fixed_blocks() {
  console(text::to_console_text(all_[3][1][4]));
  for (int n = 1; n <= kFixedBlocks; ++n) restore_and_show(all_[3][n], n, !flag_records_);

  if (has_list_time(version_)) {
    plan_.modify_time_csv = all_[4][7].get<double>();
    console("Версия настроек правильная, загружаю дату создания CSV.");
  }

  // Older records hold flags where the font file belongs, with or without a list.
  if (flag_records_) {
    report_.converted_records = convert_flag_font_records(all_);
    check_converted_fixed_fonts();
  }
  json fonts = json::array({kFontListTitle});
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block) fonts.push_back(block_font_record(all_, block));
  console(text::to_console_text(fonts));
  list_stored();
}

// The fixed blocks of an older document were restored before their records were converted; a
// record no conversion applied to still holds a flag where its font file belongs, and becomes
// Arial, as a variable block's does.
void SettingsLoad::check_converted_fixed_fonts() {
  for (int n = 1; n <= kFixedBlocks; ++n) {
    json& record = block_font_record(all_, n);
    if (record[4].is_string()) continue;
    const auto [title, message] = missing_font_notice(text_of(record[0]));
    record[0] = "Arial";
    record[4] = "data\\arial.ttf";
    plan_.messages.push_back({LoadMessage::Kind::info, title, message});
    console(missing_font_console_line(n));
    plan_.font_button_texts.emplace_back(n, text_of(record[1]) + ", " + text_of(record[0]));
  }
}

// ---------------------------------------------------------------- the list

void SettingsLoad::list_stored() {
  if (filename_csv_ == kNotChosen) {
    // Whatever list an earlier load or choice left goes, as at a start without a list.
    plan_.clear_list = true;
    plan_.list_label = "Список с переменными: " + filename_csv_cut_stored_;
    finish();
    return;
  }
  const auto [csv_path, csv_cut] = split_folder_file(filename_csv_);
  plan_.list_names = {filename_csv_, csv_path, csv_cut};
  plan_.list_label = "Список с переменными: " + csv_cut;
  if (!stored_path_exists(filename_csv_)) {
    console("Файл списка заявлен, но не найден. Он удален или перемещен.");
    question_ = Question::list_missing;
    return;
  }
  question_ = Question::list_read;
}

// The list is no longer chosen: in the window, in the list state and in the document.
void SettingsLoad::drop_list() {
  plan_.clear_list = true;
  plan_.list_label = "Список с переменными: " + std::string(kNotChosen);
  const json defaults = default_settings()[4];
  for (std::size_t item = 1; item < defaults.size() && item < all_[4].size(); ++item) all_[4][item] = defaults[item];
}

// ---------------------------------------------------------------- the end

// The longest-values option; with a list read, its longest values are searched before the
// rest, whose console lines follow theirs.
void SettingsLoad::finish() {
  const bool max_variable = equals_number(all_[6][1], 1);
  plan_.max_variable = max_variable;
  if (max_variable && report_.list_read) {
    question_ = Question::longest_values;
    return;
  }
  write_back();
}

void SettingsLoad::searched() { write_back(); }

// The set-up mode, the template repair written back, and the preview.
void SettingsLoad::write_back() {
  plan_.setup_mode = text_of(all_[7][1]);

  report_.error = repair_->error();
  const bool repaired =
      apply_template_repair(all_, report_.error, repair_->filename_maket(), repair_->filename_maket_path(),
                            repair_->filename_maket_cut(), maketXmm_, maketYmm_);
  // A dropped list leaves the working file at once; a user's own file keeps naming it (the
  // user load copies the document without it into the working file).
  const bool list_left_working_file = report_.list_dropped && file_settings_ == kWorkingFile;
  if (repaired || list_left_working_file) {
    try {
      toolkit::write_settings_file(file_settings_, all_);
      report_.rewritten = true;
    } catch (const std::exception& failure) {
      plan_.messages.push_back(failure_box(failure, ""));
    }
    if (report_.rewritten && repaired) {
      console("Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!");
    }
  }
  plan_.preview = LoadPlan::Preview::finish;
  question_ = Question::none;
}

}  // namespace imprinta::settings
