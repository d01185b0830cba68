// The Tk implementation of the dialogs interface (toolkit/base/dialogs.hpp).
#pragma once

#include <string>

#include "toolkit/base/dialogs.hpp"
#include "toolkit/tk/window_only.hpp"

namespace tk {

class Interp;

// Keeps no state between dialogs: each call builds its command afresh and returns once the user
// has answered.
class TkDialogs : public Dialogs {
 public:
  explicit TkDialogs(Interp& interp) : interp_(interp) {}
  void error(const std::string& title, const std::string& message) override;
  void info(const std::string& title, const std::string& message) override;
  void warning(const std::string& title, const std::string& message) override;
  bool ask_yes_no(const std::string& title, const std::string& message) override;
  std::string open_file(const FileDialogRequest& request) override;
  std::string save_file(const FileDialogRequest& request) override;
  std::string choose_color(const std::string& initial, const std::string& title) override;

 private:
  // Borrowed, not owned: the interpreter must outlive this object, and it needs Tk loaded, because
  // the dialog commands come from Tk.
  Interp& interp_;
  void message_box(const std::string& icon, const std::string& title, const std::string& message);
};

}  // namespace tk
