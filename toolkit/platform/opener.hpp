// Opening a file, a folder or a web address with the desktop's default handler.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Opener {
 public:
  virtual ~Opener() = default;
  // Hands target (a stored path such as "pdf\" or "pdf\Imprinted.pdf", or an http(s)
  // address) to the default handler; false when it was refused or could not be started.
  virtual bool open(const std::string& target) = 0;
};

// The argument the desktop handler is given for target: an http(s) address as it is, the
// resolved absolute path of an existing file or folder; nullopt for anything else
// (other schemes such as "file:" or "javascript:", missing files, control characters).
std::optional<std::string> open_argument(const std::string& target);

// Starts xdg-open with open_argument(target) as its one argument (no shell), its output
// and errors sent to /dev/null, and waits for it up to `wait`: false when it could not be
// started or ended with a non-zero status (no handler for the file, or the handler failed);
// true when it ended with 0 or is still running at the end of the wait (a background
// thread then collects it).
class XdgOpener : public Opener {
 public:
  explicit XdgOpener(std::chrono::milliseconds wait = std::chrono::seconds(5));
  bool open(const std::string& target) override;

 private:
  std::chrono::milliseconds wait_;
};

// Records every target it is given and answers `answer`; for tests.
class RecordingOpener : public Opener {
 public:
  bool open(const std::string& target) override;
  std::vector<std::string> opened;
  bool answer = true;
};

// The program-wide opener, an XdgOpener unless set_opener replaced it.
Opener& opener();

// Makes `next` the program-wide opener (nullptr restores the XdgOpener) and returns the
// one it replaces.
std::shared_ptr<Opener> set_opener(std::shared_ptr<Opener> next);

}  // namespace platform
