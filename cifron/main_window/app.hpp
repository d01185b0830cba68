// Start-up of Cifron and its main window: the start-up order, the frame with its four columns
// and section frames, the eight option sections, print button and preview area, the icon
// column, the hot keys, the close handler, the switch to Imprinta, and the event loop.
#pragma once

#include <string>
#include <string_view>

#include "cifron/state.hpp"
#include "toolkit/tk/tk.hpp"

namespace cifron {

using cifron::kVersion;
// Class of the main window and send name of the application.
inline constexpr const char* kAppName = "Cifron";
// The sibling program beside ours that the switch icon starts.
inline constexpr const char* kImprintaExecutable = "imprinta";

// Builds only the main window's frame of `interp` (title "Цифрон 1.7", Tk set up as both
// programs have it); what start_up does first.
void build_main_window(tk::Interp& interp);

// Whether the crop-mark option may be ticked (composition::crop_marks_available) applied to the
// widgets: available → lb_crop and checkbutton_crop normal, crop_vopros kept; otherwise both
// disabled and crop_vopros "нет". The counts are read from their entries (a text that is no
// whole number counts as no copy, so marks are not offered over a layout nobody can read).
void apply_crop_marks_availability(State& state);

// Makes the hot-key bridge (on the GUI thread, the main window standing), whose presses run
// options::move_variable_string, and starts its listener; one console line when the display
// offers no hot keys.
void bind_hot_keys(State& state);

// Runs every start-up step before the event loop into `state` (whose interpreter has Tk):
// builds the whole window, creates and loads the settings document, registers the hot keys,
// installs the close handler, runs the update check, shows the first preview and removes the
// loading screen. Writes the start-up console lines.
void start_up(State& state);

// Left click of icon_cifron_small: hides the window and starts the sibling `imprinta` of the
// working folder (no shell, no arguments). When it starts, the main window is destroyed (no
// close handler, no sweep) and the call waits until it ends, so the event loop then returns.
// When it cannot start, the window comes back and an "Ошибка" box tells why.
void start_imprinta(State& state);

// Creates the interpreter, the Tk dialogs and the State, runs start_up and the event loop;
// returns the exit code (1 after an "Ошибка" box when the start-up fails).
int run();

}  // namespace cifron
