// The gluing of a large Cifron print: 100,000 numbers on 10,000 A4 sheets of 2 × 5 grouped
// copies, laid over the sheet of template copies. Prints the time of the gluing, its peak
// memory and the output size against the goal (under 3 s, under 300 MB, output under the
// template's size plus 1 KB per page). The numbers PDF is written first, in a process of its
// own, so that the gluing's peak memory is its own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "child_run.hpp"
#include "cifron/preview_output/assembly.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

namespace po = cifron::preview_output;

constexpr int kPages = 10000;
constexpr int kAcross = 2, kDown = 5;

std::string font_file() { return BENCH_APP_DIR "/data/arial.ttf"; }

// A receipt template of 90 × 50 mm with 3 mm of bleed: a frame, a title and fine print.
void write_template(const std::string& path) {
  doc::PdfWriter pdf("L", {96, 56});
  pdf.add_page();
  pdf.add_font("Arial", "", font_file());
  pdf.set_line_width(0.5);
  pdf.line(3, 3, 93, 3);
  pdf.line(93, 3, 93, 53);
  pdf.line(93, 53, 3, 53);
  pdf.line(3, 53, 3, 3);
  pdf.set_font("Arial", "", 14);
  pdf.set_xy(3, 8);
  pdf.cell(90, 8, "КВИТАНЦИЯ", 0, 1, "C");
  pdf.set_font("Arial", "", 7);
  for (int i = 0; i < 8; ++i) {
    pdf.set_xy(8, 20 + 3.5 * i);
    pdf.cell(0, 3.5, "Получено от ______________________ сумма __________ руб.");
  }
  pdf.output(path);
}

// The numbers of the run: ten six-digit numbers on every A4 page.
void write_numbers(const std::string& path) {
  doc::PdfWriter pdf("P", {210, 297});
  pdf.set_auto_page_break(false, 0);
  long long number = 1;
  for (int p = 0; p < kPages; ++p) {
    pdf.add_page();
    pdf.add_font("Arial", "", font_file());
    pdf.set_font("Arial", "", 12);
    for (int r = 0; r < kDown; ++r)
      for (int c = 0; c < kAcross; ++c) {
        char text[24];
        std::snprintf(text, sizeof text, "%06lld", number++);
        pdf.set_xy(25 + 96 * c, 35 + 56 * r);
        pdf.cell(0, 0, text);
      }
  }
  pdf.output(path);
}

void BM_Gluing(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("cifron_gluing_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  po::GluingJob job;
  job.numbers_pdf = (folder / "Numbers_.pdf").string();
  job.template_pdf = (folder / "maket.pdf").string();
  job.sheet_width_pt = po::sheet_side_pt(210);
  job.sheet_height_pt = po::sheet_side_pt(297);
  job.nX = kAcross;
  job.nY = kDown;
  job.layout = cifron::composition::Layout::grouped;
  job.sheet_pdf = (folder / "Cifron-makets-paper.pdf").string();
  job.result_pdf = (folder / "Numbers-1-100000.pdf").string();
  write_template(job.template_pdf);
  const bench_support::ChildRun numbers = bench_support::run_in_child([&] {
    write_numbers(job.numbers_pdf);
    return true;
  });

  bench_support::ChildRun glued;
  for (auto _ : state) {
    glued = bench_support::run_in_child([&] {
      std::ostringstream console;
      po::glue_template_sheet(job, console);
      return true;
    });
  }
  if (!numbers.ok || !glued.ok || doc::PdfSource(job.result_pdf).page_count() != kPages) {
    state.SkipWithError("the numbers or the gluing failed");
    std::filesystem::remove_all(folder);
    return;
  }
  const double peak_mb = double(glued.peak_kb) / 1024.0;
  const double template_size = double(std::filesystem::file_size(job.template_pdf));
  const double numbers_size = double(std::filesystem::file_size(job.numbers_pdf));
  const double output_size = double(std::filesystem::file_size(job.result_pdf));
  const double limit = template_size + 1024.0 * kPages;
  std::printf(
      "cifron_gluing: %d pages, %d numbers on %d x %d; numbers PDF %.2f s (%.0f bytes); gluing %.2f s (goal < 3 s); "
      "peak memory %.0f MB (goal < 300 MB); output %.0f bytes = template %.0f + %.0f per page (goal < %.0f)\n",
      kPages, kPages * kAcross * kDown, kAcross, kDown, numbers.seconds, numbers_size, glued.seconds, peak_mb,
      output_size, template_size, (output_size - template_size) / kPages, limit);
  state.counters["pages"] = kPages;
  state.counters["glue_s"] = glued.seconds;
  state.counters["peak_MB"] = peak_mb;
  state.counters["output_bytes"] = output_size;
  state.counters["bytes_per_page"] = (output_size - template_size) / kPages;
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_Gluing)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
