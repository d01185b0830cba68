// The hot-key press the window benchmarks time: Ctrl held down for the whole run, Down pressed
// once a repetition through XTEST, the time from the press until the window shows it arrived.
#pragma once

#include <benchmark/benchmark.h>
#include <tcl.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <chrono>
#include <functional>

#include "support/x_keyboard.hpp"

namespace bench_support {

// Times one Ctrl+Down press a repetition on `keyboard`. `arm` runs before each press and gives
// the test of its arrival, which the event loop is run until; `settle` then runs inside the
// timed span. A press that has not arrived after `timeout_ms` ends the run with an error
// instead of hanging it.
inline void time_ctrl_down_presses(benchmark::State& bench, Display* keyboard, int timeout_ms,
                                   const std::function<std::function<bool()>()>& arm,
                                   const std::function<void()>& settle = {}) {
  testing_support::send_key(keyboard, "Control_L", true);
  bool timed_out = false;
  for (auto _ : bench) {
    const std::function<bool()> arrived = arm();
    timed_out = false;
    Tcl_TimerToken timer = Tcl_CreateTimerHandler(
        timeout_ms, [](ClientData flag) { *static_cast<bool*>(flag) = true; }, &timed_out);
    const auto start = std::chrono::steady_clock::now();
    testing_support::send_key(keyboard, "Down", true);
    while (!arrived() && !timed_out) Tcl_DoOneEvent(0);
    if (settle) settle();
    const auto end = std::chrono::steady_clock::now();
    Tcl_DeleteTimerHandler(timer);
    bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
    testing_support::send_key(keyboard, "Down", false);
    if (timed_out) {
      bench.SkipWithError("a press did not reach the move");
      break;
    }
  }
  testing_support::send_key(keyboard, "Control_L", false);
}

}  // namespace bench_support
