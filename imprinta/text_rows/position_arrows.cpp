// The 1 mm arrow step of a position entry and the index rule of the position sequences.
#include <limits>
#include <string>

#include "imprinta/text_rows/text_rows.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta::text_rows {

// Steps an entry's text by one millimetre and converts between row numbers and places in a
// position sequence. move_string in move_handlers.cpp first turns the direction word into a
// MoveSide, then asks for the stepped text and writes only when a value comes back. No state is
// kept between calls.
std::optional<MoveSide> move_side_from_word(std::string_view word) {
  if (word == "up") return MoveSide::up;
  if (word == "down") return MoveSide::down;
  if (word == "left") return MoveSide::left;
  if (word == "right") return MoveSide::right;
  return std::nullopt;
}

std::string move_side_word(MoveSide side) {
  switch (side) {
    case MoveSide::up:
      return "up";
    case MoveSide::down:
      return "down";
    case MoveSide::left:
      return "left";
    case MoveSide::right:
      break;
  }
  return "right";
}

bool moves_y(MoveSide side) { return side == MoveSide::up || side == MoveSide::down; }

namespace {

bool increases(MoveSide side) { return side == MoveSide::down || side == MoveSide::right; }

}  // namespace

std::optional<std::string> step_position_text(std::string_view entry_text, MoveSide side) {
  // The spelling picks the branch, not the value: "6.0" moved up stays a decimal, "5.0", while "6"
  // becomes "5".
  if (entry_text.find('.') != std::string_view::npos) {
    const std::optional<double> read = text::parse_float(entry_text);
    if (!read) return std::nullopt;
    double value = *read;
    if (increases(side)) {
      value += 1;
    } else if (value > 0) {
      // A position between 0 and 1 mm stops at the page edge instead of leaving it.
      value = value >= 1 ? value - 1 : 0.0;
    }
    return text::float_text(value);
  }
  const std::optional<long long> read = text::parse_int(entry_text);
  if (!read) return std::nullopt;
  long long value = *read;
  if (increases(side)) {
    if (value == std::numeric_limits<long long>::max()) return std::nullopt;
    ++value;
  } else if (value > 0) {
    --value;
  }
  // A value of 0 or less moved up or left comes back unchanged but not as nullopt, so move_string
  // still refreshes the preview.
  return std::to_string(value);
}

int y_index(int row) { return 2 * row - 1; }

int x_index(int row) { return 2 * row; }

int position_index(int row, MoveSide side) { return moves_y(side) ? y_index(row) : x_index(row); }

std::optional<PositionSlot> position_slot(int index, int rows) {
  if (index < 1 || index > 2 * rows) return std::nullopt;
  // Undoes y_index and x_index by integer division: 5 gives (5 + 1) / 2 = row 3, Y; 6 gives 7 / 2
  // = row 3, X.
  return PositionSlot{(index + 1) / 2, index % 2 == 0};
}

int position_tab_size(int rows) { return 2 * rows + 1; }

}  // namespace imprinta::text_rows
