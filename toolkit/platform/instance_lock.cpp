/*
 * Keeps an flock on a file in data/ for as long as the object lives or until it is released.
 * Acquiring stores the path and leaves the work to reacquire, which opens the file, tries the lock
 * without waiting and records the outcome. The descriptor is non-negative only while the lock is
 * held, and a move leaves -1 behind, so one object alone closes it.
 */
#include "toolkit/platform/instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace platform {

InstanceLock InstanceLock::acquire(const std::filesystem::path& folder, const std::string& name) {
  InstanceLock lock;
  lock.file_ = folder / "data" / (name + ".lock");
  lock.reacquire();
  return lock;
}

void InstanceLock::reacquire() {
  // flock belongs to the open file, not to the process: without this, a second open here would
  // collide with our own lock.
  release();
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // No O_TRUNC: the file of a running copy is opened, never changed.
  int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);  // a read-only disk
  if (fd < 0) {
    state_ = State::unavailable;
    return;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    fd_ = fd;
    state_ = State::held;
    return;
  }
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(fd);
  state_ = error == EWOULDBLOCK ? State::taken : State::unavailable;
}

void InstanceLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the flock
  fd_ = -1;
  // A state of taken survives release, since there was no lock of ours to drop.
  if (state_ == State::held) state_ = State::unavailable;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : file_(std::move(other.file_)),
      fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::unavailable)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    file_ = std::move(other.file_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = std::exchange(other.state_, State::unavailable);
  }
  return *this;
}

InstanceLock::~InstanceLock() { release(); }

}  // namespace platform
