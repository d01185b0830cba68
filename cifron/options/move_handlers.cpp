// One-step moves of the nine adjustable entries (arrow labels and hot keys) and the swap that
// makes the last number plus one the first.
#include <optional>
#include <string>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"

namespace cifron::options {

namespace {

constexpr int kRepeatCountIndex = 9;

}  // namespace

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
