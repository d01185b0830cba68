// The text rows on the real window under Xvfb: the fixed rows as start-up builds them, the
// variable zone as the list reader builds it, the alignment picks and the position arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
#include "imprinta/text_rows/window_handlers.hpp"
#include "support/imprinta_window_test.hpp"
#include "tests/support/tk_focus.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

using nlohmann::json;
namespace tr = imprinta::text_rows;

// Every preview refresh runs the production in sample mode, which writes this line once when
// it succeeds; one that fails (an emptied position) shows an "Ошибка" box instead.
constexpr const char* kRefreshLine = "Создан превью";
constexpr const char* kFailedRefreshLine = "Превью не обновлено: ";

json font_record(const std::string& name = "Arial", const json& size = "16", const std::string& colour = "#000000",
                 const json& item4 = "data\\arial.ttf", const json& item5 = 0) {
  return json::array({name, size, "(0, 0, 0)", colour, item4, item5, "6"});
}

json block_record(const std::string& title, const std::string& word, const json& x, const json& y,
                  const json& font = font_record()) {
  return json::array({title, word, x, y, font});
}

// A settings document whose section 5 holds `rows`; the zone reads nothing else of it.
json document_with_section5(const std::vector<json>& rows) {
  json section = json::array({"Настройки 5-го раздела"});
  for (const json& row : rows) section.push_back(row);
  return json::array(
      {json::array({"Настройки", "1.7"}), json::array(), json::array(), json::array(), json::array(), section});
}

// What a row shows, to compare before and after a handler.
struct RowView {
  std::string word, x, x_state, y, code;
  bool operator==(const RowView&) const = default;
};

class TextRows : public testing_support::ImprintaWindowTest {
 protected:
  // Refreshes that drew the preview, and those that could not and said why on the console.
  int refreshes() {
    const auto lines = testing_support::lines_of(console_.str());
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line == kRefreshLine || line.rfind(kFailedRefreshLine, 0) == 0;
    }));
  }

  // What read_csv does around the zone: a new empty section frame, the header split, the
  // zone, then the column titles in column 1.
  void read_list(const std::vector<std::string>& titles) {
    imprinta::State& s = state();
    if (s.variable_parametr_frame.valid() && s.variable_parametr_frame.exists()) s.variable_parametr_frame.destroy();
    s.variable_parametr_frame =
        tk::make("frame", s.frame_main, "variable_parametr_frame", {{"-padx", "10"}, {"-pady", "5"}});
    s.variable_parametr_frame.grid({{"-row", std::to_string(s.r2)}, {"-column", "0"}, {"-sticky", "we"}});
    s.first_line_csv = titles;
    s.total_variable_parametrs = static_cast<int>(titles.size());
    tr::create_variable_zone(s);
    for (int i = 1; i <= std::min(s.total_variable_parametrs, 5); ++i) {
      tk::make("label", s.variable_parametr_frame, "column_title_" + std::to_string(i),
               {{"-text", titles[static_cast<std::size_t>(i - 1)]}, {"-width", "13"}})
          .grid({{"-row", std::to_string(i)}, {"-column", "1"}, {"-sticky", "we"}, {"-padx", "12"}});
    }
    interp().update();
  }

  static std::vector<std::string> columns(int count) {
    std::vector<std::string> titles;
    for (int i = 1; i <= count; ++i) titles.push_back("Поле " + std::to_string(i));
    return titles;
  }

  // Text block n's combo box, X and Y entries and code.
  tk::Widget combobox(int n) {
    return n <= 4 ? state().fixed_row(n).align_combobox : state().variable_row(n - 4).align_combobox;
  }
  tk::Widget x_entry(int n) { return n <= 4 ? state().fixed_row(n).tabX_tf : state().variable_row(n - 4).tabX_tf; }
  tk::Widget y_entry(int n) { return n <= 4 ? state().fixed_row(n).tabY_tf : state().variable_row(n - 4).tabY_tf; }

  RowView view(int n) {
    return {combobox(n).call("get"), x_entry(n).call("get"), x_entry(n).cget("-state"), y_entry(n).call("get"),
            state().align_code(n)};
  }

  // The user picks word `index` in the row's combo box.
  void pick(int n, int index) {
    combobox(n).call("current", {std::to_string(index)});
    interp().call({"event", "generate", combobox(n).path(), "<<ComboboxSelected>>"});
  }

  static void set_text(const tk::Widget& entry, const std::string& text) {
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
  }

  int line_variable_count() {
    int count = 0;
    std::vector<std::string> paths;
    testing_support::collect_widgets(interp(), state().frame_main.path(), paths);
    for (const auto& path : paths) count += tk::Widget(interp(), path).name() == "line_variable" ? 1 : 0;
    return count;
  }
};

