// The limits a print is held to before anything is written: at most a million pages in one
// result, numbers of at most 18 digits, and a result that fits the free space of the disk.
// The estimate is pure arithmetic; only free_bytes reads the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The most pages one result holds: larger files take minutes and gigabytes to write, and
// viewers fail to open them.
inline constexpr long long kMaxResultPages = 1'000'000;
// The most digits a number entry takes, and the largest number of that many digits.
inline constexpr int kMaxNumberDigits = 18;
inline constexpr long long kMaxNumber = 999'999'999'999'999'999;
// Safe figures of what a result takes, above what the writer was measured to write: a page
// with one short text (10^6 pages of one number: 664 bytes a page), each further text cell
// (sheets of 2 x 5 numbers and series: about 40 bytes a cell), each further character drawn.
inline constexpr std::uint64_t kPageBytes = 750;
inline constexpr std::uint64_t kCellBytes = 60;
inline constexpr std::uint64_t kCharacterBytes = 8;

// The bytes a result of `pages` pages takes with `cells` further text cells and `characters`
// further characters on them in all, the template (`template_bytes`, stored once) included.
// Saturates instead of overflowing.
std::uint64_t estimated_result_bytes(long long pages, std::uint64_t cells, std::uint64_t characters,
                                     std::uint64_t template_bytes);

// The size of the file at `path` (a template counted into the estimate); 0 when it cannot be
// read, so that the template check of the run tells what is wrong with it.
std::uint64_t file_bytes(const std::filesystem::path& path);

// "10 000 000 000": the digits in groups of three, as the boxes print counts.
std::string grouped_digits(unsigned long long n);
// "7,5 ТБ", "120 ГБ", "640 МБ", "12 КБ", "900 байт": decimal units, one decimal below ten.
std::string size_text(std::uint64_t bytes);

// The free bytes an ordinary writer has on the disk holding `folder` (its nearest existing
// parent when it is missing); nullopt when the disk cannot be asked.
std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder);

// Throws toolkit::UserError ("Ошибка") naming the limit and the count when `pages` exceeds
// kMaxResultPages; `advice` tells how to split the job ("Разделите …").
void check_page_limit(long long pages, std::string_view advice);

// What a print writes into one folder.
struct FolderNeed {
  std::filesystem::path folder;
  std::uint64_t bytes = 0;
};
// Throws toolkit::UserError ("Ошибка") naming the page count, the size needed and the space free
// when the folders' needs, summed per disk, exceed that disk's free space. A disk that cannot
// be asked is not held against the job: the write itself then tells what went wrong.
void check_disk_space(long long pages, const std::vector<FolderNeed>& needs);

// The box text of a job of `pages` pages that needs `needed` bytes where `free` are free.
std::string disk_space_message(long long pages, std::uint64_t needed, std::uint64_t free);

}  // namespace toolkit
