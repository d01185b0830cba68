// The plan of a variable-zone build for a newly read list.
#include <algorithm>

#include "imprinta/text_rows/text_rows.hpp"

namespace imprinta::text_rows {

int variable_row_count(int columns) { return std::clamp(columns, 0, kMaxVariableRows); }

VariableZonePlan plan_variable_zone(int columns, int previous_rows, bool separator_exists) {
  VariableZonePlan plan;
  plan.rows = variable_row_count(columns);
  plan.draw_separator = !separator_exists;
  plan.warn_too_many_columns = columns > kMaxVariableRows;
  for (int row = plan.rows + 1; row <= variable_row_count(previous_rows); ++row) plan.dropped_rows.push_back(row);
  // Also a list without columns replaces the sequence: the entries of the old rows are gone.
  plan.position_tab_size = position_tab_size(plan.rows);
  return plan;
}

}  // namespace imprinta::text_rows
