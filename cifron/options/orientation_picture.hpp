// Inside the options subsystem: the redraw of the orientation picture that the orientation
// handler and the orientation check share.
#pragma once

#include "cifron/state.hpp"

namespace cifron::options {

// Replaces the orientation picture by the one of the orientation box's text (the toolkit's
// replace_paper_size_ico) and points icon_page_size_frame at the new canvas. A missing picture
// throws toolkit::UserError and leaves the old one.
void redraw_orientation_picture(State& state);

}  // namespace cifron::options
