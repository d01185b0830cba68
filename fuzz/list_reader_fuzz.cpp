// The list reader: a list file read whole, its lines split into fields, the longest values
// found, and the preview page written from the first record, as choosing a list does.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/scratch.hpp"
#include "fuzz/working_folder.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/base/errors.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::working_folder();
  const std::string path = fuzzing::scratch().write("list.csv", {reinterpret_cast<const char*>(data), size});
  imprinta::ListFile list;
  try {
    list = imprinta::read_list_file(path);
  } catch (const toolkit::UserError&) {
    return 0;
  }
  for (const std::string_view line : list.list_csv) (void)imprinta::load_variable(line);
  const int columns = imprinta::variable_row_count(list.total_variable_parametrs);
  std::ostringstream console;
  const imprinta::LongestValues longest =
      imprinta::search_max_variable(list.list_csv, list.total_people, list.total_variable_parametrs, console);

  imprinta::ProductionInput input;
  input.mode = "sample";
  input.list_csv = list.list_csv;
  input.total_people = list.total_people;
  input.max_variable = longest.max_variable;
  for (int k = 0; k < columns; ++k) input.blocks[std::size_t(4 + k)].y_mm = std::to_string(50 + 10 * k);
  for (const bool longest_values : {false, true}) {
    input.max_variable_enabled = longest_values;
    try {
      (void)imprinta::print_pdf(input, console);
    } catch (const toolkit::UserError&) {
      // Told to the user in a box.
    }
  }
  return 0;
}
