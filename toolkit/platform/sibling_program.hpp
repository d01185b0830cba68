// Starting the other program of the pair (the executable beside ours) and waiting for it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace platform {

// The outcome of a start: the child's process id, or the reason it did not start.
struct StartedProgram {
  pid_t pid = -1;
  int error = 0;       // errno of the failed start; 0 when it started
  std::string reason;  // the failure in Russian ("нет права на запуск файла"); empty when started
  bool started() const { return pid > 0; }
};

// Starts `executable` with posix_spawn: no shell, no arguments but its own name, this
// process's environment, `folder` as its working folder. Does not wait. A file that cannot be
// executed (missing, not executable, not a program) gives started() false and the reason.
StartedProgram start_program(const std::filesystem::path& executable, const std::filesystem::path& folder);

// Waits until the started program ends and returns its exit status as waitpid gives it
// (-1 when it cannot be waited for).
int wait_program(const StartedProgram& program);

// The Russian description of a start failure for errno `error`.
std::string start_failure_reason(int error);

}  // namespace platform
