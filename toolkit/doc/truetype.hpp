// Whether a font file can be used by the PDF writer.
#pragma once

#include <string>

namespace doc {

struct FontCheck {
  bool usable = false;
  std::string reason;  // why not, in Russian, when not usable
};

// A font is usable when it is a single TrueType-outline font (not 'OTTO', not a 'ttcf'
// collection, no CFF table) with a Unicode cmap and embedding not restricted, and every
// table and record that the PDF writer's embedding reads lies inside its table. Never
// throws; a missing or malformed file is simply not usable.
FontCheck check_truetype(const std::string& path);

}  // namespace doc
