/*
 * Re-runs this test binary for a single test, with an environment that names a private X server.
 * The server object lives until the function returns, so it outlasts the child, which is waited
 * for.
 */
#include "support/screen_child.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/private_x_server.hpp"

extern char** environ;

namespace testing_support {

void run_test_on_screen(const std::string& screen, const std::string& child_test, const char* child_variable) {
  const PrivateXServer server(screen, {});
  if (!server.started()) GTEST_SKIP() << "Xvfb could not be started";
  std::vector<std::string> environment;
  for (char** item = environ; *item != nullptr; ++item) {
    // The inherited DISPLAY is dropped so that the list holds one entry for it, the one added
    // below.
    if (std::string(*item).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*item);
  }
  environment.push_back("DISPLAY=" + server.display());
  environment.push_back(std::string(child_variable) + "=1");
  std::vector<char*> envp;
  for (auto& item : environment) envp.push_back(item.data());
  envp.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + child_test;
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t child = -1;
  ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to read, so it fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the run on the " << screen << " screen failed (output above)";
}

}  // namespace testing_support
