// Start-up of Cifron: builds the main window and runs the event loop.
#pragma once

#include "toolkit/tk/tk.hpp"

namespace cifron {

inline constexpr const char* kVersion = "1.7";
// Class of the main window and send name of the application.
inline constexpr const char* kAppName = "Cifron";

// Builds the main window in `interp` (title "Цифрон 1.7"), with Tk set up as both programs
// have it (Russian stock dialogs, the layout's fonts).
void build_main_window(tk::Interp& interp);
// Creates the interpreter, builds the window and runs the event loop; returns the exit code.
int run();

}  // namespace cifron
