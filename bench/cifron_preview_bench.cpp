// Cifron's preview refresh under a real Tk (run under xvfb-run): one option change (the number
// moved by 1 mm) until the new picture is on screen, in the template-only view of an A4
// template with a 3 mm bleed (300-dpi raster) and in the whole-sheet view of an A4 sheet of
// 2 x 5 grouped copies with crop marks. Goals: medians under 300 ms and 400 ms. And the whole
// sheet of the most copies an A4 sheet admits, 210 x 297: goal under 2 s and 500 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cifron/main_window/app.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/preview_size.hpp"
#include "working_folder.hpp"

namespace {

namespace fs = std::filesystem;

// The console of the benchmarked window: keeps nothing.
struct Discard : std::streambuf {
  int overflow(int c) override { return c; }
};

// A template page: the trim box [0 0 w h] points inside a media box `bleed` points larger on
// every side, the bleed tinted, a frame and a few lines of text.
void make_template(const std::string& path, double w, double h, double bleed) {
  QPDF pdf;
  pdf.emptyPDF();
  auto font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
  std::ostringstream content;
  content << "0.85 0.9 1 rg " << -bleed << ' ' << -bleed << ' ' << w + 2 * bleed << ' ' << h + 2 * bleed << " re f\n"
          << "1 1 1 rg 0 0 " << w << ' ' << h << " re f\n"
          << "0 0 0.5 RG 1.5 w 8 8 " << w - 16 << ' ' << h - 16 << " re S\n"
          << "0.2 0.2 0.2 rg BT /F1 " << h / 14 << " Tf 20 " << h - h / 7 << " Td (KVITANCIYA) Tj ET\n";
  for (int line = 1; line <= 5; ++line)
    content << "0.5 0.5 0.5 RG 0.5 w 20 " << h * line / 7.0 << " m " << w - 20 << ' ' << h * line / 7.0 << " l S\n";
  const auto box = [](double l, double b, double r, double t) {
    return QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(l, b, r, t));
  };
  auto page = QPDFObjectHandle::newDictionary();
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/MediaBox", box(-bleed, -bleed, w + bleed, h + bleed));
  page.replaceKey("/TrimBox", box(0, 0, w, h));
  auto fonts = QPDFObjectHandle::newDictionary();
  fonts.replaceKey("/F1", font);
  auto resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/Font", fonts);
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.str()));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  QPDFWriter(pdf, path.c_str()).write();
}

void type(const tk::Widget& entry, const std::string& text) {
  const std::string was = entry.cget("-state");
  entry.configure({{"-state", "normal"}});
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
  entry.configure({{"-state", was}});
}

// One started window in a working folder of its own, for every repetition.
struct Window {
  bench_support::WorkingFolder folder{"cifron_preview_bench_"};
  tk::ScriptedDialogs dialogs;
  Discard discard;
  std::ostream console{&discard};
  std::unique_ptr<tk::Interp> interp;
  std::unique_ptr<cifron::State> state;

  Window() {
    folder.make({"pdf"});
    interp = std::make_unique<tk::Interp>(true, cifron::kAppName);
    state = std::make_unique<cifron::State>(*interp, dialogs, console);
    state->shared.web.site_url = "http://127.0.0.1:9/";
    state->shared.web.timeout_ms = 300;
    cifron::start_up(*state);
    interp->update();
  }
  ~Window() {
    state.reset();
    interp.reset();
  }

  // The template chosen as the template choice leaves it: its raster and whole millimetres.
  void choose(double w, double h, double bleed) {
    const std::string file = (folder.dir() / "maket.pdf").string();
    make_template(file, w, h, bleed);
    const doc::RasterSize size = doc::rasterize_page(file, 300, (folder.dir() / "data" / "maket_n.png").string(), 0);
    state->filename_maket = file;
    state->maketXmm = toolkit::raster_mm(size.width, 300);
    state->maketYmm = toolkit::raster_mm(size.height, 300);
    state->maket_vopros.set("да");
  }

  void measure(benchmark::State& bench, int low = 20) {
    int y = low;
    for (auto _ : bench) {
      y = y == low ? low + 1 : low;  // the option change: the number one millimetre lower (or back)
      state->number_posY_mm.set(std::to_string(y));
      const std::string before = state->sample_picture.name();
      cifron::preview_output::refresh_sample(*state);
      interp->update_idletasks();  // the new picture drawn
      if (state->sample_picture.name() == before) {
        bench.SkipWithError("the preview was not refreshed");
        break;
      }
    }
    bench.counters["maketXmm"] = state->maketXmm;
    bench.counters["maketYmm"] = state->maketYmm;
    bench.counters["shown_width_px"] = state->sample_picture.width();
    bench.counters["shown_height_px"] = state->sample_picture.height();
  }
};

Window& window() {
  static const std::unique_ptr<Window> made = std::make_unique<Window>();
  return *made;
}

constexpr double kA4W = 595.276, kA4H = 841.89, kBleed = 3 * 72 / 25.4;

void BM_TemplateViewA4WithBleed(benchmark::State& bench) {
  Window& w = window();
  w.choose(kA4W, kA4H, kBleed);
  w.state->mode_preview.set(cifron::kModeTemplateOnly);
  w.state->duplicat_vopros.set("нет");
  w.measure(bench);
}

void BM_WholeSheetA4Grouped2x5WithCropMarks(benchmark::State& bench) {
  Window& w = window();
  w.choose(255, 141, 8.5);
  w.state->mode_preview.set(cifron::kModeWholeSheet);
  w.state->duplicat_vopros.set("да");
  type(w.state->total_duplicat_onX_tf, "2");
  type(w.state->total_duplicat_onY_tf, "5");
  w.state->group_vopros.set("да");
  w.state->crop_vopros.set("да");
  w.measure(bench);
}

// The most copies a sheet admits: 210 x 297 cells of a millimetre on A4, no template, the
// numbers 1 to 62,370 at 16 pt, overlapping as such a layout makes them. Run it alone
// (--benchmark_filter) for its peak memory.
void BM_WholeSheetA4Of210x297Copies(benchmark::State& bench) {
  Window& w = window();
  w.state->filename_maket = cifron::kNotChosen;
  w.state->maketXmm = w.state->maketYmm = 0;
  w.state->maket_vopros.set("нет");
  w.state->mode_preview.set(cifron::kModeWholeSheet);
  w.state->duplicat_vopros.set("да");
  type(w.state->first_number_tf, "1");
  type(w.state->end_number_tf, "62370");
  type(w.state->font_size_tf, "16");
  type(w.state->page_sizeX_tf, "210");
  type(w.state->page_sizeY_tf, "297");
  type(w.state->total_duplicat_onX_tf, "210");
  type(w.state->total_duplicat_onY_tf, "297");
  w.state->group_vopros.set("нет");
  w.state->crop_vopros.set("нет");
  w.state->number_posX_mm.set("0");
  w.measure(bench, 0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  bench.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const auto kMin = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };

BENCHMARK(BM_TemplateViewA4WithBleed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ComputeStatistics("min", kMin);
BENCHMARK(BM_WholeSheetA4Grouped2x5WithCropMarks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(9)
    ->ComputeStatistics("min", kMin);
BENCHMARK(BM_WholeSheetA4Of210x297Copies)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
