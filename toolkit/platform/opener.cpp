#include "toolkit/platform/opener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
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

bool XdgOpener::open(const std::string& target) {
  const auto argument = open_argument(target);
  if (!argument) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(argument->c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The handler may run for long (some desktops wait for the viewer): collect it aside.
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
