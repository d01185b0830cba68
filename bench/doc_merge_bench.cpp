// A large personalised print: 10,000 A4 pages of nine text blocks each, written by the PDF
// writer and merged onto a one-page template. Prints the time of each stage, the peak
// memory and the output size against the goal (under 5 s, under 400 MB, output under the
// template's size plus 2 KB per page).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

constexpr int kPages = 10000;

// The file the build copies to data/arial.ttf.
std::string font_file() { return "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"; }

// A one-page A4 template: a frame, a title and a few lines of fine print.
void write_template(const std::string& path, const std::string& font) {
  doc::PdfWriter pdf("P", {210, 297});
  pdf.add_page();
  pdf.add_font("Arial", "", font);
  pdf.set_font("Arial", "", 28);
  pdf.set_line_width(1);
  for (int i = 0; i < 4; ++i) {
    const double m = 8 + 3 * i;
    pdf.line(m, m, 210 - m, m);
    pdf.line(210 - m, m, 210 - m, 297 - m);
    pdf.line(210 - m, 297 - m, m, 297 - m);
    pdf.line(m, 297 - m, m, m);
  }
  pdf.set_xy(0, 40);
  pdf.cell(0, 12, "БЛАГОДАРСТВЕННОЕ ПИСЬМО", 0, 1, "C");
  pdf.set_font("Arial", "", 9);
  for (int i = 0; i < 20; ++i) {
    pdf.set_xy(25, 220 + 3.5 * i);
    pdf.cell(0, 3.5, "Организация выражает искреннюю благодарность за добросовестный труд и вклад в общее дело.");
  }
  pdf.output(path);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PersonalisedPrint(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("doc_merge_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string font = font_file();
  const std::string template_pdf = (folder / "template.pdf").string();
  const std::string text_pdf = (folder / "Imprinted_.pdf").string();
  const std::string result_pdf = (folder / "Imprinted.pdf").string();
  write_template(template_pdf, font);

  double write_s = 0, merge_s = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      doc::PdfWriter pdf("P", {210, 297});
      pdf.set_auto_page_break(false, 0);
      for (int p = 1; p <= kPages; ++p) {
        pdf.add_page();
        for (int n = 1; n <= 9; ++n) pdf.add_font("Arial", "", font);
        pdf.set_title("Imprinta v.1.7");
        pdf.set_author("Типография");
        pdf.set_margins(-1, -1, 0);
        for (int n = 1; n <= 9; ++n) {
          pdf.set_font("Arial", "", 12 + n);
          pdf.set_text_color(10 * n, 0, 0);
          const bool centred = n % 2 == 1;
          pdf.set_xy(centred ? 0 : 25, 70 + 16 * n - 2.2);
          const std::string text =
              n <= 4 ? "Настоящим письмом выражаем благодарность\nза участие в проекте\n"
                     : "Иванов-" + std::to_string(p) + " Иван Иванович, отдел " + std::to_string(n) + ", г. Москва";
          pdf.multi_cell(0, 6, text, 0, centred ? "C" : "L");
        }
      }
      pdf.output(text_pdf);
    }
    write_s = seconds_since(start);
    const auto merge_start = std::chrono::steady_clock::now();
    doc::merge_under_template(text_pdf, template_pdf, 0, 595, 841, 0, 0, result_pdf);
    merge_s = seconds_since(merge_start);
  }

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_mb = double(usage.ru_maxrss) / 1024.0;
  const double template_size = double(std::filesystem::file_size(template_pdf));
  const double output_size = double(std::filesystem::file_size(result_pdf));
  const double limit = template_size + 2048.0 * kPages;
  std::printf(
      "doc_merge: %d pages, write %.2f s + merge %.2f s = %.2f s (goal < 5 s); peak memory %.0f MB (goal < 400 MB); "
      "output %.0f bytes = template %.0f + %.0f per page (goal < %.0f)\n",
      kPages, write_s, merge_s, write_s + merge_s, peak_mb, output_size, template_size,
      (output_size - template_size) / kPages, limit);
  state.counters["pages"] = kPages;
  state.counters["write_s"] = write_s;
  state.counters["merge_s"] = merge_s;
  state.counters["peak_MB"] = peak_mb;
  state.counters["output_bytes"] = output_size;
  state.counters["bytes_per_page"] = (output_size - template_size) / kPages;
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_PersonalisedPrint)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
