// The preview refresh of Imprinta on an A4 sheet with a 300-dpi template raster under four
// fixed texts: one option change (a text moved by 1 mm) until the new picture is on screen.
// Needs a display (run under xvfb-run). The goal is a median under 300 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "support/imprinta_window_host.hpp"

namespace {

namespace pt = imprinta::page_template;

// One window for every repetition: building it is not what is measured.
testing_support::ImprintaWindowHost& window() {
  // Destroyed at exit, which removes its working folder.
  static const std::unique_ptr<testing_support::ImprintaWindowHost> built = [] {
    auto made = std::make_unique<testing_support::ImprintaWindowHost>("preview_bench", BENCH_APP_DIR);
    made->start();
    imprinta::State& state = made->state();
    const char* texts[] = {"ГРАМОТА", "награждается", "за отличную работу\nв 2024 году", "Директор ______"};
    for (int n = 1; n <= 4; ++n) {
      state.fixed_row(n).text_box.text.call("insert", {"1.0", texts[n - 1]});
    }
    made->dialogs.answer((made->dir / "samples" / "Макет.pdf").string());
    pt::choose_maket_file(state);
    if (state.filename_maket == imprinta::kNotChosen) {
      std::cerr << "the sample template was not chosen\n" << made->console.str();
      std::abort();
    }
    return made;
  }();
  return *built;
}

void BM_PreviewRefreshA4WithTemplate(benchmark::State& bench) {
  auto& w = window();
  imprinta::State& state = w.state();
  int y = 10;
  for (auto _ : bench) {
    // The option change: fixed text 1 one millimetre lower (or back).
    y = y == 10 ? 11 : 10;
    state.fixed_row(1).tabY_tf.call("delete", {"0", "end"});
    state.fixed_row(1).tabY_tf.call("insert", {"0", std::to_string(y)});
    imprinta::preview::refresh_sample(state);
    w.interp().update_idletasks();  // the new picture drawn
  }
  bench.counters["maketXmm"] = state.maketXmm;
  bench.counters["shown_width_px"] = state.sample_picture.width();
  bench.counters["shown_height_px"] = state.sample_picture.height();
}

BENCHMARK(BM_PreviewRefreshA4WithTemplate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace

BENCHMARK_MAIN();
