// JSON in the settings documents' text form.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace text {

// One line, ", " between items and ": " after keys, non-ASCII as lower-case \uXXXX
// (surrogate pairs above U+FFFF), floats by float_text. Throws std::domain_error for inf/nan.
std::string to_json_text(const nlohmann::json& value);

// Parses a document, keeping whole numbers, floats and booleans apart; throws
// nlohmann::json::parse_error on bad input.
nlohmann::json parse_json(std::string_view text);

}  // namespace text
