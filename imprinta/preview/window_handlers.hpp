// The sheet preview: the production run in sample mode drawn over the template raster, and the
// run's input read from the window, which the preview and the print share. Every subsystem
// that changes what the sheet shows refreshes the preview through here; the preview itself
// calls back into none of them.
#pragma once

#include <string>

#include "imprinta/production/production.hpp"
#include "imprinta/state.hpp"

namespace imprinta {

// The run's input as the window holds it now: the sheet entries, the fixed text boxes, every
// row's alignment code and X/Y entries, font_list, the list lines, the template state and the
// longest-values option, for `mode` ("sample" or "print"). A row whose widgets do not exist
// (a variable row the list does not fill) counts as empty. Reads the widgets; changes nothing.
ProductionInput production_snapshot(State& state, const std::string& mode);

}  // namespace imprinta

namespace imprinta::preview {

// Under "Свой размер" selects the orientation the width and height entries give and redraws the
// orientation picture (console lines of the check); otherwise, or with an entry holding no
// positive whole number, changes nothing.
void check_orientation_paper(State& state);

// Redraws the sheet preview from the window's state (mode "sample", the orientation check, the
// production run into data\sample_p.pdf, its 300-dpi raster into data\sample_p.png, the title and
// the shown picture as a new img_paper label). A failed refresh keeps the previous picture and
// title and writes the reason on the console, without a box; so do sheet entries without a
// positive whole number. No picture is made larger than doc::bounded_size allows or than
// the preview shows. Returns whether the new picture is shown (the same form as Cifron's).
bool refresh_sample(State& state);

}  // namespace imprinta::preview
