// Small widget helpers both programs' handlers share: states of a group of widgets, a number
// written into an entry, and the text of an entry that may be gone.
#include <string>
#include <vector>

#include "toolkit/ui/widget_helpers.hpp"

namespace toolkit {

void set_state(const std::vector<tk::Widget>& widgets, const char* tk_state) {
  for (const auto& widget : widgets) widget.configure({{"-state", tk_state}});
}

void write_number(const tk::Widget& entry, int value) {
  entry.configure({{"-state", "normal"}});
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", std::to_string(value)});
}

std::string entry_text(const tk::Widget& entry) { return entry.exists() ? entry.call("get") : std::string(); }

void force_entry_text(const tk::Widget& entry, const std::string& text) {
  if (!entry.exists()) return;
  const std::string state = entry.cget("-state");
  if (state != "normal") entry.configure({{"-state", "normal"}});
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", text});
  if (state != "normal") entry.configure({{"-state", state}});
}

}  // namespace toolkit
