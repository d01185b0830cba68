// The program-wide state of Imprinta: start values, row access, font_record sharing.
#include "imprinta/state.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

using imprinta::State;

// Equal start values are not enough: the nine records must also be distinct objects. Writing "20"
// into slot 2 has to leave its neighbours 1 and 3 at "16", which a shared default would fail.
TEST(ImprintaState, FontListStartsAsNineSeparateDefaults) {
  tk::Interp interp(false);
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  State state(interp, dialogs, console);
  EXPECT_EQ(state.font_list.title, "Список параметров написания всех элеменов");
  const nlohmann::json expected = {"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(*state.font_list[n], expected) << n;
  (*state.font_list[2])[1] = "20";
  EXPECT_EQ((*state.font_list[1])[1], "16");
  EXPECT_EQ((*state.font_list[3])[1], "16");
  // Slots count from 1, so 0 and 10 are the nearest indexes outside the range on either side.
  EXPECT_THROW(state.font_list[0], std::out_of_range);
  EXPECT_THROW(state.font_list[10], std::out_of_range);
}

TEST(ImprintaState, AdoptedFontRecordsGoBackIntoTheDocument) {
  tk::Interp interp(false);
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  State state(interp, dialogs, console);
  auto record = [](const std::string& name) {
    return nlohmann::json{name, "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"};
  };
  // The font record sits at index 4 of a row, which is why the checks below read
  // [section][row][4][field].
  auto row = [&](const std::string& name) { return nlohmann::json{"text", "По центру", "0", "10", record(name)}; };
  // Each section's title takes index 0, so row n is at index n: written[3][2] is the "F2" row.
  state.settings_all = nlohmann::json::array({nlohmann::json::array({"Настройки 0"}),
                                              nlohmann::json::array({"Настройки 1"}),
                                              nlohmann::json::array({"Настройки 2"}),
                                              {"Настройки 3", row("F1"), row("F2"), row("F3"), row("F4")},
                                              nlohmann::json::array({"Настройки 4"}),
                                              {"Настройки 5", row("V1"), row("V2")}});
  // Before a load the document is written as it is.
  (*state.font_list[1])[0] = "Changed";
  EXPECT_EQ(imprinta::settings_with_font_list(state), state.settings_all);
  // Slots 1 to 4 take their records from section 3, and slots from 5 on take theirs from section
  // 5, so slot 6 gets row 2, "V2".
  imprinta::adopt_font_records(state);
  EXPECT_TRUE(state.font_list_shared);
  EXPECT_EQ((*state.font_list[1])[0], "F1");
  EXPECT_EQ((*state.font_list[4])[0], "F4");
  EXPECT_EQ((*state.font_list[6])[0], "V2");
  EXPECT_EQ((*state.font_list[7])[0], "Arial");  // no row 3 in section 5: the record stays
  (*state.font_list[2])[1] = "30";
  (*state.font_list[5])[3] = "#ff0000";
  const auto written = imprinta::settings_with_font_list(state);
  EXPECT_EQ(written[3][2][4][1], "30");
  EXPECT_EQ(written[5][1][4][3], "#ff0000");
  // Slot 1 held "Changed" before the adoption, which replaced it, so F1 comes back unaltered.
  EXPECT_EQ(written[3][1][4], record("F1"));
  // The title and two rows: slot 7, which has no row here, must not add one on writing.
  EXPECT_EQ(written[5].size(), 3u);
}

TEST(ImprintaState, RowAccessRefusesRowsOutsideTheWindow) {
  tk::Interp interp(false);
  tk::ScriptedDialogs dialogs;
  std::ostringstream console;
  State state(interp, dialogs, console);
  EXPECT_THROW(state.fixed_row(5), std::out_of_range);
  EXPECT_THROW(state.variable_row(0), std::out_of_range);
  EXPECT_THROW(state.font_button(10), std::out_of_range);
  // Compares addresses: the state refers to the caller's stream, so that stream must outlive it.
  EXPECT_EQ(state.shared.console, &console);
}

}  // namespace
