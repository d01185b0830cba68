// Reading single values of a settings document the way the programs compare and convert them.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace text {

// A value read "as a whole number": an integer, a float cut towards zero, a boolean (0/1), or a
// text of a whole number (" 210 "); nullopt for anything else.
std::optional<long long> whole_number(const nlohmann::json& value);

// Whether the value equals the number n: integers, floats and booleans (true is 1); texts never.
bool equals_number(const nlohmann::json& value, int n);

// A value as the text a widget receives: texts as they are, numbers in their usual text form
// (12, 12.5), booleans "True"/"False".
std::string shown_text(const nlohmann::json& value);

// The text of a document item that must be a text, or "" when it is not one.
std::string text_of(const nlohmann::json& value);

}  // namespace text
