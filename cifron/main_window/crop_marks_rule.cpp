// Whether the crop-mark option may be ticked, and the rule applied to the widgets.
#include "cifron/main_window/app.hpp"
#include "toolkit/text/pytext.hpp"

namespace cifron {

bool crop_marks_available(const std::string& filename_maket, const std::string& duplicat_vopros, long long copies_x,
                          long long copies_y, const std::string& group_vopros) {
  if (filename_maket == kNotChosen) return false;
  // n = nX · nY is 1 only for one copy each way (compared so, a huge count cannot overflow).
  return duplicat_vopros != "да" || (copies_x == 1 && copies_y == 1) || group_vopros == "да";
}

namespace {

long long count_of(const tk::Widget& entry) {
  const auto value = text::parse_int(entry.call("get"));
  return value.value_or(1);
}

}  // namespace

void apply_crop_marks_availability(State& state) {
  const bool available =
      crop_marks_available(state.filename_maket, state.duplicat_vopros.get(), count_of(state.total_duplicat_onX_tf),
                           count_of(state.total_duplicat_onY_tf), state.group_vopros.get());
  const std::string widget_state = available ? "normal" : "disabled";
  if (!available) state.crop_vopros.set("нет");
  state.lb_crop.configure({{"-state", widget_state}});
  state.checkbutton_crop.call("state", {available ? "!disabled" : "disabled"});
}

}  // namespace cifron
