// The switch to Imprinta from the icon column.
#include <ostream>

#include "cifron/main_window/app.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/platform/sibling_program.hpp"

namespace cifron {

void start_imprinta(State& state) {
  const auto folder = platform::working_dir();
  // The window leaves the screen at once; it is destroyed only once the sibling has started,
  // so that a sibling that cannot start leaves Cifron usable instead of ending it silently.
  state.interp.call({"wm", "withdraw", "."});
  state.interp.update_idletasks();
  const platform::StartedProgram imprinta = platform::start_program(folder / kImprintaExecutable, folder);
  if (!imprinta.started()) {
    state.interp.call({"wm", "deiconify", "."});
    state.console << "Не удалось запустить Импринтор: " << imprinta.reason << std::endl;
    state.dialogs.error("Ошибка", "Не удалось запустить программу Импринтор (" +
                                      (folder / kImprintaExecutable).string() + "): " + imprinta.reason + ".");
    return;
  }
  // No close handler runs (no font-cache sweep); with the main window gone the hot keys stop
  // and the event loop returns once this handler has.
  state.window.destroy();
  platform::wait_program(imprinta);
}

}  // namespace cifron
