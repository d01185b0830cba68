// The preview-mode switch (template alone or the whole sheet) and Return in the copy counts.
#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "cifron/preview_output/preview_output.hpp"

namespace cifron::options {

void checkbutton_mode_preview_changed(State& state) {
  const std::string old_title = state.title_sample_lb.cget("-text");
  state.title_sample_lb.configure({{"-text", mode_switch_title(state.mode_preview.get(), state.maketXmm, state.maketYmm,
                                                               state.page_size_combobox.call("get"))}});
  // A refresh that cannot draw keeps the picture of the old view: so does the title naming it.
  if (!preview_output::refresh_sample(state)) state.title_sample_lb.configure({{"-text", old_title}});
}

void check_mode(State& state) { wiring::refresh_whole_sheet_view(state); }

void wiring::refresh_whole_sheet_view(State& state) {
  if (state.mode_preview.get() == kModeWholeSheet) refresh_preview(state);
}

}  // namespace cifron::options
