// Message boxes, questions, file and colour choosers behind one interface, and a scripted
// implementation for tests. None of it needs Tk, so the programs' cores can ask through it;
// the Tk implementation (TkDialogs) lives in toolkit/tk/dialogs.hpp. The names keep the
// namespace `tk` they were born in: the programs name them in many places.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace tk {

struct FileType {
  std::string label;     // "Списки"
  std::string patterns;  // "*.csv *.CSV" (space-separated; X11's dialog matches each)
};

struct FileDialogRequest {
  std::string title;
  std::string initial_dir;
  std::vector<FileType> file_types;
  std::string default_extension;
  std::string initial_file;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void error(const std::string& title, const std::string& message) = 0;
  virtual void info(const std::string& title, const std::string& message) = 0;
  virtual void warning(const std::string& title, const std::string& message) = 0;
  // True for "yes".
  virtual bool ask_yes_no(const std::string& title, const std::string& message) = 0;
  // The chosen path, or "" when the dialog was cancelled.
  virtual std::string open_file(const FileDialogRequest& request) = 0;
  virtual std::string save_file(const FileDialogRequest& request) = 0;
  // "#rrggbb", or "" when cancelled.
  virtual std::string choose_color(const std::string& initial, const std::string& title) = 0;
};

// Answers from a queue and records what was shown. An empty queue answers "no" and
// "cancel".
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    std::string kind;  // "error", "info", "warning", "yes_no", "open", "save", "color"
    std::string title;
    std::string message;  // for file dialogs: the request's initial folder; for the colour
                          // chooser: the colour it was opened at ("" for Tk's default)
  };
  std::vector<Shown> shown;
  std::vector<FileDialogRequest> file_requests;
  std::deque<std::string> answers;  // "yes"/"no" for questions, a path or "" for file dialogs, a colour

  void answer(std::string value) { answers.push_back(std::move(value)); }
  // How many boxes of this kind were shown.
  int count(const std::string& kind) const;
  // The last box shown, or an empty record.
  Shown last() const { return shown.empty() ? Shown{} : shown.back(); }

  void error(const std::string& title, const std::string& message) override;
  void info(const std::string& title, const std::string& message) override;
  void warning(const std::string& title, const std::string& message) override;
  bool ask_yes_no(const std::string& title, const std::string& message) override;
  std::string open_file(const FileDialogRequest& request) override;
  std::string save_file(const FileDialogRequest& request) override;
  std::string choose_color(const std::string& initial, const std::string& title) override;

 private:
  std::string next_answer();
};

}  // namespace tk
