// The switch to Cifron from the icon column.
#include "toolkit/ui/program_switch.hpp"

#include "imprinta/main_window/app.hpp"

namespace imprinta {

void start_cifron(State& state) {
  toolkit::switch_to_sibling(state.shared, state.dialogs, kCifronExecutable, "Цифрон");
}

}  // namespace imprinta
