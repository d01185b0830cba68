// Console forms of the production's diagnostic lines: texts and lists printed as the
// programs print them ('…' quoted items in […]). Used inside this folder only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace imprinta::console_text {

// A text in its printed quoted form: 'Arial', 'data\\arial.ttf', "it's".
std::string quoted_item(std::string_view text);

// A list of texts in its printed form: ['', 'abc'].
std::string list_form(const std::vector<std::string>& items);

}  // namespace imprinta::console_text
