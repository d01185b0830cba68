// The print button: the whole production run inside its command, then a 10 ms pause.
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/preview_output/run_window.hpp"
#include "toolkit/base/print_progress.hpp"

namespace cifron::preview_output {

void print_it(State& state) {
  state.mode = "print";
  // The run holds the busy guard and shows its own boxes; the font is the one chosen now.
  {
    // Shows the progress on the run's loading screen and answers the close box meanwhile.
    toolkit::PrintSession session(state.shared, state.dialogs);
    print_pdf(state, "print", state.font_name, state.font_path);
  }
  if (toolkit::close_after_print(state.shared)) return;
  state.interp.call({"after", "10"});
}

}  // namespace cifron::preview_output
