// Inside toolkit/doc: the glyph widths of the fonts cairo embeds.
#pragma once

#include <string>

namespace doc::detail {

// cairo writes the widths of its embedded TrueType subsets truncated to whole thousandths
// of the em, while it positions the glyphs by their exact advances, so a viewer would pull
// every glyph a little to the left, more and more along a line. This rewrites the /W and
// /Widths of every embedded TrueType font of the finished PDF `pdf` to the advances rounded
// as the writer's model rounds them: returns the incremental update to append to it (empty
// when nothing changes). Throws PdfError when the PDF cannot be read back.
std::string rounded_widths_update(const std::string& pdf);

}  // namespace doc::detail
