/*
 * Lists the installed fonts through fontconfig and decides whether a folder belongs to a font
 * tree. Both jobs load a configuration of their own and free it on return. For the list, each
 * pattern's strings become a display name with a format marker, and the entries are then sorted
 * and stripped of duplicates. For the folder test, fixed, home and configured font folders are
 * gathered and compared with the given one, by resolved and by literal path.
 */
#include "toolkit/platform/font_source.hpp"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "toolkit/platform/paths.hpp"

namespace platform {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed load never reaches
// FcConfigDestroy.
struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

// Builds a fresh configuration rather than using the library's current one, so the caller owns it
// and each call scans the fonts anew.
Config load_config() { return Config(FcInitLoadConfigAndFonts()); }

// The found text belongs to the pattern, so it is returned as a copy that outlives the font set. A
// missing value and an index past the last one both give "", which is what ends the loop in
// full_name.
std::string pattern_text(FcPattern* pattern, const char* object, int index) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || value == nullptr) return "";
  return reinterpret_cast<const char*>(value);
}

// The English full name when there is one, else the first full name, else family and
// style ("DejaVu Sans Bold"), as a Windows font list writes the names.
std::string full_name(FcPattern* pattern) {
  std::string first;
  for (int i = 0;; ++i) {
    const std::string name = pattern_text(pattern, FC_FULLNAME, i);
    if (name.empty()) break;
    if (first.empty()) first = name;
    if (pattern_text(pattern, FC_FULLNAMELANG, i) == "en") return name;
  }
  if (!first.empty()) return first;
  std::string name = pattern_text(pattern, FC_FAMILY, 0);
  const std::string style = pattern_text(pattern, FC_STYLE, 0);
  // The plain styles add nothing: family "DejaVu Sans" with style "Book" stays "DejaVu Sans",
  // while "Bold" gives "DejaVu Sans Bold".
  if (!style.empty() && style != "Regular" && style != "Book") name += " " + style;
  return name;
}

std::string format_marker(FcPattern* pattern) {
  const std::string format = pattern_text(pattern, FC_FONTFORMAT, 0);
  if (format == "TrueType") return " (TrueType)";
  if (format == "CFF") return " (OpenType)";
  return "";
}

// Whether `inner` is `outer` or lies inside it, compared component by component.
bool lies_in(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Whole components are compared, so "/usr/share/fonts-extra" is not taken to lie in
  // "/usr/share/fonts", as a plain text prefix would have it.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

std::filesystem::path canonical_or_same(const std::filesystem::path& path) {
  std::error_code error;
  // weakly_canonical follows links in the part that exists and only tidies the rest, so a folder
  // not yet created can be compared too.
  auto result = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path.lexically_normal() : result;
}

}  // namespace

std::vector<InstalledFont> installed_fonts() {
  std::vector<InstalledFont> fonts;
  Config config = load_config();
  if (!config) return fonts;
  // An empty pattern matches every font. The object set below names the properties copied into the
  // result; one left out there would read as missing later.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, FC_FULLNAMELANG, FC_FAMILY, FC_STYLE, FC_FONTFORMAT,
                                          FC_INDEX, static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(config.get(), pattern, objects);
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      int index = 0;
      // The upper 16 bits hold the instance number: 0x20001 >> 16 is 2 and is skipped, while index
      // 1, the second face of a collection, gives 0 and is kept.
      if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && (index >> 16) != 0) {
        continue;  // a named instance of a variable font: the file is listed by its default face
      }
      const std::string file = pattern_text(font, FC_FILE, 0);
      if (file.empty()) continue;
      fonts.push_back({full_name(font) + format_marker(font), file});
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // std::unique removes only neighbours, so the order must cover both fields that it compares.
  std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
    return std::tie(a.file, a.name) < std::tie(b.file, b.name);
  });
  fonts.erase(
      std::unique(fonts.begin(), fonts.end(),
                  [](const InstalledFont& a, const InstalledFont& b) { return a.file == b.file && a.name == b.name; }),
      fonts.end());
  return fonts;
}

std::filesystem::path font_cache_folder() { return working_dir() / "data"; }

bool is_system_font_folder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> font_folders{"/usr/share/fonts", "/usr/local/share/fonts", "/usr/lib/X11/fonts",
                                                  "/usr/X11R6/lib/X11/fonts"};
  // An empty HOME would turn the two folders into relative paths, so it is treated like an unset
  // one.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    font_folders.push_back(std::filesystem::path(home) / ".fonts");
    font_folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
  }
  if (Config config = load_config()) {
    // The list must be closed with FcStrListDone, which frees its strings; the loop copies each
    // one into a path before that.
    FcStrList* dirs = FcConfigGetFontDirs(config.get());
    if (dirs != nullptr) {
      while (FcChar8* dir = FcStrListNext(dirs)) font_folders.emplace_back(reinterpret_cast<const char*>(dir));
      FcStrListDone(dirs);
    }
  }
  const auto target = canonical_or_same(folder);
  return std::any_of(font_folders.begin(), font_folders.end(), [&](const std::filesystem::path& font_folder) {
    // Two tests because of links. If /usr/share/fonts/x links to /opt/x, the resolved target lies
    // outside the font folder, but the literal path still lies in it.
    return lies_in(target, canonical_or_same(font_folder)) || lies_in(folder.lexically_normal(), font_folder);
  });
}

}  // namespace platform
