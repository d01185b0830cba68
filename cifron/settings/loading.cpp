// read_and_load_all_settings as a plan: the template step with its questions and the raster,
// the font rules, the values and states of every option section, the write-back of a repaired
// template section.
#include <exception>
#include <string>
#include <tuple>

#include "cifron/composition/composition.hpp"
#include "cifron/options/rules.hpp"
#include "cifron/settings/settings.hpp"
#include "toolkit/base/dialogs.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/input_rules.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/text/json_values.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::settings {

using nlohmann::json;

std::pair<std::string, std::string> template_question(const std::string& stored_path) {
  return {"ВНИМАНИЕ: Файл макета не найден",
          "Файл макета:\n\n" + stored_path +
              "\n\nуказанный в настройках программы, не найден. \nОн перемещён или удалён.\n\nХотите выбрать файл "
              "макета заново?"};
}

namespace {

std::string shown(const json& value) { return text::shown_text(value); }

// An entry with the digit filter: a stored value that is not all digits leaves it empty.
std::string digits_entry(const json& value) {
  std::string entry = shown(value);
  return toolkit::validate_digits(entry) ? entry : std::string();
}

// A copy count as the crop-mark rule takes it: 0 when the entry holds none.
long long copy_count(const std::string& entry) { return text::parse_int(entry).value_or(0); }

// An element the load may find absent: its text, or nullopt when it is missing or no value.
std::optional<std::string> optional_value(const json& section, std::size_t item) {
  if (section.size() <= item || !(section[item].is_string() || section[item].is_number())) return std::nullopt;
  return shown(section[item]);
}

// The template step: the stored template, or the user's answers when it has gone. Returns
// whether a template that was to be used could not be rasterised (it is left out then).
bool plan_template(LoadPlan& plan, const json& section, LoadServices& services) {
  std::ostream& console = services.console();
  const std::string stored = section[2].get<std::string>();
  console << stored << std::endl;
  plan.filename_maket = stored;
  plan.filename_maket_cut = section[4].get<std::string>();
  plan.maketXmm = *text::whole_number(section[5]);
  plan.maketYmm = *text::whole_number(section[6]);
  const auto drop = [&plan] {
    plan.filename_maket = plan.filename_maket_cut = std::string(kNotChosen);
    plan.filename_maket_path = std::string(kNotChosen);
    plan.maketXmm = plan.maketYmm = 0;
  };

  bool rasterise = false;
  if (stored != kNotChosen) {
    if (services.exists(stored)) {
      rasterise = true;
    } else {
      console << "Файл макета, указанный в настройках, не найден." << std::endl;
      const auto [title, question] = template_question(stored);
      plan.error = 1;
      if (!services.dialogs().ask_yes_no(title, question)) {
        drop();
      } else if (const std::string chosen = services.dialogs().open_file(options::template_dialog_request());
                 chosen.empty()) {
        plan.error = 2;
        drop();
      } else {
        plan.filename_maket = chosen;
        std::tie(plan.filename_maket_path.emplace(), plan.filename_maket_cut) = split_folder_file(chosen);
        console << chosen << std::endl;
        rasterise = true;
      }
    }
  }

  bool left_out = false;
  if (rasterise) {
    try {
      std::tie(plan.maketXmm, plan.maketYmm) = services.rasterise_template(plan.filename_maket);
    } catch (const std::exception& failure) {
      // Without its raster the template can be neither previewed nor printed: this run goes on
      // without it, and the document keeps naming the template it named, which is not the one
      // just chosen when the choice of the missing-template question failed.
      const bool chosen_now = plan.filename_maket != stored;
      plan.notices.push_back(
          {"error", "Ошибка",
           chosen_now ? "Выбранный макет «" + plan.filename_maket + "» не удалось прочитать: " + failure.what() +
                            "\nНастройки загружены без макета; в файле настроек по-прежнему указан прежний макет «" +
                            stored + "»."
                      : "Макет «" + plan.filename_maket + "» не удалось прочитать: " + failure.what() +
                            "\nНастройки загружены без макета; в файле настроек он остался."});
      drop();
      left_out = true;
    }
  }

  const bool chosen = plan.template_chosen();
  plan.maket_vopros = std::string(chosen ? kYes : kNo);
  plan.maket_lb = "Макет квитанции: " + (chosen ? plan.filename_maket_cut : std::string(kNotChosen));
  plan.cancel_icon = chosen;
  return left_out;
}

void plan_font(LoadPlan& plan, json& section, double version, LoadServices& services) {
  const std::string stored_name = section[1].get<std::string>();
  const FontChoice font = load_font(stored_name, section[5].get<std::string>(), version,
                                    [&services](const std::string& path) { return services.exists(path); });
  if (font.missing) {
    const auto [title, message] = missing_font_notice(stored_name);
    plan.notices.push_back({"info", title, message});
  }
  section[1] = font.font_name;
  section[5] = font.font_path;
  plan.font_name = font.font_name;
  plan.font_path = font.font_path;
  plan.font_size = digits_entry(section[2]);
  plan.font_color_HEX = section[4].get<std::string>();
  plan.font_color_RGB = rgb_text(plan.font_color_HEX);
}

// Section 1 after a repair: 1 → the template values (1.1 kept); 2 → "нет" and no template.
void repair_template_section(json& section, const LoadPlan& plan) {
  if (plan.error == 2) section[1] = std::string(kNo);
  section[2] = plan.filename_maket;
  section[3] = plan.filename_maket_path.value_or(std::string(kNotChosen));
  section[4] = plan.filename_maket_cut;
  section[5] = plan.maketXmm;
  section[6] = plan.maketYmm;
}

// Section 3: the series and its three entries, open while it is on.
void plan_series(LoadPlan& plan, const json& series) {
  const bool series_on = shown(series[1]) == kYes;
  plan.seriya_vopros = std::string(series_on ? kYes : kNo);
  // The series letters go in as stored: the entry's own letter filter refuses what is no letters.
  plan.seriya_name = {shown(series[2]), series_on};
  plan.seriya_posX_mm = {shown(series[3]), series_on};
  plan.seriya_posY_mm = {shown(series[4]), series_on};
}

// Section 4: the numbers and their position.
void plan_numbers(LoadPlan& plan, const json& numbers) {
  plan.first_number = digits_entry(numbers[1]);
  plan.end_number = digits_entry(numbers[2]);
  plan.total_digits = digits_entry(numbers[3]);
  plan.number_posX_mm = shown(numbers[4]);
  plan.number_posY_mm = shown(numbers[5]);
}

// Section 5: the copies per sheet; read after section 1, whose template decides the grouping box.
void plan_copies(LoadPlan& plan, const json& copies) {
  plan.type_numeration_vopros = optional_value(copies, 5).value_or(std::string(kYes));
  plan.duplicat_vopros = shown(copies[1]);
  const bool several = plan.duplicat_vopros == kYes;
  plan.total_duplicat_onX = {digits_entry(copies[2]), several};
  plan.total_duplicat_onY = {digits_entry(copies[3]), several};
  plan.group_vopros = std::string(kNo);
  // Without a template the stored grouping is kept all the same: it returns with the template.
  plan.group_normal = several && plan.template_chosen();
  if (several && reads_grouping(plan.settings_version)) plan.group_vopros = shown(copies[4]);
}

// Section 6: the repeats.
void plan_repeats(LoadPlan& plan, const json& repeats) {
  plan.number_copy_vopros = shown(repeats[1]);
  plan.number_copy = {digits_entry(repeats[2]), plan.number_copy_vopros == kYes};
}

// Section 7: the sheet size and orientation.
void plan_sheet(LoadPlan& plan, const json& sheet) {
  const std::string size = shown(sheet[1]);
  const bool own_size = size == "Свой размер";
  plan.page_sizeX = {digits_entry(sheet[2]), own_size};
  plan.page_sizeY = {digits_entry(sheet[3]), own_size};
  if (size == "А4") plan.page_size_index = 0;
  if (size == "А3") plan.page_size_index = 1;
  if (own_size) plan.page_size_index = 2;
  const bool landscape = shown(sheet[4]) == "Альбомная";
  plan.page_orientation_index = landscape ? 1 : 0;
  plan.page_orientation = landscape ? "L" : "P";
}

// Section 8: read last of the sections, since the crop-mark rule reads the template and the
// copies.
void plan_extra(LoadPlan& plan, const json& extra) {
  plan.setup_mode = shown(extra[1]);
  plan.mode_preview = shown(extra[2]);
  // Crop marks follow the same rule as every option handler applies, so a load leaves the box
  // as the user would find it after choosing these options; a stored choice returns while the
  // rule holds.
  plan.crop_normal = composition::crop_marks_available(plan.template_chosen(), plan.duplicat_vopros,
                                                       copy_count(plan.total_duplicat_onX.text),
                                                       copy_count(plan.total_duplicat_onY.text), plan.group_vopros);
  plan.crop_vopros = plan.crop_normal ? optional_value(extra, 3).value_or(std::string(kNo)) : std::string(kNo);
}

// A repaired section 1 written back, and the preview mode a load without a usable template
// leaves: after every section is read, since the repair and the mode follow the whole plan.
void finish_repair(LoadPlan& plan, bool left_out, const std::string& file_settings, std::ostream& console) {
  json& all = plan.settings_all;
  const bool repaired = plan.error == 1 || plan.error == 2;
  // A template that could not be rasterised is still named in the document: it is not written away.
  if (repaired && !left_out) {
    repair_template_section(all[1], plan);
    try {
      toolkit::write_settings_file(file_settings, all);
      plan.rewritten = true;
      console << "Перезапись настроек по-умолчанию, из-за ненайденного файла макета, прошла успешно!" << std::endl;
    } catch (const toolkit::UserError& failure) {
      plan.notices.push_back({"error", failure.title, failure.what()});
    }
  }
  if (repaired || left_out || all[1][2].get<std::string>() == kNotChosen) {
    plan.mode_preview = std::string(kModeWholeSheet);
    plan.disable_mode_preview = true;
  }
}

}  // namespace

