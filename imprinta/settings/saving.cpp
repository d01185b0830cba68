// The document read_and_save_all_settings builds from the window's values.
#include <algorithm>
#include <tuple>

#include "imprinta/settings/settings.hpp"

namespace imprinta::settings {

using nlohmann::json;

// Builds the eight sections in the order the load reads them by index. Item 0 of each is a title,
// so the values start at item 1. Sizes and list time are also returned beside the document, so
// both carry the same numbers.
SavedDocument build_settings_document(const WindowValues& values) {
  SavedDocument saved;
  const json section1 =
      json::array({"Настройки 1-го раздела", values.page_size, values.page_orientation, values.page_x, values.page_y});

  // Without a template the names stay kNotChosen and the sizes stay 0, whatever sizes the window
  // still holds.
  std::string maket_folder{kNotChosen}, maket_file{kNotChosen};
  if (values.filename_maket != kNotChosen) {
    std::tie(maket_folder, maket_file) = split_folder_file(values.filename_maket);
    saved.maketXmm = values.maketXmm;
    saved.maketYmm = values.maketYmm;
  }
  const json section2 = json::array({"Настройки 2-го раздела", values.maket_vopros, values.filename_maket, maket_folder,
                                     maket_file, saved.maketXmm, saved.maketYmm});

  json section3 = json::array({"Настройки 3-го раздела"});
  // Blocks count from 1 but the arrays from 0: block 1 takes fixed[0] and fonts[0], and lands at
  // item 1 behind the title.
  for (int n = 1; n <= kFixedBlocks; ++n) {
    const FixedRowValues& row = values.fixed[n - 1];
    section3.push_back(json::array({row.text, row.align, row.x, row.y, values.fonts[n - 1]}));
  }

  const bool list_chosen = values.filename_csv != kNotChosen;
  std::string csv_folder{kNotChosen}, csv_file{kNotChosen};
  // Item 7 is written even without a list, because check_and_complete refuses a document of
  // version 1.5 or later that has no number there.
  json time = 0;
  if (list_chosen) {
    std::tie(csv_folder, csv_file) = split_folder_file(values.filename_csv);
    saved.modify_time_csv = values.modify_time_csv;
    time = values.modify_time_csv;  // a float, written with its fraction ("1700000000.0")
  }
  const json section4 =
      json::array({"Настройки 4-го раздела", values.filename_csv, csv_folder, csv_file, values.first_line_csv,
                   values.total_variable_parametrs, values.total_people, time});

  json section5 = json::array({"Настройки 5-го раздела"});
  // Without a list, the window's variable rows and their fonts are ignored in favour of the
  // defaults.
  if (!list_chosen) {
    for (int k = 1; k <= kVariableBlocks; ++k) section5.push_back(default_variable_row(k));
  } else {
    // The cap keeps the font index in range: row 5 uses fonts[8], the last of the nine.
    const int rows = std::min(static_cast<int>(values.variable.size()), kVariableBlocks);
    for (int k = 1; k <= rows; ++k) {
      const VariableRowValues& row = values.variable[k - 1];
      // The field of this column in the line split last; a record shorter than the header
      // has none, and its row keeps an empty title rather than failing the save.
      const json& fields = values.first_line_csv;
      const json title = fields.is_array() && static_cast<int>(fields.size()) >= k ? fields[k - 1] : json("");
      section5.push_back(json::array({title, row.align, row.x, row.y, values.fonts[kFixedBlocks + k - 1]}));
    }
    // Fillers bring the section to five rows: with two real rows, rows 3 to 5 are added, so the
    // load finds none missing.
    for (int k = rows + 1; k <= kVariableBlocks; ++k) section5.push_back(filler_variable_row());
  }

  const json section6 = json::array({"Настройки 6-го раздела (превью)", values.max_variable});
  const json section7 = json::array({"Дополнительные настройки", values.setup_mode});
  saved.document = json::array({json::array({"Все настройки", values.version}), section1, section2, section3, section4,
                                section5, section6, section7});
  return saved;
}

}  // namespace imprinta::settings
