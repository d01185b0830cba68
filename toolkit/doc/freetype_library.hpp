// Inside toolkit/doc: the one FreeType library of the process. Faces made from it may
// outlive any document (cairo keeps recently used fonts), so it is never shut down.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>
#include <string_view>

namespace doc::detail {

// The library; create and destroy faces only while holding freetype_mutex().
FT_Library freetype_library();
std::mutex& freetype_mutex();

// Whether FreeType opens the bytes as a scalable font face.
bool freetype_can_load(std::string_view bytes);

}  // namespace doc::detail