LoadPlan plan_load(json document, const std::string& file_settings, LoadServices& services) {
  // Nothing is asked, rasterised or written for a document the load cannot finish.
  if (const std::string fault = check_document(document); !fault.empty()) {
    throw toolkit::UserError("Файл настроек «" + file_settings + "» не подходит для этой программы: " + fault + ".");
  }
  std::ostream& console = services.console();
  LoadPlan plan;
  plan.settings_all = std::move(document);
  json& all = plan.settings_all;
  console << text::to_console_text(all) << std::endl;
  plan.settings_version = all[0][1].get<std::string>();
  console << "Версия программы в которой были созданы эти настройки: " << plan.settings_version << std::endl;
  const double version = version_number(plan.settings_version).value_or(0);

  const bool left_out = plan_template(plan, all[1], services);
  if (left_out) plan.kept_template_section = all[1];
  plan_font(plan, all[2], version, services);
  plan_series(plan, all[3]);
  plan_numbers(plan, all[4]);
  plan_copies(plan, all[5]);
  plan_repeats(plan, all[6]);
  plan_sheet(plan, all[7]);
  plan_extra(plan, all[8]);
  console << "Error: " << plan.error << std::endl << plan.maketXmm << std::endl << plan.maketYmm << std::endl;

  finish_repair(plan, left_out, file_settings, console);
  return plan;
}

}  // namespace cifron::settings
