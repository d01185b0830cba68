// One running copy per working folder: the lock held, refused to a second holder, free again
// when its process dies however it dies, and never inherited by a started program.
#include "toolkit/platform/instance_lock.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "toolkit/platform/sibling_program.hpp"

namespace {

namespace fs = std::filesystem;
using Lock = platform::InstanceLock;

// Each test locks inside a folder of its own, so a lock left by one test can't decide the result
// of another.
class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; afterwards
    // name holds the real path.
    std::string name = (fs::temp_directory_path() / "instance_lock_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(LockFolder, OneHolderPerProgramAndFolderBothProgramsSideBySide) {
  Lock first = Lock::acquire(folder_, "cifron");
  EXPECT_EQ(first.state(), Lock::State::held);
  EXPECT_TRUE(fs::is_regular_file(folder_ / "data" / "cifron.lock")) << "data/ made when missing";
  // The refused object is a temporary that dies at the end of this statement; first must still
  // hold the lock afterwards.
  EXPECT_EQ(Lock::acquire(folder_, "cifron").state(), Lock::State::taken);
  EXPECT_EQ(Lock::acquire(folder_, "imprinta").state(), Lock::State::held) << "the other program may run";
  first.release();
  Lock second = Lock::acquire(folder_, "cifron");
  EXPECT_EQ(second.state(), Lock::State::held);
  // second holds the lock by now, so trying again must report taken and not the held state that
  // first had before its release.
  first.reacquire();
  EXPECT_EQ(first.state(), Lock::State::taken);
  // A move hands the lock over without a gap: moved holds it, and a further acquire is still
  // refused.
  Lock moved = std::move(second);
  EXPECT_TRUE(moved.held());
  EXPECT_EQ(Lock::acquire(folder_, "cifron").state(), Lock::State::taken);
}

TEST_F(LockFolder, TheLockFileOfARunningCopyIsNeverChanged) {
  fs::create_directories(folder_ / "data");
  // The contents and time stamp are set before any acquire, so a lock that truncated or rewrote
  // the file on opening would show up below.
  std::ofstream(folder_ / "data" / "cifron.lock") << "kept";
  const auto stamp = fs::last_write_time(folder_ / "data" / "cifron.lock");
  Lock first = Lock::acquire(folder_, "cifron");
  Lock second = Lock::acquire(folder_, "cifron");
  EXPECT_EQ(second.state(), Lock::State::taken);
  std::ifstream in(folder_ / "data" / "cifron.lock");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(fs::last_write_time(folder_ / "data" / "cifron.lock"), stamp);
}

TEST_F(LockFolder, AHolderKilledWithSigkillFreesTheFolder) {
  // The pipe tells the parent when the child has tried for the lock; without it the parent could
  // ask first and win.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Lock lock = Lock::acquire(folder_, "imprinta");
    const char mark = lock.held() ? 'y' : 'n';
    if (write(ready[1], &mark, 1) != 1) _exit(2);
    // The child never leaves this loop, so no destructor releases the lock and only its death can.
    for (;;) pause();
  }
  // With the parent's write end closed, read returns 0 if the child dies without writing, instead
  // of blocking for good.
  close(ready[1]);
  char mark = 0;
  ASSERT_EQ(read(ready[0], &mark, 1), 1);
  close(ready[0]);
  EXPECT_EQ(mark, 'y');
  EXPECT_EQ(Lock::acquire(folder_, "imprinta").state(), Lock::State::taken) << "refused while the first runs";
  kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal; waiting makes sure the child is gone before the folder is tried
  // again.
  waitpid(child, &status, 0);
  EXPECT_EQ(Lock::acquire(folder_, "imprinta").state(), Lock::State::held) << "free after the crash";
}

TEST_F(LockFolder, AStartedProgramDoesNotInheritTheLock) {
  Lock lock = Lock::acquire(folder_, "cifron");
  ASSERT_TRUE(lock.held());
  // A program started while the lock is held outlives the lock's release.
  const fs::path script = folder_ / "sleeper";
  // exec puts sleep in the shell's own process, so killing that process leaves no sleep behind.
  std::ofstream(script) << "#!/bin/sh\nexec sleep 30\n";
  fs::permissions(script, fs::perms::owner_all);
  const platform::StartedProgram sleeper = platform::start_program(script, folder_);
  ASSERT_TRUE(sleeper.started());
  lock.release();
  // The sleeper is still running here, so a lock it had inherited would make this acquire report
  // taken.
  EXPECT_EQ(Lock::acquire(folder_, "cifron").state(), Lock::State::held);
  kill(sleeper.pid, SIGKILL);
  platform::wait_program(sleeper);
}

TEST_F(LockFolder, AFolderWhereNoLockCanBeMadeLetsTheProgramRun) {
  // A regular file named data keeps the folder from being made, which must read as unavailable and
  // not as taken by another copy.
  std::ofstream(folder_ / "data") << "a file where data/ should be";
  EXPECT_EQ(Lock::acquire(folder_, "cifron").state(), Lock::State::unavailable);
}

}  // namespace
