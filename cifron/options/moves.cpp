// One step of a move of the adjustable entries and the swap that makes the last number plus one
// the first, as plain values (their handlers are in move_handlers.cpp).
#include <limits>
#include <string>

#include "cifron/options/rules.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::options {

namespace {

bool raises(std::string_view move_side) { return move_side == "down" || move_side == "right"; }

// The whole number one above `value`, or nullopt where that cannot be held.
std::optional<long long> one_more(long long value) {
  if (value == std::numeric_limits<long long>::max()) return std::nullopt;
  return value + 1;
}

}  // namespace

std::optional<std::string> stepped_text(std::string_view text, std::string_view move_side) {
  // A point makes the text a decimal number; the step keeps it one.
  if (text.find('.') != std::string_view::npos) {
    const std::optional<double> value = text::parse_float(text);
    if (!value) return std::nullopt;
    if (raises(move_side)) return text::float_text(*value + 1.0);
    if (*value > 0.0) return text::float_text(*value - 1.0);
    return std::string(text);
  }
  const std::optional<long long> value = text::parse_int(text);
  if (!value) return std::nullopt;
  if (raises(move_side)) {
    const auto raised = one_more(*value);
    if (!raised) return std::nullopt;
    return std::to_string(*raised);
  }
  // A value at 0 or below keeps its text as typed ("00" stays "00").
  if (*value > 0) return std::to_string(*value - 1);
  return std::string(text);
}

std::optional<std::string> swapped_first_number(std::string_view end_number) {
  const std::optional<long long> last = text::parse_int(end_number);
  if (!last) return std::nullopt;
  const auto first = one_more(*last);
  if (!first) return std::nullopt;
  return std::to_string(*first);
}

}  // namespace cifron::options