// ---------------------------------------------------------------- fixed rows

TEST_F(TextRows, FixedRowsAfterStartUpAreCentredWithTheirHeaders) {
  start();
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(view(n), (RowView{"По центру", "0", "disabled", std::to_string(10 * n), "C"})) << "row " << n;
    EXPECT_EQ(state().fixed_row(n).tabX_mm.get(), "0");
    EXPECT_EQ(state().fixed_row(n).tabY_mm.get(), std::to_string(10 * n));
    // A disabled entry takes no insertion: the centred X stays "0".
    x_entry(n).call("insert", {"end", "5"});
    EXPECT_EQ(x_entry(n).call("get"), "0");
  }
  const std::map<int, std::pair<std::string, std::string>> headers = {{2, {"Выравнивание", "13"}},
                                                                      {3, {"Отступ по Y, мм", "13"}},
                                                                      {4, {"Отступ по X, мм", "13"}},
                                                                      {5, {"Шрифт", "15"}}};
  for (const auto& [column, header] : headers) {
    const tk::Widget label(interp(), find("fixed_parametr_frame.fixed_column_name_" + std::to_string(column)));
    ASSERT_TRUE(label.exists()) << column;
    EXPECT_EQ(label.cget("-text"), header.first);
    EXPECT_EQ(label.cget("-font"), "Arial 10 bold");
    // The documented characters, or more where the text needs them: the header is read whole.
    const int chars = tk::to_int(label.cget("-width"));
    EXPECT_GE(chars, tk::to_int(header.second)) << header.first;
    EXPECT_GE(chars * tk::to_int(interp().call({"font", "measure", "Arial 10 bold", "0"})),
              tk::to_int(interp().call({"font", "measure", "Arial 10 bold", header.first})))
        << header.first;
    const auto grid = label.grid_info();
    EXPECT_EQ(grid.at("-row"), "2");
    EXPECT_EQ(grid.at("-column"), std::to_string(column));
    EXPECT_EQ(grid.at("-sticky"), "ew");
    EXPECT_EQ(grid.at("-padx"), "10");
  }
  // No variable row, no separator for section 5 before a list is read.
  EXPECT_EQ(state().variable_zone, "off");
  EXPECT_EQ(line_variable_count(), 0);
  EXPECT_TRUE(state().list_variable_position_tab.empty());
}

// ---------------------------------------------------------------- variable zone

