// The window of a print for the progress benches: Tk on an X server of the benchmark's own,
// the scrolling host, and, when the print shows its progress, the print's session, which
// attaches its line and stop button to the print's loading screen. The same work without the
// session shows the same loading screen and no progress.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_run.hpp"
#include "support/private_x_server.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/scroll_host.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/web.hpp"

namespace bench_support {

// The X server of the whole benchmark program, started at the first use; the children of
// run_in_child find it through DISPLAY.
inline void print_display() {
  static const std::unique_ptr<testing_support::PrivateXServer> server = [] {
    auto made = std::make_unique<testing_support::PrivateXServer>("1920x1080x24", std::vector<std::string>{});
    if (!made->started()) {
      std::cerr << "no private X server\n";
      std::abort();
    }
    return made;
  }();
}

struct PrintWindow {
  tk::Interp interp;
  tk::Widget window{interp, "."};
  std::ostringstream console;
  toolkit::Shared shared;
  tk::ScriptedDialogs dialogs;
  std::optional<toolkit::PrintSession> session;

  PrintWindow(const toolkit::WindowLayout& layout, bool progress) {
    shared.layout = layout;
    shared.console = &console;
    toolkit::build_scroll_host(shared, window);
    interp.update();
    if (progress) session.emplace(shared, dialogs);
  }
};

// The showings of a print and the time they took, on the child's standard output.
inline void report_showings(toolkit::PrintSession& session) {
  const toolkit::PrintProgress& progress = session.progress();
  std::cout << "  progress shown " << progress.showings() << " times, "
            << std::chrono::duration<double, std::milli>(progress.spent()).count() << " ms in all" << std::endl;
}

// Runs `print` without (false) and with (true) the progress, alternately, `rounds` times
// each, and reports the fastest of each and what the progress added.
inline void compare_progress(benchmark::State& state, const std::string& what, int rounds,
                             const std::function<ChildRun(bool progress)>& print) {
  double best[2] = {1e9, 1e9};
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round)
      for (const bool progress : {false, true}) {
        const ChildRun run = print(progress);
        if (!run.ok) state.SkipWithError("the print failed");
        best[progress] = std::min(best[progress], run.seconds);
      }
    state.SetIterationTime(best[1]);
  }
  const double overhead = (best[1] - best[0]) / best[0] * 100;
  state.counters["without_s"] = best[0];
  state.counters["with_s"] = best[1];
  state.counters["overhead_percent"] = overhead;
  std::cout << what << ": " << best[0] << " s without progress, " << best[1] << " s with it (" << overhead << " %)\n";
}

}  // namespace bench_support
