// The switch from one program to the other from the icon column.
#include "toolkit/ui/program_switch.hpp"

#include <ostream>

#include "toolkit/platform/paths.hpp"
#include "toolkit/platform/sibling_program.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

void switch_to_sibling(Shared& shared, tk::Dialogs& dialogs, const std::string& executable,
                       const std::string& program_name) {
  tk::Interp& interp = shared.window.interp();
  const auto folder = platform::working_dir();
  // The window leaves the screen at once; it is destroyed only once the sibling has started,
  // so that a sibling that cannot start leaves this program usable instead of ending it silently.
  interp.call({"wm", "withdraw", shared.window.path()});
  interp.update_idletasks();
  // The sibling may switch back: the new copy of this program must find the folder free.
  const bool held = shared.instance_lock.held();
  shared.instance_lock.release();
  const platform::StartedProgram sibling = platform::start_program(folder / executable, folder);
  if (!sibling.started()) {
    if (held) shared.instance_lock.reacquire();
    interp.call({"wm", "deiconify", shared.window.path()});
    *shared.console << "Не удалось запустить " << program_name << ": " << sibling.reason << std::endl;
    dialogs.error("Ошибка", "Не удалось запустить программу " + program_name + " (" + (folder / executable).string() +
                                "): " + sibling.reason + ".");
    return;
  }
  // No close handler runs (no font-cache sweep, nothing written); with the main window gone the
  // event loop returns once this handler has.
  shared.window.destroy();
  platform::wait_program(sibling);
}

}  // namespace toolkit
