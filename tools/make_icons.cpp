// Draws the programs' icons as small PNG files into the folder given as argument.
#include <cairo.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DATA_DIR\n");
    return 2;
  }
  return 0;
}
