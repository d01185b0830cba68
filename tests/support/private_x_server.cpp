/*
 * Runs an Xvfb child process for as long as the object lives and points this process's DISPLAY at
 * it. The constructor forks, then waits on a pipe for the display number the server reports; the
 * destructor stops the server and puts the earlier DISPLAY back. When a step fails the constructor
 * returns early with display_ empty, so started() is false.
 */
#include "support/private_x_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace testing_support {

PrivateXServer::PrivateXServer() : PrivateXServer(std::vector<std::string>{}) {}

PrivateXServer::PrivateXServer(const std::vector<std::string>& extra_arguments)
    : PrivateXServer("1280x1024x24", extra_arguments) {}

PrivateXServer::PrivateXServer(const std::string& screen, const std::vector<std::string>& extra_arguments) {
  if (const char* display = std::getenv("DISPLAY")) {
    had_display_ = true;
    previous_display_ = display;
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  // Xvfb picks a free display itself and writes its number to the given descriptor.
  std::vector<std::string> words{"Xvfb",      "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", screen,
                                 "-nolisten", "tcp"};
  words.insert(words.end(), extra_arguments.begin(), extra_arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int null_fd = open("/dev/null", O_WRONLY);
  pid_ = fork();
  if (pid_ == 0) {
    // The server goes with the test process, also when the test is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipe_fds[0]);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(null_fd);
  // With the parent's write end closed, a child that exits before reporting, such as by _exit(127)
  // when Xvfb is not found, ends the read loop by end of file.
  close(pipe_fds[1]);
  if (pid_ < 0) {
    close(pipe_fds[0]);
    return;
  }
  std::string number;
  char c = 0;
  pollfd readable{pipe_fds[0], POLLIN, 0};
  while (poll(&readable, 1, 10000) > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_fds[0]);
  if (number.empty()) return;
  // A reported "7" gives ":7".
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting reaps the child, so no zombie is left.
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
