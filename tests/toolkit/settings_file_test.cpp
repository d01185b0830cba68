/*
 * Exercises the writing and reading of JSON settings files in a temporary working folder. Reading
 * takes a checker that returns an empty string to accept a document or the reason to reject it.
 * The strict reader throws on a rejected file, while the working reader falls back to the defaults
 * it was given, sets the damaged file aside under a free name and reports where it went. Files are
 * referred to by bare name, so the fixture must set the working folder before any call.
 */
#include "toolkit/settings_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "support/test_files.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/platform/paths.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::read_bytes;
using testing_support::write_bytes;

class SettingsFileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs that happen at the same time apart.
    dir = fs::temp_directory_path() / ("settings_file_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run that was cut short may still be
    // here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::set_working_dir(dir);
  }
  void TearDown() override {
    platform::set_working_dir({});
    fs::remove_all(dir);
  }
  mode_t mode_of(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::stat((dir / name).c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type, so the result compares directly
    // with 0600 or 0644.
    return info.st_mode & 07777;
  }
  fs::path dir;
};

TEST_F(SettingsFileFolder, TheWriterReplacesTheFileKeepingItsPermissions) {
  write_bytes(dir / "kept.csf", "old");
  // 0600 differs from the 0644 a new file gets below, so keeping the old mode can't be confused
  // with applying the default.
  ASSERT_EQ(::chmod((dir / "kept.csf").c_str(), 0600), 0);
  toolkit::write_settings_file("kept.csf", json::array({json::array({"Все", 1})}));
  EXPECT_EQ(read_bytes(dir / "kept.csf"), "[[\"\\u0412\\u0441\\u0435\", 1]]");
  EXPECT_EQ(mode_of("kept.csf"), 0600u);
  toolkit::write_settings_file("new.csf", json::array());
  EXPECT_EQ(mode_of("new.csf"), 0644u);
}

TEST_F(SettingsFileFolder, TheReaderChecksBeforeItHandsTheDocumentOver) {
  write_bytes(dir / "a.csf", "[1, 2]");
  // The reason не два reappears at the end of the error message checked below.
  const auto two_items = [](json& document) { return document.size() == 2 ? "" : std::string("не два"); };
  EXPECT_EQ(toolkit::read_settings_document("a.csf", two_items), json::array({1, 2}));
  write_bytes(dir / "a.csf", "[1]");
  try {
    toolkit::read_settings_document("a.csf", two_items);
    ADD_FAILURE() << "no error";
  } catch (const toolkit::SettingsReadError& error) {
    EXPECT_EQ(std::string(error.what()), "Файл настроек «a.csf» не подходит для этой программы: не два.");
    EXPECT_FALSE(error.not_a_file());
  }
  // A pipe is refused at once, and counts as no file.
  ASSERT_EQ(::mkfifo((dir / "pipe.csf").c_str(), 0600), 0);
  // Nothing writes to the pipe, so a reader that opened it in the ordinary blocking way would hang
  // here.
  try {
    toolkit::read_settings_document("pipe.csf", two_items);
    ADD_FAILURE() << "no error";
  } catch (const toolkit::SettingsReadError& error) {
    EXPECT_TRUE(error.not_a_file());
  }
  std::ostringstream out;
  const toolkit::WorkingDocument working =
      toolkit::read_working_settings_file("pipe.csf", two_items, json::array({0, 0}), out);
  // A pipe isn't treated as a damaged file: the defaults are used, but nothing is moved aside,
  // replaced or reported on the stream.
  EXPECT_EQ(working.document, json::array({0, 0}));
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.csf"));
  EXPECT_EQ(out.str(), "");
  // As the start said: a save does not put a file in the pipe's place.
  try {
    toolkit::write_settings_file("pipe.csf", json::array({0, 0}));
    ADD_FAILURE() << "written";
  } catch (const toolkit::UserError& error) {
    EXPECT_NE(std::string(error.what()).find("«pipe.csf»"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("не обычный файл"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(fs::is_fifo(dir / "pipe.csf"));
}

TEST_F(SettingsFileFolder, EveryDamagedWorkingFileIsKeptUnderItsOwnName) {
  const auto two_items = [](json& document) { return document.size() == 2 ? "" : std::string("не два"); };
  const json defaults = json::array({0, 0});
  // Three damaged files in a row, then one after the second copy was dealt with: each goes to
  // the first free name, and the box names the one it went to.
  struct Case {
    std::string bytes, kept_as;
  };
  // The first two parse but fail the checker, and the third is not valid JSON; all are kept in the
  // same way. The first copy has no number and the next one is numbered 2.
  const Case cases[] = {{"[1]", "a.csf.bad"}, {"[1, 2, 3]", "a.csf.bad-2"}, {"{", "a.csf.bad-3"}};
  for (const Case& c : cases) {
    write_bytes(dir / "a.csf", c.bytes);
    std::ostringstream out;
    const toolkit::WorkingDocument working = toolkit::read_working_settings_file("a.csf", two_items, defaults, out);
    EXPECT_EQ(working.document, defaults);
    EXPECT_NE(working.problem.find("«" + c.kept_as + "»"), std::string::npos) << working.problem;
    // Once the copy is set aside, the defaults are written under the original name.
    EXPECT_EQ(read_bytes(dir / "a.csf"), "[0, 0]");
  }
  // Read again after all rounds, to show that no later copy overwrote an earlier one.
  for (const Case& c : cases) EXPECT_EQ(read_bytes(dir / c.kept_as), c.bytes) << c.kept_as;

  // Leaves a gap between .bad and .bad-3. The next damaged file must fill it and not go on to
  // number 4.
  fs::remove(dir / "a.csf.bad-2");
  // A folder in the way is passed over like a file.
  fs::create_directory(dir / "b.csf.bad");
  write_bytes(dir / "a.csf", "[9]");
  write_bytes(dir / "b.csf", "[8]");
  std::ostringstream out;
  EXPECT_NE(toolkit::read_working_settings_file("a.csf", two_items, defaults, out).problem.find("«a.csf.bad-2»"),
            std::string::npos);
  EXPECT_NE(toolkit::read_working_settings_file("b.csf", two_items, defaults, out).problem.find("«b.csf.bad-2»"),
            std::string::npos);
  EXPECT_EQ(read_bytes(dir / "a.csf.bad-2"), "[9]");
  EXPECT_EQ(read_bytes(dir / "a.csf.bad-3"), "{");
  EXPECT_EQ(read_bytes(dir / "b.csf.bad-2"), "[8]");
  EXPECT_TRUE(fs::is_directory(dir / "b.csf.bad"));
}

TEST_F(SettingsFileFolder, WhenEveryDamagedNameIsTakenTheFileStaysAndTheBoxSaysSo) {
  // Numbers run from 1 up to and including the limit, so no free name is left.
  for (int number = 1; number <= toolkit::kMaxDamagedCopies; ++number)
    write_bytes(dir / toolkit::damaged_name("a.csf", number), "old");
  write_bytes(dir / "a.csf", "[1]");
  std::ostringstream out;
  const toolkit::WorkingDocument working = toolkit::read_working_settings_file(
      "a.csf", [](json&) { return std::string("не подходит"); }, json::array(), out);
  EXPECT_NE(working.problem.find("не удалось"), std::string::npos) << working.problem;
  // With no place for a copy, writing the defaults would destroy the user's only data, so the file
  // keeps its bytes.
  EXPECT_EQ(read_bytes(dir / "a.csf"), "[1]");
  // The copy with the highest number must not be sacrificed to make room either.
  EXPECT_EQ(read_bytes(dir / "a.csf.bad-1000"), "old");
}

}  // namespace
