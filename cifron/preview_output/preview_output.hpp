// What the main window calls of the preview and the output: the print button and the preview
// refresh. Every call runs on the GUI thread.
#pragma once

#include <string>

#include "cifron/state.hpp"

namespace cifron::preview_output {

// Command of print_btn: sets mode to "print" and runs the production run.
void print_it(State& state);
// Renders the preview of the current options and puts it in place of img_paper; rewrites
// title_sample_lb. A preview that cannot be drawn keeps the picture shown.
void refresh_sample(State& state, const std::string& font_name, const std::string& font_path);
// Rasterises page 1 of the template `filename_maket` at `dpi` into data\maket_n.png, sets
// maketXmm and maketYmm from the raster and enables the print button. Throws with the cause.
void refresh_maket_img(State& state, int dpi);

}  // namespace cifron::preview_output
