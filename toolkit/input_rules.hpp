// The plain rules behind typed and scrolled input: which texts a digit entry takes, how far a
// wheel turn scrolls. The widgets that apply them are in toolkit/ui/.
#pragma once

#include <string_view>

namespace toolkit {

// True when `new_value` is empty or only ASCII digits 0–9.
bool validate_digits(std::string_view new_value);
// Units the wheel delta scrolls: -delta / 120, truncated toward zero (+120 → -1, 60 → 0).
int wheel_units(int delta);

}  // namespace toolkit