TEST_F(TextRows, VariableZoneForListsOfOneThreeSevenThenTwoColumns) {
  start();
  state().settings_all = document_with_section5({
      block_record("Фамилия", "Произвольное", "25", "55"),
      block_record("Имя", "По центру", "12", "65"),   // centred: shows "0", not the stored 12
      block_record("Класс", "по центру", "7", "75"),  // not the exact word: free
      block_record("НЕ ВЫБРАН", "По центру", "0", "80"),
      block_record("НЕ ВЫБРАН", "Произвольное", 3, 90.5),  // numbers are shown as text
  });
  const std::vector<RowView> stored = {
      {"Произвольное", "25", "normal", "55", "L"},  {"По центру", "0", "disabled", "65", "C"},
      {"Произвольное", "7", "normal", "75", "L"},   {"По центру", "0", "disabled", "80", "C"},
      {"Произвольное", "3", "normal", "90.5", "L"},
  };
  struct Case {
    int columns;
    int rows;
  };
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{7, 5}, Case{2, 2}}) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns");
    const int before = refreshes();
    read_list(columns(c.columns));
    EXPECT_EQ(refreshes(), before) << "the build itself refreshes no preview";
    EXPECT_EQ(state().variable_zone, "on");
    EXPECT_EQ(line_variable_count(), 1);
    EXPECT_EQ(interp().call({"grid", "slaves", state().frame_main.path(), "-row", "12"}), state().line_variable.path());
    EXPECT_EQ(state().line_variable.cget("-background"), "red");
    EXPECT_EQ(state().line_variable.cget("-width"), "710");

    const tk::Widget numeral(interp(), state().variable_parametr_frame.child_path("razdel_lb"));
    ASSERT_TRUE(numeral.exists());
    EXPECT_EQ(numeral.cget("-text"), "5");
    EXPECT_EQ(numeral.cget("-font"), "Candara 34");
    EXPECT_EQ(hint_of(numeral.path()),
              "Раздел 5 \nПЕРЕМЕННЫЙ ТЕКСТ \n\nВ этом разделе вы можете настроить вид и положение переменного текста.");
    for (int column = 2; column <= 5; ++column) {
      const tk::Widget header(
          interp(), state().variable_parametr_frame.child_path("fixed_column_name_" + std::to_string(column)));
      ASSERT_TRUE(header.exists()) << column;
      EXPECT_EQ(header.grid_info().at("-row"), "0");
    }

    const auto& tab = state().list_variable_position_tab;
    ASSERT_EQ(tab.size(), static_cast<std::size_t>(2 * c.rows + 1));
    EXPECT_FALSE(tab[0].valid());
    for (int k = 1; k <= 5; ++k) {
      const imprinta::VariableRow& row = state().variable_row(k);
      if (k > c.rows) {
        // The rows of an earlier build died with its frame; no handle to them is left.
        EXPECT_FALSE(row.align_combobox.valid()) << "row " << k;
        EXPECT_FALSE(row.tabX_tf.valid()) << "row " << k;
        EXPECT_FALSE(row.tabY_tf.valid()) << "row " << k;
        EXPECT_FALSE(row.font_button.valid()) << "row " << k;
        EXPECT_FALSE(row.color_label.valid()) << "row " << k;
        EXPECT_EQ(find("variable_side_move_lb_" + std::to_string(k) + "_1"), "") << "no arrows for row " << k;
        continue;
      }
      ASSERT_TRUE(row.align_combobox.exists()) << "row " << k;
      EXPECT_EQ(view(k + 4), stored[static_cast<std::size_t>(k - 1)]) << "row " << k;
      EXPECT_EQ(row.tabX_mm.get(), stored[static_cast<std::size_t>(k - 1)].x);
      EXPECT_EQ(row.tabY_mm.get(), stored[static_cast<std::size_t>(k - 1)].y);
      EXPECT_EQ(tab[static_cast<std::size_t>(2 * k - 1)].path(), row.tabY_tf.path());
      EXPECT_EQ(tab[static_cast<std::size_t>(2 * k)].path(), row.tabX_tf.path());
      EXPECT_EQ(row.align_combobox.cget("-values"), "Произвольное {По центру}");
      EXPECT_EQ(row.align_combobox.cget("-state"), "readonly");
      EXPECT_EQ(row.align_combobox.grid_info().at("-padx"), k == 1 ? "10" : "5");
      EXPECT_EQ(row.tabY_tf.grid_info().at("-pady"), k == 1 ? "0" : "5");
      EXPECT_EQ(row.tabX_tf.grid_info().at("-pady"), "5");
      EXPECT_EQ(row.font_button.cget("-text"), "16, Arial");
      const std::string up = find("variable_side_move_lb_" + std::to_string(k) + "_1");
      EXPECT_EQ(hint_of(up), k == 1 ? "Сдвинуть текст вверх на 1 мм." : "Сдвинуть текст вверх.");
    }
  }
}

