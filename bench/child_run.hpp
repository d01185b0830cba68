// A piece of work run in a child process of its own, so that its peak memory is its own and
// not that of the work measured before it.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>

namespace bench_support {

struct ChildRun {
  double seconds = 0;  // wall time, fork to exit
  long peak_kb = 0;    // the child's peak resident memory
  bool ok = false;     // `work` returned true without throwing
};

inline ChildRun run_in_child(const std::function<bool()>& work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 1;
    try {
      if (work()) code = 0;
    } catch (const std::exception& error) {
      std::cerr << error.what() << '\n';
    }
    std::_Exit(code);
  }
  ChildRun run;
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peak_kb = usage.ru_maxrss;
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

}  // namespace bench_support
