// Cifron's window on an X server of the benchmark's own (1920 x 1080; Xvfb must be installed, no
// display is needed): the start-up up to the event loop with the default document and the
// update check pointed at a closed port, and a hot-key press (Ctrl+Down through XTEST) until the
// window's move handler runs on the GUI thread. Goals: start-up median under 1 s, press to move
// median under 50 ms.
#include <benchmark/benchmark.h>
#include <tcl.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "cifron/main_window/app.hpp"
#include "support/private_x_server.hpp"
#include "support/x_keyboard.hpp"
#include "timed_presses.hpp"
#include "toolkit/platform/paths.hpp"
#include "working_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The console of the benchmarked window: counts its lines and keeps nothing.
struct LineCounter : std::streambuf {
  long lines = 0;
  int overflow(int c) override {
    if (c == '\n') ++lines;
    return c;
  }
};

struct Rig {
  testing_support::PrivateXServer server{"1920x1080x24", {}};
  bench_support::WorkingFolder folder{"cifron_bench_"};
  tk::ScriptedDialogs dialogs;

  Rig() {
    if (!server.started()) {
      std::cerr << "no private X server\n";
      std::abort();
    }
    folder.make();
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

Rig& rig() {
  static const std::unique_ptr<Rig> made = std::make_unique<Rig>();
  return *made;
}

// One window: interpreter, State and every start-up step before the event loop.
struct Window {
  LineCounter counter;
  std::ostream console{&counter};
  std::unique_ptr<tk::Interp> interp = std::make_unique<tk::Interp>(true, cifron::kAppName);
  std::unique_ptr<cifron::State> state = std::make_unique<cifron::State>(*interp, rig().dialogs, console);

  Window() {
    state->shared.web.site_url = "http://127.0.0.1:9/";  // a closed port
    std::error_code ignored;
    fs::remove(rig().folder.dir() / "settings-c.csf", ignored);
    cifron::start_up(*state);
  }
};

void BM_StartUpToTheEventLoop(benchmark::State& bench) {
  rig();
  for (auto _ : bench) {
    const auto start = std::chrono::steady_clock::now();
    auto window = std::make_unique<Window>();
    const auto end = std::chrono::steady_clock::now();
    bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
    window.reset();
  }
}

void BM_HotKeyPressToMove(benchmark::State& bench) {
  rig();
  Window window;
  window.state->hot_keys->event_loop_started();
  window.interp->update();
  Display* keyboard = XOpenDisplay(nullptr);
  if (keyboard == nullptr) {
    bench.SkipWithError("no keyboard connection");
    return;
  }
  // The press has arrived when the move handler writes its console line.
  bench_support::time_ctrl_down_presses(bench, keyboard, 2000, [&] {
    return [&counter = window.counter, before = window.counter.lines] { return counter.lines != before; };
  });
  XCloseDisplay(keyboard);
}

const auto kMin = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
const auto kMax = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };

BENCHMARK(BM_StartUpToTheEventLoop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", kMin)
    ->ComputeStatistics("max", kMax);

BENCHMARK(BM_HotKeyPressToMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", kMin)
    ->ComputeStatistics("max", kMax);

}  // namespace

BENCHMARK_MAIN();