TEST_F(TextRows, VariableRowsWithoutStoredRowsTakeTheDefaultsAndTheFontRecords) {
  start();
  state().settings_all = nlohmann::json::array();  // a document without stored rows
  *state().font_list[6] = font_record("Times New Roman", 12, "#ff0000");
  read_list(columns(3));
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(view(k + 4), (RowView{"По центру", "0", "disabled", std::to_string(40 + 10 * k), "C"})) << k;
  EXPECT_EQ(state().font_button(5).cget("-text"), "16, Arial");
  // The toolkit's default family is the family of the default font.
  const std::string family = interp().call({"font", "actual", "TkDefaultFont", "-family"});
  EXPECT_EQ(state().font_button(5).cget("-font"), interp().call({"list", family, "9", "normal", "roman"}));
  EXPECT_EQ(state().font_button(6).cget("-text"), "12, Times New Roman");
  EXPECT_EQ(state().color_label(6).cget("-text"), "  ■");
  EXPECT_EQ(state().color_label(6).cget("-foreground"), "#ff0000");

  // A stored record with the flag 1 in item 5 gives an italic button; a path in item 4 never bold.
  state().settings_all = document_with_section5({
      block_record("А", "По центру", "0", "50", font_record("Arial", "16", "#000000", "data\\arial.ttf", 1)),
      block_record("Б", "По центру", "0", "60", font_record("Arial", "16", "#000000", 1, 0)),
  });
  read_list(columns(2));
  EXPECT_EQ(state().font_button(5).cget("-font"), interp().call({"list", family, "9", "normal", "italic"}));
  EXPECT_EQ(state().font_button(6).cget("-font"), interp().call({"list", family, "9", "bold", "roman"}));
  EXPECT_EQ(state().font_width, "bold");  // the program-wide words as the last row set them
  EXPECT_EQ(state().font_slant, "roman");
}

TEST_F(TextRows, SeparatorStaysSingleWhateverTheFlagSays) {
  start();
  read_list(columns(2));
  ASSERT_EQ(line_variable_count(), 1);
  // Choosing another list takes the line away and sets the flag back: the next build draws it.
  state().line_variable.destroy();
  state().variable_zone = "off";
  read_list(columns(4));
  EXPECT_EQ(line_variable_count(), 1);
  // A flag out of step with the line draws no second one.
  state().variable_zone = "off";
  read_list(columns(1));
  EXPECT_EQ(line_variable_count(), 1);
  EXPECT_EQ(state().variable_zone, "on");
}

TEST_F(TextRows, ListWithoutColumnsBuildsNoRowAndKeepsNoOldEntry) {
  start();
  read_list(columns(3));
  read_list({});
  EXPECT_TRUE(tk::Widget(interp(), state().variable_parametr_frame.child_path("razdel_lb")).exists());
  EXPECT_TRUE(tk::Widget(interp(), state().variable_parametr_frame.child_path("fixed_column_name_5")).exists());
  EXPECT_EQ(state().list_variable_position_tab.size(), 1u);
  EXPECT_FALSE(state().variable_row(1).align_combobox.valid());
  EXPECT_EQ(line_variable_count(), 1);
}

TEST_F(TextRows, VariableEntriesRefreshOnReturnAndCheckTheirText) {
  start();
  read_list(columns(2));
  for (const tk::Widget& entry : {state().variable_row(2).tabX_tf, state().variable_row(2).tabY_tf}) {
    const int before = refreshes();
    testing_support::focus_and_wait(interp(), entry.path());
    interp().call({"event", "generate", entry.path(), "<Return>"});
    EXPECT_EQ(refreshes(), before + 1) << entry.path();
  }
  // The key check drops the last character of a text that is no number and says why.
  set_text(state().variable_row(1).tabY_tf, "12,");
  testing_support::focus_and_wait(interp(), state().variable_row(1).tabY_tf.path());
  interp().call({"event", "generate", state().variable_row(1).tabY_tf.path(), "<KeyRelease>"});
  EXPECT_EQ(state().variable_row(1).tabY_tf.call("get"), "12");
  ASSERT_EQ(dialogs_.count("error"), 1);
  EXPECT_EQ(dialogs_.last().message, "Здесь можно вводить только цифры. \nВместо запятой используйте точку.");
  // Font button and colour mark open the dialog of their own block.
  EXPECT_NE(state().font_button(6).cget("-command"), "");
  EXPECT_NE(interp().call({"bind", state().color_label(6).path(), "<Button-1>"}), "");
}

