// Stand-in of the template raster until it lands: it writes its call as one console line.
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::preview_output {

void refresh_maket_img(State& state, int dpi) { stand_in_line(state.console, "refresh_maket_img", dpi); }

}  // namespace cifron::preview_output
