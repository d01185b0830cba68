// The programs themselves, started from a copy of the runnable folder: a second copy of one
// program in a folder is refused while the first runs, touching no file, and starts once the
// first has been killed; the other program runs beside it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SingleCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    std::string name = (fs::temp_directory_path() / "single_copy_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
    for (const char* part : {"cifron", "imprinta", "data", "samples", "smples"})
      fs::copy(fs::path(TEST_APP_DIR) / part, dir_ / part, fs::copy_options::recursive);
    fs::create_directories(dir_ / "pdf");
  }
  void TearDown() override {
    for (const pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // Starts a program of the copy; `display` false starts it without one. Its error output
  // goes to <program>.err outside the folder.
  pid_t launch(const std::string& program, bool display) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (!display && entry.rfind("DISPLAY=", 0) == 0) continue;
      env_text.push_back(entry);
    }
    std::vector<char*> env;
    for (std::string& entry : env_text) env.push_back(entry.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    err_ = dir_.string() + "." + program + ".err";
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    const std::string path = (dir_ / program).string();
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    started_.push_back(pid);
    return pid;
  }

  // Whether `pid` holds the flock on data/<program>.lock, as /proc/locks tells it: asking
  // there takes no lock, so the program under test never finds the folder taken by the test.
  bool holds_lock(pid_t pid, const std::string& program) const {
    struct stat info {};
    if (::stat((dir_ / "data" / (program + ".lock")).c_str(), &info) != 0) return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      std::istringstream words(line);
      std::string number, kind, mode, access, owner, file;
      words >> number >> kind;
      if (kind == "->") words >> kind;
      words >> mode >> access >> owner >> file;
      const std::string inode = file.substr(file.rfind(':') + 1);
      if (kind == "FLOCK" && owner == std::to_string(pid) && inode == std::to_string(info.st_ino)) return true;
    }
    return false;
  }
  static bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  // Every file of the folder with its size and modification time.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      std::error_code error;
      const auto size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
      files[entry.path().string()] =
          std::to_string(size) + "@" + std::to_string(entry.last_write_time(error).time_since_epoch().count());
    }
    return files;
  }
  static int exit_status(pid_t pid, std::chrono::milliseconds limit) {
    int status = 0;
    const bool ended = wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string error_output() const {
    std::ifstream in(err_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string err_;
  std::vector<pid_t> started_;
};

TEST_F(SingleCopy, ASecondCopyIsRefusedWhileTheFirstRunsAndStartsAfterItIsKilled) {
  for (const char* program : {"cifron", "imprinta"}) {
    SCOPED_TRACE(program);
    const pid_t first = launch(program, true);
    ASSERT_TRUE(wait_for([&] { return holds_lock(first, program); }, 20s)) << "the first copy took the folder";
    // The first copy is held still (it keeps its lock): whatever it would still write after its
    // start-up, a working picture among them, cannot be taken for the second copy's doing.
    ASSERT_EQ(kill(first, SIGSTOP), 0);
    const std::map<std::string, std::string> before = snapshot();

    // Without a display the refusal is the console line; nothing in the folder changes.
    const pid_t second = launch(program, false);
    EXPECT_EQ(exit_status(second, 10s), 1);
    EXPECT_NE(error_output().find("Программа уже запущена"), std::string::npos) << error_output();
    EXPECT_EQ(snapshot(), before);

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    const pid_t again = launch(program, true);
    EXPECT_TRUE(wait_for([&] { return holds_lock(again, program); }, 20s)) << "free after the first was killed";
    EXPECT_EQ(error_output().find("Программа уже запущена"), std::string::npos) << error_output();
    kill(again, SIGKILL);
    waitpid(again, nullptr, 0);
  }
}

TEST_F(SingleCopy, ImprintaAndCifronRunSideBySide) {
  const pid_t cifron = launch("cifron", true);
  const pid_t imprinta = launch("imprinta", true);
  EXPECT_TRUE(wait_for([&] { return holds_lock(cifron, "cifron") && holds_lock(imprinta, "imprinta"); }, 20s));
}

}  // namespace
