// read_and_load_all_settings: the document into the window, step by step, with the questions
// about a missing template or list file and the write-back of a repaired template section.
#include <exception>
#include <iostream>
#include <string>

#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/values.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/tk/tk.hpp"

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

namespace {

// Shows a failure of a neighbour's step as an "Ошибка" box; the load goes on.
void show_failure(tk::Dialogs& dialogs, const std::exception& failure, const std::string& context) {
  if (const auto* user = dynamic_cast<const toolkit::UserError*>(&failure)) {
    dialogs.error(user->title, user->what());
  } else {
    dialogs.error("Ошибка", context + failure.what());
  }
}

// Runs a neighbour's step; a failure is shown and reported as false.
template <typename Step>
bool guarded(tk::Dialogs& dialogs, const std::string& context, Step&& step) {
  try {
    step();
    return true;
  } catch (const std::exception& failure) {
    show_failure(dialogs, failure, context);
    return false;
  }
}

void restore_and_show(LoadHost& host, json& row, int block, double version, bool check_fonts) {
  const BlockView view =
      restore_block(row, block, version, check_fonts, [&](const std::string& path) { return host.font_exists(path); });
  host.bind_font_list();
  if (view.missing_font) {
    const auto [title, message] = missing_font_notice(*view.missing_font);
    host.dialogs().info(title, message);
    host.console() << missing_font_console_line(block) << std::endl;
  }
  host.show_block(view);
}

// The template step: the stored template, or the user's answers when it has gone.
struct TemplateOutcome {
  TemplateRepair repair;
  long long maketXmm = 0;
  long long maketYmm = 0;
};

TemplateOutcome load_template(LoadHost& host, const json& section) {
  const std::string stored = text_of(section.at(2));
  const bool stored_exists = stored != kNotChosen && host.exists(stored);
  TemplateOutcome outcome{
      TemplateRepair(static_cast<int>(whole_number(section.at(1)).value_or(0)), stored, stored_exists)};
  TemplateRepair& repair = outcome.repair;
  host.set_template(repair);
  host.set_template_label(repair.label());
  if (!repair.stored()) {
    host.set_template_size(0, 0);
    host.remove_template_cancel_icon();
    return outcome;
  }
  if (repair.step() == TemplateRepair::Step::ask) {
    host.console() << "Файл макета, указанный в настройках, не найден." << std::endl;
    repair.answer(host.dialogs().ask_yes_no(repair.question_title(), repair.question_text()));
    if (repair.step() == TemplateRepair::Step::choose_file) {
      repair.chosen(host.dialogs().open_file(template_dialog_request()));
      if (!repair.dropped()) host.console() << repair.filename_maket() << std::endl;
    }
    host.set_template(repair);
  }
  if (repair.rasterise()) {
    const bool rasterised = guarded(host.dialogs(), "Макет «" + repair.filename_maket() + "» не удалось прочитать: ",
                                    [&] { std::tie(outcome.maketXmm, outcome.maketYmm) = host.rasterise_template(); });
    // A template that cannot be rasterised cannot be previewed or printed either: it is left
    // out for this run, and the stored document keeps naming it.
    if (!rasterised) repair.unreadable();
  }
  if (repair.dropped()) {
    outcome.maketXmm = 0;
    outcome.maketYmm = 0;
  }
  host.set_template_size(outcome.maketXmm, outcome.maketYmm);
  host.set_template(repair);
  host.set_template_label(repair.label());
  // The icon of a template shown before this load goes with it.
  if (repair.show_cancel_icon()) {
    host.show_template_cancel_icon();
  } else {
    host.remove_template_cancel_icon();
  }
  return outcome;
}

// The fixed blocks of an older document were restored before their records were converted; a
// record no conversion applied to still holds a flag where its font file belongs, and becomes
// Arial, as a variable block's does.
void check_converted_fixed_fonts(LoadHost& host, json& all) {
  for (int n = 1; n <= kFixedBlocks; ++n) {
    json& record = block_font_record(all, n);
    if (record[4].is_string()) continue;
    const auto [title, message] = missing_font_notice(text_of(record[0]));
    record[0] = "Arial";
    record[4] = "data\\arial.ttf";
    host.bind_font_list();
    host.dialogs().info(title, message);
    host.console() << missing_font_console_line(n) << std::endl;
    host.set_font_button_text(n, text_of(record[1]) + ", " + text_of(record[0]));
  }
}

// The list is no longer chosen: in the window, in the list state and in the document.
void drop_list(LoadHost& host, json& all) {
  host.clear_list_state();
  host.set_list_label("Список с переменными: " + std::string(kNotChosen));
  const json defaults = default_settings()[4];
  for (std::size_t item = 1; item < defaults.size() && item < all[4].size(); ++item) all[4][item] = defaults[item];
}

}  // namespace

