// A small disk of its own for the tests of writes that fail or do not fit. Header only.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace testing_support {

// A small disk of its own (tmpfs) mounted on `folder`, in a mount namespace of this test
// process only; unmounted when it goes. Mounting needs root: `mounted` is false otherwise.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, const std::string& size, bool read_only) : folder_(folder) {
    std::filesystem::create_directories(folder);
    static const bool isolated =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!isolated) return;
    mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    if (mounted && read_only) {
      mounted = ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
  }
  ~SmallDisk() {
    if (mounted) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // Writes a file on the disk before it is made read-only.
  static void remount_read_only(const std::filesystem::path& folder) {
    ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
  }
  bool mounted = false;

 private:
  std::filesystem::path folder_;
};

}  // namespace testing_support