TEST_F(TextRows, TabGoesComboBoxXEntryYEntryFontButton) {
  start();
  state().settings_all = document_with_section5({block_record("А", "Произвольное", "0", "50")});
  read_list(columns(2));  // row 1 free, row 2 centred
  const auto next = [&](const tk::Widget& widget) { return interp().call({"tk_focusNext", widget.path()}); };
  EXPECT_EQ(next(state().variable_row(1).align_combobox), state().variable_row(1).tabX_tf.path());
  EXPECT_EQ(next(state().variable_row(1).tabX_tf), state().variable_row(1).tabY_tf.path());
  EXPECT_EQ(next(state().variable_row(1).tabY_tf), state().font_button(5).path());
  // The disabled X entry of a centred row is skipped.
  EXPECT_EQ(next(state().variable_row(2).align_combobox), state().variable_row(2).tabY_tf.path());
}

// ---------------------------------------------------------------- alignment picks

TEST_F(TextRows, EachPickSetsItsRowAloneAndRefreshesOnce) {
  start();
  read_list(columns(5));
  constexpr int kFree = 0, kCentred = 1;
  struct Step {
    const char* typed;  // X typed before the pick (into a free row); nullptr: nothing typed
    int pick;
    RowView after;                  // without the row's Y, which no pick touches
    bool through_variable = false;  // `typed` goes into the text variable, as the settings loader writes
  };
  const std::vector<Step> steps = {
      {nullptr, kFree, {"Произвольное", "0", "normal", "", "L"}},
      {"25", kCentred, {"По центру", "0", "disabled", "", "C"}},
      // The earlier 25 does not come back.
      {nullptr, kFree, {"Произвольное", "0", "normal", "", "L"}},
      {"12.5", kFree, {"Произвольное", "12.5", "normal", "", "L"}},
      {nullptr, kCentred, {"По центру", "0", "disabled", "", "C"}},
      // Picking the word already shown works all the same.
      {nullptr, kCentred, {"По центру", "0", "disabled", "", "C"}},
      {nullptr, kFree, {"Произвольное", "0", "normal", "", "L"}},
      {"", kFree, {"Произвольное", "", "normal", "", "L"}},
      {"", kCentred, {"По центру", "0", "disabled", "", "C"}},
      // A centred row whose variable got another X behind the greyed entry reads "0" again.
      {"12", kCentred, {"По центру", "0", "disabled", "", "C"}, true},
  };
  for (int n = 1; n <= 9; ++n) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE("block " + std::to_string(n) + ", step " + std::to_string(i));
      const tk::Var x_var = n <= 4 ? state().fixed_row(n).tabX_mm : state().variable_row(n - 4).tabX_mm;
      if (step.typed != nullptr && step.through_variable) x_var.set(step.typed);
      if (step.typed != nullptr && !step.through_variable) set_text(x_entry(n), step.typed);
      std::vector<RowView> others;
      for (int other = 1; other <= 9; ++other) others.push_back(view(other));
      state().mode = "print";
      const int before = refreshes();
      pick(n, step.pick);
      EXPECT_EQ(refreshes(), before + 1);
      EXPECT_EQ(state().mode, "sample");
      RowView expected = step.after;
      expected.y = others[static_cast<std::size_t>(n - 1)].y;
      EXPECT_EQ(view(n), expected);
      EXPECT_EQ(x_var.get(), expected.x) << "the text variable follows the entry";
      for (int other = 1; other <= 9; ++other) {
        if (other == n) continue;
        EXPECT_EQ(view(other), others[static_cast<std::size_t>(other - 1)]) << "block " << other;
      }
    }
  }
}

TEST_F(TextRows, RebuiltRowIsPickedThroughItsNewWidgets) {
  start();
  read_list(columns(3));
  read_list(columns(1));
  const int before = refreshes();
  pick(5, 0);
  EXPECT_EQ(view(5).code, "L");
  EXPECT_EQ(refreshes(), before + 1);
  // A row that is gone is not touched: its handler finds no widgets and does nothing.
  tr::variable_align_combobox_3_changed(state());
  EXPECT_EQ(refreshes(), before + 1);
}

// ---------------------------------------------------------------- position arrows

