// Dialogs that mark the GUI thread busy while a box is up: every box runs a modal event loop of
// its own, in which a hot-key move would otherwise run under a handler that is half done. The
// presses wait in the queue and run, in order, once the box is gone and its handler returned.
#pragma once

#include <string>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/hotkey_bridge.hpp"

namespace toolkit {

// Wraps `inner`: each call holds a BusyGuard of `busy` while `inner` shows its box.
class BusyDialogs : public tk::Dialogs {
 public:
  BusyDialogs(tk::Dialogs& inner, Busy& busy) : inner_(inner), busy_(busy) {}

  void error(const std::string& title, const std::string& message) override {
    const BusyGuard guard(busy_);
    inner_.error(title, message);
  }
  void info(const std::string& title, const std::string& message) override {
    const BusyGuard guard(busy_);
    inner_.info(title, message);
  }
  void warning(const std::string& title, const std::string& message) override {
    const BusyGuard guard(busy_);
    inner_.warning(title, message);
  }
  bool ask_yes_no(const std::string& title, const std::string& message) override {
    const BusyGuard guard(busy_);
    return inner_.ask_yes_no(title, message);
  }
  std::string open_file(const tk::FileDialogRequest& request) override {
    const BusyGuard guard(busy_);
    return inner_.open_file(request);
  }
  std::string save_file(const tk::FileDialogRequest& request) override {
    const BusyGuard guard(busy_);
    return inner_.save_file(request);
  }
  std::string choose_color(const std::string& initial, const std::string& title) override {
    const BusyGuard guard(busy_);
    return inner_.choose_color(initial, title);
  }

 private:
  tk::Dialogs& inner_;
  Busy& busy_;
};

}  // namespace toolkit
