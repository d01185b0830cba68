// Small widget helpers both programs' windows share: states of a group of widgets, a number
// written into an entry, the text of an entry that may be gone, clicks, section numerals.
#include "toolkit/ui/widget_helpers.hpp"

#include <string>
#include <vector>

#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/tk_setup.hpp"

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

void bind_click(const tk::Widget& widget, std::function<void()> handler) {
  widget.bind("<Button-1>", [handler = std::move(handler)](const tk::Event&) { handler(); });
}

tk::Widget make_section_numeral(Shared& shared, const tk::Widget& frame, int number, const std::string& tip,
                                const tk::Options& options) {
  tk::Options all{{"-text", std::to_string(number)}, {"-font", font_value(frame.interp(), "Candara", 34)}};
  all.insert(all.end(), options.begin(), options.end());
  tk::Widget numeral = tk::make("label", frame, "razdel_lb", all);
  bind_hint(shared, numeral, tip);
  return numeral;
}

}  // namespace toolkit
