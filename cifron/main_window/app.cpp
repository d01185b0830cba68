/*
 * Prepares Tk before titling the root window, then stays in the event loop until it returns; a
 * standard exception goes to stderr and gives exit code 1.
 */
#include "cifron/main_window/app.hpp"

#include <iostream>
#include <string>

#include "toolkit/toolkit.hpp"

namespace cifron {

void build_main_window(tk::Interp& interp) {
  toolkit::prepare_tk(interp);
  interp.call({"wm", "title", ".", std::string("Цифрон ") + kVersion});
}

int run() {
  try {
    tk::Interp interp(true, kAppName);
    build_main_window(interp);
    interp.main_loop();
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace cifron
