/*
 * Tests the scripted dialogs and the busy wrapper around them without opening a window. The
 * scripted ones use up their answers in order and then behave as cancelled. For the wrapper, a
 * recording subclass lies inside it and notes the state of the shared busy mark at the moment a
 * call reaches it, which shows that the mark is set before the inner dialog runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/busy_dialogs.hpp"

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

// Every box of the busy dialogs holds the busy mark while it is up, and only then.
TEST(BusyDialogs, EachBoxHoldsTheBusyMarkWhileItIsUp) {
  // The inner dialogs of the wrapper. Each override notes the busy mark first and then lets the
  // scripted base class answer, so answers and records work as usual.
  struct Watching : tk::ScriptedDialogs {
    // Has to be set before the first box, since note() reads through it.
    toolkit::Busy* busy = nullptr;
    std::vector<bool> held;
    void error(const std::string& t, const std::string& m) override { note(), ScriptedDialogs::error(t, m); }
    void info(const std::string& t, const std::string& m) override { note(), ScriptedDialogs::info(t, m); }
    void warning(const std::string& t, const std::string& m) override { note(), ScriptedDialogs::warning(t, m); }
    bool ask_yes_no(const std::string& t, const std::string& m) override {
      return note(), ScriptedDialogs::ask_yes_no(t, m);
    }
    std::string open_file(const tk::FileDialogRequest& r) override { return note(), ScriptedDialogs::open_file(r); }
    std::string save_file(const tk::FileDialogRequest& r) override { return note(), ScriptedDialogs::save_file(r); }
    std::string choose_color(const std::string& i, const std::string& t) override {
      return note(), ScriptedDialogs::choose_color(i, t);
    }
    void note() { held.push_back(busy->held()); }
  };
  toolkit::Busy busy;
  Watching inner;
  inner.busy = &busy;
  // Taken by ask_yes_no, the first box below that needs an answer; the file and colour boxes after
  // it find the script empty.
  inner.answer("yes");
  toolkit::BusyDialogs dialogs(inner, busy);
  dialogs.error("Ошибка", "e");
  dialogs.info("Инфо", "i");
  dialogs.warning("W", "w");
  EXPECT_TRUE(dialogs.ask_yes_no("Q", "q"));
  dialogs.open_file({});
  dialogs.save_file({});
  dialogs.choose_color("#000000", "Выберите цвет");
  // One entry for each of the seven boxes, with the mark held in each.
  EXPECT_EQ(inner.held, std::vector<bool>(7, true));
  EXPECT_FALSE(busy.held());
  EXPECT_EQ(inner.shown.size(), 7u);
}

}  // namespace
