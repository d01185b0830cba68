// The TrueType font catalogue of both programs (the fonts found, their display names, the block
// list of fonts that failed their load test) and the sweep of font-metric caches at exit.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform/font_source.hpp"

namespace toolkit {

// Display name → TrueType file; its keys in order are `font_names` (code-point order).
using FontsMap = std::map<std::string, std::string>;
// Lower-cased font-list names whose load test failed, in insertion order, no repeats.
using BlockList = std::vector<std::string>;

// Deletes <stem>.pkl and <stem>.cw127.pkl beside every <stem>.ttf (any case) in `folder`;
// console lines for each failed deletion, then the success line, or the one failure line
// when the folder cannot be listed or is a font folder of the system.
void sweep_font_caches(const std::filesystem::path& folder, std::ostream& console);

// Display name of a font-list name: "(TrueType)" and "[TrueType]" (any case, any white
// space inside and before) removed, white-space runs made one blank, ends trimmed.
std::string clean_font_name(std::string_view name);
// Load test of one font: on failure writes "Найден не поддерживаемый шрифт <name lower-cased>"
// and adds that name to the block list; false when any block-listed name occurs in it.
bool is_safe_font(const std::string& name, const std::string& file_path, BlockList& BLOCKLIST_NAMES,
                  std::ostream& console);
// The catalogue of `fonts`, in their order: a relative file is taken in `fonts_path`; only
// ".ttf" files (any case) that are regular files and pass is_safe_font, under clean_font_name (a later
// equal name wins, an empty one is left out).
FontsMap get_truetype_fonts_map(const std::vector<platform::InstalledFont>& fonts,
                                const std::filesystem::path& fonts_path, BlockList& BLOCKLIST_NAMES,
                                std::ostream& console);
// The programs' own fonts that data/ of the working folder holds as regular files passing
// is_safe_font, under the names and stored paths the settings documents use ("Arial" →
// "data\arial.ttf", "Times New Roman Bold" → "data\timesbd.ttf", …).
FontsMap own_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console);
// The catalogue: own_fonts_map, then the fonts installed on this machine
// (platform::installed_fonts()); an installed font does not replace an own font's name.
FontsMap get_truetype_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console);
// BLOCKLIST_NAMES as the console shows it: "{'x (truetype)': '', …}".
std::string blocklist_text(const BlockList& BLOCKLIST_NAMES);

}  // namespace toolkit
