// Cifron's production run on large ranges: 100,000 numbers on 2 x 5 A4 sheets (stack order,
// series, crop marks) written as the numbers PDF, and once more glued onto the sheet of
// template copies; 100,000 pages of one number each; and the preview of the sheet, the run in
// sample mode with its rendering at 300 dpi over the sheet picture, with the picture kept and
// with data/makets.png made again. The prints run in child processes of their own (time, own
// peak memory, size against the template's).
//
// Goals: numbers PDF < 2 s, < 3 s with the gluing, < 300 MB, < template + 1.5 KB a page;
// one per page < 5 s; 10^6 pages one per page (the most a result holds) < 500 MB; the preview < 150 ms, < 600 ms when
// makets.png is made again.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "bench/child_run.hpp"
#include "bench/print_window.hpp"
#include "cifron/composition/production.hpp"
#include "cifron/main_window/toolkit_layout.hpp"
#include "cifron/toolkit_run_ui.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"

namespace fs = std::filesystem;
namespace cc = cifron::composition;

namespace {

const fs::path kFonts = "/usr/share/fonts/truetype/liberation";
constexpr double kPtPerMm = 72.0 / 25.4;

// A 100 x 55 mm template that holds a photo-like picture: soft colour waves with grain, as a
// scanned form with a photograph would.
void write_template(const fs::path& path) {
  const int w = 1181, h = 650;  // 300 dpi
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  unsigned seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>((seed >> 16) % 24) - 12;
      auto channel = [&](double phase) {
        const double v = 128 + 100 * std::sin(x / 90.0 + phase) * std::cos(y / 70.0 - phase) + grain;
        return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
      };
      unsigned char* pixel = data + y * stride + x * 4;
      pixel[0] = channel(0.0);
      pixel[1] = channel(1.3);
      pixel[2] = channel(2.6);
    }
  cairo_surface_mark_dirty(picture);
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 100 * kPtPerMm, 55 * kPtPerMm);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, 100 * kPtPerMm / w, 55 * kPtPerMm / h);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(picture);
}

// The services as the preview and output subsystem gives them: the raster made by the
// document services, a fixed correction, and the gluing as a template sheet of copies laid
// under every numbers page by the merger.
class BenchServices : public cc::RunServices {
 public:
  explicit BenchServices(fs::path maket) : maket_(std::move(maket)) {}
  cc::TemplateSize refresh_template_raster() override {
    const doc::RasterSize size =
        doc::rasterize_page(maket_.string(), cc::kDpi, platform::resolve(cc::kTemplateRasterFile).string());
    return template_size(size);
  }
  cc::TemplateSize template_size(const doc::RasterSize& size) const {
    const doc::PdfBox media = doc::PdfSource(maket_.string()).boxes(0).media;
    return {static_cast<int>(size.width * 2.54 / cc::kDpi * 10), media.width() / kPtPerMm, media.height() / kPtPerMm};
  }
  cc::PointMm correction(const std::string&, long long, const std::string&) override { return {1.2, 2.1}; }
  void glue(const cc::GluingInput& in) override {
    const doc::PdfSource maket(platform::resolve(in.filename_maket).string());
    const doc::PdfBox media = maket.boxes(0).media;
    const cc::TemplateSize size{1, media.width() / kPtPerMm, media.height() / kPtPerMm};
    const double width_pt = in.sheet.width * kPtPerMm, height_pt = in.sheet.height * kPtPerMm;
    doc::PdfAssembly sheet;
    sheet.add_blank_page(width_pt, height_pt);
    for (long long r = 1; r <= in.nY; ++r)
      for (long long c = 1; c <= in.nX; ++c) {
        const cc::PointMm corner = cc::text_point(in.layout, in.sheet, size, in.nX, in.nY, c, r, 0, 0);
        sheet.place_page(0, maket, 0, corner.x * kPtPerMm - media.left,
                         height_pt - (corner.y + size.height_mm) * kPtPerMm - media.bottom, doc::PageClip::media_box);
      }
    const std::string paper = platform::resolve("data\\Cifron-makets-paper.pdf").string();
    sheet.write(paper, in.progress);
    doc::merge_under_template(in.numbers_pdf.string(), paper, 0, width_pt, height_pt, 0, 0, in.result.string(),
                              in.progress);
  }
  void save_settings(long long) override {}

