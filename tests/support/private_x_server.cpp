#include "support/private_x_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace testing_support {

PrivateXServer::PrivateXServer() {
  if (const char* display = std::getenv("DISPLAY")) {
    had_display_ = true;
    previous_display_ = display;
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  // Xvfb picks a free display itself and writes its number to the given descriptor.
  std::vector<std::string> words{"Xvfb",      "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (failed != 0) {
    pid_ = -1;
    close(pipe_fds[0]);
    return;
  }
  std::string number;
  char c = 0;
  pollfd readable{pipe_fds[0], POLLIN, 0};
  while (poll(&readable, 1, 10000) > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (had_display_) {
    setenv("DISPLAY", previous_display_.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace testing_support
