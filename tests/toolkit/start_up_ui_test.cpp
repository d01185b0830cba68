#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/start_up.hpp"

namespace {

// Both programs end a failed start-up alike: the cause on the error stream, one box, false.
TEST(StartUp, AFailedStepIsToldInABoxAndEndsTheStart) {
  struct Case {
    std::function<void()> step;
    std::string cause;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("нет шрифта"); }, "нет шрифта"},
      {[] { throw toolkit::UserError("Другое", "нет места"); }, "нет места"},  // its own title is not the start's
  };
  for (const Case& each : cases) {
    tk::ScriptedDialogs dialogs;
    std::ostringstream errors;
    EXPECT_FALSE(toolkit::run_start_up(dialogs, errors, each.step));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.last().kind, "error");
    EXPECT_EQ(dialogs.last().title, "Ошибка");
    EXPECT_EQ(dialogs.last().message, "Не удалось запустить программу: " + each.cause);
    EXPECT_EQ(errors.str(), each.cause + "\n");
  }
}

TEST(StartUp, StepsThatSucceedShowNothing) {
  tk::ScriptedDialogs dialogs;
  std::ostringstream errors;
  bool ran = false;
  EXPECT_TRUE(toolkit::run_start_up(dialogs, errors, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(errors.str().empty());
}

// Every error meant for the user is a UserError titled "Ошибка", whatever part threw it, so one
// catch at the handler boundary shows them all; a catch of one kind still takes only that kind.
TEST(UserError, TheDocumentFileSettingsAndTextErrorsAreUserErrors) {
  const auto caught = [](const std::function<void()>& thrower) {
    try {
      thrower();
    } catch (const toolkit::UserError& error) {
      return std::string(error.title) + "|" + error.what();
    }
    return std::string("not caught");
  };
  EXPECT_EQ(caught([] { throw doc::PdfError("pdf"); }), "Ошибка|pdf");
  EXPECT_EQ(caught([] { throw doc::RasterError(doc::RasterFailure::file, "raster"); }), "Ошибка|raster");
  EXPECT_EQ(caught([] { throw platform::FileError(2, "file"); }), "Ошибка|file");
  EXPECT_EQ(caught([] { throw toolkit::SettingsReadError("settings", 0); }), "Ошибка|settings");
  EXPECT_EQ(caught([] { text::decode_cp1251("\x98"); }), "Ошибка|Недопустимый байт 0x98 в позиции 0");
  EXPECT_THROW(
      {
        try {
          throw toolkit::UserError("plain");
        } catch (const doc::PdfError&) {
        }
      },
      toolkit::UserError);
}

}  // namespace
