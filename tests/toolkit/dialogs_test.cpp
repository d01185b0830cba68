/*
 * Scripts two answers and asks four questions: the first two take the answers in order, and the
 * rest, with the script used up, come back as cancelled, an empty path or false.
 */
#include "toolkit/tk/dialogs.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedDialogs, AnswersInOrderAndCancelsWhenEmpty) {
  tk::ScriptedDialogs dialogs;
  dialogs.answer("yes");
  dialogs.answer("/tmp/list.csv");
  EXPECT_TRUE(dialogs.ask_yes_no("Вопрос", "?"));
  EXPECT_EQ(dialogs.open_file({"Открыть файл списка", "samples", {{"Списки", "*.csv"}}, "", ""}), "/tmp/list.csv");
  EXPECT_EQ(dialogs.open_file({"again", "", {}, "", ""}), "");
  EXPECT_FALSE(dialogs.ask_yes_no("Вопрос", "?"));
  dialogs.error("Ошибка", "x");
  EXPECT_EQ(dialogs.count("error"), 1);
  EXPECT_EQ(dialogs.count("open"), 2);
  EXPECT_EQ(dialogs.file_requests[0].initial_dir, "samples");
}

}  // namespace