TEST_F(TextRows, EachArrowStepsOnlyItsOwnEntryAndRefreshesOnce) {
  start();
  read_list(columns(5));
  for (int n = 1; n <= 9; ++n) pick(n, 0);  // free rows: every X entry takes the step
  for (int n = 1; n <= 9; ++n) {
    set_text(y_entry(n), std::to_string(100 + n));
    set_text(x_entry(n), std::to_string(200 + n) + ".5");
  }
  struct Arrow {
    int label;  // 1 "↑", 2 "↓", 3 "←", 4 "→"
    bool moves_x;
    int delta;
  };
  for (int n = 1; n <= 9; ++n) {
    const bool fixed = n <= 4;
    const int row = fixed ? n : n - 4;
    for (const Arrow arrow : {Arrow{1, false, -1}, Arrow{2, false, 1}, Arrow{3, true, -1}, Arrow{4, true, 1}}) {
      const std::string name = std::string(fixed ? "fixed" : "variable") + "_side_move_lb_" + std::to_string(row) +
                               "_" + std::to_string(arrow.label);
      SCOPED_TRACE(name);
      const std::string path = find(name);
      ASSERT_NE(path, "");
      std::vector<std::pair<std::string, std::string>> before;
      for (int other = 1; other <= 9; ++other)
        before.push_back({y_entry(other).call("get"), x_entry(other).call("get")});
      const int refreshed = refreshes();
      click(path);
      EXPECT_EQ(refreshes(), refreshed + 1);
      for (int other = 1; other <= 9; ++other) {
        auto expected = before[static_cast<std::size_t>(other - 1)];
        if (other == n && arrow.moves_x) expected.second = std::to_string(200 + n + arrow.delta) + ".5";
        if (other == n && !arrow.moves_x) expected.first = std::to_string(100 + n + arrow.delta);
        EXPECT_EQ(y_entry(other).call("get"), expected.first) << "Y of block " << other;
        EXPECT_EQ(x_entry(other).call("get"), expected.second) << "X of block " << other;
      }
      // Put the entry back for the next arrow of the row.
      set_text(y_entry(n), std::to_string(100 + n));
      set_text(x_entry(n), std::to_string(200 + n) + ".5");
    }
  }
}

