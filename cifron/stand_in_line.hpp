// The console line of a stand-in handler: its name and arguments as a call, "name(6, \"down\")"
// (texts in double quotes, numbers bare). The stand-ins of the subsystems not built yet write it
// so that the window's bindings can be followed and tested before those subsystems land.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

namespace cifron {

namespace stand_in_detail {
inline void put(std::ostringstream& out, const std::string& text) { out << '"' << text << '"'; }
inline void put(std::ostringstream& out, const char* text) { out << '"' << text << '"'; }
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
void put(std::ostringstream& out, Number number) {
  out << number;
}
}  // namespace stand_in_detail

template <typename... Args>
void stand_in_line(std::ostream& console, const char* name, const Args&... args) {
  std::ostringstream line;
  line << name << '(';
  [[maybe_unused]] const char* separator = "";
  ((line << separator, stand_in_detail::put(line, args), separator = ", "), ...);
  line << ')';
  console << line.str() << std::endl;
}

}  // namespace cifron
