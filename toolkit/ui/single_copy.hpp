// One copy of a program per working folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/errors.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// The first step of a start: takes the working folder's lock `lock_name` ("imprinta",
// "cifron"). When another running copy holds it, shows the box "Программа уже запущена."
// naming `program_name`, touches no file and returns nullopt: the program then ends. A lock
// that cannot be taken for another reason (a read-only disk) does not stop the start.
std::optional<platform::InstanceLock> claim_working_folder(const std::string& lock_name,
                                                           const std::string& program_name);
// The text of that box.
std::string already_running_message(const std::string& program_name);

}  // namespace toolkit
