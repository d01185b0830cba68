#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "toolkit/platform/files.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh working folder for each test, removed afterwards; the executable's folder is the
// working folder again when the test ends.
class WorkingFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "platform_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
    platform::set_working_dir(folder_);
  }
  void TearDown() override {
    // Reset before the folder is deleted, since the setting outlives the test and would otherwise
    // name a folder that is gone.
    platform::set_working_dir({});
    fs::remove_all(folder_);
  }
  // Makes the parent folders as well, so tests can name nested files directly; the contents don't
  // matter, only that the file exists.
  void make_file(const fs::path& relative) {
    fs::create_directories((folder_ / relative).parent_path());
    std::ofstream(folder_ / relative) << "x";
  }
  fs::path folder_;
};

TEST(WorkingDir, IsTheFolderOfTheRunningProgram) {
  platform::set_working_dir({});
  // program_invocation_short_name is glibc's base name of the running executable, so finding that
  // file proves the folder is the program's own, whatever directory the test was started from.
  EXPECT_TRUE(fs::is_regular_file(platform::working_dir() / program_invocation_short_name));
  EXPECT_TRUE(platform::working_dir().is_absolute());
}

TEST_F(WorkingFolder, ResolvesStoredPathsInTheWorkingFolder) {
  make_file("data/arial.ttf");
  make_file("data/Шрифты/Times.TTF");
  make_file("data/Logo.png");
  make_file("data/logo.png");
  make_file("pdf/imprinted.pdf");
  // Backslashes become slashes in each stored path. Under data/ the case of folders and files may
  // differ from the disk, so data\шрифты\TIMES.ttf finds data/Шрифты/Times.TTF. Logo.png and
  // logo.png both exist to show the order of choice: an exact name wins, otherwise the first in
  // name order, where the capital L sorts before the small one.
  const struct {
    const char* stored;
    fs::path expected;  // relative to the working folder unless absolute
  } cases[] = {
      {"data\\ARIAL.TTF", "data/arial.ttf"},
      {"data\\arial.ttf", "data/arial.ttf"},
      {"DATA/Arial.ttf", "data/arial.ttf"},
      {"data\\шрифты\\TIMES.ttf", "data/Шрифты/Times.TTF"},
      {"data\\Logo.png", "data/Logo.png"},  // the exact name first
      {"data\\logo.png", "data/logo.png"},
      {"data\\LOGO.PNG", "data/Logo.png"},        // of several matches, the first in name order
      {"data\\missing.ttf", "data/missing.ttf"},  // no match: the mapped path as it is
      {"data\\nowhere\\arial.ttf", "data/nowhere/arial.ttf"},
      {"pdf\\IMPRINTED.pdf", "pdf/IMPRINTED.pdf"},  // outside data/ only the exact name
      {"settings-i.isf", "settings-i.isf"},
      {"/tmp/list\\x.csv", "/tmp/list/x.csv"},
  };
  for (const auto& c : cases) {
    const fs::path expected = c.expected.is_absolute() ? c.expected : folder_ / c.expected;
    EXPECT_EQ(platform::resolve(c.stored), expected) << c.stored;
  }
}

TEST_F(WorkingFolder, EnsureDirsCreatesMissingFolders) {
  make_file("data/keep.png");
  platform::ensure_dirs();
  // The second call finds both folders in place and must neither fail nor disturb what they hold.
  platform::ensure_dirs();
  EXPECT_TRUE(fs::is_directory(folder_ / "pdf"));
  EXPECT_TRUE(fs::is_directory(folder_ / "data"));
  EXPECT_TRUE(fs::exists(folder_ / "data/keep.png"));
}

TEST_F(WorkingFolder, EnsureDirsReportsAFolderItCannotMake) {
  make_file("pdf");  // a file in the folder's place
  try {
    platform::ensure_dirs();
    ADD_FAILURE() << "made";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("на этом месте файл с таким же именем"), std::string::npos)
        << error.what();
  }
}

