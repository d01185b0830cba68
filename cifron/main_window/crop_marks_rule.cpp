// Whether the crop-mark option may be ticked, and the rule applied to the widgets.
#include "cifron/composition/composition.hpp"
#include "cifron/main_window/app.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron {

namespace {

long long count_of(const tk::Widget& entry) {
  const auto value = text::parse_int(entry.call("get"));
  return value.value_or(0);
}

}  // namespace

void apply_crop_marks_availability(State& state) {
  const bool available = composition::crop_marks_available(
      state.filename_maket != kNotChosen, state.duplicat_vopros.get(), count_of(state.total_duplicat_onX_tf),
      count_of(state.total_duplicat_onY_tf), state.group_vopros.get());
  const std::string widget_state = available ? "normal" : "disabled";
  if (!available) state.crop_vopros.set("нет");
  state.lb_crop.configure({{"-state", widget_state}});
  state.checkbutton_crop.call("state", {available ? "!disabled" : "disabled"});
}

}  // namespace cifron
