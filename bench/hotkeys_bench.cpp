// A hot-key press until its move is called on the GUI thread: Ctrl+Down sent to the X server
// through XTEST, seen by the listener's thread, queued to the GUI thread, which sleeps in the
// event loop until then. 200 presses on an X server of the benchmark's own (Xvfb must be
// installed; no display is needed). The goal is a median under 50 ms.
#include <benchmark/benchmark.h>
#include <tcl.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "support/private_x_server.hpp"
#include "support/x_keyboard.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"

namespace {

// The listener and the bridge on a private server, with a stand-in move that counts its calls,
// and a connection of another client that presses the keys.
struct Rig {
  testing_support::PrivateXServer server;
  tk::Interp interp;
  toolkit::Busy busy;
  int moves = 0;
  toolkit::HotKeyBridge bridge{interp, busy, [this](int, const std::string&) { ++moves; }};
  Display* keyboard = nullptr;

  Rig() {
    std::ostringstream console;
    keyboard = XOpenDisplay(nullptr);
    if (!server.started() || keyboard == nullptr || !bridge.listen(console)) {
      std::cerr << "no private X server with RECORD and XTEST\n" << console.str();
      std::abort();
    }
    bridge.event_loop_started();
  }
  ~Rig() { XCloseDisplay(keyboard); }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

Rig& rig() {
  static const std::unique_ptr<Rig> made = std::make_unique<Rig>();
  return *made;
}

void BM_HotKeyPressToMove(benchmark::State& bench) {
  Rig& r = rig();
  testing_support::send_key(r.keyboard, "Control_L", true);
  bool timed_out = false;
  const int moves_before = r.moves;
  for (auto _ : bench) {
    const int before = r.moves;
    // A lost press ends the wait after two seconds instead of hanging the run.
    timed_out = false;
    Tcl_TimerToken timer = Tcl_CreateTimerHandler(
        2000, [](ClientData flag) { *static_cast<bool*>(flag) = true; }, &timed_out);
    const auto start = std::chrono::steady_clock::now();
    testing_support::send_key(r.keyboard, "Down", true);
    while (r.moves == before && !timed_out) Tcl_DoOneEvent(0);
    const auto end = std::chrono::steady_clock::now();
    Tcl_DeleteTimerHandler(timer);
    bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
    testing_support::send_key(r.keyboard, "Down", false);
    if (timed_out) {
      bench.SkipWithError("a press did not reach the move");
      break;
    }
  }
  testing_support::send_key(r.keyboard, "Control_L", false);
  r.interp.process_events();
  // 1 when each press made exactly one move.
  bench.counters["moves_per_press"] =
      static_cast<double>(r.moves - moves_before) / static_cast<double>(bench.iterations());
}

BENCHMARK(BM_HotKeyPressToMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
