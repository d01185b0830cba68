// Small helpers over widgets: states, entry texts.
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

// Binds a left click of `widget` to `handler`.
void bind_click(const tk::Widget& widget, std::function<void()> handler);
// A section's numeral: the label "razdel_lb" in `frame` showing `number` in Candara 34, with
// `options` added, and the hint `tip`.
tk::Widget make_section_numeral(Shared& shared, const tk::Widget& frame, int number, const std::string& tip,
                                const tk::Options& options = {});
// Gives every widget of `widgets` the Tk state `tk_state` ("normal", "disabled", "readonly").
void set_state(const std::vector<tk::Widget>& widgets, const char* tk_state);
// Writes a number into an entry, which must be enabled for it: a disabled entry ignores
// writes, so the entry is left enabled.
void write_number(const tk::Widget& entry, int value);
// The text of an entry or combobox; "" when the widget is gone (a window being torn down).
std::string entry_text(const tk::Widget& entry);
// Replaces the whole text of an entry whatever its state: a disabled entry ignores writes, so
// it is opened for the write and given its state back. Nothing when the entry is gone.
void force_entry_text(const tk::Widget& entry, const std::string& text);

}  // namespace toolkit
