// The limits a print is held to before anything is written or saved: at most a million pages
// in one result, and a result that fits the free space of pdf/ and data/.
#include "toolkit/job_limits.hpp"

#include <algorithm>
#include <filesystem>

#include "imprinta/production/production.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/stored_words.hpp"

namespace imprinta {

namespace {

using toolkit::kNotChosen;

std::uint64_t template_file_bytes(const ProductionInput& input) {
  if (!input.maket_vopros || input.filename_maket == kNotChosen) return 0;
  return toolkit::file_bytes(platform::resolve(input.filename_maket));
}

}  // namespace

long long result_pages(const ProductionInput& input) {
  const long long lines = static_cast<long long>(input.list_csv.size());
  return std::max(1LL, std::min(static_cast<long long>(input.total_people), lines - 1));
}

void check_job_limits(const ProductionInput& input) {
  const long long pages = result_pages(input);
  toolkit::check_page_limit(pages,
                            "Разделите список на несколько файлов, в каждом не больше 1 000 000 записей, "
                            "и напечатайте их по очереди.");
  // Every page carries the fixed texts, line by line, and the record's fields.
  std::uint64_t fixed_characters = 0, fixed_lines = 0;
  for (std::size_t block = 0; block < 4; ++block) {
    const std::string& text = input.blocks[block].text;
    fixed_characters += text.size();
    fixed_lines += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  }
  std::uint64_t record_characters = 0;
  for (long long line = 1; line <= pages && line < static_cast<long long>(input.list_csv.size()); ++line)
    record_characters += input.list_csv[static_cast<std::size_t>(line)].size();
  const auto page_count = static_cast<std::uint64_t>(pages);
  const std::uint64_t layer_bytes = toolkit::estimated_result_bytes(
      pages, page_count * (fixed_lines + kMaxVariableColumns), page_count * fixed_characters + record_characters, 0);
  const std::filesystem::path folder = platform::working_dir();
  if (input.maket_vopros) {
    // The texts are written into data/ first and merged with the template into pdf/.
    toolkit::check_disk_space(
        pages, {{folder / "data", layer_bytes}, {folder / "pdf", layer_bytes + template_file_bytes(input)}});
  } else {
    toolkit::check_disk_space(pages, {{folder / "pdf", layer_bytes}});
  }
}

}  // namespace imprinta
