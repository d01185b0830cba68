/*
 * Sets up the state the handlers share and ends it: the constructor ties the main window's widget
 * references and the console to the toolkit's shared block, then creates the named Tcl variables,
 * and the destructor withdraws a count rule still waiting in the interpreter.
 */
#include "cifron/state.hpp"

#include <stdexcept>
#include <utility>

#include "cifron/main_window/toolkit_layout.hpp"

namespace cifron {

const tk::Widget& PositionTab::operator[](int num) const {
  // Index 0, the title, is refused too, since it has no widget; 9 is the last valid index and
  // reads entries[8].
  if (num < 1 || num > static_cast<int>(entries.size())) {
    throw std::out_of_range("list_variable_position_tab has no entry " + std::to_string(num));
  }
  return entries[static_cast<std::size_t>(num - 1)];
}

// Members initialise in declaration order, so busy and shared must stay declared before dialogs
// and the four references that use them.
State::State(tk::Interp& interp_in, tk::Dialogs& dialogs_in, std::ostream& console_in)
    : interp(interp_in),
      dialogs(dialogs_in, busy),
      console(console_in),
      super_main_frame(shared.super_main_frame),
      sec(shared.sec),
      my_canvas(shared.my_canvas),
      second_frame(shared.second_frame) {
  shared.layout = toolkit_layout();
  shared.console = &console;
  // Bound Tcl variables carry the documented names; the yes/no ones start as "".
  selected_font_var = tk::Var(interp, "selected_font_var", "Ничего не выбрано");
  // Each pair holds the member's address, so the assignment below replaces the State's own handle.
  for (auto [var, name] : {std::pair{&maket_vopros, "maket_vopros"},
                           {&duplicat_vopros, "duplicat_vopros"},
                           {&type_numeration_vopros, "type_numeration_vopros"},
                           {&group_vopros, "group_vopros"},
                           {&number_copy_vopros, "number_copy_vopros"},
                           {&seriya_vopros, "seriya_vopros"},
                           {&crop_vopros, "crop_vopros"},
                           {&number_posX_mm, "number_posX_mm"},
                           {&number_posY_mm, "number_posY_mm"},
                           {&seriya_posX_mm, "seriya_posX_mm"},
                           {&seriya_posY_mm, "seriya_posY_mm"},
                           {&mode_preview, "mode_preview"}}) {
    *var = tk::Var(interp, name, "");
  }
}

// Calls through the interp reference, so the interpreter must outlive the State.
State::~State() {
  // A pending count rule must not run over a State that is gone.
  if (!count_rule_after.empty()) interp.try_call({"after", "cancel", count_rule_after});
}

}  // namespace cifron
