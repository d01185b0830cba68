// One-step moves of the nine adjustable entries (arrow labels and hot keys) and the swap that
// makes the last number plus one the first.
#include <limits>
#include <string>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::options {

namespace {

constexpr int kRepeatCountIndex = 9;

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

bool step_variable_string(State& state, int num, const std::string& move_side) {
  if (num < 1 || num > kRepeatCountIndex) return false;
  const tk::Widget& entry = state.list_variable_position_tab[num];
  // A press queued while the window went away finds no entry.
  if (!entry.valid() || !entry.exists()) return false;
  const std::optional<std::string> text = stepped_text(entry.call("get"), move_side);
  if (!text) return false;
  // A locked entry keeps its text; the preview is refreshed all the same.
  wiring::replace_text(entry, *text);
  // A count moved across 1 would otherwise leave crop marks on over copies in cells.
  if (num == 7 || num == 8) wiring::apply_rule(state, RuleTrigger::count_moved);
  return num != kRepeatCountIndex;
}

void move_variable_string(State& state, int num, const std::string& move_side) {
  if (step_variable_string(state, num, move_side)) wiring::refresh_preview(state);
}

void rotate_number(State& state) {
  const std::optional<std::string> first = swapped_first_number(state.end_number_tf.call("get"));
  if (!first) return;
  wiring::replace_text(state.first_number_tf, *first);
  state.dialogs.info("Инфо",
                     "Программа перенесла конечный номер в начальный \nи прибавила к нему единицу.\nТеперь измените "
                     "конечный номер на необходимый.");
}

}  // namespace cifron::options
