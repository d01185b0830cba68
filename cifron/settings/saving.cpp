// read_and_save_all_settings over a snapshot of the window's values.
#include <string>

#include "cifron/settings/settings.hpp"

namespace cifron::settings {

using nlohmann::json;

// Turns a snapshot of the window's values into the nested settings array and writes it to disk.
// save_settings calls build_settings_document, stores the result in the caller's settings_all,
// then passes that same object to the file writer. Loading finds values by position, so the order
// inside each list is the format: element 0.1 is the version, 2.5 the font path.
json build_settings_document(const SettingsSnapshot& v) {
  std::string folder{kNotChosen}, file{kNotChosen};
  // Without a template both parts keep the kNotChosen text; "D:/work/maket.pdf" gives "D:/work"
  // and "maket.pdf".
  if (v.filename_maket != kNotChosen) std::tie(folder, file) = split_folder_file(v.filename_maket);
  return json::array({
      json::array({"Все настройки", v.version}),
      v.kept_template_section ? *v.kept_template_section
                              : json::array({"Настройки 1-го раздела", v.maket_vopros, v.filename_maket, folder, file,
                                             v.maketXmm, v.maketYmm}),
      json::array(
          {"Настройки 2-го раздела", v.font_name, v.font_size, v.font_color_RGB, v.font_color_HEX, v.font_path}),
      json::array({"Настройки 3-го раздела", v.seriya_vopros, v.seriya_name, v.seriya_posX_mm, v.seriya_posY_mm}),
      json::array(
          {"Настройки 4-го раздела", v.first_number, v.end_number, v.total_digits, v.number_posX_mm, v.number_posY_mm}),
      json::array({"Настройки 5-го раздела", v.duplicat_vopros, v.total_duplicat_onX, v.total_duplicat_onY,
                   v.group_vopros, v.type_numeration_vopros}),
      json::array({"Настройки 6-го раздела", v.number_copy_vopros, v.number_copy}),
      json::array({"Настройки 7-го раздела", v.page_size, v.page_sizeX, v.page_sizeY, v.page_orientation}),
      json::array({"Дополнительные настройки", v.setup_mode, v.mode_preview, v.crop_vopros}),
  });
}

void save_settings(const SettingsSnapshot& values, json& settings_all, const std::string& file_settings,
                   std::ostream& console) {
  settings_all = build_settings_document(values);
  toolkit::write_settings_file(file_settings, settings_all);
  // A failed write throws past this line, so success is reported only after the write has
  // returned.
  console << "Запись настроек прошла успешно!" << std::endl;
}

}  // namespace cifron::settings