TEST_F(WorkingFolder, OpensOnlyExistingFilesAndWebAddresses) {
  make_file("pdf/Imprinted.pdf");
  make_file("-rf");
  // An argument is what would be passed to xdg-open, and nullopt means the target is refused. Web
  // addresses go through unchanged, capitals and spaces included, while file targets must exist
  // and come back as full paths. An http address without a host or with a line break is refused
  // too.
  const struct {
    const char* target;
    std::optional<std::string> argument;
  } cases[] = {
      {"https://example.com/a b?x=1", "https://example.com/a b?x=1"},
      {"HTTP://EXAMPLE.COM", "HTTP://EXAMPLE.COM"},
      {"pdf\\Imprinted.pdf", (folder_ / "pdf/Imprinted.pdf").string()},
      {"-rf", (folder_ / "-rf").string()},  // always absolute, never read as an option
      {"file:///etc/passwd", std::nullopt},
      {"javascript:x", std::nullopt},
      {"JavaScript:alert(1)", std::nullopt},
      {"mailto:a@example.com", std::nullopt},
      {"ftp://example.com", std::nullopt},
      {"http://", std::nullopt},
      {"https://example.com\n", std::nullopt},
      {"pdf\\missing.pdf", std::nullopt},
      {"C:\\Windows", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::open_argument(c.target), c.argument) << c.target;

  const auto folder = platform::open_argument("pdf\\");
  ASSERT_TRUE(folder.has_value());
  // Compared as the same folder on disk and not as text, because the result may or may not keep a
  // trailing slash.
  EXPECT_TRUE(fs::equivalent(*folder, folder_ / "pdf"));
}

TEST(XdgOpener, RefusesWithoutStartingAnything) {
  platform::XdgOpener opener;
  for (const char* target : {"file:///etc/passwd", "javascript:x", "/no/such/file.pdf"}) {
    EXPECT_FALSE(opener.open(target)) << target;
  }
}

// A stand-in xdg-open, first on PATH, writes the arguments it was given one a line.
TEST_F(WorkingFolder, XdgOpenerPassesTheFileAsOneArgumentWithoutAShell) {
  // The name holds a semicolon, a command substitution and quotes. A shell would split it or run
  // touch, while a plain argument list leaves it whole.
  make_file("pdf/a;b $(touch x) 'c'.pdf");
  const fs::path bin = folder_ / "bin";
  fs::create_directories(bin);
  const fs::path log = folder_ / "args.txt";
  // The script writes to a .tmp file and renames it at the end. The log therefore appears only
  // once it is complete, and the wait below can't read half of it.
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << log.string()
                                  << ".tmp\"\nmv \"" << log.string() << ".tmp\" \"" << log.string() << "\"\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string old_path = getenv("PATH");
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);

  EXPECT_TRUE(platform::XdgOpener().open("pdf\\a;b $(touch x) 'c'.pdf"));
  // open may return before the script has finished, so the log is awaited for up to 500 × 10 ms,
  // or 5 seconds.
  for (int i = 0; i < 500 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", old_path.c_str(), 1);

  std::ifstream in(log);
  const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(args, (folder_ / "pdf/a;b $(touch x) 'c'.pdf").string() + "\n");
  // Had a shell run touch x, the file would be in the working folder or in the process's current
  // directory; both are checked.
  EXPECT_FALSE(fs::exists(folder_ / "x"));
  EXPECT_FALSE(fs::exists("x"));
}

TEST(Opener, ProgramWideOpenerCanBeReplaced) {
  auto recording = std::make_shared<platform::RecordingOpener>();
  // The earlier opener is kept and put back at the end, as the replacement holds for the whole
  // program.
  const auto previous = platform::set_opener(recording);
  EXPECT_TRUE(platform::opener().open("pdf\\"));
  recording->answer = false;
  EXPECT_FALSE(platform::opener().open("https://example.com"));
  // The recorder notes the targets as they were given, unresolved, including the one it answered
  // with false.
  EXPECT_EQ(recording->opened, (std::vector<std::string>{"pdf\\", "https://example.com"}));

  // Setting a null opener doesn't leave the program without one: the real XdgOpener is back in
  // use.
  platform::set_opener(nullptr);
  EXPECT_NE(dynamic_cast<platform::XdgOpener*>(&platform::opener()), nullptr);
  platform::set_opener(previous);
}

}  // namespace

