// What the option handlers share among their files: the rule inputs read from the widgets, the
// outcome written back to them, and the preview refresh with the current font.
#pragma once

#include <string>

#include "cifron/options/options.hpp"
#include "cifron/state.hpp"

namespace cifron::options::wiring {

RuleInputs rule_inputs(State& state, RuleTrigger trigger);
// Writes the forced values, then sets the states; returns whether the rule asks for a refresh.
bool apply_rule_outcome(State& state, const RuleOutcome& outcome);
// The rule of `trigger` read from and applied to the widgets; returns its refresh answer.
bool apply_rule(State& state, RuleTrigger trigger);
// refresh_sample with font_name and font_path.
void refresh_preview(State& state);
// The same, only while the whole sheet is shown: the template-only view does not show the
// sheet, its copies or its marks.
void refresh_whole_sheet_view(State& state);

// A plain Tk widget (label, entry) and a themed check box, made available or locked.
void set_plain_state(const tk::Widget& widget, bool normal);
void set_themed_state(const tk::Widget& box, bool normal);
// Replaces the whole text of `entry` as the program does: a locked entry keeps its text.
void replace_text(const tk::Widget& entry, const std::string& text);

}  // namespace cifron::options::wiring
