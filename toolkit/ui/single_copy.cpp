// One running copy of each program per working folder: the lock taken first at start-up, and
// the box of a second copy that finds it taken.
#include "toolkit/ui/single_copy.hpp"

#include <exception>
#include <iostream>

#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace toolkit {

std::string already_running_message(const std::string& program_name) {
  return "Программа уже запущена.\n\n" + program_name + " уже работает из папки «" + platform::working_dir().string() +
         "». Перейдите в её окно: две копии одной программы в одной папке мешали бы друг другу.";
}

std::optional<platform::InstanceLock> claim_working_folder(const std::string& lock_name,
                                                           const std::string& program_name) {
  platform::InstanceLock lock = platform::InstanceLock::acquire(platform::working_dir(), lock_name);
  if (lock.state() != platform::InstanceLock::State::taken) return lock;
  std::cerr << "Программа уже запущена: " << program_name << std::endl;
  try {
    tk::Interp interp(true);
    interp.call({"wm", "withdraw", "."});
    prepare_tk(interp);
    tk::TkDialogs(interp).error(program_name, already_running_message(program_name));
  } catch (const std::exception& error) {
    // Without a display the console line above is all there is.
    std::cerr << error.what() << std::endl;
  }
  return std::nullopt;
}

}  // namespace toolkit
