// One running copy of a program per working folder: an advisory lock (flock) on a file in
// data/. The operating system drops it when the process ends however it ends, so a crash never
// blocks the next start; its descriptor is close-on-exec, so no started program inherits it.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class InstanceLock {
 public:
  enum class State {
    held,        // this process holds the lock
    taken,       // another running process holds it: this copy must not start
    unavailable  // the lock file cannot be made or locked (a read-only disk): run without it
  };

  InstanceLock() = default;
  // Takes the lock on `folder`/data/`name`.lock without waiting, creating data/ and the file
  // when missing; writes nothing into an existing file.
  static InstanceLock acquire(const std::filesystem::path& folder, const std::string& name);

  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();

  State state() const { return state_; }
  bool held() const { return state_ == State::held; }
  // Lets the lock go (the other program may then start in this folder); nothing when not held.
  void release();
  // Takes the lock again after release(), as acquire does; the new state says how it went.
  void reacquire();

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::unavailable;
};

}  // namespace platform
