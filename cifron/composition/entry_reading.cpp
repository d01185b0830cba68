/*
 * Turns entry text into numbers, or refuses it with a message built from the caller's wording. The
 * whole-number and decimal readers parse first and then check the range; a parse failure and an
 * out-of-range value end in the same refusal. The digit and colour readers return nullopt instead.
 */
#include "cifron/composition/entry_reading.hpp"

#include <cmath>
#include <vector>

#include "toolkit/base/errors.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron::composition {

namespace {

// A whole number of more digits could not be counted with.
constexpr std::size_t kMaxDigits = 18;

}  // namespace

std::optional<long long> entry_digits(const std::string& value) {
  // Bounding the length first keeps std::stoll from overflowing, since eighteen nines still fit in
  // 64 bits. Leading zeros count toward the 18.
  if (value.empty() || value.size() > kMaxDigits) return std::nullopt;
  for (const char c : value)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoll(value);
}

void refuse_entry(const EntryWording& wording, const char* caption, const std::string& value,
                  const char* what_to_type) {
  const std::string field = std::string("«") + caption + "»";
  const std::string said =
      value.empty() ? wording.empty_field + field + "." : wording.field_holds + field + " записано «" + value + "».";
  throw toolkit::UserError(said + wording.join + what_to_type + wording.close);
}

long long entry_whole(const EntryWording& wording, const char* caption, const std::string& value,
                      const char* what_to_type, long long least, long long most) {
  const std::optional<long long> n = entry_digits(value);
  // Both bounds are accepted. refuse_entry never returns, so n holds a value below.
  if (!n || *n < least || *n > most) refuse_entry(wording, caption, value, what_to_type);
  return *n;
}

double entry_decimal(const EntryWording& wording, const char* caption, const std::string& value,
                     const char* what_to_type, double limit) {
  const std::optional<double> x = text::parse_float(value);  // inf and nan are refused
  if (!x || std::abs(*x) > limit) refuse_entry(wording, caption, value, what_to_type);
  return *x;
}

double entry_position(const EntryWording& wording, const char* caption, const std::string& value,
                      const char* what_to_type) {
  // Farther out a text lies off every sheet, and the page writer's figures overflow.
  return entry_decimal(wording, caption, value, what_to_type, doc::kMaxPageSideMm);
}

std::optional<std::array<int, 3>> colour_parts(const std::string& value) {
  const std::size_t first = value.find_first_not_of("()");
  const std::size_t last = value.find_last_not_of("()");
  // For "(255, 0, 0)" first is 1 and last is 9, which leaves "255, 0, 0". Text with nothing but
  // parentheses gives npos, which substr would throw on.
  const std::string inner = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  const std::vector<std::string> parts = text::split(inner, ",");
  std::array<int, 3> rgb{};
  for (std::size_t c = 0; c < 3; ++c) {
    const std::optional<double> part = c < parts.size() ? text::parse_float(parts[c]) : std::nullopt;
    // The range is checked before truncation: 255.9 passes and becomes 255, while -0.5 is refused
    // rather than turned into 0.
    if (!part || *part < 0 || *part >= 256) return std::nullopt;
    rgb[c] = static_cast<int>(std::trunc(*part));
  }
  return rgb;
}

}  // namespace cifron::composition