namespace {

TEST_F(WorkingFolder, ReadsOnlyRegularFilesAndSaysWhyInRussian) {
  const fs::path file = fs::path(platform::working_dir()) / "list.csv";
  std::ofstream(file) << "Фамилия\nИванов\n";
  EXPECT_EQ(platform::read_regular_file(file), "Фамилия\nИванов\n");

  const fs::path folder = fs::path(platform::working_dir()) / "folder.csv";
  fs::create_directory(folder);
  const fs::path fifo = fs::path(platform::working_dir()) / "fifo.isf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path path;
    int code;
    const char* cause;
  };
  // The FIFO has no writer: a blocking open would hang this test.
  for (const Case& c : {Case{folder, EISDIR, "на этом месте папка с таким же именем"},
                        Case{fifo, EINVAL, "это не обычный файл"}, Case{"/dev/null", EINVAL, "это не обычный файл"},
                        Case{fs::path(platform::working_dir()) / "missing.csv", ENOENT, "файл или папка не найдены"}}) {
    SCOPED_TRACE(c.path.string());
    // The check and the read must agree: the same errno value comes back here and in the FileError
    // below.
    EXPECT_EQ(platform::regular_file_problem(c.path), c.code);
    try {
      platform::read_regular_file(c.path);
      ADD_FAILURE() << "read";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_STREQ(error.what(), c.cause);
    }
  }
  // The second argument caps the size. The file has 28 bytes in UTF-8, well over 4, so it is
  // refused instead of being cut short.
  EXPECT_THROW(platform::read_regular_file(file, 4), platform::FileError);
}

TEST(SystemCause, NamesTheCommonCausesInRussian) {
  EXPECT_EQ(platform::system_cause(ENOSPC), "на диске не осталось места");
  EXPECT_EQ(platform::system_cause(EROFS), "диск или папка доступны только для чтения");
  EXPECT_EQ(platform::system_cause(EACCES), "нет доступа");
  // Anything else keeps the system's text, after a Russian sentence.
  EXPECT_EQ(platform::system_cause(EXDEV).rfind("системная ошибка (", 0), 0u);
}

}  // namespace

namespace {

// Our own stderr (fd 2) sent to a file while `action` runs; returns what reached it.
std::string stderr_during(const fs::path& file, const std::function<void()>& action) {
  // Flushing before the switch keeps earlier text out of the file. Descriptor 2 itself is
  // redirected, not just the C++ stream, so output of started programs that inherit it is caught
  // too.
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(into, STDERR_FILENO);
  ::close(into);
  action();
  // Whatever action left in the buffer has to be flushed while descriptor 2 still points at the
  // file, or it would land on the real console and be missed.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stand-in xdg-open programs, alone on PATH: the opener tells a handler that failed or is
// missing, waits no longer than its bound for one that keeps running, and keeps their
// complaints off the console.
TEST_F(WorkingFolder, XdgOpenerTellsWhetherTheFileWasOpened) {
  make_file("pdf/Imprinted.pdf");
  const fs::path bin = folder_ / "bin";
  fs::create_directories(bin);
  const std::string complaints =
      "i=0; while [ $i -lt 20 ]; do echo \"xdg-open: no method available\" >&2; "
      "echo noise; i=$((i+1)); done\n";
  const struct {
    const char* what;
    std::optional<std::string> script;  // nullopt: no xdg-open at all
    bool opened;
  } cases[] = {
      {"viewer started", "#!/bin/sh\n" + complaints + "exit 0\n", true},
      {"no handler for PDF", "#!/bin/sh\n" + complaints + "exit 3\n", false},
      {"handler failed", "#!/bin/sh\nexit 4\n", false},
      {"kept until the viewer closes", "#!/bin/sh\necho waiting >&2\n/bin/sleep 3\nexit 0\n", true},
      {"no xdg-open", std::nullopt, false},
  };
  const std::string old_path = getenv("PATH");
  // Replaced, not extended: in the case without a script, a real xdg-open on the machine must not
  // be found.
  setenv("PATH", bin.string().c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's script; on the first round there is nothing to remove, which
    // fs::remove accepts.
    fs::remove(bin / "xdg-open");
    if (c.script) {
      // The stream is a temporary, closed at the end of the statement. Linux refuses to run a file
      // that is still open for writing.
      std::ofstream(bin / "xdg-open") << *c.script;
      fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    // Starts as the wrong answer, so the check fails if the call never sets it.
    bool opened = !c.opened;
    const auto start = std::chrono::steady_clock::now();
    const std::string console = stderr_during(folder_ / "stderr.txt", [&] {
      opened = platform::XdgOpener(std::chrono::milliseconds(500)).open("pdf\\Imprinted.pdf");
    });
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(console, "");
    const auto took = std::chrono::steady_clock::now() - start;
    // The slow handler sleeps 3 seconds, so staying under 2.5 proves the opener stopped waiting at
    // its 500 ms bound.
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    if (std::string(c.what) == "kept until the viewer closes") {
      // The lower bound shows that the opener did wait the full 500 ms before counting a still
      // running handler as success.
      EXPECT_GE(took, std::chrono::milliseconds(500));
    }
  }
  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
