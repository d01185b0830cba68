// The start of both programs' windows, caught alike: what fails is told in a box.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/window_only.hpp"

namespace toolkit {

// The box of a start-up that failed: "Не удалось запустить программу: <cause>".
std::string start_up_failure_message(const std::string& cause);

// Makes the working folders (platform::ensure_dirs). A failure is told in an "Ошибка" box and
// the program still starts: the step that needs the folder reports it again.
void ensure_dirs_or_tell(tk::Dialogs& dialogs);

// Runs the start-up steps of the main window. A step that throws leaves nothing of the window
// to trust: the cause goes to `errors` and to an "Ошибка" box, and false tells the caller to end.
bool run_start_up(tk::Dialogs& dialogs, std::ostream& errors, const std::function<void()>& steps);

}  // namespace toolkit
