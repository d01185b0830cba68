// The preview refresh of Imprinta at the edges of the sheet and template sizes: a tiny sheet
// under an A4 template (the template shown many times enlarged), and the 5080 mm limit for
// the sheet and for the template. Prints per case the time, the peak memory the case reached
// (the process's high-water mark, reset before each case) and the shown picture's size;
// "failed" counts refreshes or choices that ended without a new picture.
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "support/imprinta_window_host.hpp"

namespace {

namespace fs = std::filesystem;
namespace pt = imprinta::page_template;

// The high-water mark of the resident memory, in MB; reset_peak() lowers it to what is in use.
double peak_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A one-page template of w x h points: a frame, circles and a title.
void write_template(const fs::path& path, double w, double h) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 30, 30, w - 60, h - 60);
  cairo_stroke(cr);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, w / 2, h / 2, 20.0 + 3 * i, 0, 6.283);
    cairo_stroke(cr);
  }
  cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 36);
  cairo_move_to(cr, w / 2 - 120, h / 2);
  cairo_show_text(cr, "CERTIFICATE");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

testing_support::ImprintaWindowHost& window() {
  static const std::unique_ptr<testing_support::ImprintaWindowHost> built = [] {
    auto made = std::make_unique<testing_support::ImprintaWindowHost>("preview_sizes_bench", BENCH_APP_DIR);
    made->start();
    made->state().fixed_row(1).text_box.text.call("insert", {"1.0", "ГРАМОТА"});
    write_template(made->dir / "a4.pdf", 595.28, 841.89);
    write_template(made->dir / "max.pdf", 14400, 14400);  // 5080 x 5080 mm
    return made;
  }();
  return *built;
}

void set_entry(const tk::Widget& entry, const std::string& text) {
  entry.configure({{"-state", "normal"}});
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
}

// The custom sheet width x height mm.
void set_sheet(imprinta::State& state, int width, int height) {
  state.page_size_combobox.call("set", {std::string(pt::kSizeCustom)});
  set_entry(state.page_sizeX_tf, std::to_string(width));
  set_entry(state.page_sizeY_tf, std::to_string(height));
}

// Chooses `pdf` as the template; false when the choice was refused.
bool choose(testing_support::ImprintaWindowHost& w, const fs::path& pdf) {
  w.dialogs.answer(pdf.string());
  try {
    pt::choose_maket_file(w.state());
  } catch (const toolkit::UserError& error) {
    std::cerr << "choice refused: " << error.what() << "\n";
    return false;
  }
  return w.state().filename_maket == pdf.string();
}

// One refresh; false when it left the picture shown before.
bool refresh(imprinta::State& state) {
  const std::string before = state.sample_picture.valid() ? state.sample_picture.name() : "";
  try {
    imprinta::preview::refresh_sample(state);
  } catch (const toolkit::UserError& error) {
    std::cerr << "refresh failed: " << error.what() << "\n";
    return false;
  }
  return state.sample_picture.valid() && state.sample_picture.name() != before;
}

void report(benchmark::State& bench, const imprinta::State& state, double peak, int failed) {
  bench.counters["peak_MB"] = peak;
  bench.counters["failed"] = failed;
  bench.counters["shown_w_px"] = state.sample_picture.valid() ? state.sample_picture.width() : 0;
  bench.counters["shown_h_px"] = state.sample_picture.valid() ? state.sample_picture.height() : 0;
}

// Refreshes of a sheet of side x side mm (range 0) under the A4 template.
void BM_RefreshUnderA4Template(benchmark::State& bench) {
  auto& w = window();
  imprinta::State& state = w.state();
  set_sheet(state, 210, 297);
  if (!choose(w, w.dir / "a4.pdf")) std::abort();
  const int side = static_cast<int>(bench.range(0));
  set_sheet(state, side, side);
  reset_peak();
  int failed = 0;
  for (auto _ : bench) {
    if (!refresh(state)) ++failed;
  }
  report(bench, state, peak_mb(), failed);
}
BENCHMARK(BM_RefreshUnderA4Template)
    ->Arg(5)
    ->Arg(10)
    ->Arg(210)
    ->Arg(5080)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The choice of a 5080 x 5080 mm template on an A4 sheet (raster and the refresh after it).
void BM_ChooseLargestTemplate(benchmark::State& bench) {
  auto& w = window();
  imprinta::State& state = w.state();
  set_sheet(state, 210, 297);
  reset_peak();
  int failed = 0;
  for (auto _ : bench) {
    if (!choose(w, w.dir / "max.pdf")) ++failed;
  }
  report(bench, state, peak_mb(), failed);
  bench.counters["maketXmm"] = state.maketXmm;
  bench.counters["maketYmm"] = state.maketYmm;
}
BENCHMARK(BM_ChooseLargestTemplate)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
