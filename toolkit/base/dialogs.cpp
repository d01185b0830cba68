/*
 * Stands in for real dialogs: each call is recorded in `shown`, and the calls that need a reply
 * take it from the front of `answers`.
 */
#include "toolkit/base/dialogs.hpp"

#include <algorithm>

namespace tk {

int ScriptedDialogs::count(const std::string& kind) const {
  return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const Shown& s) { return s.kind == kind; }));
}

// One queue serves questions, file choosers and the colour chooser alike, so answers must be
// queued in the order the dialogs will ask.
std::string ScriptedDialogs::next_answer() {
  if (answers.empty()) return "";
  std::string value = answers.front();
  answers.pop_front();
  return value;
}

void ScriptedDialogs::error(const std::string& title, const std::string& message) {
  shown.push_back({"error", title, message});
}
void ScriptedDialogs::info(const std::string& title, const std::string& message) {
  shown.push_back({"info", title, message});
}
void ScriptedDialogs::warning(const std::string& title, const std::string& message) {
  shown.push_back({"warning", title, message});
}
// Anything but the exact text "yes" counts as no, and is still used up.
bool ScriptedDialogs::ask_yes_no(const std::string& title, const std::string& message) {
  shown.push_back({"yes_no", title, message});
  return next_answer() == "yes";
}
std::string ScriptedDialogs::open_file(const FileDialogRequest& request) {
  shown.push_back({"open", request.title, request.initial_dir});
  // Kept whole, since Shown has room for just the title and folder.
  file_requests.push_back(request);
  return next_answer();
}
std::string ScriptedDialogs::save_file(const FileDialogRequest& request) {
  shown.push_back({"save", request.title, request.initial_dir});
  file_requests.push_back(request);
  return next_answer();
}
std::string ScriptedDialogs::choose_color(const std::string& initial, const std::string& title) {
  shown.push_back({"color", title, initial});
  return next_answer();
}

}  // namespace tk
