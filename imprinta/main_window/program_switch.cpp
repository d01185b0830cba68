// The switch to Cifron from the icon column.
#include <ostream>

#include "imprinta/main_window/app.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/platform/sibling_program.hpp"

namespace imprinta {

void start_cifron(State& state) {
  const auto folder = platform::working_dir();
  // The window leaves the screen at once; it is destroyed only once the sibling has started,
  // so that a sibling that cannot start leaves Imprinta usable instead of ending it silently.
  state.interp.call({"wm", "withdraw", "."});
  state.interp.update_idletasks();
  const platform::StartedProgram cifron = platform::start_program(folder / kCifronExecutable, folder);
  if (!cifron.started()) {
    state.interp.call({"wm", "deiconify", "."});
    state.console << "Не удалось запустить Цифрон: " << cifron.reason << std::endl;
    state.dialogs.error("Ошибка", "Не удалось запустить программу Цифрон (" + (folder / kCifronExecutable).string() +
                                      "): " + cifron.reason + ".");
    return;
  }
  // No close handler runs (no font-cache sweep) and no settings are written; with the main
  // window gone the event loop returns once this handler has.
  state.window.destroy();
  platform::wait_program(cifron);
}

}  // namespace imprinta
