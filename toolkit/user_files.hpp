// The file dialogs of both programs' user settings files.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/base/dialogs.hpp"

namespace toolkit {

// A dialog titled `title` that opens in `folder` and shows the settings files of `extension`
// (".isf"): Tk's X11 dialog matches each pattern as written, so both letter cases are listed.
tk::FileDialogRequest user_file_request(const std::string& title, const std::string& folder,
                                        std::string_view extension);

}  // namespace toolkit
