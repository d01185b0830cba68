/*
 * Builds the main window and checks the version in its title.
 */
#include "imprinta/main_window/app.hpp"

#include <gtest/gtest.h>

TEST(ImprintaWindow, TitleCarriesVersion) {
  tk::Interp interp;
  imprinta::build_main_window(interp);
  EXPECT_EQ(interp.call({"wm", "title", "."}), "Импринтор 1.7");
}
