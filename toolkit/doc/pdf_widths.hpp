// Inside toolkit/doc: the glyph widths of the fonts cairo embeds.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace doc::detail {

// cairo writes the widths of its embedded TrueType subsets truncated to whole thousandths
// of the em, while it positions the glyphs by their exact advances, so a viewer would pull
// every glyph a little to the left, more and more along a line. This rewrites the /W and
// /Widths of every embedded TrueType font of the finished PDF `pdf` to the advances rounded
// as the writer's model rounds them: returns the incremental update to append to it (empty
// when nothing changes). Throws PdfError when the PDF cannot be read back. The document is
// searched front to back; `done_with(from, to)` is told of each stretch of bytes that will
// not be read again, so that a mapped file can let go of it.
std::string rounded_widths_update(std::string_view pdf,
                                  const std::function<void(std::size_t, std::size_t)>& done_with = {});

}  // namespace doc::detail
