// The switch to Imprinta from the icon column.
#include "toolkit/ui/program_switch.hpp"

#include "cifron/main_window/app.hpp"

namespace cifron {

void start_imprinta(State& state) {
  toolkit::switch_to_sibling(state.shared, state.dialogs, kImprintaExecutable, "Импринтор");
}

}  // namespace cifron
