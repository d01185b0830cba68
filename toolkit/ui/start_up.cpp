/*
 * Runs start-up work and turns a std::exception from it into an error box; a failed folder step
 * lets the start go on, while failed window steps return false.
 */
#include "toolkit/ui/start_up.hpp"

#include <exception>

#include "toolkit/base/errors.hpp"
#include "toolkit/platform/paths.hpp"

namespace toolkit {

std::string start_up_failure_message(const std::string& cause) { return "Не удалось запустить программу: " + cause; }

void ensure_dirs_or_tell(tk::Dialogs& dialogs) {
  try {
    platform::ensure_dirs();
  } catch (const std::exception& error) {
    dialogs.error(UserError::kErrorTitle, error.what());
  }
}

bool run_start_up(tk::Dialogs& dialogs, std::ostream& errors, const std::function<void()>& steps) {
  try {
    steps();
    return true;
  } catch (const std::exception& error) {
    // Written before the box, so the cause is on record even if showing the box throws.
    errors << error.what() << std::endl;
    dialogs.error(UserError::kErrorTitle, start_up_failure_message(error.what()));
    return false;
  }
}

}  // namespace toolkit
