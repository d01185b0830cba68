// The checks of typed entries and the clipboard aids of text boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/input_rules.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

// True when `new_value` is empty or only letters of any alphabet (Unicode's alphabetic
// characters: Latin and Cyrillic both pass); false for a digit, blank, sign or invalid UTF-8.
bool validate_en_letter(std::string_view new_value);
// Registers validate_en_letter with "%P" and returns the -validatecommand value.
std::string register_vcmd_alphabet(tk::Interp& interp);
// Registers validate_digits with "%P" and stores the -validatecommand value in
// shared.vcmd_digits (use with -validate key); returns it.
std::string register_vcmd_digits(Shared& shared, tk::Interp& interp);
// Key-release check of a millimetre entry: when its text is not a finite decimal number
// written with a point, drops its last character and shows the "Ошибка" box.
void check_float(tk::Dialogs& dialogs, const tk::Widget& entry);
// Binds <KeyRelease> of `entry` to check_float.
void bind_check_float(tk::Dialogs& dialogs, const tk::Widget& entry);
// Control-key handler of a text box: while the Russian layout is active, Ctrl with the
// physical key V, C, X or A makes the box paste, copy, cut or select all, unless Tk's own
// binding already does it for this key press. Other keys and layouts: nothing.
void keys(tk::Interp& interp, const tk::Event& event);
// Makes the context menu m in `window` with its one entry "Для вставки текста нажмите: Ctrl+V".
void build_context_menu(Shared& shared, const tk::Widget& window);
// Posts shared.m at the pointer (event.root_x, root_y), then releases the menu's grab.
void do_popup(Shared& shared, const tk::Event& event);
// Binds <Control-KeyPress> of a text box to keys and <Button-3> to do_popup.
void bind_text_box_aids(Shared& shared, const tk::Widget& text_box);

}  // namespace toolkit
