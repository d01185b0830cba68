// The program-wide values of Cifron that cores and windows both read: plain texts, no window.
#pragma once

#include "toolkit/stored_words.hpp"
#include "toolkit/version.hpp"

namespace cifron {

inline constexpr const char* kVersion = toolkit::kVersion;
// The value of a template that has not been chosen.
using toolkit::kNotChosen;
// The start folder of the user-file and template dialogs, in the working folder.
inline constexpr const char* kSamplesFolder = "smples";
// Index 0 of list_variable_position_tab (never addressed).
inline constexpr const char* kPositionTabTitle = "Список объектов с переменными \"отступ по оси ...\"";
// The two preview modes (values of mode_preview).
inline constexpr const char* kModeTemplateOnly = "Отображать только макет";
inline constexpr const char* kModeWholeSheet = "Отображать весь лист";

}  // namespace cifron
