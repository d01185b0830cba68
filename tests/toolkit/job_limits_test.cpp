// The limits a print is held to before anything is written: the page limit, the size
// estimate and the free space of the disk, and how the boxes write counts and sizes.
#include "toolkit/job_limits.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "support/small_disk.hpp"
#include "toolkit/base/errors.hpp"

namespace {

namespace fs = std::filesystem;

// Turns a refusal into its text so that tests can compare strings: an empty result means the call
// went through. The box title is checked on the way, and an exception of another type passes on
// and fails the test.
std::string refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const toolkit::UserError& error) {
    EXPECT_EQ(error.title, "Ошибка");
    return error.what();
  }
  return "";
}

TEST(JobLimits, CountsAndSizesAreWrittenAsTheBoxesSayThem) {
  EXPECT_EQ(toolkit::grouped_digits(0), "0");
  EXPECT_EQ(toolkit::grouped_digits(999), "999");
  EXPECT_EQ(toolkit::grouped_digits(1000), "1 000");
  EXPECT_EQ(toolkit::grouped_digits(10'000'000'000ULL), "10 000 000 000");
  // Units step by 1000, not 1024. One decimal is kept for 1500 (1,5) but not for 12 345 (12), and
  // 999 999 rounds up into the next unit instead of reading 1000 КБ.
  const std::pair<std::uint64_t, const char*> sizes[] = {
      {900, "900 байт"},
      {1000, "1 КБ"},
      {1500, "1,5 КБ"},
      {12'345, "12 КБ"},
      {999'999, "1 МБ"},
      {664'000'000, "664 МБ"},
      {120'000'000'000ULL, "120 ГБ"},
      {7'500'000'000'000ULL, "7,5 ТБ"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(toolkit::size_text(bytes), text) << bytes;
}

TEST(JobLimits, TheEstimateOfTenBillionPagesAndItsBox) {
  // With no cells, characters or template only the pages count: 10 000 000 000 × 750 bytes gives 7
  // 500 000 000 000.
  const std::uint64_t needed = toolkit::estimated_result_bytes(10'000'000'000LL, 0, 0, 0);
  EXPECT_EQ(needed, 7'500'000'000'000ULL);
  const std::string said = toolkit::disk_space_message(10'000'000'000LL, needed, 120'000'000'000ULL);
  EXPECT_EQ(said.rfind("Для 10 000 000 000 листов нужно около 7,5 ТБ, а на диске свободно 120 ГБ.\n", 0), 0u) << said;
  // 21 takes the singular form листа where 100 takes листов, and 15 750 bytes round to 16 КБ.
  EXPECT_EQ(toolkit::disk_space_message(21, 15'750, 4'096).rfind("Для 21 листа нужно около 16 КБ", 0), 0u);
  // Cells, characters and the template come on top; nothing overflows.
  EXPECT_EQ(toolkit::estimated_result_bytes(2, 3, 10, 1000), 2 * 750 + 3 * 60 + 10 * 8 + 1000u);
  // LLONG_MAX pages × 750 is far beyond 64 bits, so the estimate must stop at UINT64_MAX; a
  // wrapped product could look small enough to fit.
  EXPECT_EQ(toolkit::estimated_result_bytes(LLONG_MAX, UINT64_MAX, 1, 1), UINT64_MAX);
}

TEST(JobLimits, AMillionPagesPassMoreAreRefusedNamingTheLimit) {
  // The limit itself is still allowed; the first refused count is one page more.
  EXPECT_EQ(refusal([] { toolkit::check_page_limit(toolkit::kMaxResultPages, "Разделите."); }), "");
  const std::string said = refusal([] { toolkit::check_page_limit(toolkit::kMaxResultPages + 1, "Разделите."); });
  EXPECT_NE(said.find("не больше 1 000 000 листов"), std::string::npos) << said;
  EXPECT_NE(said.find("1 000 001"), std::string::npos) << said;
  EXPECT_NE(said.find("Разделите."), std::string::npos) << said;
}

TEST(JobLimits, ASmallDiskRefusesWhatCannotFitAddingWhatGoesIntoItsFolders) {
  std::string name = (fs::temp_directory_path() / "job_limits_XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const fs::path folder = name;
  {
    // The inner block ends the life of the small disk before remove_all deletes the folder it sits
    // in.
    testing_support::SmallDisk disk(folder / "pdf", "64k", false);
    if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
    fs::create_directories(folder / "pdf" / "data");
    // Measured after data/ is made, so that the folder's own cost is already in the figure the
    // checks below rely on.
    const std::uint64_t free = *toolkit::free_bytes(folder / "pdf");
    EXPECT_LE(free, 64u * 1024);
    // Needing exactly the free space passes; one byte more, as in the next call, is refused.
    EXPECT_EQ(refusal([&] { toolkit::check_disk_space(10, {{folder / "pdf", free}}); }), "");
    const std::string said = refusal([&] { toolkit::check_disk_space(100, {{folder / "pdf", free + 1}}); });
    EXPECT_EQ(said.rfind("Для 100 листов нужно около ", 0), 0u) << said;
    EXPECT_NE(said.find("а на диске свободно " + toolkit::size_text(free)), std::string::npos) << said;
    // Two folders of one disk share it; a folder on another disk has its own.
    EXPECT_NE(
        refusal([&] {
          // Each half fits alone but the sum does not: with 65 536 bytes free, 32 769 + 32 769 =
          // 65 538. Checking the folders one by one would let this through.
          toolkit::check_disk_space(10, {{folder / "pdf", free / 2 + 1}, {folder / "pdf" / "data", free / 2 + 1}});
        }),
        "");
    // folder lies outside the small disk. Were the two needs added together, twice the free space
    // would be asked of it and the call would be refused.
    EXPECT_EQ(refusal([&] { toolkit::check_disk_space(10, {{folder / "pdf", free}, {folder, free}}); }), "");
    // A folder not yet made is asked through the folder above it.
    EXPECT_EQ(toolkit::free_bytes(folder / "pdf" / "missing" / "deeper"), toolkit::free_bytes(folder / "pdf"));
  }
  fs::remove_all(folder);
}

}  // namespace
