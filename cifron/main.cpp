/*
 * Hands control to cifron::run, whose result becomes the process exit code.
 */
#include "cifron/main_window/app.hpp"

int main() { return cifron::run(); }
