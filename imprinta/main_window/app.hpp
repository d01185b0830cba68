// Start-up of Imprinta and its main window: the geometry rule, the frame with its four
// columns and section frames, the page, template, list, fixed-text, print-button and preview
// widgets, the icon column, the switch to Cifron, and the event loop.
#pragma once

#include <string>

#include "imprinta/state.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/ui/tk_setup.hpp"
#include "toolkit/version.hpp"

namespace imprinta {

inline constexpr const char* kVersion = toolkit::kVersion;
// Class of the main window and send name of the application.
inline constexpr const char* kAppName = "Imprinta";
// The sibling program beside ours that the other-program icon starts.
inline constexpr const char* kCifronExecutable = "cifron";
// Text of the loading screen during start-up.
inline constexpr const char* kStartUpLoadingText = "Подождите, идет загрузка программы...";

// The window size the screen width gives (shared with Cifron through the toolkit).
using toolkit::window_geometry;
using toolkit::WindowGeometry;

// Runs every start-up step before the event loop into `state` (whose interpreter has Tk):
// builds the whole window, loads the settings document, installs the close handler, runs
// the update check and removes the loading screen. Writes the start-up console lines.
void start_up(State& state);

// Left click of icon_cifron_small: hides the window and starts the sibling `cifron` of the
// working folder (no shell, no arguments, in the working folder). When it starts, the main
// window is destroyed (no close handler, no settings written) and the call waits until the
// sibling ends, so the event loop then returns. When it cannot start, the window comes back
// and an "Ошибка" box tells why.
void start_cifron(State& state);

// Creates the interpreter, the Tk dialogs and the State, runs start_up and the event loop;
// returns the exit code.
int run();

}  // namespace imprinta
