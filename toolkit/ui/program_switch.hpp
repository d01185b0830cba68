// The switch to the other program from its icon.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// Left click of the other program's icon: hides shared.window and starts `executable` of the
// working folder (no shell, no arguments, in the working folder). When it starts, the window is
// destroyed (no close handler, no sweep) and the call waits until it ends, so the event loop then
// returns. When it cannot start, the window comes back, the console says why and an "Ошибка" box
// names `program_name` ("Цифрон", "Импринтор"), the file and the reason.
// This copy's lock is let go before the sibling starts (so that the sibling can switch back to
// a new copy of this program), and taken again when the sibling cannot start.
void switch_to_sibling(Shared& shared, tk::Dialogs& dialogs, const std::string& executable,
                       const std::string& program_name);

}  // namespace toolkit