LoadReport load_settings(LoadHost& host, const std::string& file_settings, json document) {
  const std::string fault = check_and_complete(document, host.console());
  if (!fault.empty()) throw toolkit::UserError("Файл настроек «" + file_settings + "» не подходит: " + fault + ".");
  LoadReport report;
  json& all = host.settings_all();
  all = std::move(document);

  // The list names first: the template raster enables the print button by filename_csv.
  std::string filename_csv = text_of(all[4][1]);
  host.set_list_names(filename_csv, text_of(all[4][2]), text_of(all[4][3]));
  const std::string filename_csv_cut_stored = text_of(all[4][3]);

  const std::string settings_version = text_of(all[0][1]);
  host.console() << "Версия программы в которой были созданы эти настройки: " << settings_version << std::endl;
  host.set_settings_version(settings_version);
  const double version = version_number(settings_version).value_or(0);
  const bool flag_records = has_flag_font_records(version);

  host.show_page(page_view(all));

  TemplateOutcome templ = load_template(host, all[2]);

  host.console() << text::to_console_text(all[3][1][4]) << std::endl;
  host.bind_font_list();
  for (int n = 1; n <= kFixedBlocks; ++n) restore_and_show(host, all[3][n], n, version, !flag_records);

  if (has_list_time(version)) {
    host.set_modify_time_csv(all[4][7].get<double>());
    host.console() << "Версия настроек правильная, загружаю дату создания CSV." << std::endl;
  }

  // Older records hold flags where the font file belongs, with or without a list.
  if (flag_records) {
    report.converted_records = convert_flag_font_records(all);
    host.bind_font_list();
    check_converted_fixed_fonts(host, all);
  }
  json fonts = json::array({kFontListTitle});
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block) fonts.push_back(block_font_record(all, block));
  host.console() << text::to_console_text(fonts) << std::endl;

  if (filename_csv == kNotChosen) {
    // Whatever list an earlier load or choice left goes, as at a start without a list.
    host.clear_list_state();
    host.set_list_label("Список с переменными: " + filename_csv_cut_stored);
  } else {
    const auto [csv_path, csv_cut] = split_folder_file(filename_csv);
    host.set_list_names(filename_csv, csv_path, csv_cut);
    host.set_list_label("Список с переменными: " + csv_cut);
    bool list_there = true;
    if (!host.exists(filename_csv)) {
      host.console() << "Файл списка заявлен, но не найден. Он удален или перемещен." << std::endl;
      const auto [title, message] = list_question();
      if (!host.dialogs().ask_yes_no(title, message)) {
        // The run ends here: nothing of the list, the variable rows, the option, the set-up
        // mode or the template repair is done.
        report.ended_at_list_question = true;
        report.error = templ.repair.error();
        guarded(host.dialogs(), "Не удалось построить превью: ", [&] { host.refresh_preview(); });
        return report;
      }
      host.clear_loading_screen();
      filename_csv = host.choose_list_file();
      // A cancelled list dialog keeps the missing path: the load goes on without the list.
      list_there = host.exists(filename_csv);
    }

    if (list_there) {
      int columns = 0;
      report.list_read = guarded(host.dialogs(), "Список «" + filename_csv + "» не удалось прочитать: ", [&] {
        columns = host.read_list(filename_csv);
      });
      if (!report.list_read) {
        // A list that cannot be read would fail again at every start and print: after the box
        // it is no longer the chosen list.
        drop_list(host, all);
        report.list_dropped = true;
      }
      // Only the rows the list has built exist: as many as the header has columns, at most five.
      report.variable_rows = report.list_read ? variable_row_count(columns) : 0;
      for (int k = 1; k <= report.variable_rows; ++k) {
        restore_and_show(host, all[5][k], kFixedBlocks + k, version, true);
      }
    } else {
      host.console() << "Список не выбран: переменные строки не восстановлены." << std::endl;
    }
  }

  host.set_max_variable(equals_number(all[6][1], 1));
  host.set_setup_mode(text_of(all[7][1]));

  report.error = templ.repair.error();
  const bool repaired = apply_template_repair(all, report.error, templ.repair.filename_maket(),
                                              templ.repair.filename_maket_path(), templ.repair.filename_maket_cut(),
                                              templ.maketXmm, templ.maketYmm);
  // A dropped list leaves the working file at once; a user's own file keeps naming it (the
  // user load copies the document without it into the working file).
  const bool list_left_working_file = report.list_dropped && file_settings == kWorkingFile;
  if (repaired || list_left_working_file) {
    report.rewritten = guarded(host.dialogs(), "", [&] { toolkit::write_settings_file(file_settings, all); });
    if (report.rewritten && repaired) {
      host.console() << "Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!"
                     << std::endl;
    }
  }

  host.set_setup_mode(text_of(all[7][1]));
  guarded(host.dialogs(), "Не удалось построить превью: ", [&] { host.finish_preview(); });
  return report;
}

}  // namespace imprinta::settings
