// Words both programs store as values in their settings documents and run inputs.
#pragma once

namespace toolkit {

// A file (template, list, font) that was not chosen: the value written in its place.
inline constexpr const char* kNotChosen = "НЕ ВЫБРАН";

}  // namespace toolkit
