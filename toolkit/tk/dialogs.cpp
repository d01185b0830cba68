/*
 * Turns each dialog request into one Tk command, built as a list of words and run through
 * Interp::call, whose result text is the answer. The open and save dialogs share one word builder,
 * and the three plain notices share message_box. A command that fails in Tcl leaves these methods
 * as a TclError.
 */
#include "toolkit/tk/dialogs.hpp"

#include "toolkit/tk/tk.hpp"

namespace tk {

namespace {

// Each type becomes a two-element list of label and pattern list. Patterns are split at every
// single space, so "*.png *.gif" gives two patterns, while two spaces in a row would give an empty
// one between them.
std::string file_types_list(Interp& interp, const std::vector<FileType>& types) {
  // Build the nested Tcl list with Tcl's own list command, so no text is parsed as script.
  Args outer{"list"};
  std::vector<std::string> items;
  for (const auto& type : types) {
    std::string patterns = interp.call({"split", type.patterns, " "});
    items.push_back(interp.call({"list", type.label, patterns}));
  }
  outer.insert(outer.end(), items.begin(), items.end());
  return interp.call(outer);
}

Args file_dialog_words(Interp& interp, const std::string& command, const FileDialogRequest& request) {
  Args words{command, "-title", request.title};
  // An option is passed only when its field is filled, which leaves Tk's own default in force
  // otherwise.
  if (!request.initial_dir.empty()) {
    words.push_back("-initialdir");
    words.push_back(request.initial_dir);
  }
  if (!request.file_types.empty()) {
    words.push_back("-filetypes");
    words.push_back(file_types_list(interp, request.file_types));
  }
  if (!request.default_extension.empty()) {
    words.push_back("-defaultextension");
    words.push_back(request.default_extension);
  }
  if (!request.initial_file.empty()) {
    words.push_back("-initialfile");
    words.push_back(request.initial_file);
  }
  return words;
}

}  // namespace

void TkDialogs::message_box(const std::string& icon, const std::string& title, const std::string& message) {
  interp_.call({"tk_messageBox", "-icon", icon, "-type", "ok", "-title", title, "-message", message});
}

void TkDialogs::error(const std::string& title, const std::string& message) { message_box("error", title, message); }
void TkDialogs::info(const std::string& title, const std::string& message) { message_box("info", title, message); }
void TkDialogs::warning(const std::string& title, const std::string& message) {
  message_box("warning", title, message);
}

bool TkDialogs::ask_yes_no(const std::string& title, const std::string& message) {
  return interp_.call({"tk_messageBox", "-icon", "question", "-type", "yesno", "-title", title, "-message", message}) ==
         "yes";
}

// Returns the chosen path, or an empty string when the user cancels; the same holds for save_file
// and choose_color.
std::string TkDialogs::open_file(const FileDialogRequest& request) {
  return interp_.call(file_dialog_words(interp_, "tk_getOpenFile", request));
}

std::string TkDialogs::save_file(const FileDialogRequest& request) {
  return interp_.call(file_dialog_words(interp_, "tk_getSaveFile", request));
}

std::string TkDialogs::choose_color(const std::string& initial, const std::string& title) {
  Args words{"tk_chooseColor", "-title", title};
  if (!initial.empty()) {
    words.push_back("-initialcolor");
    words.push_back(initial);
  }
  return interp_.call(words);
}

}  // namespace tk
