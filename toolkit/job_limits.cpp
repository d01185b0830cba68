// The limits a print is held to before anything is written.
#include "toolkit/job_limits.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "toolkit/base/errors.hpp"

namespace toolkit {

namespace {

// The ceiling at which sums and products stop. A wrapped result could look small and pass the disk
// check; this one stays larger than any real free space.
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? kAll : product;
}

// The test subtracts instead of adding, so it cannot overflow itself.
std::uint64_t plus(std::uint64_t a, std::uint64_t b) { return a > kAll - b ? kAll : a + b; }

// "листа" after "Для 1", "Для 21"; "листов" after every other count.
const char* sheets_word(unsigned long long n) { return n % 10 == 1 && n % 100 != 11 ? "листа" : "листов"; }

// The nearest existing folder at or above `folder`.
std::filesystem::path existing_folder(std::filesystem::path folder) {
  // Climbs one parent at a time. A relative path with no existing part ends up empty and becomes
  // "."; a root is its own parent, which would loop forever without the break.
  std::error_code error;
  while (!folder.empty() && !std::filesystem::exists(folder, error)) {
    const std::filesystem::path parent = folder.parent_path();
    if (parent == folder) break;
    folder = parent;
  }
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

// For 1000 pages, 2000 cells, 10 000 characters and a template of 50 000 bytes: 750 000 + 120 000
// + 80 000 + 50 000 = 1 000 000.
std::uint64_t estimated_result_bytes(long long pages, std::uint64_t cells, std::uint64_t characters,
                                     std::uint64_t template_bytes) {
  // A negative count cast to unsigned would become enormous, so it counts as zero.
  const std::uint64_t page_count = pages > 0 ? static_cast<std::uint64_t>(pages) : 0;
  return plus(plus(plus(times(page_count, kPageBytes), times(cells, kCellBytes)), times(characters, kCharacterBytes)),
              template_bytes);
}

std::uint64_t file_bytes(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

std::string grouped_digits(unsigned long long n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A blank goes where the digits still to come are a multiple of three: 1234567 gets one before
    // the 2 and one before the 5.
    if (i != 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string size_text(std::uint64_t bytes) {
  static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
  if (bytes < 1000) return std::to_string(bytes) + " байт";
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  while (value >= 999.95 && unit + 1 < std::size(kUnits)) {
    value /= 1000.0;
    ++unit;
  }
  char text[32];
  // From 9.95 up, one decimal would round to 10.0, so whole numbers begin there: 9960 bytes read
  // "10 КБ".
  if (value < 9.95)
    std::snprintf(text, sizeof text, "%.1f", value);
  else
    std::snprintf(text, sizeof text, "%.0f", value);
  std::string out(text);
  for (char& c : out)
    if (c == '.') c = ',';
  // A zero decimal is dropped: 2000 bytes read "2 КБ", not "2,0 КБ".
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ",0") == 0) out.resize(out.size() - 2);
  return out + " " + kUnits[unit];
}

std::optional<std::uint64_t> free_bytes(const std::filesystem::path& folder) {
  struct statvfs disk {};
  if (::statvfs(existing_folder(folder).c_str(), &disk) != 0) return std::nullopt;
  // f_bavail leaves out the blocks reserved for the superuser and is counted in units of f_frsize.
  return times(static_cast<std::uint64_t>(disk.f_bavail), static_cast<std::uint64_t>(disk.f_frsize));
}

void check_page_limit(long long pages, std::string_view advice) {
  // Exactly kMaxResultPages still passes. Beyond this line pages is positive, which makes the
  // unsigned cast below harmless.
  if (pages <= kMaxResultPages) return;
  throw toolkit::UserError("В одном файле PDF может быть не больше " + grouped_digits(kMaxResultPages) +
                           " листов, а в этой печати их " + grouped_digits(static_cast<unsigned long long>(pages)) +
                           ".\n\n" + std::string(advice));
}

std::string disk_space_message(long long pages, std::uint64_t needed, std::uint64_t free) {
  const auto count = static_cast<unsigned long long>(pages > 0 ? pages : 0);
  return "Для " + grouped_digits(count) + " " + sheets_word(count) + " нужно около " + size_text(needed) +
         ", а на диске свободно " + size_text(free) + ".\n\nОсвободите место на диске или разделите печать на части.";
}

// Works in two passes: the needs are first summed per device, then each sum is compared. Two
// folders needing 60 bytes each on a disk with 100 free fail together, though each would fit
// alone.
void check_disk_space(long long pages, const std::vector<FolderNeed>& needs) {
  // Folders on one disk share its free space: what goes into each is added up.
  struct Disk {
    dev_t device;
    std::uint64_t needed;
    std::uint64_t free;
  };
  std::vector<Disk> disks;
  for (const FolderNeed& need : needs) {
    struct stat info {};
    // Both calls go through existing_folder, so a folder yet to be created is charged to the disk
    // of its nearest existing parent.
    const std::optional<std::uint64_t> free = free_bytes(need.folder);
    if (!free || ::stat(existing_folder(need.folder).c_str(), &info) != 0) continue;
    bool found = false;
    for (Disk& disk : disks)
      if (disk.device == info.st_dev) {
        // The free space read for the disk's first folder is kept; only the need grows, and it
        // saturates.
        disk.needed = plus(disk.needed, need.bytes);
        found = true;
      }
    if (!found) disks.push_back({info.st_dev, need.bytes, *free});
  }
  // The first disk that falls short, in the order of needs, is the one named; a need equal to the
  // free space passes.
  for (const Disk& disk : disks)
    if (disk.needed > disk.free) throw toolkit::UserError(disk_space_message(pages, disk.needed, disk.free));
}

}  // namespace toolkit
