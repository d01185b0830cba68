#include "toolkit/platform/opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "toolkit/platform/paths.hpp"

extern char** environ;

namespace platform {

namespace {

bool has_prefix_without_case(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// "name:" at the start, as a URI scheme is written (letters, digits, "+", "-", "." after
// a first letter); a one-letter name is a Windows drive ("C:"), not a scheme.
bool has_scheme(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
}

std::shared_ptr<Opener>& current() {
  static std::shared_ptr<Opener> opener = std::make_shared<XdgOpener>();
  return opener;
}

}  // namespace

std::optional<std::string> open_argument(const std::string& target) {
  if (target.empty()) return std::nullopt;
  if (std::any_of(target.begin(), target.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return std::nullopt;
  }
  for (const char* scheme : {"http://", "https://"}) {
    if (has_prefix_without_case(target, scheme)) {
      if (target.size() == std::string(scheme).size()) return std::nullopt;
      return target;
    }
  }
  if (has_scheme(target)) return std::nullopt;
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(resolve(target), error);
  if (error || !std::filesystem::exists(path, error)) return std::nullopt;
  return path.string();  // absolute, so never read as an option or an address
}

XdgOpener::XdgOpener(std::chrono::milliseconds wait) : wait_(wait) {}

bool XdgOpener::open(const std::string& target) {
  const auto argument = open_argument(target);
  if (!argument) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(argument->c_str()), nullptr};
  // Its complaints (a screenful when no handler is found) are no message for the user: the
  // exit status says what happened, and the caller tells the user.
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  // xdg-open returns once the handler has started, with a non-zero status when there is
  // none. Some desktops keep it until the viewer closes: past the wait it counts as opened,
  // and a background thread collects it.
  const auto deadline = std::chrono::steady_clock::now() + wait_;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done == -1 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool RecordingOpener::open(const std::string& target) {
  opened.push_back(target);
  return answer;
}

Opener& opener() { return *current(); }

std::shared_ptr<Opener> set_opener(std::shared_ptr<Opener> next) {
  auto previous = current();
  current() = next ? std::move(next) : std::make_shared<XdgOpener>();
  return previous;
}

}  // namespace platform
