// The text-position correction: the measuring font's height at the chosen size turned into
// the millimetres by which the text cells are moved.
#include <stdexcept>

#include "cifron/preview_output/assembly.hpp"
#include "toolkit/doc/image.hpp"

namespace cifron::preview_output {

int correction_pixel_size(int font_size_pt) { return static_cast<int>(font_size_pt * 1.338307); }

Correction correction_of(int ascent, int descent, int offset_y) {
  const int height_string_px = offset_y + ascent;
  Correction c;
  c.y_mm = (height_string_px / 2.0 - descent) * 0.247;
  // Kept in this order: the product differs from height × 0.054 in the last bit.
  c.x_mm = 1.35 * (height_string_px / 3.79) / 6.596306068601583;
  return c;
}

Correction correction_coordinate(const std::string& font_file, int font_size_pt, const std::string& text) {
  if (font_size_pt < 1) throw std::invalid_argument("размер шрифта меньше 1 пункта");
  const int size_px = correction_pixel_size(font_size_pt);
  const doc::FontMetrics metrics = doc::font_metrics(font_file, size_px);
  const doc::TextBox box = doc::text_bbox(font_file, size_px, text);
  return correction_of(metrics.ascent, metrics.descent, box.top);
}

}  // namespace cifron::preview_output
