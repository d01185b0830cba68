// The count rule following the copy counts: a change of either entry's text, however made,
// sets it off once the counts have settled, from the event loop and never inside another
// handler (a box's grab sends <Leave> to the entry under the pointer in the middle of a refresh).
#include <chrono>
#include <utility>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"

namespace cifron::options {

namespace {

using Clock = std::chrono::steady_clock;

// A run that finds a handler or a box under way tries again this much later.
constexpr int kBusyRetryMs = 50;

bool free_to_run(const State& state) { return !state.busy.held() && state.rules_running == 0; }

void schedule(State& state, int ms);

void run_when_settled(State& state) {
  state.count_rule_after.clear();
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(state.count_rule_due - Clock::now()).count();
  if (wait > 0) return schedule(state, static_cast<int>(wait));
  if (!free_to_run(state)) return schedule(state, kBusyRetryMs);
  if (!state.total_duplicat_onX_tf.exists() || !state.total_duplicat_onY_tf.exists()) return;
  std::pair<std::string, std::string> counts{state.total_duplicat_onX_tf.call("get"),
                                             state.total_duplicat_onY_tf.call("get")};
  const bool forced = std::exchange(state.count_rule_forced, false);
  const bool loaded = std::exchange(state.counts_loaded, false);
  if (!forced && counts == state.counts_ruled) return;
  state.counts_ruled = std::move(counts);
  wiring::apply_rule(state, loaded ? RuleTrigger::counts_loaded : RuleTrigger::counts_left);
}

void schedule(State& state, int ms) {
  if (!state.count_rule_after.empty()) return;  // the pending run looks again when it comes
  state.count_rule_after = state.interp.after(ms, [&state] { run_when_settled(state); });
}

void counts_changed(State& state) {
  state.count_rule_due = Clock::now() + std::chrono::milliseconds(kCountRuleDelayMs);
  schedule(state, kCountRuleDelayMs);
}

}  // namespace

void watch_copy_counts(State& state) {
  const std::pair<tk::Widget*, const char*> entries[] = {{&state.total_duplicat_onX_tf, "total_duplicat_onX_text"},
                                                         {&state.total_duplicat_onY_tf, "total_duplicat_onY_text"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [entry, name] = entries[i];
    state.copy_count_texts[i] = tk::Var(state.interp, name, entry->call("get"));
    entry->configure({{"-textvariable", name}});
    const std::string command = state.interp.add_command([&state](const tk::Args&) { counts_changed(state); });
    state.interp.call({"trace", "add", "variable", name, "write", command});
  }
  state.counts_ruled = {state.total_duplicat_onX_tf.call("get"), state.total_duplicat_onY_tf.call("get")};
}

void copy_counts_loaded(State& state) {
  state.count_rule_forced = true;
  state.counts_loaded = true;
  state.count_rule_due = Clock::now();
  schedule(state, 0);
}

void check_total_duplicat_XY(State& state) {
  // The pointer leaving an entry is the user's own step: a load's pending rule still waiting
  // for a start-up handler to end must not take its place.
  state.counts_loaded = false;
  state.count_rule_forced = true;
  state.count_rule_due = Clock::now();
  if (!free_to_run(state)) return schedule(state, kBusyRetryMs);
  run_when_settled(state);
}

}  // namespace cifron::options
