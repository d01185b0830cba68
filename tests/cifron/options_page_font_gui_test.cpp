// Cifron's sheet, preview-mode, font and colour handlers in a real window under Xvfb, with
// scripted dialogs. Refreshes are counted by the fixture from the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/settings/settings.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "support/cifron_window_test.hpp"
#include "support/test_files.hpp"
#include "tests/support/tk_focus.hpp"
#include "toolkit/ui/icons.hpp"

namespace {

class CifronPageFont : public testing_support::CifronWindowTest {
 protected:
  // A pick in a read-only combo box as the user makes it: the text, then the selection event.
  void pick(const tk::Widget& box, const std::string& value) {
    box.call("set", {value});
    interp().call({"event", "generate", box.path(), "<<ComboboxSelected>>"});
  }
  static void write_entry(const tk::Widget& entry, const std::string& text) {
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", text});
  }
  // The sheet section as the settings load leaves it: boxes set, numbers written, the four
  // widgets editable only for "Свой размер".
  void set_sheet(const std::string& size, const std::string& orientation, const std::string& width,
                 const std::string& height) {
    auto& s = state();
    s.page_size_combobox.call("set", {size});
    s.page_orientation_combobox.call("set", {orientation});
    write_entry(s.page_sizeX_tf, width);
    write_entry(s.page_sizeY_tf, height);
    const char* tk_state = size == "Свой размер" ? "normal" : "disabled";
    for (const auto* w : {&s.page_sizeX_lb, &s.page_sizeX_tf, &s.page_sizeY_lb, &s.page_sizeY_tf})
      w->configure({{"-state", tk_state}});
  }
  std::vector<std::string> orientation_canvases() {
    return testing_support::widgets_ending_in(interp(), "page_size_frame.icon_page_size");
  }
  // "57x72" of the orientation picture standing in the section (exactly one must stand).
  std::string picture_size() {
    const auto canvases = orientation_canvases();
    EXPECT_EQ(canvases.size(), 1u);
    if (canvases.empty()) return "";
    return interp().call({canvases.front(), "cget", "-width"}) + "x" +
           interp().call({canvases.front(), "cget", "-height"});
  }
  std::string entry_state(const tk::Widget& w) { return w.cget("-state"); }
};

TEST_F(CifronPageFont, SheetPicksKeepSizeNumbersAndOrientationAgreeing) {
  start();
  enum Action { size_pick, orientation_pick };
  const struct Row {
    const char* what;
    Action action;
    const char* size;
    const char* orientation;
    const char* width;
    const char* height;
    const char* mode;
    const char* picked;
    const char* want_width;
    const char* want_height;
    const char* want_entries;  // state of the entries afterwards
    const char* want_labels;
    const char* want_code;     // page_orientation after an orientation pick, "" when untouched
    const char* want_picture;  // the picture after the pick and its refresh; "" when not redrawn
    int want_refreshes;
  } rows[] = {
      {"А4 landscape", size_pick, "А4", "Альбомная", "100", "100", cifron::kModeWholeSheet, "А4", "297", "210",
       "disabled", "disabled", "", "", 1},
      {"А3 portrait", size_pick, "Свой размер", "Портретная", "5", "5", cifron::kModeWholeSheet, "А3", "297", "420",
       "disabled", "disabled", "", "", 1},
      {"own size keeps", size_pick, "А4", "Портретная", "210", "297", cifron::kModeWholeSheet, "Свой размер", "210",
       "297", "normal", "normal", "", "", 1},
      {"template view: retitle only", size_pick, "А4", "Портретная", "210", "297", cifron::kModeTemplateOnly, "А3",
       "297", "420", "disabled", "disabled", "", "", 0},
      {"1000x500 portrait", orientation_pick, "Свой размер", "Альбомная", "1000", "500", cifron::kModeWholeSheet,
       "Портретная", "500", "1000", "normal", "normal", "P", "57x72", 1},
      {"90x100 portrait", orientation_pick, "Свой размер", "Альбомная", "90", "100", cifron::kModeWholeSheet,
       "Портретная", "90", "100", "normal", "normal", "P", "57x72", 1},
      {"leading zero", orientation_pick, "Свой размер", "Альбомная", "0297", "210", cifron::kModeWholeSheet,
       "Портретная", "210", "297", "normal", "normal", "P", "57x72", 1},
      // the pick's own refresh checks the orientation first: an equal sheet is portrait again
      {"equal landscape", orientation_pick, "Свой размер", "Портретная", "300", "300", cifron::kModeWholeSheet,
       "Альбомная", "300", "300", "normal", "normal", "L", "57x72", 1},
      {"А4 turned", orientation_pick, "А4", "Портретная", "210", "297", cifron::kModeWholeSheet, "Альбомная", "297",
       "210", "disabled", "disabled", "L", "59x47", 1},
      {"same choice again", orientation_pick, "А4", "Альбомная", "297", "210", cifron::kModeWholeSheet, "Альбомная",
       "297", "210", "disabled", "disabled", "L", "59x47", 1},
      {"template view: picture only", orientation_pick, "А3", "Портретная", "297", "420", cifron::kModeTemplateOnly,
       "Альбомная", "420", "297", "disabled", "disabled", "L", "59x47", 0},
      {"emptied width", orientation_pick, "Свой размер", "Портретная", "", "297", cifron::kModeWholeSheet, "Альбомная",
       "", "297", "normal", "normal", "L", "59x47", 1},
  };
  auto& s = state();
  for (const Row& r : rows) {
    set_sheet(r.size, r.orientation, r.width, r.height);
    s.mode_preview.set(r.mode);
    s.page_orientation = "?";
    s.title_sample_lb.configure({{"-text", "old"}});
    mark();
    pick(r.action == size_pick ? s.page_size_combobox : s.page_orientation_combobox, r.picked);
    EXPECT_EQ(s.page_sizeX_tf.call("get"), r.want_width) << r.what;
    EXPECT_EQ(s.page_sizeY_tf.call("get"), r.want_height) << r.what;
    EXPECT_EQ(entry_state(s.page_sizeX_tf), r.want_entries) << r.what;
    EXPECT_EQ(entry_state(s.page_sizeY_tf), r.want_entries) << r.what;
    EXPECT_EQ(entry_state(s.page_sizeX_lb), r.want_labels) << r.what;
    EXPECT_EQ(entry_state(s.page_sizeY_lb), r.want_labels) << r.what;
    EXPECT_EQ(refreshes(), r.want_refreshes) << r.what;
    if (r.action == size_pick) {
      EXPECT_EQ(s.title_sample_lb.cget("-text"), std::string("Превью листа (") + r.picked + ")") << r.what;
      EXPECT_EQ(s.page_orientation, "?") << r.what;  // the size pick leaves the orientation alone
      EXPECT_EQ(s.page_orientation_combobox.call("get"), r.orientation) << r.what;
    } else {
      EXPECT_EQ(s.page_orientation, r.want_code) << r.what;
      EXPECT_EQ(picture_size(), r.want_picture) << r.what;
      // The pick itself leaves the title; a refresh that builds the sheet retitles it.
      const bool built = r.want_refreshes == 1 && *r.want_width != '\0';
      EXPECT_EQ(s.title_sample_lb.cget("-text"), built ? std::string("Превью листа (") + r.size + ")" : "old")
          << r.what;
    }
  }
}

TEST_F(CifronPageFont, AnEqualSheetTurnedLandscapeIsMadePortraitByTheNextCheck) {
  start();
  auto& s = state();
  set_sheet("Свой размер", "Портретная", "400", "400");
  // In the template view the pick runs no refresh, so the check comes only when called.
  s.mode_preview.set(cifron::kModeTemplateOnly);
  mark();
  pick(s.page_orientation_combobox, "Альбомная");
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(s.page_sizeX_tf.call("get"), "400");
  EXPECT_EQ(s.page_orientation, "L");
  EXPECT_EQ(picture_size(), "59x47");
  EXPECT_NE(std::find(console_lines().begin(), console_lines().end(), "Загружена новая картинка Aльбомная"),
            console_lines().end());
  // the orientation check, which every refresh runs first
  mark();
  cifron::preview_output::check_orientation_paper(s);
  EXPECT_EQ(s.page_orientation_combobox.call("get"), "Портретная");
  EXPECT_EQ(picture_size(), "57x72");
  EXPECT_EQ(s.page_orientation, "L");  // only the user's pick sets the code
  EXPECT_EQ(lines_since_mark(),
            (std::vector<std::string>{"Свой размер", "Высота бумаги больше ширины", "Удалена картинка",
                                      "Загружена новая картинка Портретная", "Поменял ориентацию листа"}));
}

TEST_F(CifronPageFont, TheCheckFollowsAnOwnSheetOnlyAndLeavesUnreadableNumbersAlone) {
  start();
  const struct {
    const char* size;
    const char* orientation;
    const char* width;
    const char* height;
    const char* want_orientation;
    const char* want_picture;
  } rows[] = {
      {"Свой размер", "Портретная", "1000", "500", "Альбомная", "59x47"},
      {"Свой размер", "Альбомная", "90", "100", "Портретная", "57x72"},
      {"Свой размер", "Альбомная", "250", "250", "Портретная", "57x72"},
      {"А4", "Портретная", "297", "210", "Портретная", "57x72"},  // presets: nothing
      {"А3", "Альбомная", "297", "420", "Альбомная", "59x47"},
      {"Свой размер", "Альбомная", "", "420", "Альбомная", "59x47"},  // emptied: nothing
  };
  auto& s = state();
  for (const auto& r : rows) {
    set_sheet(r.size, r.orientation, r.width, r.height);
    // the picture the settings load draws for the box
    toolkit::replace_paper_size_ico(s.shared, s.page_size_frame, s.page_orientation_combobox);
    mark();
    cifron::preview_output::check_orientation_paper(s);
    EXPECT_EQ(s.page_orientation_combobox.call("get"), r.want_orientation) << r.size << r.width << "x" << r.height;
    EXPECT_EQ(picture_size(), r.want_picture) << r.size << r.width << "x" << r.height;
    const bool redrawn = lines_since_mark().size() > 1;
    EXPECT_EQ(redrawn, std::string(r.size) == "Свой размер" && *r.width) << r.size << r.width;
    EXPECT_EQ(s.page_sizeX_tf.call("get"), r.width);  // the check changes no number
  }
}

TEST_F(CifronPageFont, OneOrientationCanvasStandsAfterAnyNumberOfRedraws) {
  start();
  auto& s = state();
  set_sheet("Свой размер", "Портретная", "300", "200");
  for (int i = 0; i < 25; ++i) {
    pick(s.page_orientation_combobox, i % 2 ? "Портретная" : "Альбомная");
    cifron::preview_output::check_orientation_paper(s);
  }
  interp().update();
  EXPECT_EQ(orientation_canvases().size(), 1u);
  EXPECT_EQ(picture_size(), "59x47");  // 300 x 200 is landscape whatever was picked
  EXPECT_EQ(s.icon_page_size_frame.canvas.path(), s.shared.icon_page_size.canvas.path());
  EXPECT_EQ(interp().call({"winfo", "ismapped", s.shared.icon_page_size.canvas.path()}), "1");
}

TEST_F(CifronPageFont, TheModeSwitchRetitlesAndRefreshesOnceAndTheCountsOnlyInTheWholeSheetView) {
  start();
  auto& s = state();
  s.mode_preview_checkbutton.call("state", {"!disabled"});
  s.page_size_combobox.call("set", {"А3"});
  s.maketXmm = 90;
  s.maketYmm = 50;
  s.mode_preview.set(cifron::kModeTemplateOnly);
  mark();
  s.mode_preview_checkbutton.call("invoke");
  EXPECT_EQ(s.mode_preview.get(), cifron::kModeWholeSheet);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(s.title_sample_lb.cget("-text"), "Превью листа (А3)");
  mark();
  s.mode_preview_checkbutton.call("invoke");
  EXPECT_EQ(s.mode_preview.get(), cifron::kModeTemplateOnly);
  EXPECT_EQ(refreshes(), 1);
  // the switch writes "(90x50 мм)"; the build of its refresh then writes its own title over it
  EXPECT_EQ(s.title_sample_lb.cget("-text"), "Превью макета (90 x 50 мм)");

  // every trigger: one refresh a click or key; the counts only in the whole-sheet view
  const auto press_return = [this](const tk::Widget& entry) {
    testing_support::focus_and_wait(interp(), entry.path());
    interp().call({"event", "generate", entry.path(), "<Return>"});
  };
  for (const char* mode : {cifron::kModeWholeSheet, cifron::kModeTemplateOnly}) {
    s.mode_preview.set(mode);
    const bool whole = std::string(mode) == cifron::kModeWholeSheet;
    for (const auto* entry : {&s.total_duplicat_onX_tf, &s.total_duplicat_onY_tf}) {
      mark();
      press_return(*entry);
      EXPECT_EQ(refreshes(), whole ? 1 : 0) << entry->path() << " " << mode;
    }
    for (const auto* entry : {&s.end_number_tf, &s.number_copy_tf}) {
      mark();
      press_return(*entry);
      EXPECT_EQ(refreshes(), 0) << entry->path();
    }
    for (const auto* entry : {&s.font_size_tf, &s.first_number_tf, &s.page_sizeX_tf, &s.seriya_name_tf}) {
      mark();
      press_return(*entry);
      EXPECT_EQ(refreshes(), 1) << entry->path();
    }
    mark();
    click(s.refresh_sample_maket_btn.path());
    EXPECT_EQ(refreshes(), 1);
    for (const auto* holder : {&s.icon_maket_frame, &s.icon_font_frame, &s.icon_crop_frame}) {
      mark();
      click(holder->canvas.path());
      EXPECT_EQ(refreshes(), 1) << holder->canvas.path();
    }
  }
}

// A switch whose refresh cannot draw the other view leaves the picture of the view shown, and
// with it the title that names that view.
TEST_F(CifronPageFont, AModeSwitchWhoseRefreshCannotDrawKeepsTheTitleOfThePictureShown) {
  start();
  auto& s = state();
  s.mode_preview_checkbutton.call("state", {"!disabled"});
  s.maketXmm = 90;
  s.maketYmm = 50;
  s.mode_preview.set(cifron::kModeTemplateOnly);
  click(s.refresh_sample_maket_btn.path());
  const std::string shown = s.title_sample_lb.cget("-text");
  ASSERT_EQ(shown, "Превью макета (90 x 50 мм)");
  set_sheet("Свой размер", "Портретная", "", "297");  // the width being typed anew

  mark();
  s.mode_preview_checkbutton.call("invoke");
  ASSERT_EQ(s.mode_preview.get(), cifron::kModeWholeSheet);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(s.title_sample_lb.cget("-text"), shown);
}

TEST_F(CifronPageFont, AChosenColourIsKeptInBothFormsShownAndRefreshedOnceACancelChangesNothing) {
  start();
  auto& s = state();
  s.font_color_RGB = "(0, 0, 255)";
  s.font_color_HEX = "#0000ff";
  s.font_color_canvas.configure({{"-background", "#0000ff"}});
  dialogs_.answer("");  // cancelled
  mark();
  click(s.font_color_canvas.path());
  EXPECT_EQ(dialogs_.last().kind, "color");
  EXPECT_EQ(dialogs_.last().title, "Выберите цвет");
  EXPECT_EQ(dialogs_.last().message, "#0000ff");  // the chooser opens at the numbers' colour
  EXPECT_EQ(s.font_color_RGB, "(0, 0, 255)");
  EXPECT_EQ(s.font_color_HEX, "#0000ff");
  EXPECT_EQ(s.font_color_canvas.cget("-background"), "#0000ff");
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(lines_since_mark(), std::vector<std::string>{"Выбран цвет: (0, 0, 255)"});

  dialogs_.answer("#ff0000");
  mark();
  click(s.font_color_canvas.path());
  EXPECT_EQ(s.font_color_RGB, "(255, 0, 0)");
  EXPECT_EQ(s.font_color_HEX, "#ff0000");
  EXPECT_EQ(s.font_color_canvas.cget("-background"), "#ff0000");
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(lines_since_mark().front(), "Выбран цвет: (255, 0, 0)");
}

TEST_F(CifronPageFont, TheColourChooserOpensAtTheNumbersColourAndOkUnchangedKeepsIt) {
  start();
  auto& s = state();
  // The printed colour is the "(r, g, b)" text; a loaded document may hold its hex form in
  // another spelling, which OK on the same colour leaves as it is.
  const struct {
    std::string rgb;
    std::optional<std::string> hex;
    std::string opened_at;
  } cases[] = {
      {"(18, 52, 86)", "#123456", "#123456"},
      {"(255, 0, 0)", "#F00", "#ff0000"},
      {"(0, 0, 0)", std::nullopt, "#000000"},
      {"не цвет", "#abcdef", "#abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rgb);
    s.font_color_RGB = c.rgb;
    s.font_color_HEX = c.hex;
    dialogs_.answer(c.opened_at);  // OK without touching anything
    mark();
    click(s.font_color_canvas.path());
    ASSERT_EQ(dialogs_.last().kind, "color");
    EXPECT_EQ(dialogs_.last().message, c.opened_at);
    EXPECT_EQ(s.font_color_RGB, c.rgb);
    EXPECT_EQ(s.font_color_HEX, c.hex);
    EXPECT_EQ(refreshes(), 0);
  }
  // Saved after an unchanged OK, the document holds the colour it was loaded with.
  s.font_color_RGB = "(18, 52, 86)";
  s.font_color_HEX = "#123456";
  dialogs_.answer("#123456");
  click(s.font_color_canvas.path());
  cifron::settings::read_and_save_all_settings(s, "again.csf");
  const nlohmann::json saved = nlohmann::json::parse(testing_support::read_bytes(dir_ / "again.csf"));
  EXPECT_EQ(saved[2][3], "(18, 52, 86)");
  EXPECT_EQ(saved[2][4], "#123456");
}

TEST_F(CifronPageFont, APickedFontIsTheOneOfTheNextRefreshAndSave) {
  start();
  auto& s = state();
  ASSERT_GE(s.shared.font_names.size(), 2u);
  const std::string other =
      s.shared.font_names.front() == s.font_name ? s.shared.font_names[1] : s.shared.font_names.front();
  mark();
  pick(s.font_name_combobox, other);
  EXPECT_EQ(s.font_name, other);
  EXPECT_EQ(s.font_path, s.shared.fonts_map.at(other));
  EXPECT_EQ(s.font_name_combobox.call("get"), other);
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(lines_since_mark().front(), "Выбрано: '" + other + "'");
  // the same font again: the same values and one more refresh
  mark();
  pick(s.font_name_combobox, other);
  EXPECT_EQ(s.font_name, other);
  EXPECT_EQ(refreshes(), 1);
  // an empty selection: nothing
  mark();
  pick(s.font_name_combobox, "");
  EXPECT_EQ(s.font_name, other);
  EXPECT_EQ(s.font_path, s.shared.fonts_map.at(other));
  EXPECT_EQ(refreshes(), 0);
  EXPECT_EQ(lines_since_mark(), std::vector<std::string>{"Выбрано: ''"});
  // the next save stores the picked font and its file
  s.font_name_combobox.call("set", {other});
  cifron::settings::read_and_save_all_settings(s, s.file_settings);
  std::ifstream in(dir_ / s.file_settings);
  const nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_NE(saved.dump().find(nlohmann::json(other).dump()), std::string::npos);
  EXPECT_NE(saved.dump().find(nlohmann::json(s.shared.fonts_map.at(other)).dump()), std::string::npos);
}

}  // namespace
