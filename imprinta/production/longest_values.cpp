// The longest value of each list column, which the preview lays out in place of the first
// record's values so that the texts can be placed for the worst case.
#include <algorithm>
#include <array>
#include <ostream>

#include "imprinta/production/production.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta {

LongestValues search_max_variable(const ListLines& list_csv, int total_people, int column_count,
                                  std::ostream& console) {
  LongestValues found;
  const int columns = std::clamp(column_count, 0, kMaxVariableColumns);
  // A record index beyond the lines held cannot be split; the count never exceeds them.
  const int records = std::max(0, std::min(total_people, static_cast<int>(list_csv.size()) - 1));
  // Each record is split once for all columns: the values found are those of a pass per column.
  std::array<std::size_t, kMaxVariableColumns> longest_length{};
  if (columns > 0) {
    for (int t = 1; t <= records; ++t) {
      std::vector<std::string> fields = load_variable(list_csv[static_cast<std::size_t>(t)]);
      const int present = std::min(columns, static_cast<int>(fields.size()));
      for (int k = 1; k <= present; ++k) {
        const std::size_t column = static_cast<std::size_t>(k - 1);
        const std::size_t length = text::utf8_length(fields[column]);
        // Strictly longer only: the earliest record keeps a tie.
        if (length > longest_length[column]) {
          longest_length[column] = length;
          found.max_variable[column] = fields[column];
        }
      }
      if (t == records) found.last_split = std::move(fields);
    }
  }
  std::vector<std::string> max_variable_list{""};
  for (int k = 1; k <= columns; ++k) {
    const std::string& longest = found.max_variable[static_cast<std::size_t>(k - 1)];
    max_variable_list.push_back(longest);
    console << "Самый длинная переменная в списке: " << longest << '\n';
  }
  console << "Список самых длинных переменных: " << text::list_repr(max_variable_list) << '\n';
  return found;
}

}  // namespace imprinta