TEST_F(TextRows, ArrowStepThroughTheEntry) {
  start();
  read_list(columns(1));
  pick(5, 0);
  struct Case {
    std::string text;
    const char* side;
    bool on_x;
    std::string after;
    bool refreshed;
  };
  const std::vector<Case> cases = {
      {"12", "up", false, "11", true},
      {"12", "down", false, "13", true},
      {"0", "up", false, "0", true},
      {"-3", "left", true, "-3", true},
      {"-3", "right", true, "-2", true},
      {"5.", "right", true, "6.0", true},
      {"2.3", "up", false, "1.2999999999999998", true},
      {"1.5e3", "down", false, "1501.0", true},
      {"007", "down", false, "8", true},
      {"1e3", "down", false, "1e3", false},
      {"", "down", false, "", false},
      {"12,5", "right", true, "12,5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.side);
    const tk::Widget entry = c.on_x ? state().variable_row(1).tabX_tf : state().variable_row(1).tabY_tf;
    set_text(entry, c.text);
    const int before = refreshes();
    tr::move_variable_string(state(), c.on_x ? 2 : 1, c.side);
    EXPECT_EQ(entry.call("get"), c.after);
    EXPECT_EQ((c.on_x ? state().variable_row(1).tabX_mm : state().variable_row(1).tabY_mm).get(), c.after);
    EXPECT_EQ(refreshes(), before + (c.refreshed ? 1 : 0));
  }
}

TEST_F(TextRows, ArrowOnACentredRowLeavesItsXAndStillRefreshes) {
  start();
  read_list(columns(1));  // row 1 centred by default
  for (const int label : {3, 4}) {
    const int before = refreshes();
    click(find("fixed_side_move_lb_2_" + std::to_string(label)));
    click(find("variable_side_move_lb_1_" + std::to_string(label)));
    EXPECT_EQ(refreshes(), before + 2);
    EXPECT_EQ(state().fixed_row(2).tabX_tf.call("get"), "0");
    EXPECT_EQ(state().variable_row(1).tabX_tf.call("get"), "0");
    EXPECT_EQ(state().variable_row(1).tabX_mm.get(), "0");
  }
}

TEST_F(TextRows, MoveOutsideTheSequenceChangesNothing) {
  start();
  read_list(columns(5));
  read_list(columns(2));
  const int before = refreshes();
  // Indices of rows that are gone, the title, and words that name no side.
  tr::move_variable_string(state(), 6, "right");
  tr::move_variable_string(state(), 0, "down");
  tr::move_fixed_string(state(), 9, "down");
  tr::move_fixed_string(state(), 1, "sideways");
  EXPECT_EQ(refreshes(), before);
  EXPECT_EQ(state().fixed_row(1).tabY_tf.call("get"), "10");
}

// ---------------------------------------------------------------- what rebuilds leave behind

int command_count(tk::Interp& interp) {
  return tk::to_int(interp.call({"llength", interp.call({"info", "commands"})})) +
         tk::to_int(interp.call({"llength", interp.call({"info", "commands", "::cpp::*"})}));
}

TEST_F(TextRows, RebuiltZonesAndClosedFontDialogsLeaveNoCommandsBehind) {
  start();
  read_list(columns(5));
  const int built_once = command_count(interp());
  read_list(columns(5));
  read_list(columns(5));
  EXPECT_EQ(command_count(interp()), built_once);
  // A dialog closed with "ОК" and one closed with the window's close button.
  state().font_button(5).call("invoke");
  interp().update();
  interp().call({".window_font.font_frame.close_button", "invoke"});
  interp().update();
  state().font_button(2).call("invoke");
  interp().update();
  interp().call({interp().call({"wm", "protocol", ".window_font", "WM_DELETE_WINDOW"})});
  interp().update();
  ASSERT_FALSE(tk::Widget(interp(), ".window_font").exists());
  EXPECT_EQ(command_count(interp()), built_once);
}

// ---------------------------------------------------------------- font buttons

TEST_F(TextRows, LongFontNamesAreShortenedClearOfTheMarkAndGivenWholeInTheHint) {
  start();
  const std::string long_name = "Liberation Serif Bold Italic";
  (*state().font_list[5])[0] = long_name;
  read_list(columns(3));
  const tk::Widget button = state().font_button(5);
  const std::string shown = button.cget("-text");
  const std::string whole = "16, " + long_name;
  ASSERT_NE(shown, whole);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "…");
  EXPECT_EQ(whole.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
  EXPECT_EQ(hint_of(button.path()), whole);
  // The shortened text, centred in the button, ends left of the colour mark.
  const std::string font = button.cget("-font");
  const int text_width = tk::to_int(interp().call({"font", "measure", font, shown}));
  const int button_x = tk::to_int(button.winfo("x"));
  const int text_right = button_x + tk::to_int(button.winfo("width")) / 2 + text_width / 2;
  EXPECT_LE(text_right, tk::to_int(state().color_label(5).winfo("x")));
  // A name that fits is shown whole, without a hint of its own.
  EXPECT_EQ(state().font_button(6).cget("-text"), "16, Arial");
  EXPECT_EQ(interp().call({"bind", state().font_button(6).path(), "<Enter>"}), "");
}

TEST_F(TextRows, AConfirmedRowKeepsItsColourMarkInsideTheButton) {
  start();
  read_list(columns(3));
  state().font_button(5).call("invoke");
  interp().update();
  interp().call({".window_font.font_frame.close_button", "invoke"});
  interp().update();
  // The confirmed button is drawn in Arial, the others in the default family: all keep one
  // width, so that each mark lies inside its button, off its border.
  for (int n = 5; n <= 7; ++n) {
    const tk::Widget button = state().font_button(n), mark = state().color_label(n);
    EXPECT_EQ(button.winfo("width"), state().font_button(6).winfo("width")) << n;
    const int button_right = tk::to_int(button.winfo("x")) + tk::to_int(button.winfo("width"));
    const int border = tk::to_int(button.cget("-borderwidth")) + tk::to_int(button.cget("-highlightthickness"));
    EXPECT_LE(tk::to_int(mark.winfo("x")) + tk::to_int(mark.winfo("width")), button_right - border) << n;
  }
}

}  // namespace
