// Stand-in of the preview refresh until the preview rendering lands: it writes its call as one
// console line; the blank sheet stays.
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/stand_in_line.hpp"

namespace cifron::preview_output {

void refresh_sample(State& state, const std::string& font_name, const std::string& font_path) {
  const toolkit::BusyGuard guard(state.busy);
  stand_in_line(state.console, "refresh_sample", font_name, font_path);
}

}  // namespace cifron::preview_output
