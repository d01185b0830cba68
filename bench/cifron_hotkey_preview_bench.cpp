// Cifron on an X server of the benchmark's own (1920 x 1080; Xvfb must be installed, no display
// is needed): a hot-key press (Ctrl+Down through XTEST) until the moved number's preview is drawn,
// in the template view of an A4 template chosen through the template button, and in the
// whole-sheet view of an A4 sheet of 2 x 5 grouped copies of a receipt; and a key held there (60 presses, 30 a
// second, from a thread of their own as the keyboard sends them) until the picture shows the
// last press after the key is let go. The moves and their refresh run in one GUI-thread event,
// so the picture is ready when the entry shows the new value and the idle redraws have run.
// Goals: press -> picture under 100 ms in both views; the catch-up after the release under one
// refresh.
#include <benchmark/benchmark.h>
#include <tcl.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "cifron/main_window/app.hpp"
#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "support/private_x_server.hpp"
#include "support/x_keyboard.hpp"
#include "timed_presses.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "working_folder.hpp"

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
      [&] {
        r.interp->call({"update", "idletasks"});
      });
  XCloseDisplay(keyboard);
  r.interp->process_events();
  // 1 when each press made exactly one refresh.
  bench.counters["refreshes_per_press"] =
      static_cast<double>(refreshes(r.console.str()) - refreshes_before) / static_cast<double>(bench.iterations());
}

// A receipt template of 90 x 50 mm, ten to an A4 sheet, chosen through the template button.
void whole_sheet_2x5(Rig& r) {
  static bool chosen = false;
  if (!chosen) {
    const std::string receipt = (r.folder.dir() / "smples" / "receipt.pdf").string();
    doc::PdfWriter pdf("L", {90, 50});
    pdf.add_page();
    pdf.line(5, 5, 85, 45);
    pdf.output(receipt);
    r.dialogs.answer(receipt);
    r.state->maket_btn.call("invoke");
    chosen = true;
  }
  const auto type = [](const tk::Widget& entry, const std::string& text) {
    const std::string was = entry.cget("-state");
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
    entry.configure({{"-state", was}});
  };
  r.state->mode_preview.set(cifron::kModeWholeSheet);
  r.state->duplicat_vopros.set("да");
  type(r.state->total_duplicat_onX_tf, "2");
  type(r.state->total_duplicat_onY_tf, "5");
  r.state->group_vopros.set("да");
  r.state->crop_vopros.set("да");
  cifron::preview_output::refresh_sample(*r.state);
  r.interp->update();
}

void BM_HotKeyPressToPictureReadyWholeSheet2x5(benchmark::State& bench) {
  Rig& r = rig();
  whole_sheet_2x5(r);
  BM_HotKeyPressToPictureReady(bench);
}

// 60 presses 33 ms apart; the time from the last press until its picture is drawn.
void BM_HeldKeyCatchUpAfterReleaseWholeSheet2x5(benchmark::State& bench) {
  Rig& r = rig();
  whole_sheet_2x5(r);
  const tk::Widget& number_y = r.state->number_posY_mm_tf;
  constexpr int kPresses = 60;
  bool down = true;
  long refreshes_total = 0;
  for (auto _ : bench) {
    const int start_y = std::stoi(number_y.call("get"));
    const int goal = start_y + (down ? kPresses : -kPresses);
    const int refreshes_before = refreshes(r.console.str());
    std::atomic<bool> released{false};
    std::chrono::steady_clock::time_point last_press;
    std::thread keyboard([&, key = down ? "Down" : "Up"] {
      Display* display = XOpenDisplay(nullptr);
      if (display == nullptr) {
        released = true;
        return;
      }
      testing_support::send_key(display, "Control_L", true);
      for (int i = 0; i < kPresses; ++i) {
        testing_support::send_key(display, key, true);
        testing_support::send_key(display, key, false);
        last_press = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
      }
      testing_support::send_key(display, "Control_L", false);
      XCloseDisplay(display);
      released = true;
    });
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(released && std::stoi(number_y.call("get")) == goal && r.state->hot_keys->pending() == 0) &&
           std::chrono::steady_clock::now() < give_up) {
      if (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    r.interp->call({"update", "idletasks"});
    const auto drawn = std::chrono::steady_clock::now();
    keyboard.join();
    if (std::stoi(number_y.call("get")) != goal) {
      bench.SkipWithError("the held presses did not all arrive");
      break;
    }
    bench.SetIterationTime(std::chrono::duration<double>(drawn - last_press).count());
    refreshes_total += refreshes(r.console.str()) - refreshes_before;
    down = !down;
  }
  bench.counters["refreshes_per_60_presses"] =
      static_cast<double>(refreshes_total) /
      static_cast<double>(std::max<benchmark::IterationCount>(1, bench.iterations()));
}

const auto kMin = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
const auto kMax = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };

// Timed by hand, one press (or one held key) a repetition.
void timed_repetitions(benchmark::internal::Benchmark* b, int repetitions) {
  b->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", kMin)
      ->ComputeStatistics("max", kMax);
}

BENCHMARK(BM_HotKeyPressToPictureReady)->Apply([](auto* b) { timed_repetitions(b, 40); });
BENCHMARK(BM_HotKeyPressToPictureReadyWholeSheet2x5)->Apply([](auto* b) { timed_repetitions(b, 40); });
BENCHMARK(BM_HeldKeyCatchUpAfterReleaseWholeSheet2x5)->Apply([](auto* b) { timed_repetitions(b, 6); });

}  // namespace

BENCHMARK_MAIN();
