// The longest value of each list column, which the preview lays out in place of the first
// record's values so that the texts can be placed for the worst case.
#include <algorithm>
#include <ostream>

#include "imprinta/production/production.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta {

LongestValues search_max_variable(const std::vector<std::string>& list_csv, int total_people, int column_count,
                                  std::ostream& console) {
  LongestValues found;
  std::vector<std::string> max_variable_list{""};
  // A record index beyond the lines held cannot be split; the count never exceeds them.
  const int records = std::max(0, std::min(total_people, static_cast<int>(list_csv.size()) - 1));
  for (int k = 1; k <= kMaxVariableColumns; ++k) {
    if (column_count < k) continue;
    std::string longest;
    std::size_t longest_length = 0;
    for (int t = 1; t <= records; ++t) {
      std::vector<std::string> fields = load_variable(list_csv[static_cast<std::size_t>(t)]);
      if (static_cast<int>(fields.size()) >= k) {
        std::string& value = fields[static_cast<std::size_t>(k - 1)];
        const std::size_t length = text::utf8_length(value);
        // Strictly longer only: the earliest record keeps a tie.
        if (length > longest_length) {
          longest_length = length;
          longest = value;
        }
      }
      found.last_split = std::move(fields);
    }
    found.max_variable[static_cast<std::size_t>(k - 1)] = longest;
    max_variable_list.push_back(longest);
    console << "Самый длинная переменная в списке: " << longest << '\n';
  }
  console << "Список самых длинных переменных: " << text::list_repr(max_variable_list) << '\n';
  return found;
}

}  // namespace imprinta
