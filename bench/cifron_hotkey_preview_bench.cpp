// Cifron on an X server of the benchmark's own (1920 x 1080; Xvfb must be installed, no display
// is needed): a hot-key press (Ctrl+Down through XTEST) until the moved number's preview is drawn,
// in the template view of an A4 template chosen through the template button. The move and its
// refresh run in one GUI-thread event, so the picture is ready when the entry shows the new
// value and the idle redraws have run. Goal: median under 350 ms.
#include <benchmark/benchmark.h>
#include <tcl.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "cifron/main_window/app.hpp"
#include "cifron/options/options.hpp"
#include "support/private_x_server.hpp"
#include "timed_presses.hpp"
#include "working_folder.hpp"
#include "support/x_keyboard.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"

namespace {

namespace fs = std::filesystem;

struct Rig {
  testing_support::PrivateXServer server{"1920x1080x24", {}};
  bench_support::WorkingFolder folder{"cifron_hotkey_preview_bench_"};
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  std::unique_ptr<tk::Interp> interp;
  std::unique_ptr<cifron::State> state;

  Rig() {
    if (!server.started()) {
      std::cerr << "no private X server\n";
      std::abort();
    }
    folder.make({"smples"});
    const std::string a4 = (folder.dir() / "smples" / "a4.pdf").string();
    {
      doc::PdfWriter pdf("P", {210, 297});
      pdf.add_page();
      pdf.output(a4);
    }
    interp = std::make_unique<tk::Interp>(true, cifron::kAppName);
    state = std::make_unique<cifron::State>(*interp, dialogs, console);
    state->shared.web.site_url = "http://127.0.0.1:9/";  // a closed port
    cifron::start_up(*state);
    dialogs.answer(a4);
    state->maket_btn.call("invoke");
    state->hot_keys->event_loop_started();
    interp->update();
  }
  ~Rig() {
    state.reset();
    interp.reset();
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

Rig& rig() {
  static const std::unique_ptr<Rig> made = std::make_unique<Rig>();
  return *made;
}

int refreshes(const std::string& console) {
  int count = 0;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("refresh_sample(", 0) == 0 || line == "Создан превью") ++count;
  }
  return count;
}

void BM_HotKeyPressToPictureReady(benchmark::State& bench) {
  Rig& r = rig();
  Display* keyboard = XOpenDisplay(nullptr);
  if (keyboard == nullptr) {
    bench.SkipWithError("no keyboard connection");
    return;
  }
  const tk::Widget& number_y = r.state->number_posY_mm_tf;
  const int refreshes_before = refreshes(r.console.str());
  // The press has arrived when the entry shows the moved value; its idle redraws count too.
  bench_support::time_ctrl_down_presses(
      bench, keyboard, 5000,
      [&] { return [&number_y, before = number_y.call("get")] { return number_y.call("get") != before; }; },
      [&] { r.interp->call({"update", "idletasks"}); });
  XCloseDisplay(keyboard);
  r.interp->process_events();
  // 1 when each press made exactly one refresh.
  bench.counters["refreshes_per_press"] = static_cast<double>(refreshes(r.console.str()) - refreshes_before) /
                                          static_cast<double>(bench.iterations());
}

const auto kMin = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
const auto kMax = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };

BENCHMARK(BM_HotKeyPressToPictureReady)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(40)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", kMin)
    ->ComputeStatistics("max", kMax);

}  // namespace

BENCHMARK_MAIN();
