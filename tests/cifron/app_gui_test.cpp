/*
 * Builds the main window on a new Tk interpreter in each test and reads its title, class and
 * translated dialog text back through Tcl commands.
 */
#include <gtest/gtest.h>

#include "cifron/main_window/app.hpp"

TEST(CifronWindow, TitleCarriesVersion) {
  tk::Interp interp;
  cifron::build_main_window(interp);
  EXPECT_EQ(interp.call({"wm", "title", "."}), "Цифрон 1.7");
}

TEST(CifronWindow, StockDialogsSpeakRussianWhateverTheLocale) {
  tk::Interp interp(true, cifron::kAppName);
  cifron::build_main_window(interp);
  EXPECT_EQ(interp.call({"winfo", "class", "."}), "Cifron");
  EXPECT_EQ(interp.call({"namespace", "eval", "::tk", "::msgcat::mc Cancel"}), "Отмена");
}
