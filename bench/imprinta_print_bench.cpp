// A print of a 10,000-record and of a 100,000-record list with nine text blocks on A4,
// merged onto a one-page template: time, peak memory and the size of pdf/Imprinted.pdf
// against the template's. Each print runs in a child process of its own, so that its peak
// memory is its own and not the larger run's. Goals: 100,000 records at most 11 times the
// time of 10,000, under 300 MB.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bench/child_run.hpp"
#include "bench/print_window.hpp"
#include "imprinta/main_window/toolkit_layout.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kFonts = "/usr/share/fonts/truetype/liberation";

// A one-page A4 template with some drawing and text, as a print shop's form would have.
void write_template(const fs::path& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 595.28, 841.89);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 30, 30, 535, 780);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 36);
  cairo_move_to(cr, 150, 120);
  cairo_show_text(cr, "CERTIFICATE");
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, 297, 600, 20.0 + 3 * i, 0, 6.283);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// A windows-1251 list of `records` records of five Cyrillic and Latin fields.
void write_list(const fs::path& path, int records) {
  std::ostringstream list;
  list << "Фамилия;Имя;Отчество;Город;Номер\r\n";
  const char* surnames[] = {"Иванов", "Петрова", "Сидоренко", "Кузнецов", "Smith"};
  const char* names[] = {"Иван", "Мария", "Пётр", "Анна", "John"};
  for (int i = 1; i <= records; ++i) {
    list << surnames[i % 5] << ";" << names[i % 5] << ";Сергеевич/Сергеевна;г. Москва\\ул. Ленина, д. " << i % 300
         << ";№ " << i << "\r\n";
  }
  std::ofstream(path, std::ios::binary) << text::encode_cp1251(list.str());
}

imprinta::ProductionInput nine_blocks(const imprinta::ListFile& list, const fs::path& maket) {
  imprinta::ProductionInput input;
  input.mode = "print";
  input.list_csv = list.list_csv;
  input.total_people = list.total_people;
  input.maket_vopros = true;
  input.filename_maket = maket.string();
  const char* fixed[] = {"ГРАМОТА\n", "награждается\n", "за отличную работу\nв 2024 году\n", "Директор ______\n"};
  for (int n = 0; n < 9; ++n) {
    imprinta::BlockInput& block = input.blocks[n];
    if (n < 4) block.text = fixed[n];
    block.align = std::string(n % 2 == 0 ? "C" : "L");
    block.x_mm = std::string(n % 2 == 0 ? "0" : "25");
    block.y_mm = std::to_string(30 + 28 * n);
    imprinta::BlockFont& font = input.font_list[n];
    font.name = n % 3 == 0 ? "Times" : (n % 3 == 1 ? "Arial" : "Arial Bold");
    font.file = n % 3 == 0 ? "data\\times.ttf" : (n % 3 == 1 ? "data\\arial.ttf" : "data\\arialbd.ttf");
    font.height = std::to_string(12 + 2 * n);
    font.line_height = std::to_string(6 + n / 2);
    font.color_rgb = std::string(1, '(').append(std::to_string(20 * n)).append(", 0, 90)");
  }
  return input;
}

// The print in a child process: its wall time and its own peak memory.
bench_support::ChildRun print_in_child(const fs::path& root, const fs::path& maket) {
  return bench_support::run_in_child([&] {
    const imprinta::ListFile list = imprinta::read_list_file((root / "list.csv").string());
    std::ostringstream console;
    imprinta::print_pdf(nine_blocks(list, maket), console);
    return true;
  });
}

// A working folder of the bench's own with the fonts, the template maket.pdf and list.csv of
// `records` records; the program's working folder from now on.
fs::path make_folder(int records) {
  std::string pattern = (fs::temp_directory_path() / "imprinta-bench-XXXXXX").string();
  const fs::path root = ::mkdtemp(pattern.data());
  fs::create_directories(root / "data");
  fs::copy_file(kFonts / "LiberationSans-Regular.ttf", root / "data" / "arial.ttf");
  fs::copy_file(kFonts / "LiberationSans-Bold.ttf", root / "data" / "arialbd.ttf");
  fs::copy_file(kFonts / "LiberationSerif-Regular.ttf", root / "data" / "times.ttf");
  platform::set_working_dir(root);
  write_template(root / "maket.pdf");
  write_list(root / "list.csv", records);
  return root;
}

void BM_Print(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const fs::path root = make_folder(records);
  const fs::path maket = root / "maket.pdf";

  bench_support::ChildRun run;
  for (auto _ : state) {
    run = print_in_child(root, maket);
    state.SetIterationTime(run.seconds);
    if (!run.ok) state.SkipWithError("the print failed");
  }

  const fs::path output = root / "pdf" / "Imprinted.pdf";
  const double template_size = static_cast<double>(fs::file_size(maket));
  const double output_size = run.ok ? static_cast<double>(fs::file_size(output)) : 0;
  const double budget = template_size + 2048.0 * records;
  state.counters["pages"] = records;
  state.counters["peak_MB"] = static_cast<double>(run.peak_kb) / 1024.0;
  state.counters["output_MB"] = output_size / 1024.0 / 1024.0;
  state.counters["bytes_per_page"] = (output_size - template_size) / records;
  state.counters["within_size_goal"] = output_size < budget ? 1 : 0;
  std::cout << "Imprinted.pdf: " << records << " pages in " << run.seconds << " s, " << output_size / 1024.0 / 1024.0
            << " MB (budget " << budget / 1024.0 / 1024.0 << " MB), peak memory " << run.peak_kb / 1024.0 << " MB\n";

  platform::set_working_dir({});
  fs::remove_all(root);
}

// 200,000 records behind the print's real loading screen, without (0) and with (1) the progress
// line and the stop button: the progress must cost under 2 % of the run. The two alternate,
// twice each, and the fastest of each is reported.
void BM_PrintProgress(benchmark::State& state) {
  bench_support::print_display();
  const int records = 200000;
  const fs::path root = make_folder(records);
  const fs::path maket = root / "maket.pdf";

  const auto print = [&](bool progress) {
    return bench_support::run_in_child([&] {
      const imprinta::ListFile list = imprinta::read_list_file((root / "list.csv").string());
      bench_support::PrintWindow window(imprinta::toolkit_layout(), progress);
      const toolkit::LoadingScreen screen(window.shared, toolkit::kPrintLoadingText);
      if (progress) window.session->attach();
      window.interp.update_idletasks();
      if (progress) {
        imprinta::print_pdf(nine_blocks(list, maket), window.console, window.session->progress());
        bench_support::report_showings(*window.session);
      } else {
        imprinta::print_pdf(nine_blocks(list, maket), window.console);
      }
      return true;
    });
  };
  bench_support::compare_progress(state, "200,000 records behind the loading screen", 2, print);
  platform::set_working_dir({});
  fs::remove_all(root);
}

BENCHMARK(BM_Print)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintProgress)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
