// Which options can take effect with which others: the rules as one function of plain values,
// and the seven check box and entry handlers that read the widgets, apply it and refresh.
#include <limits>
#include <ostream>

#include "cifron/composition/composition.hpp"
#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace cifron::options {

namespace {

constexpr const char* kYes = "да";
constexpr const char* kNo = "нет";

// The sign of the product decides, so `none` covers zero and negative results: 3 × 0 lands there,
// while 1 × 1 is `one` and 2 × 1 is `several`.
enum class Copies { unreadable, none, one, several };

// n = nX × nY as the count rule sorts it; a product too large to hold is still several.
Copies copies_per_sheet(const std::string& countX, const std::string& countY) {
  const auto x = text::parse_int(countX);
  const auto y = text::parse_int(countY);
  if (!x || !y) return Copies::unreadable;
  long long n = 0;
  // An overflow needs two nonzero factors, so comparing their signs gives the sign of the true
  // product. 4000000000 × 4000000000 exceeds a long long and is `several`; with one factor negated
  // it is `none`.
  if (__builtin_mul_overflow(*x, *y, &n)) return (*x > 0) == (*y > 0) ? Copies::several : Copies::none;
  if (n == 1) return Copies::one;
  return n > 1 ? Copies::several : Copies::none;
}

// A text that does not parse counts as 0 here, whereas the count rule stops on it.
long long count_or_zero(const std::string& text) { return text::parse_int(text).value_or(0); }

// Switches the choice off as well as disabling it, so a locked option cannot stay on unseen.
// lock_crop does the same for the marks.
void lock_group(RuleOutcome& out) {
  out.group_vopros = kNo;
  out.group_normal = false;
}

void lock_crop(RuleOutcome& out) {
  out.crop_vopros = kNo;
  out.crop_normal = false;
}

// The count rule, run when the pointer leaves a count entry and after a count moved.
void count_rule(const RuleInputs& in, RuleOutcome& out) {
  const Copies copies = copies_per_sheet(in.countX, in.countY);
  if (copies == Copies::unreadable) {
    // With `stop` set, apply_rule_outcome returns before touching a widget, so a half-typed count
    // disturbs nothing.
    out.stop = true;
    return;
  }
  if (copies == Copies::several && in.template_chosen) {
    // Over several copies the marks are offered only after grouping is switched on.
    out.group_normal = true;
    // For 2 × 3 copies the grouping box opens with its current choice kept, but the marks go off
    // even if grouping is already "да". The counts_loaded case relies on running after this to
    // lift that lock.
    lock_crop(out);
  } else if (copies == Copies::one && in.template_chosen) {
    // The mark choice is left unset, so opening the box keeps whatever it held.
    out.crop_normal = true;
    lock_group(out);
  } else {
    // Reached without a template whatever the counts are, and with a template when the product is
    // zero or negative.
    lock_group(out);
    lock_crop(out);
  }
}

}  // namespace

// Works on plain values and touches no widget. Each case fills in only what its trigger decides; a
// field left unset tells apply_rule_outcome to leave that widget or variable alone.
RuleOutcome option_rules(const RuleInputs& in) {
  RuleOutcome out;
  const bool whole_sheet = in.mode_preview == kModeWholeSheet;
  switch (in.trigger) {
    case RuleTrigger::duplicat_switched:
      if (in.duplicat_vopros == kYes) {
        out.counts_normal = true;
        out.type_numeration_normal = true;
      } else {
        // Going back to one copy forces 1 × 1. The rest of this branch matches what the count rule
        // gives for a product of 1: marks offered only with a template, grouping locked.
        out.countX = "1";
        out.countY = "1";
        out.counts_normal = false;
        out.type_numeration_normal = false;
        if (in.template_chosen) {
          out.crop_normal = true;
        } else {
          lock_crop(out);
        }
        lock_group(out);
      }
      out.refresh = true;
      break;
    case RuleTrigger::counts_left:
    case RuleTrigger::count_moved:
      count_rule(in, out);
      break;
    case RuleTrigger::counts_loaded:
      count_rule(in, out);
      // Grouped copies keep the marks the document asked for, as switching grouping on offers them.
      if (!out.stop && copies_per_sheet(in.countX, in.countY) == Copies::several && in.template_chosen &&
          in.group_vopros == kYes) {
        // Clearing the forced "нет" leaves the loaded mark choice in its variable; setting it to
        // "да" instead would override a stored "нет".
        out.crop_vopros.reset();
        out.crop_normal = true;
      }
      break;
    case RuleTrigger::group_switched:
      if (in.group_vopros == kYes && in.template_chosen) {
        out.crop_normal = true;
      } else {
        lock_crop(out);
      }
      out.refresh = whole_sheet;
      break;
    case RuleTrigger::crop_switched:
      out.refresh = whole_sheet;
      break;
    case RuleTrigger::type_numeration_switched:
      out.refresh = true;
      break;
    case RuleTrigger::number_copy_switched:
      if (in.number_copy_vopros == kYes) {
        out.number_copy_normal = true;
      } else {
        out.number_copy = "1";
        out.number_copy_normal = false;
      }
      break;
    case RuleTrigger::seriya_switched:
      // Assigned for both answers, so the series widgets are locked as well as opened by this
      // switch.
      out.seriya_normal = in.seriya_vopros == kYes;
      out.refresh = true;
      break;
    case RuleTrigger::template_chosen:
      // The marks frame the grouped block: over several copies in cells they would fall in the
      // wrong places, so a new template offers them only with one copy or grouped copies.
      if (composition::crop_marks_available(true, in.duplicat_vopros, count_or_zero(in.countX),
                                            count_or_zero(in.countY), in.group_vopros)) {
        out.crop_normal = true;
      } else {
        lock_crop(out);
      }
      break;
    case RuleTrigger::template_removed:
      lock_group(out);
      lock_crop(out);
      break;
  }
  return out;
}

