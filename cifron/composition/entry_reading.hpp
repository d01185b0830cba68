// Reading the number entries and the text colour the way the production run and the
// template-only preview both read them. The two word a refused entry differently (the run's
// box ends with what to press again, the preview's line follows words of its own), so each
// brings its wording; what is accepted is the same for both.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>

namespace cifron::composition {

// How a refusal is worded: `empty_field` or `field_holds` opens it ("Не заполнено поле " or
// "В поле "), the field's caption in «» follows, then `join`, what to type, and `close`.
struct EntryWording {
  const char* empty_field;
  const char* field_holds;
  const char* join;
  const char* close;
};

// ASCII digits only, as the digit entries admit them, and no more of them than a whole
// number can be counted with; nullopt otherwise.
std::optional<long long> entry_digits(const std::string& value);

// Throws toolkit::UserError: the field named by its caption, what it holds, what to type.
[[noreturn]] void refuse_entry(const EntryWording& wording, const char* caption, const std::string& value,
                               const char* what_to_type);

// The entry's whole number, from `least` to `most`; refused with `what_to_type` otherwise.
long long entry_whole(const EntryWording& wording, const char* caption, const std::string& value,
                      const char* what_to_type, long long least = 0,
                      long long most = std::numeric_limits<long long>::max());

// The entry's decimal number written with a point (inf and nan are refused), from -`limit`
// to `limit`.
double entry_decimal(const EntryWording& wording, const char* caption, const std::string& value,
                     const char* what_to_type, double limit = std::numeric_limits<double>::infinity());

// A position on the sheet, in millimetres: no farther from its edge than the largest sheet.
double entry_position(const EntryWording& wording, const char* caption, const std::string& value,
                      const char* what_to_type);

// "(r, g, b)": the parentheses at both ends dropped, the rest cut at ",", each of the first
// three parts a decimal number from 0 to below 256, truncated toward zero; nullopt when a part
// is missing or out of range. The caller words the refusal.
std::optional<std::array<int, 3>> colour_parts(const std::string& value);

}  // namespace cifron::composition
