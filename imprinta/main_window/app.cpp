/*
 * Titles the main window and runs its event loop; an exception reaching run goes to stderr and
 * gives exit code 1.
 */
#include "imprinta/main_window/app.hpp"

#include <iostream>
#include <string>

namespace imprinta {

void build_main_window(tk::Interp& interp) {
  interp.call({"wm", "title", ".", std::string("Импринтор ") + kVersion});
}

int run() {
  try {
    tk::Interp interp;
    build_main_window(interp);
    interp.main_loop();
  } catch (const std::exception& error) {
    std::cerr << error.what() << std::endl;
    return 1;
  }
  return 0;
}

}  // namespace imprinta
