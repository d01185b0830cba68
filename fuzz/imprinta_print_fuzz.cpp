// Imprinta's print over a fuzzed list: the list read as a chosen list is, its records repeated
// until there are many, then a print of one page per record with four fixed texts and the
// variable texts, once on its own and once merged onto a template. A print either writes
// pdf/Imprinted.pdf with one page per record, or says why in a box and leaves the result
// written before it as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/scratch.hpp"
#include "fuzz/working_folder.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/pdf_writer.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlier = "an earlier result\n";
// Records a print is made of at least, when the list has any; the text stays below 2 MB.
constexpr int kManyRecords = 300;
constexpr std::size_t kMostBytes = 2u << 20;

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "imprinta print: %s\n%s\n", what, detail.c_str());
  std::abort();
}

using fuzzing::bytes_of;

// A template of a fractional size, written once.
const std::string& template_pdf() {
  static const std::string path = [] {
    const std::string made = fuzzing::scratch().path("maket.pdf");
    doc::PdfWriter pdf("P", {100.6, 70.7});
    pdf.add_page();
    pdf.line(5, 5, 95, 65);
    pdf.output(made);
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = fuzzing::working_folder();
  const std::string path = fuzzing::scratch().write("list.csv", {reinterpret_cast<const char*>(data), size});
  imprinta::ListFile list;
  try {
    list = imprinta::read_list_file(path);
  } catch (const toolkit::UserError&) {
    return 0;
  }
  // The records again and again, as a long list of the same shape; every line but the last
  // ends in "\n", as the reader leaves them.
  imprinta::ListLines lines;
  const std::size_t given = list.list_csv.size();
  std::string header(list.list_csv[0]);
  if (given > 1 && !header.empty() && header.back() != '\n') header += '\n';
  lines.push_back(header);
  std::size_t bytes = header.size();
  while (given > 1 && lines.size() <= std::size_t(kManyRecords) && bytes < kMostBytes) {
    for (std::size_t from = 1; from < given; ++from) {
      std::string line(list.list_csv[from]);
      if (line.empty() || line.back() != '\n') line += '\n';
      bytes += line.size();
      lines.push_back(line);
    }
  }

  imprinta::ProductionInput input;
  input.mode = "print";
  input.list_csv = lines;
  input.total_people = static_cast<int>(lines.size()) - 1;
  for (int n = 0; n < 4; ++n) {
    input.blocks[std::size_t(n)].text = "Постоянный текст " + std::to_string(n + 1) + "\n";
    input.blocks[std::size_t(n)].y_mm = std::to_string(10 + 8 * n);
  }
  for (int k = 0; k < imprinta::kMaxVariableColumns; ++k) {
    input.blocks[std::size_t(4 + k)].y_mm = std::to_string(50 + 10 * k);
    input.blocks[std::size_t(4 + k)].align = std::string(1, k % 2 == 0 ? 'C' : 'L');
  }
  input.filename_maket = template_pdf();
  const fs::path result = folder / "pdf" / "Imprinted.pdf";
  for (const bool with_template : {false, true}) {
    input.maket_vopros = with_template;
    fuzzing::scratch().write(result.string(), kEarlier);
    std::ostringstream console;
    try {
      const imprinta::ProductionResult made = imprinta::print_pdf(input, console);
      const int expected = std::max(1, std::min(input.total_people, static_cast<int>(input.list_csv.size()) - 1));
      if (made.pages != expected) broken("pages and records differ");
      if (doc::PdfSource(result.string()).page_count() != expected) broken("the result lacks pages");
    } catch (const doc::PdfError& error) {
      broken("the result written does not read back", error.what());
    } catch (const toolkit::UserError& error) {
      if (bytes_of(result) != kEarlier) broken("a failed print changed the earlier result", error.what());
    }
  }
  return 0;
}
