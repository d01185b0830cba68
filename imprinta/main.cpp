/*
 * Hands control to imprinta::run and returns its result as exit code.
 */
#include "imprinta/main_window/app.hpp"

int main() { return imprinta::run(); }
