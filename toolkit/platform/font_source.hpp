// The installed fonts of this machine, from fontconfig, and the font folders that the
// programs must leave alone.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// One installed font as a font list names it.
struct InstalledFont {
  std::string name;  // full name and format marker: "Liberation Sans Bold (TrueType)"
  std::string file;  // the font file, an absolute path
  bool operator==(const InstalledFont&) const = default;
};

// The fonts fontconfig knows, one entry per face (named instances of variable fonts left
// out), sorted by file and then name, so that every run sees the same order. TrueType
// outlines carry the marker " (TrueType)", CFF outlines " (OpenType)", others none.
// Reads fontconfig's configuration; changes nothing.
std::vector<InstalledFont> installed_fonts();

// The folder swept for the PDF writer's font-metric caches at exit: data/ in the working
// folder (our writer leaves no caches beside system fonts).
std::filesystem::path font_cache_folder();

// Whether `folder` is, or lies inside, a font folder of the system or the user that
// fontconfig reads (or one of the usual ones, such as /usr/share/fonts).
bool is_system_font_folder(const std::filesystem::path& folder);

}  // namespace platform
