// Start-up of Cifron: builds the main window and runs the event loop.
#pragma once

#include "toolkit/tk/tk.hpp"

namespace cifron {

inline constexpr const char* kVersion = "1.7";

// Builds the main window in `interp` (title "Цифрон 1.7").
void build_main_window(tk::Interp& interp);
// Creates the interpreter, builds the window and runs the event loop; returns the exit code.
int run();

}  // namespace cifron
