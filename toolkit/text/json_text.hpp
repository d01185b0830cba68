// JSON in the settings documents' text form.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

// One line, ", " between items and ": " after keys, non-ASCII as lower-case \uXXXX
// (surrogate pairs above U+FFFF), floats by float_text. Throws std::domain_error for inf/nan.
std::string to_json_text(const nlohmann::json& value);

// A value in the form the console lines print lists in: texts as repr gives them
// (['Arial', 'data\\arial.ttf']), numbers as in the documents, True, False and None.
std::string to_console_text(const nlohmann::json& value);

// The deepest nesting of arrays and objects parse_json accepts. The settings documents need
// four levels; deeper input is refused before it can be built, so that nothing that walks a
// document (copying, comparing, writing) recurses without bound.
inline constexpr int kMaxJsonDepth = 16;

// Input whose arrays and objects nest deeper than the limit.
struct JsonTooDeep : std::runtime_error {
  explicit JsonTooDeep(int max_depth);
};

// Parses a document, keeping whole numbers, floats and booleans apart; throws
// nlohmann::json::parse_error on bad input, and JsonTooDeep when arrays and objects nest
// deeper than `max_depth` levels.
nlohmann::json parse_json(std::string_view text, int max_depth = kMaxJsonDepth);

}  // namespace text
