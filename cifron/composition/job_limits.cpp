// The limits a run is held to before anything is written or changed: the raised last number
// within the entries' 18 digits, at most a million pages in one result, and a result that
// fits the free space of pdf/ and data/.
#include "toolkit/job_limits.hpp"

#include <climits>
#include <filesystem>
#include <string>

#include "cifron/composition/production.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/stored_words.hpp"

namespace cifron::composition {

namespace {

long long saturated_product(long long a, long long b) {
  long long product = 0;
  return __builtin_mul_overflow(a, b, &product) ? LLONG_MAX : product;
}

std::uint64_t saturated(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

std::uint64_t template_file_bytes(const RunInput& in) {
  if (in.maket_vopros != "да" || in.filename_maket == toolkit::kNotChosen) return 0;
  return toolkit::file_bytes(platform::resolve(in.filename_maket));
}

}  // namespace

std::string raised_number_too_long_message(long long raised_from, long long cells) {
  return "Чтобы заполнить последний лист (" + std::to_string(cells) + " номеров на листе), конечный номер " +
         std::to_string(raised_from) +
         " пришлось бы увеличить, а в номере может быть не больше 18 цифр.\n"
         "Уменьшите конечный номер, затем снова нажмите кнопку 'Распечатать в PDF'.";
}

long long run_pages(const RunValues& v) {
  if (v.end_number < v.first_number) return 0;
  const long long distinct = v.duplicat ? count_step(v.first_number, v.end_number, v.nX, v.nY).number_group
                                        : v.end_number - v.first_number + 1;
  return saturated_product(distinct, v.number_copy);
}

void check_job_limits(const RunInput& in, const RunValues& v) {
  if (v.end_number < v.first_number) return;  // the range box of the run says so
  if (v.duplicat && count_step(v.first_number, v.end_number, v.nX, v.nY).end_number > toolkit::kMaxNumber)
    throw toolkit::UserError(raised_number_too_long_message(v.end_number, v.nX * v.nY));
  if (in.mode != "print") return;  // a preview writes its first page or sheet only

  const long long pages = run_pages(v);
  toolkit::check_page_limit(pages,
                            "Разделите диапазон номеров (начальный и конечный номер) на несколько печатей, "
                            "затем снова нажмите кнопку 'Распечатать в PDF'.");
  // A page of the estimate holds one short number; every further cell, and what a number is
  // padded beyond 18 digits or a series adds, comes on top.
  const std::uint64_t per_page_cells = static_cast<std::uint64_t>(v.duplicat ? v.nX * v.nY : 1);
  const std::uint64_t cells_with_texts = per_page_cells * (v.seriya ? 2 : 1);
  const std::uint64_t padding = v.total_digits > 18 ? static_cast<std::uint64_t>(v.total_digits - 18) : 0;
  const std::uint64_t per_page_characters = saturated(per_page_cells, padding + (v.seriya ? v.seriya_name.size() : 0));
  const auto page_count = static_cast<std::uint64_t>(pages);
  const std::uint64_t numbers_bytes = toolkit::estimated_result_bytes(
      pages, saturated(page_count, cells_with_texts - 1), saturated(page_count, per_page_characters), 0);
  const std::uint64_t template_bytes = template_file_bytes(in);
  const std::filesystem::path folder = platform::working_dir();
  if (in.maket_vopros == "да") {
    // The numbers are written into data/ first and glued with the template into pdf/.
    toolkit::check_disk_space(pages,
                              {{folder / "data", numbers_bytes}, {folder / "pdf", numbers_bytes + template_bytes}});
  } else {
    toolkit::check_disk_space(pages, {{folder / "pdf", numbers_bytes}});
  }
}

}  // namespace cifron::composition