 private:
  fs::path maket_;
};

class BenchUi : public cc::RunUi {
 public:
  tk::Dialogs& dialogs() override { return boxes_; }
  std::unique_ptr<cc::LoadingShown> show_loading(const std::string&) override {
    return std::make_unique<cc::LoadingShown>();
  }
  void redraw() override {}

 private:
  tk::ScriptedDialogs boxes_;
};

// A working folder with the fonts and the template.
struct Folder {
  fs::path root;
  fs::path maket;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "cifron-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "data");
    fs::create_directories(root / "pdf");
    fs::copy_file(kFonts / "LiberationSans-Regular.ttf", root / "data" / "arial.ttf");
    maket = root / "maket.pdf";
    write_template(maket);
    platform::set_working_dir(root);
  }
  ~Folder() {
    platform::set_working_dir({});
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// 100,000 numbers on 2 x 5 A4 sheets, stack order, series, grouped copies with crop marks.
cc::RunInput sheets_input(const Folder& folder, long long numbers, bool glued) {
  // Designated, in the order of the members.
  return cc::RunInput{
      .mode = "print",
      .first_number = "1",
      .end_number = std::to_string(numbers),
      .total_digits = "6",
      .font_size = "14",
      .number_posX = "70",
      .number_posY = "10",
      .duplicat_vopros = "да",
      .total_duplicat_onX = "2",
      .total_duplicat_onY = "5",
      .number_copy_vopros = "нет",
      .number_copy = "1",
      .seriya_vopros = "да",
      .seriya_name = "АБ",
      .seriya_posX = "55",
      .seriya_posY = "10",
      .page_sizeX = "210",
      .page_sizeY = "297",
      .type_numeration_vopros = "да",
      .group_vopros = "да",
      .crop_vopros = "да",
      .maket_vopros = glued ? "да" : "нет",
      .filename_maket = folder.maket.string(),
      .maket = {},
      .font_color_RGB = "(0, 0, 0)",
      .page_orientation = "P",
      .version = "1.7",
  };
}

struct Made {
  bench_support::ChildRun run;
  double bytes = 0;
};

Made print_in_child(const Folder& folder, const cc::RunInput& in, const std::string& result) {
  Made made;
  made.run = bench_support::run_in_child([&] {
    BenchServices services(folder.maket);
    BenchUi ui;
    toolkit::Busy busy;
    cc::RunMemory memory;
    std::ostringstream console;
    cc::RunContext context{services, ui, busy, memory, console};
    return cc::print_pdf(in, context).finished;
  });
  std::error_code error;
  made.bytes = static_cast<double>(fs::file_size(folder.root / "pdf" / result, error));
  return made;
}

void report(benchmark::State& state, const std::string& what, const Made& made, double pages, double template_bytes) {
  state.counters["pages"] = pages;
  state.counters["peak_MB"] = static_cast<double>(made.run.peak_kb) / 1024.0;
  state.counters["bytes_per_page"] = (made.bytes - template_bytes) / pages;
  std::cout << what << ": " << pages << " pages in " << made.run.seconds << " s, peak memory "
            << made.run.peak_kb / 1024.0 << " MB, " << made.bytes / 1024.0 / 1024.0 << " MB ("
            << (made.bytes - template_bytes) / pages << " B a page";
  if (template_bytes > 0) std::cout << " over the template's " << template_bytes / 1024.0 << " KB";
  std::cout << ")\n";
}

void BM_SheetsNumbersPdf(benchmark::State& state) {
  const bool glued = state.range(0) != 0;
  Folder folder;
  const cc::RunInput in = sheets_input(folder, 100000, glued);
  Made made;
  for (auto _ : state) {
    made = print_in_child(folder, in, "Numbers-1-100000.pdf");
    state.SetIterationTime(made.run.seconds);
    if (!made.run.ok) state.SkipWithError("the print failed");
  }
  report(state, glued ? "100,000 numbers on 2 x 5, glued" : "100,000 numbers on 2 x 5, numbers PDF", made, 10000,
         glued ? static_cast<double>(fs::file_size(folder.maket)) : 0);
}

// `count` numbers one per page, nothing else on the page.
cc::RunInput one_per_page_input(const Folder& folder, long long count) {
  cc::RunInput in = sheets_input(folder, count, false);
  in.duplicat_vopros = "нет";
  in.seriya_vopros = "нет";
  in.crop_vopros = "нет";
  in.filename_maket = "НЕ ВЫБРАН";
  return in;
}

void BM_OnePerPage(benchmark::State& state) {
  const long long count = state.range(0);
  Folder folder;
  const cc::RunInput in = one_per_page_input(folder, count);
  Made made;
  for (auto _ : state) {
    made = print_in_child(folder, in, "Numbers-1-" + std::to_string(count) + ".pdf");
    state.SetIterationTime(made.run.seconds);
    if (!made.run.ok) state.SkipWithError("the print failed");
  }
  report(state, std::to_string(count) + " pages of one number", made, static_cast<double>(count), 0);
}

// 100,000 pages of one number behind the print's real loading screen, without (0) and with (1)
// the progress line and the stop button: the progress must cost under 2 % of the run. The two
// alternate, three runs each, and the fastest of each is reported.
void BM_OnePerPageProgress(benchmark::State& state) {
  bench_support::print_display();
  Folder folder;
  const cc::RunInput in = one_per_page_input(folder, 100000);
  const auto print = [&](bool progress) {
    return bench_support::run_in_child([&] {
      bench_support::PrintWindow window(cifron::toolkit_layout(), progress);
      BenchServices services(folder.maket);
      cc::ToolkitRunUi ui(window.shared, window.interp, window.dialogs);
      toolkit::Busy busy;
      cc::RunMemory memory;
      cc::RunContext context{services, ui, busy, memory, window.console};
      const bool finished = cc::print_pdf(in, context).finished;
      if (progress) bench_support::report_showings(*window.session);
      return finished;
    });
  };
  bench_support::compare_progress(state, "100,000 pages of one number behind the loading screen", 3, print);
}

// The preview of the first sheet: the run in sample mode, then page 1 drawn at 300 dpi over the
// picture the run returns. Argument 1: the run forgets its pictures each time, so that the
// raster is read and data/makets.png made and written again.
void BM_SampleSheet(benchmark::State& state) {
  const bool rewrite = state.range(0) != 0;
  Folder folder;
  BenchServices services(folder.maket);
  cc::RunInput in = sheets_input(folder, 100000, false);
  in.mode = "sample";
  in.maket = services.refresh_template_raster();
  BenchUi ui;
  toolkit::Busy busy;
  cc::RunMemory memory;
  std::ostringstream console;
  cc::RunContext context{services, ui, busy, memory, console};
  cc::print_pdf(in, context);  // the picture as the previous refresh left it
  for (auto _ : state) {
    if (rewrite) memory = cc::RunMemory{};
    const cc::RunResult result = cc::print_pdf(in, context);
    if (!result.finished || !result.under) {
      state.SkipWithError("the preview failed");
      break;
    }
    const doc::PdfCanvas canvas(result.file_name.string());
    const doc::RasterSize size = canvas.raster_size(cc::kDpi);
    const cc::UnderPicture& under = *result.under;
    const doc::PicturePlacement placement = under.placement();
    benchmark::DoNotOptimize(canvas.render(size.width, size.height, under.picture.get(), placement));
  }
}

// The stop in the writing after the last page (finishing the document, the widths, the copy
// into place, the gluing) of `count` numbers one per page, argument 1 glued onto the template.
// First a run that is not stopped reports how long the writing took and the longest stretch
// in it between two looks at the stop. Then a stop is asked at several moments of the writing,
// as a click on «Остановить» would be: seen at the next showing (every 100 ms) and answered by
// the box; the time from the click to the box is reported (goal: 0.2 s), and that neither the
// result nor data/Numbers_.pdf was left.
class StopUi : public cc::RunUi {
 public:
  using Clock = std::chrono::steady_clock;
  struct Boxes : tk::ScriptedDialogs {
    Clock::time_point stopped_box{};
    void info(const std::string& title, const std::string& message) override {
      if (message == toolkit::kPrintStoppedMessage) stopped_box = Clock::now();
      tk::ScriptedDialogs::info(title, message);
    }
  };
  // `stop_after`: the click, that long after the writing began; negative: no click, every look
  // at the stop timed instead of the showings.
  explicit StopUi(Clock::duration stop_after)
      : stop_after_(stop_after),
        progress_([this](long long, long long) { shown(); },
                  stop_after < Clock::duration{} ? Clock::duration{} : std::chrono::milliseconds(100)) {}
  tk::Dialogs& dialogs() override { return boxes; }
  std::unique_ptr<cc::LoadingShown> show_loading(const std::string&) override {
    return std::make_unique<cc::LoadingShown>();
  }
  void redraw() override {}
  void progress(long long done, long long total) override { progress_.page(done, total); }
  toolkit::PrintProgress* print_progress() override { return &progress_; }

  Boxes boxes;
  Clock::time_point writing_began{}, last_look{}, click{};
  Clock::duration longest_stretch{};
  long long looks = 0;

 private:
  void shown() {
    const Clock::time_point now = Clock::now();
    if (!progress_.writing()) return;
    if (writing_began == Clock::time_point{}) writing_began = now;
    if (stop_after_ < Clock::duration{}) {
      if (last_look != Clock::time_point{}) longest_stretch = std::max(longest_stretch, now - last_look);
      last_look = now;
      ++looks;
    } else if (click == Clock::time_point{} && now >= writing_began + stop_after_) {
      click = writing_began + stop_after_;
      progress_.request_stop();
    }
  }

  Clock::duration stop_after_;
  toolkit::PrintProgress progress_;
};

double ms(StopUi::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_StopInTheWriting(benchmark::State& state) {
  const long long count = state.range(0);
  const bool glued = state.range(1) != 0;
  Folder folder;
  cc::RunInput in = one_per_page_input(folder, count);
  if (glued) {
    in.maket_vopros = "да";
    in.filename_maket = folder.maket.string();
  }
  const fs::path result = folder.root / "pdf" / ("Numbers-1-" + std::to_string(count) + ".pdf");
  const auto run = [&](long long stop_after_ms) {
    return bench_support::run_in_child([&] {
      BenchServices services(folder.maket);
      StopUi ui{std::chrono::milliseconds(stop_after_ms)};
      toolkit::Busy busy;
      cc::RunMemory memory;
      std::ostringstream console;
      cc::RunContext context{services, ui, busy, memory, console};
      const bool finished = cc::print_pdf(in, context).finished;
      if (stop_after_ms < 0) {
        std::cout << "  writing took " << ms(ui.last_look - ui.writing_began) << " ms, " << ui.looks
                  << " looks at the stop, the longest stretch between two " << ms(ui.longest_stretch) << " ms"
                  << std::endl;
        return finished;
      }
      if (finished) {
        std::cout << "  stop at " << stop_after_ms << " ms: the writing had ended, the result is whole" << std::endl;
        return true;
      }
      std::error_code error;
      const bool left = fs::exists(result, error) || fs::exists(platform::resolve(cc::kNumbersFile), error);
      std::cout << "  stop at " << stop_after_ms << " ms into the writing: the box "
                << ms(ui.boxes.stopped_box - ui.click) << " ms after the click"
                << (left ? ", A FILE WAS LEFT" : ", no file left") << std::endl;
      return !left && ui.boxes.stopped_box != StopUi::Clock::time_point{};
    });
  };
  for (auto _ : state) {
    std::cout << count << " numbers one per page" << (glued ? ", glued" : "") << ":" << std::endl;
    const bench_support::ChildRun whole = run(-1);
    if (!whole.ok) state.SkipWithError("the print failed");
    state.SetIterationTime(whole.seconds);
    std::error_code ignored;
    fs::remove(result, ignored);
    for (const long long at : {0LL, 150LL, 600LL, 1500LL, 3000LL, 6000LL}) {
      if (!run(at).ok) state.SkipWithError("a stopped print left a file or showed no box");
      fs::remove(result, ignored);
    }
  }
}

}  // namespace

BENCHMARK(BM_SheetsNumbersPdf)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePerPage)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePerPageProgress)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopInTheWriting)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
