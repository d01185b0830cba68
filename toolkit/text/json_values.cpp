/*
 * Reads single JSON values as integers, comparisons or display text by testing the stored type
 * branch by branch. Booleans need their own branch because nlohmann does not count them as
 * numbers.
 */
#include "toolkit/text/json_values.hpp"

#include <cmath>
#include <limits>

#include "toolkit/text/pytext.hpp"

namespace text {

using nlohmann::json;

std::optional<long long> whole_number(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
    return static_cast<long long>(n);
  }
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    // The bound sits just under 2^63 (about 9.223e18), so the cast below stays in range; infinity
    // and NaN give nullopt.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return static_cast<long long>(d);
  }
  // Texts are stricter than numbers: the number 2.5 is cut to 2 above, but parse_int refuses the
  // text "2.5".
  if (value.is_string()) return parse_int(value.get<std::string>());
  return std::nullopt;
}

bool equals_number(const json& value, int n) {
  if (value.is_boolean()) return (value.get<bool>() ? 1 : 0) == n;
  if (value.is_number_integer()) return value.get<long long>() == n;
  if (value.is_number_unsigned()) return n >= 0 && value.get<unsigned long long>() == static_cast<unsigned>(n);
  if (value.is_number_float()) return value.get<double>() == static_cast<double>(n);
  return false;
}

std::string shown_text(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_float()) return float_text(value.get<double>());
  // Null, arrays and objects end up here and come out as compact JSON.
  return value.dump();
}

std::string text_of(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

}  // namespace text
