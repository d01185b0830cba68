// Reading single values of a settings document (the toolkit's rules, shared with Cifron).
// Internal to the settings folder.
#pragma once

#include "toolkit/text/json_values.hpp"

namespace imprinta::settings {

using text::equals_number;
using text::shown_text;
using text::text_of;
using text::whole_number;

}  // namespace imprinta::settings
