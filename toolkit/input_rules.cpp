/*
 * Checks typed digits and converts wheel deltas, keeping no state.
 */
#include "toolkit/input_rules.hpp"

#include <algorithm>
#include <cmath>

namespace toolkit {

bool validate_digits(std::string_view new_value) {
  return std::all_of(new_value.begin(), new_value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Negating as a double keeps INT_MIN from overflowing.
int wheel_units(int delta) { return static_cast<int>(std::trunc(-static_cast<double>(delta) / 120.0)); }

}  // namespace toolkit
