// Inside toolkit/doc: the glyph widths of the fonts cairo embeds.
#pragma once

#include <cstdio>

namespace doc::detail {

// cairo writes the widths of its embedded TrueType subsets truncated to whole thousandths
// of the em, while it positions the glyphs by their exact advances, so a viewer would pull
// every glyph a little to the left, more and more along a line. This rewrites the /W and
// /Widths of every embedded TrueType font of the finished PDF in `file` to the advances
// rounded as the writer's model rounds them (an incremental update appended to the file).
// Throws PdfError when the file cannot be read back or extended.
void round_embedded_widths(std::FILE* file);

}  // namespace doc::detail
