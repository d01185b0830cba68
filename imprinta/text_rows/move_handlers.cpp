// The arrow moves of the text rows: a 1 mm step of the entry a position sequence addresses,
// then the preview refresh.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"

namespace imprinta::text_rows {

namespace {

void move_string(State& state, const std::vector<tk::Widget>& position_tab, int num, const std::string& move_side) {
  const std::optional<MoveSide> side = move_side_from_word(move_side);
  if (!side || num < 1 || static_cast<std::size_t>(num) >= position_tab.size()) return;
  const tk::Widget entry = position_tab[static_cast<std::size_t>(num)];
  if (!entry.valid() || !entry.exists()) return;
  const std::optional<std::string> moved = step_position_text(entry.call("get"), *side);
  if (!moved) return;
  // Written through the entry, not its text variable: while the row is centred the X entry is
  // disabled, ignores both calls and keeps its "0".
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", *moved});
  preview::refresh_sample(state);
}

}  // namespace

void move_fixed_string(State& state, int num, const std::string& move_side) {
  move_string(state, state.list_fixed_position_tab, num, move_side);
}

void move_variable_string(State& state, int num, const std::string& move_side) {
  move_string(state, state.list_variable_position_tab, num, move_side);
}

}  // namespace imprinta::text_rows
