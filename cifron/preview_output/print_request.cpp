// The print button: the whole production run inside its command, then a 10 ms pause.
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/preview_output/run_window.hpp"

namespace cifron::preview_output {

void print_it(State& state) {
  state.mode = "print";
  // The run holds the busy guard and shows its own boxes; the font is the one chosen now.
  print_pdf(state, "print", state.font_name, state.font_path);
  state.interp.call({"after", "10"});
}

}  // namespace cifron::preview_output
