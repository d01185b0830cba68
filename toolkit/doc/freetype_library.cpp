/*
 * Creates the shared FreeType library on first use, hands out the mutex for its faces, and tests
 * whether font bytes open as a scalable face.
 */
#include "toolkit/doc/freetype_library.hpp"

#include <stdexcept>

namespace doc::detail {

FT_Library freetype_library() {
  static const FT_Library library = [] {
    FT_Library made = nullptr;
    // A throw leaves the static unset, so the next call tries again.
    if (FT_Init_FreeType(&made) != 0) throw std::runtime_error("FreeType не запускается");
    return made;
  }();
  return library;
}

std::mutex& freetype_mutex() {
  static std::mutex mutex;
  return mutex;
}

bool freetype_can_load(std::string_view bytes) {
  const std::lock_guard lock(freetype_mutex());
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(freetype_library(), reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                         &face) != 0) {
    return false;
  }
  const bool scalable = FT_IS_SCALABLE(face);
  FT_Done_Face(face);
  return scalable;
}

}  // namespace doc::detail
