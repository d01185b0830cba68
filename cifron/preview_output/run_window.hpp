// The production run over the window: its input read from the widgets at the moment of the
// call, the preview and output services and the settings save of the program, and what the
// run leaves written back (the raised last number, the PDF written last).
#pragma once

#include <string>

#include "cifron/state.hpp"

namespace cifron::preview_output {

// The production run in `mode` ("print" or "sample") with the font test's family `font_name`
// and the TrueType file `font_path`. Shows its own boxes and never throws; afterwards
// end_number_tf holds the last number as raised to whole sheets and file_name the PDF written
// last. A print also saves the settings document with that last number. Returns what the run
// left: whether it finished and, in a preview, the picture to lay under its page.
// Every entry as typed and every option as its word, with the program-wide values a run reads
// (template, colour, orientation, version); the run's arguments and the template's size are
// left as a RunInput starts them. The template preview reads its entries through this too.
composition::RunInput read_window_entries(const State& state);

composition::RunResult print_pdf(State& state, const std::string& mode, const std::string& font_name,
                                 const std::string& font_path);

}  // namespace cifron::preview_output