namespace wiring {

void set_plain_state(const tk::Widget& widget, bool normal) {
  widget.configure({{"-state", normal ? "normal" : "disabled"}});
}

// The themed state command changes only the flag it is given, so a box keeps its other flags, such
// as being selected.
void set_themed_state(const tk::Widget& box, bool normal) { box.call("state", {normal ? "!disabled" : "disabled"}); }

// A Tk entry ignores delete and insert while disabled, so this has no effect on a locked entry.
void replace_text(const tk::Widget& entry, const std::string& text) {
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

namespace {

std::string text_of(const tk::Widget& entry) { return entry.call("get"); }

}  // namespace

// Takes all values before any widget is changed, so a rule judges one consistent snapshot.
RuleInputs rule_inputs(State& state, RuleTrigger trigger) {
  RuleInputs in;
  in.trigger = trigger;
  in.duplicat_vopros = state.duplicat_vopros.get();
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

// Returns whether the caller should redraw the preview; it does not redraw by itself.
bool apply_rule_outcome(State& state, const RuleOutcome& out) {
  if (out.stop) return false;
  State& s = state;
  // Once watch_copy_counts has run, this write fires its trace and schedules a later count rule
  // run. That run agrees with the outcome applied here, so the two do not undo each other.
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

// While the depth is above zero, the delayed count rule in count_watch.cpp postpones itself. The
// destructor lowers it after the outcome is applied, also when a call throws; a depth left raised
// would postpone that rule forever.
bool apply_rule(State& state, RuleTrigger trigger) {
  struct Running {
    int& depth;
    explicit Running(int& d) : depth(++d) {}
    ~Running() { --depth; }
  } running(state.rules_running);
  return apply_rule_outcome(state, option_rules(rule_inputs(state, trigger)));
}

void refresh_preview(State& state) { preview_output::refresh_sample(state, state.font_name, state.font_path); }

}  // namespace wiring

namespace {

// The rule's depth count has already dropped when the redraw starts, so it covers the widget
// changes but not the refresh.
void rule_then_refresh(State& state, RuleTrigger trigger) {
  if (wiring::apply_rule(state, trigger)) wiring::refresh_preview(state);
}

}  // namespace


void checkbutton_duplicat_changed(State& state) { rule_then_refresh(state, RuleTrigger::duplicat_switched); }

void checkbutton_type_numeration_changed(State& state) {
  state.console << "Умная нумерация переключена" << std::endl;
  rule_then_refresh(state, RuleTrigger::type_numeration_switched);
}

void checkbutton_group_changed(State& state) { rule_then_refresh(state, RuleTrigger::group_switched); }

// The outcome for this trigger leaves `refresh` false, so switching it changes the entry and label
// without a redraw.
void checkbutton_number_copy_vopros_changed(State& state) {
  rule_then_refresh(state, RuleTrigger::number_copy_switched);
}

void checkbutton_seriya_vopros_changed(State& state) { rule_then_refresh(state, RuleTrigger::seriya_switched); }

void checkbutton_crop_vopros_changed(State& state) { rule_then_refresh(state, RuleTrigger::crop_switched); }

}  // namespace cifron::options
