// The body shared by the font targets: the font check, then, for a font it accepts, a
// one-page PDF written with that font. The writer's embedding and subsetting read every
// table the check vouched for, so a font that passes the check but is not safe to write
// shows here.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/scratch.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/truetype.hpp"

namespace fuzzing {

inline void check_then_write(std::string_view font_bytes) {
  const auto& folder = scratch();
  const std::string font = folder.write("font.ttf", font_bytes);
  if (!doc::check_truetype(font).usable) return;
  // Latin, accented (composite glyphs in most fonts), Cyrillic, digits and signs, a
  // character few fonts have, and a line long enough to break.
  const std::string text =
      "Ivan Ivanov 0123456789 ÀÉÎõüÿ Иван Иванович Ёё №%&@«» € ‰ ∑ \U0001F600 "
      "a much longer line of text that the cell must break into several lines";
  try {
    doc::PdfWriter pdf("P", {100, 100});
    pdf.add_page();
    pdf.add_font("Проба", "", font);
    pdf.set_font("Проба", "", 12);
    pdf.cell(0, 10, text, 1, 1, "C");
    pdf.set_font("Проба", "U", 7);
    pdf.multi_cell(40, 5, text, 1, "J");
    pdf.output(folder.path("out.pdf"));
  } catch (const doc::PdfError&) {
    // A font the check accepts may still be refused by the writer with a message.
  }
}

}  // namespace fuzzing
