// What the main window calls of the preview and the output: the print button and the preview
// refresh. Every call runs on the GUI thread.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cifron/composition/production.hpp"
#include "cifron/preview_output/assembly.hpp"
#include "cifron/preview_output/template_preview.hpp"
#include "cifron/state.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace cifron::preview_output {

// Command of print_btn: sets mode to "print" and runs the production run.
void print_it(State& state);
// Renders the preview of the current options and puts it in place of img_paper; rewrites
// title_sample_lb. A preview that cannot be drawn keeps the picture and the title shown, says
// why on the console and returns false; never throws. The font is the window's (font_name,
// font_path of the State), as the console line of the refresh names it.
bool refresh_sample(State& state);
// First step of every preview refresh: with a custom sheet size, brings the orientation choice
// and its picture in line with the width and height entries.
void check_orientation_paper(State& state);
// Replaces the orientation picture by the one of the orientation box's text (the toolkit's
// replace_paper_size_ico) and points icon_page_size_frame at the new canvas. A missing picture
// throws toolkit::UserError and leaves the old one.
void redraw_orientation_picture(State& state);
// Rasterises page 1 of the template `filename_maket` at `dpi` into data\maket_n.png, sets
// maketXmm and maketYmm from the raster and enables the print button. Throws with the cause.
void refresh_maket_img(State& state, int dpi);

// The template preview (print_preview_pdf): writes data\sample_n.pdf, one page of the template's
// size with the first number and the series text, and sets file_name. The template's raster is
// not embedded: it comes back in `under` (x 0, y 0, maketXmm wide). A rejected font shows its
// "Инфо" box, a missing data\maket_n.png its "Ошибка" box; both return without writing. Throws
// toolkit::UserError for an entry without a fitting number, doc::PdfError when a file cannot be
// read or written.
PreviewBuild print_preview_pdf(State& state, const std::string& mode);

}  // namespace cifron::preview_output
