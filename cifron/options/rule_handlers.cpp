// The seven check box and entry handlers of the enabling rules: they read the widgets into the
// rule's plain inputs, apply its outcome and refresh.
#include <ostream>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace cifron::options {

namespace wiring {

void set_plain_state(const tk::Widget& widget, bool normal) {
  widget.configure({{"-state", normal ? "normal" : "disabled"}});
}

// Themed widgets take state flags instead of a -state option: "!disabled" clears that one flag and
// leaves others, such as selected, as they are.
void set_themed_state(const tk::Widget& box, bool normal) { box.call("state", {normal ? "!disabled" : "disabled"}); }

void replace_text(const tk::Widget& entry, const std::string& text) {
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

namespace {

std::string text_of(const tk::Widget& entry) { return entry.call("get"); }

}  // namespace

// Takes a snapshot by value, so later writes to the widgets cannot alter the inputs of a rule
// already under way. The counts travel as raw text; option_rules answers unreadable ones with
// stop.
RuleInputs rule_inputs(State& state, RuleTrigger trigger) {
  RuleInputs in;
  in.trigger = trigger;
  in.duplicat_vopros = state.duplicat_vopros.get();
  // Derived from the file name, so a caller that changes the template must set filename_maket
  // before applying the rule, as delete_selected_maket does.
  in.template_chosen = state.filename_maket != kNotChosen;
  in.countX = text_of(state.total_duplicat_onX_tf);
  in.countY = text_of(state.total_duplicat_onY_tf);
  in.group_vopros = state.group_vopros.get();
  in.crop_vopros = state.crop_vopros.get();
  in.number_copy_vopros = state.number_copy_vopros.get();
  in.seriya_vopros = state.seriya_vopros.get();
  in.mode_preview = state.mode_preview.get();
  return in;
}

// Each `if` on an optional asks whether the rule gave an answer, not what the answer is:
// counts_normal holding false still enters its block and disables the four widgets, while an unset
// one skips it.
bool apply_rule_outcome(State& state, const RuleOutcome& out) {
  // Leaves before the first write, so the widgets are never half updated; the false also
  // suppresses the refresh, whatever out.refresh holds.
  if (out.stop) return false;
  State& s = state;
  if (out.countX) toolkit::force_entry_text(s.total_duplicat_onX_tf, *out.countX);
  if (out.countY) toolkit::force_entry_text(s.total_duplicat_onY_tf, *out.countY);
  if (out.counts_normal) {
    for (const tk::Widget* widget :
         {&s.total_duplicat_onX_lb, &s.total_duplicat_onX_tf, &s.total_duplicat_onY_lb, &s.total_duplicat_onY_tf}) {
      set_plain_state(*widget, *out.counts_normal);
    }
  }
  if (out.type_numeration_normal) {
    set_themed_state(s.checkbutton_type_numeration, *out.type_numeration_normal);
    set_plain_state(s.lb_type_numeration, *out.type_numeration_normal);
  }
  if (out.crop_vopros) s.crop_vopros.set(*out.crop_vopros);
  if (out.crop_normal) {
    set_plain_state(s.lb_crop, *out.crop_normal);
    set_themed_state(s.checkbutton_crop, *out.crop_normal);
  }
  if (out.group_vopros) s.group_vopros.set(*out.group_vopros);
  if (out.group_normal) {
    set_plain_state(s.lb_group, *out.group_normal);
    set_themed_state(s.checkbutton_group, *out.group_normal);
  }
  if (out.number_copy) toolkit::force_entry_text(s.number_copy_tf, *out.number_copy);
  if (out.number_copy_normal) {
    set_plain_state(s.number_copy_lb, *out.number_copy_normal);
    set_plain_state(s.number_copy_tf, *out.number_copy_normal);
  }
  if (out.seriya_normal) {
    for (const tk::Widget* widget : {&s.seriya_name_lb, &s.seriya_name_tf, &s.seriya_posX_mm_lb, &s.seriya_posY_mm_lb,
                                     &s.seriya_posX_mm_tf, &s.seriya_posY_mm_tf}) {
      set_plain_state(*widget, *out.seriya_normal);
    }
  }
  return out.refresh;
}

bool apply_rule(State& state, RuleTrigger trigger) {
  // `depth` refers to state.rules_running itself, so the count is raised before the inputs are
  // read and lowered only after the outcome is written, also when a widget call throws. Being a
  // counter, it stays above zero when a nested rule ends: 1, 2, 1, 0.
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(++d) {}
    ~Running() { --depth; }
  } running(state.rules_running);
  return apply_rule_outcome(state, option_rules(rule_inputs(state, trigger)));
}

// Drops the success flag of refresh_sample; checkbutton_mode_preview_changed calls that function
// directly because it needs the flag to restore the title.
void refresh_preview(State& state) { preview_output::refresh_sample(state); }

}  // namespace wiring

namespace {

// The refresh starts after apply_rule has returned, when this rule no longer counts in
// rules_running.
void rule_then_refresh(State& state, RuleTrigger trigger) {
  if (wiring::apply_rule(state, trigger)) wiring::refresh_preview(state);
}

}  // namespace

// Tk updates a check box's variable before running its command, so the rule reads the new value.
void checkbutton_duplicat_changed(State& state) { rule_then_refresh(state, RuleTrigger::duplicat_switched); }

void checkbutton_type_numeration_changed(State& state) {
  // Written before the rule runs, so the line appears even when the rule stops on unreadable
  // counts.
  state.console << "Умная нумерация переключена" << std::endl;
  rule_then_refresh(state, RuleTrigger::type_numeration_switched);
}

void checkbutton_group_changed(State& state) { rule_then_refresh(state, RuleTrigger::group_switched); }

void checkbutton_number_copy_vopros_changed(State& state) {
  rule_then_refresh(state, RuleTrigger::number_copy_switched);
}

void checkbutton_seriya_vopros_changed(State& state) { rule_then_refresh(state, RuleTrigger::seriya_switched); }

void checkbutton_crop_vopros_changed(State& state) { rule_then_refresh(state, RuleTrigger::crop_switched); }

}  // namespace cifron::options
