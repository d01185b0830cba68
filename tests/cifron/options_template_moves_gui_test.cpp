// Cifron's template section, enabling rules, arrow moves and number swap in the real window:
// scripted dialogs, the template raster made through the toolkit's rasteriser (the choice's
// seam), refreshes counted by their console lines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cifron/options/options.hpp"
#include "cifron/settings/settings.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "support/cifron_window_test.hpp"
#include "support/test_files.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/settings_file.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::read_bytes;

// Drives the options window the way a user would and checks each result in several places: the
// shared state, the widgets' enabled state, the settings file and the console. A typical test sets
// counts and boxes, picks a template through the choice helper, calls mark(), performs one action
// and then counts the refreshes since the mark. The mark comes after the preparation, because
// choosing a template refreshes the preview too and would spoil the count. Answers for file
// dialogs are queued before the action that opens the dialog. Counts, grouping and crop marks
// depend on one another, so the order in which a test sets them matters.
constexpr const char* kWhole = "Отображать весь лист";
constexpr const char* kTemplateOnly = "Отображать только макет";

// Gives each test a started window and a valid one-page PDF in receipt_. The page is 90 x 120 mm,
// with unequal sides, so that width and height stored the wrong way round would fail the size
// checks.
class CifronOptions : public testing_support::CifronWindowTest {
 protected:
  void SetUp() override {
    CifronWindowTest::SetUp();
    fs::create_directories(dir_ / "smples");
    receipt_ = (dir_ / "smples" / "receipt.pdf").string();
    doc::PdfWriter pdf("P", {90, 120});
    pdf.add_page();
    pdf.output(receipt_);
    start();
  }

  // Reads the file instead of settings_all, so a test can tell what was saved from what is held in
  // memory. A missing or malformed file makes json::parse throw, which fails the test at once.
  json section_1_on_disk() const {
    std::ifstream in(dir_ / "settings-c.csf");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str()).at(1);
  }
  // Taken before and after an action to show that the saved content is the same. Binary mode keeps
  // line endings as they are, so the comparison is byte for byte.
  std::string settings_bytes() const {
    std::ifstream in(dir_ / "settings-c.csf", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A ttk widget keeps a set of state flags, not a single state, so "normal" here means that the
  // disabled flag is clear, whatever other flags are set.
  bool themed_normal(const tk::Widget& box) { return box.call("instate", {"disabled"}) == "0"; }
  // Classic Tk widgets have one -state option, which instate does not cover; labels and entries
  // are asked through this helper, themed check boxes through the one above.
  bool plain_normal(const tk::Widget& widget) { return widget.cget("-state") == "normal"; }
  std::string text(const tk::Widget& entry) { return entry.call("get"); }
  // Tk ignores insert and delete on a disabled entry, so the entry is made normal first. It stays
  // normal afterwards: a test that expects a locked entry must see the program lock it after this
  // call.
  void put(const tk::Widget& entry, const std::string& value) {
    entry.configure({{"-state", "normal"}});
    entry.call("delete", {"0", "end"});
    entry.call("insert", {"0", value});
  }
  // The handle is tested before the widget: valid() comes first, so exists() is asked only of a
  // handle that refers to something.
  bool loading_shown() {
    const tk::Widget& frame = state().shared.frame_loading;
    return frame.valid() && frame.exists();
  }
  // Finds icons by the end of their widget path instead of through the state's handle, so an old
  // icon left behind by a second choice would show up as a count of 2.
  int cancel_icons() { return static_cast<int>(testing_support::widgets_ending_in(interp(), "icon_delete").size()); }
  // The answer is queued before the button is invoked, because the dialog is asked for while the
  // button's command runs. An empty path plays the part of a cancelled dialog.
  void choose(const std::string& path) {
    dialogs_.answer(path);
    state().maket_btn.call("invoke");
    interp().update();  // the new cancel icon is mapped and takes clicks
  }
  // The check box `box` toggled by the user (its variable first, as Tk does).
  void toggle(const tk::Widget& box) {
    // ttk's invoke does nothing on a disabled box, so the flag is cleared first. A locked box can
    // therefore be toggled too, and it ends up enabled unless its handler locks it again.
    box.call("state", {"!disabled"});
    box.call("invoke");
  }

  std::string receipt_;
};

TEST_F(CifronOptions, ChoiceWritesSection1ShowsTheIconAndTheTemplateView) {
  auto& s = state();
  // Set before the choice so that the later check means something: the choice enables the crop box
  // but must leave the answer already given alone.
  s.crop_vopros.set("да");
  // a font picked since the last save reaches the file with the next save, not with a choice
  const json font_section = s.settings_all[2];
  s.font_name = "DejaVu Sans";
  mark();
  choose(receipt_);
  {
    std::ifstream in(dir_ / "settings-c.csf");
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(json::parse(file.str()).at(2), font_section);
  }
  ASSERT_EQ(dialogs_.file_requests.size(), 1u);
  EXPECT_EQ(dialogs_.file_requests[0].title, "Открыть файл");
  EXPECT_EQ(fs::path(dialogs_.file_requests[0].initial_dir), dir_ / "smples");
  ASSERT_EQ(dialogs_.file_requests[0].file_types.size(), 1u);
  EXPECT_EQ(dialogs_.file_requests[0].file_types[0].label, "Файлы макетов");
  EXPECT_EQ(dialogs_.file_requests[0].file_types[0].patterns, "*.pdf *.PDF");
  EXPECT_EQ(s.filename_maket, receipt_);
  EXPECT_EQ(s.filename_maket_path, (dir_ / "smples").string());
  EXPECT_EQ(s.filename_maket_cut, "receipt.pdf");
  EXPECT_EQ(s.maketXmm, 90);
  EXPECT_EQ(s.maketYmm, 120);
  EXPECT_EQ(s.maket_lb.cget("-text"), "Выбран макет: receipt.pdf");
  EXPECT_EQ(s.mode_preview.get(), kTemplateOnly);
  EXPECT_TRUE(themed_normal(s.mode_preview_checkbutton));
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  EXPECT_TRUE(plain_normal(s.lb_crop));
  EXPECT_EQ(s.crop_vopros.get(), "да");
  EXPECT_EQ(s.maket_vopros.get(), "нет");  // the print-template box is not touched
  EXPECT_EQ(s.print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_shown());
  EXPECT_TRUE(fs::exists(dir_ / "data" / "maket_n.png"));
  const json section = section_1_on_disk();
  // The section has nine values: its heading, the print-template answer, the full path, the
  // folder, the file name, the two sizes as numbers and two more answers. No "да" appears in it,
  // although crop marks are "да" in the window at this point.
  EXPECT_EQ(section,
            json::parse(json(std::vector<json>{"Настройки 1-го раздела", "нет", receipt_, (dir_ / "smples").string(),
                                               "receipt.pdf", 90, 120, "нет", "нет"})
                            .dump()));
  EXPECT_EQ(s.settings_all[1], section);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(hint_of(s.shared.icon_delete.canvas.path()), "Отменить выбор макета.");
  EXPECT_EQ(refreshes(), 1);
  const auto lines = lines_since_mark();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Перезапись настроек по-умолчанию, из-за выбранного нового файла макета, прошла успешно!"),
            lines.end());
  // a second choice replaces the icon
  choose(receipt_);
  EXPECT_EQ(cancel_icons(), 1);
}

// Cancelling is not the same as doing nothing: the preview is refreshed once, and the print button
// and the loading frame must end up as they do after a successful choice.
TEST_F(CifronOptions, CancelWithoutATemplateWritesNothingAndRefreshes) {
  auto& s = state();
  const std::string before = settings_bytes();
  mark();
  choose("");
  EXPECT_EQ(s.filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(settings_bytes(), before);
  EXPECT_EQ(s.print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_shown());
  EXPECT_EQ(cancel_icons(), 0);
  EXPECT_EQ(refreshes(), 1);
}

// With a template already chosen, a cancelled dialog must not clear the name, the sizes, the label
// or the removal icon, and the file must keep its bytes.
TEST_F(CifronOptions, CancelWithATemplateKeepsItAsItWas) {
  auto& s = state();
  choose(receipt_);
  const std::string before = settings_bytes();
  mark();
  choose("");
  EXPECT_EQ(s.filename_maket, receipt_);
  EXPECT_EQ(s.filename_maket_cut, "receipt.pdf");
  EXPECT_EQ(s.maketXmm, 90);
  EXPECT_EQ(s.maketYmm, 120);
  EXPECT_EQ(s.maket_lb.cget("-text"), "Выбран макет: receipt.pdf");
  EXPECT_EQ(s.mode_preview.get(), kTemplateOnly);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(settings_bytes(), before);
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(CifronOptions, RemovalForgetsTheTemplateAndLocksWhatNeedsOne) {
  auto& s = state();
  s.duplicat_vopros.set("да");
  // Two across is a count at which grouping can stay on, as the count rule's own test shows for 2
  // x 1. The grouping lost below is therefore the removal's doing.
  put(s.total_duplicat_onX_tf, "2");
  s.group_vopros.set("да");
  choose(receipt_);
  // The box is enabled by hand so that finding it disabled later proves that the removal locked
  // it.
  s.checkbutton_group.call("state", {"!disabled"});
  // Set after the choice, because choosing a template over ungrouped copies resets this answer to
  // "нет".
  s.crop_vopros.set("да");
  mark();
  click(s.shared.icon_delete.canvas.path());
  EXPECT_EQ(s.filename_maket, "НЕ ВЫБРАН");
  EXPECT_EQ(s.filename_maket_cut, "НЕ ВЫБРАН");
  EXPECT_EQ(s.maket_lb.cget("-text"), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(s.maket_vopros.get(), "нет");
  EXPECT_EQ(s.maketXmm, 0);
  EXPECT_EQ(s.maketYmm, 0);
  // Removal overwrites the values in place: three strings become "НЕ ВЫБРАН", both sizes become 0
  // and the section keeps its nine elements, so later positions do not shift.
  const json section = section_1_on_disk();
  EXPECT_EQ(section[1], "нет");
  EXPECT_EQ(section[2], "НЕ ВЫБРАН");
  EXPECT_EQ(section[3], "НЕ ВЫБРАН");
  EXPECT_EQ(section[4], "НЕ ВЫБРАН");
  EXPECT_EQ(section[5], 0);
  EXPECT_EQ(section[6], 0);
  EXPECT_EQ(section.size(), 9u);
  EXPECT_EQ(s.group_vopros.get(), "нет");
  EXPECT_FALSE(themed_normal(s.checkbutton_group));
  EXPECT_FALSE(plain_normal(s.lb_group));
  EXPECT_EQ(s.crop_vopros.get(), "нет");
  EXPECT_FALSE(themed_normal(s.checkbutton_crop));
  EXPECT_FALSE(plain_normal(s.lb_crop));
  EXPECT_EQ(s.mode_preview.get(), kWhole);
  EXPECT_FALSE(themed_normal(s.mode_preview_checkbutton));
  EXPECT_EQ(cancel_icons(), 0);
  // The raster stays on disk after the removal, so its presence does not mean that a template is
  // chosen; filename_maket tells that.
  EXPECT_TRUE(fs::exists(dir_ / "data" / "maket_n.png"));
  EXPECT_EQ(refreshes(), 1);
  const auto lines = lines_since_mark();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Отменяю выбранный макет");
}

TEST_F(CifronOptions, AnUnreadablePdfGivesABoxAndRestoresEverything) {
  auto& s = state();
  choose(receipt_);
  s.crop_vopros.set("да");
  // A successful choice switches the view to the template alone. Starting from the whole sheet
  // makes a view that was switched and not put back visible after the failure.
  s.mode_preview.set(kWhole);
  const std::string bad = (dir_ / "smples" / "broken.pdf").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // choice opens the file.
  std::ofstream(bad) << "not a pdf at all";
  const std::string before = settings_bytes();
  const json memory_before = s.settings_all;
  mark();
  choose(bad);
  EXPECT_EQ(s.filename_maket, receipt_);
  EXPECT_EQ(s.filename_maket_path, (dir_ / "smples").string());
  EXPECT_EQ(s.filename_maket_cut, "receipt.pdf");
  EXPECT_EQ(s.maketXmm, 90);
  EXPECT_EQ(s.maketYmm, 120);
  EXPECT_EQ(s.maket_lb.cget("-text"), "Выбран макет: receipt.pdf");
  EXPECT_EQ(s.mode_preview.get(), kWhole);
  EXPECT_EQ(s.crop_vopros.get(), "да");
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  EXPECT_EQ(s.settings_all, memory_before);
  EXPECT_EQ(settings_bytes(), before);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(s.print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_shown());
  EXPECT_EQ(dialogs_.last().kind, "error");
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  // rfind with position 0 matches at the very start only, which makes it a prefix test; the rest
  // of the message depends on the cause and is left open.
  EXPECT_EQ(dialogs_.last().message.rfind("Не удалось открыть макет:", 0), 0u) << dialogs_.last().message;
  // Unlike a cancelled dialog, which refreshes once, a failed open leaves the preview alone.
  EXPECT_EQ(refreshes(), 0);
}

TEST_F(CifronOptions, ASettingsFileThatCannotBeWrittenKeepsTheNewTemplateInMemory) {
  auto& s = state();
  // The parent folder does not exist, so the save fails while the template itself opens normally.
  // The path is changed after the start, so the window has already loaded its settings.
  s.file_settings = (dir_ / "no such folder" / "settings-c.csf").string();
  mark();
  choose(receipt_);
  EXPECT_EQ(s.filename_maket, receipt_);
  // The new path must be in the in-memory section even though the save failed; memory is not
  // rolled back as it is for an unreadable PDF.
  EXPECT_EQ(s.settings_all[1][2], receipt_);
  EXPECT_EQ(cancel_icons(), 1);
  EXPECT_EQ(s.print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_shown());
  EXPECT_EQ(dialogs_.last().kind, "error");
  EXPECT_EQ(dialogs_.last().title, "Ошибка");
  EXPECT_EQ(refreshes(), 1);
}

// The marks frame the grouped block: a choice over copies in cells does not offer them.
TEST_F(CifronOptions, ChoiceOverCopiesInCellsLocksCropMarks) {
  struct Case {
    const char* x;
    const char* y;
    const char* group;
    bool offered;
  };
  // 3 x 2 ungrouped gives six separate cells, so the marks are locked and their answer becomes
  // "нет". The same six grouped form one block, and 1 x 1 is a single copy, so both keep the
  // marks.
  const Case cases[] = {{"3", "2", "нет", false}, {"3", "2", "да", true}, {"1", "1", "нет", true}};
  auto& s = state();
  for (const auto& c : cases) {
    s.duplicat_vopros.set("да");
    put(s.total_duplicat_onX_tf, c.x);
    put(s.total_duplicat_onY_tf, c.y);
    s.group_vopros.set(c.group);
    // Set again in each round, because the first case leaves the answer at "нет" and the next two
    // must start from "да".
    s.crop_vopros.set("да");
    choose(receipt_);
    EXPECT_EQ(themed_normal(s.checkbutton_crop), c.offered) << c.x << c.y << c.group;
    EXPECT_EQ(plain_normal(s.lb_crop), c.offered);
    EXPECT_EQ(s.crop_vopros.get(), c.offered ? "да" : "нет");
  }
}

TEST_F(CifronOptions, PrintTemplateBoxRefreshesOnlyWithATemplate) {
  auto& s = state();
  mark();
  toggle(s.checkbutton_maket);  // "да" without a template
  ASSERT_EQ(s.maket_vopros.get(), "да");
  // The whole list is compared, so this also shows that no refresh ran: the handler writes the
  // template's name, here the "not chosen" word, and nothing else.
  EXPECT_EQ(lines_since_mark(), std::vector<std::string>{"НЕ ВЫБРАН"});
  // Returns the answer to "нет" so that the first toggle after the next mark switches it on.
  toggle(s.checkbutton_maket);  // "нет"
  choose(receipt_);
  // Disabled by hand, because the choice has just enabled it; only then does the check below prove
  // that switching the print on enables it.
  s.mode_preview_checkbutton.call("state", {"disabled"});
  mark();
  toggle(s.checkbutton_maket);
  EXPECT_TRUE(themed_normal(s.mode_preview_checkbutton));
  EXPECT_EQ(refreshes(), 1);
  EXPECT_EQ(lines_since_mark().back(), receipt_);
  mark();
  toggle(s.checkbutton_maket);
  EXPECT_TRUE(lines_since_mark().empty());
}

TEST_F(CifronOptions, SeveralPerSheetSwitchedOffAndOn) {
  auto& s = state();
  // Both rounds use the same window, so the second starts from the widgets the first left behind,
  // now with a template chosen.
  for (bool with_template : {false, true}) {
    if (with_template) choose(receipt_);
    s.duplicat_vopros.set("нет");
    toggle(s.enabled_checkbutton);  // on
    ASSERT_EQ(s.duplicat_vopros.get(), "да");
    EXPECT_TRUE(plain_normal(s.total_duplicat_onX_tf));
    EXPECT_TRUE(themed_normal(s.checkbutton_type_numeration));
    put(s.total_duplicat_onX_tf, "3");
    put(s.total_duplicat_onY_tf, "2");
    s.group_vopros.set("да");
    s.crop_vopros.set("да");
    s.type_numeration_vopros.set("да");
    mark();
    toggle(s.enabled_checkbutton);  // off
    EXPECT_EQ(text(s.total_duplicat_onX_tf), "1");
    EXPECT_EQ(text(s.total_duplicat_onY_tf), "1");
    for (const auto* widget : {&s.total_duplicat_onX_lb, &s.total_duplicat_onX_tf, &s.total_duplicat_onY_lb,
                               &s.total_duplicat_onY_tf, &s.lb_type_numeration, &s.lb_group}) {
      EXPECT_FALSE(plain_normal(*widget)) << widget->path();
    }
    EXPECT_FALSE(themed_normal(s.checkbutton_type_numeration));
    // Smart numbering is locked but keeps its answer, whereas grouping is reset to "нет": with one
    // copy there is nothing to group.
    EXPECT_EQ(s.type_numeration_vopros.get(), "да");
    EXPECT_EQ(s.group_vopros.get(), "нет");
    EXPECT_FALSE(themed_normal(s.checkbutton_group));
    // Switching off puts the counts at 1 x 1, where crop marks are allowed, so with a template the
    // answer survives; without one it is reset and the box locked.
    EXPECT_EQ(s.crop_vopros.get(), with_template ? "да" : "нет");
    EXPECT_EQ(themed_normal(s.checkbutton_crop), with_template);
    EXPECT_EQ(refreshes(), 1);
    // on again: counts editable at 1 and 1, grouping still locked, crop as it was
    mark();
    toggle(s.enabled_checkbutton);
    EXPECT_EQ(text(s.total_duplicat_onX_tf), "1");
    EXPECT_TRUE(plain_normal(s.total_duplicat_onY_tf));
    EXPECT_FALSE(themed_normal(s.checkbutton_group));
    EXPECT_EQ(themed_normal(s.checkbutton_crop), with_template);
    EXPECT_EQ(refreshes(), 1);
  }
}

TEST_F(CifronOptions, LeavingACountEntrySettlesGroupingAndCropMarks) {
  auto& s = state();
  choose(receipt_);
  s.duplicat_vopros.set("да");
  // Sends the event straight to the entry, so the test does not depend on where the pointer is.
  const auto leave = [&] { interp().call({"event", "generate", s.total_duplicat_onX_tf.path(), "<Leave>"}); };
  put(s.total_duplicat_onX_tf, "2");
  put(s.total_duplicat_onY_tf, "1");
  s.group_vopros.set("да");
  // At 2 x 1 the rule keeps grouping but takes the marks away, even though the copies are grouped.
  // This differs from choosing a template over grouped copies, which keeps them; here toggling the
  // grouping box is what offers them again.
  s.crop_vopros.set("да");
  mark();
  leave();
  EXPECT_EQ(s.group_vopros.get(), "да");
  EXPECT_TRUE(themed_normal(s.checkbutton_group));
  EXPECT_EQ(s.crop_vopros.get(), "нет");
  EXPECT_FALSE(themed_normal(s.checkbutton_crop));
  // Leaving the entry settles the boxes without redrawing the preview, even when an answer
  // changed.
  EXPECT_EQ(refreshes(), 0);
  // grouping off and on again offers the marks (the whole sheet is shown: refreshed each time)
  s.mode_preview.set(kWhole);
  mark();
  toggle(s.checkbutton_group);
  EXPECT_FALSE(themed_normal(s.checkbutton_crop));
  toggle(s.checkbutton_group);
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  EXPECT_EQ(refreshes(), 2);
  // an emptied count: nothing changes
  put(s.total_duplicat_onY_tf, "");
  mark();
  leave();
  EXPECT_TRUE(themed_normal(s.checkbutton_group));
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  EXPECT_TRUE(lines_since_mark().empty());
  // 1 x 1: crop offered, grouping нет and locked
  put(s.total_duplicat_onY_tf, "1");
  put(s.total_duplicat_onX_tf, "1");
  leave();
  EXPECT_EQ(s.group_vopros.get(), "нет");
  EXPECT_FALSE(themed_normal(s.checkbutton_group));
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  // crop marks switched: a refresh only with the whole sheet shown
  mark();
  toggle(s.checkbutton_crop);
  s.mode_preview.set(kTemplateOnly);
  toggle(s.checkbutton_crop);
  EXPECT_EQ(refreshes(), 1);
}

// The count rule follows the counts however they change, once they have settled, and never
// inside another handler.
TEST_F(CifronOptions, TheCountRuleFollowsTypedPastedMovedAndLoadedCounts) {
  auto& s = state();
  choose(receipt_);
  toggle(s.enabled_checkbutton);
  ASSERT_EQ(s.duplicat_vopros.get(), "да");
  const tk::Widget& across = s.total_duplicat_onX_tf;
  const tk::Widget& down = s.total_duplicat_onY_tf;
  // Keys go through the entry's own class bindings, as a key press does.
  const auto key = [&](const tk::Widget& entry, const std::string& ch) {
    interp().call({"::tk::EntryInsert", entry.path(), ch});
  };
  const auto backspace = [&](const tk::Widget& entry) { interp().call({"::tk::EntryBackspace", entry.path()}); };
  const auto settle = [&] {
    // The sleep does not run Tk's event loop; the update that follows fires the timer that has
    // come due. The extra 50 ms keeps the wait clear of the exact delay.
    std::this_thread::sleep_for(std::chrono::milliseconds(cifron::options::kCountRuleDelayMs + 50));
    interp().update();
  };
  const auto grouping = [&] { return std::pair{s.group_vopros.get(), themed_normal(s.checkbutton_group)}; };
  const auto marks = [&] { return std::pair{s.crop_vopros.get(), themed_normal(s.checkbutton_crop)}; };
  using Shown = std::pair<std::string, bool>;

  // "0" typed over the count: no copies, both locked, without the pointer leaving the entry.
  across.call("icursor", {"end"});
  backspace(across);
  key(across, "0");
  settle();
  EXPECT_EQ(grouping(), Shown("нет", false));
  EXPECT_EQ(marks(), Shown("нет", false));
  // Corrected to 2 with the keyboard: grouping is offered again.
  backspace(across);
  key(across, "2");
  settle();
  EXPECT_EQ(text(across), "2");
  // The box is offered again, but the answer lost at 0 is not brought back. The marks stay locked
  // because the two copies are ungrouped.
  EXPECT_EQ(grouping(), Shown("нет", true));
  EXPECT_EQ(marks(), Shown("нет", false));
  toggle(s.checkbutton_group);
  ASSERT_EQ(s.group_vopros.get(), "да");
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));

  // "12" typed digit by digit: the rule sees the settled count, not the "1" on the way.
  backspace(across);
  key(across, "1");
  key(across, "2");
  settle();
  EXPECT_EQ(grouping(), Shown("да", true));
  EXPECT_EQ(marks(), Shown("нет", false));  // several copies: the table locks the marks

  // Pasted: 1 x 1 takes grouping away and offers the marks.
  across.call("delete", {"0", "end"});
  down.call("delete", {"0", "end"});
  key(down, "1");
  // Tk's append adds to what the clipboard already holds, so it is cleared first; otherwise older
  // text could be pasted along with the "1".
  interp().call({"clipboard", "clear"});
  interp().call({"clipboard", "append", "1"});
  interp().call({"event", "generate", across.path(), "<<Paste>>"});
  settle();
  EXPECT_EQ(text(across), "1");
  EXPECT_EQ(grouping(), Shown("нет", false));
  EXPECT_EQ(marks(), Shown("нет", true));

  // The arrows: one more across is several copies again.
  click(find("duplicat_frame.move_lb_7_down"));
  interp().update();
  EXPECT_EQ(text(across), "2");
  EXPECT_EQ(grouping(), Shown("нет", true));
  // The state was right straight after the click, before the delay had passed. Waiting it out
  // shows that a later run of the rule does not change the result.
  settle();
  EXPECT_EQ(grouping(), Shown("нет", true));

  // Never inside another handler: a <Leave> while a box or a refresh is under way waits.
  put(across, "0");
  {
    // Holds s.busy until the end of this block. With 0 across the rule would lock grouping, so
    // seeing it still offered after the full delay shows that the rule was held back.
    const toolkit::BusyGuard busy(s.busy);
    interp().call({"event", "generate", across.path(), "<Leave>"});
    settle();
    EXPECT_EQ(grouping(), Shown("нет", true));
  }
  // No new event is sent here: the postponed rule must run by itself once the guard is gone.
  settle();
  EXPECT_EQ(grouping(), Shown("нет", false));

  // Loaded: the saved document's counts are settled by the rule after the load; a stored
  // crop-mark choice over grouped copies stays.
  put(across, "3");
  put(down, "2");
  settle();
  toggle(s.checkbutton_group);
  ASSERT_EQ(s.group_vopros.get(), "да");
  toggle(s.checkbutton_crop);
  ASSERT_EQ(s.crop_vopros.get(), "да");
  cifron::settings::read_and_save_all_settings(s, "grouped.csf");
  // 1 x 0 means no copies, so grouping is reset and locked. The window now differs from the saved
  // document, and the load has something to restore.
  put(across, "1");
  put(down, "0");
  settle();
  ASSERT_EQ(grouping(), Shown("нет", false));
  dialogs_.answer((dir_ / "grouped.csf").string());
  cifron::settings::load_settings_from_user_file(s);
  settle();
  EXPECT_EQ(text(across), "3");
  EXPECT_EQ(grouping(), Shown("да", true));
  // Typed counts of several copies take the marks away even when grouped, as with "12" above;
  // after a load the stored "да" must survive the rule.
  EXPECT_EQ(marks(), Shown("да", true));
  // The same document with 1 x 1: grouping goes, as the table says for one copy.
  json document = json::parse(read_bytes(dir_ / "grouped.csf"));
  // Elements 2 and 3 of section 5 hold the two copy counts, stored as strings; the rest of the
  // document, including its grouping answer of "да", stays as saved.
  document[5][2] = "1";
  document[5][3] = "1";
  toolkit::write_settings_file((dir_ / "one.csf").string(), document);
  dialogs_.answer((dir_ / "one.csf").string());
  cifron::settings::load_settings_from_user_file(s);
  settle();
  EXPECT_EQ(grouping(), Shown("нет", false));
  EXPECT_EQ(marks().second, true);
}

TEST_F(CifronOptions, RepeatSeriesAndSmartNumbering) {
  auto& s = state();
  // Forced to "нет" so that the following toggle switches the box on, whatever the settings
  // started with.
  s.number_copy_vopros.set("нет");
  toggle(s.enabled_checkbutton2);
  ASSERT_EQ(s.number_copy_vopros.get(), "да");
  EXPECT_TRUE(plain_normal(s.number_copy_tf));
  EXPECT_TRUE(plain_normal(s.number_copy_lb));
  put(s.number_copy_tf, "4");
  mark();
  toggle(s.enabled_checkbutton2);
  // Switching repeats off resets the count from 4 to 1 and locks the entry, with no refresh.
  EXPECT_EQ(text(s.number_copy_tf), "1");
  EXPECT_FALSE(plain_normal(s.number_copy_tf));
  EXPECT_FALSE(plain_normal(s.number_copy_lb));
  EXPECT_EQ(refreshes(), 0);

  s.seriya_vopros.set("нет");
  toggle(s.checkbutton_seriya);
  ASSERT_EQ(s.seriya_vopros.get(), "да");
  put(s.seriya_name_tf, "АБ");
  put(s.seriya_posX_mm_tf, "12.5");
  mark();
  toggle(s.checkbutton_seriya);
  for (const auto* widget : {&s.seriya_name_lb, &s.seriya_name_tf, &s.seriya_posX_mm_lb, &s.seriya_posY_mm_lb,
                             &s.seriya_posX_mm_tf, &s.seriya_posY_mm_tf}) {
    EXPECT_FALSE(plain_normal(*widget)) << widget->path();
  }
  // Unlike the repeat count, the series texts are kept while locked, and switching the series off
  // does refresh the preview.
  EXPECT_EQ(text(s.seriya_name_tf), "АБ");
  EXPECT_EQ(text(s.seriya_posX_mm_tf), "12.5");
  EXPECT_EQ(refreshes(), 1);

  mark();
  toggle(s.checkbutton_type_numeration);
  const auto lines = lines_since_mark();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Умная нумерация переключена");
  EXPECT_EQ(refreshes(), 1);
}

TEST_F(CifronOptions, ArrowMovesRefreshExceptTheRepeatCount) {
  auto& s = state();
  const auto arrow = [&](const std::string& name) { click(find(name)); };
  put(s.font_size_tf, "12");
  mark();
  // The "up" arrow lowers the value, 12 to 11, and "down" raises it: the names give the direction
  // of movement, not of the number.
  arrow("font_frame.move_lb_1_up");
  EXPECT_EQ(text(s.font_size_tf), "11");
  EXPECT_EQ(refreshes(), 1);
  put(s.number_copy_tf, "3");
  mark();
  arrow("number_copy_frame.move_lb_9_down");
  EXPECT_EQ(text(s.number_copy_tf), "4");
  EXPECT_EQ(refreshes(), 0);
  // value entries stop at 0
  put(s.total_digits_tf, "1");
  // Two presses from 1: the first gives 0 and the second must stay there instead of going to -1.
  arrow("number_frame.move_lb_4_up");
  arrow("number_frame.move_lb_4_up");
  EXPECT_EQ(text(s.total_digits_tf), "0");
  // an empty entry: nothing at all
  put(s.number_posX_mm_tf, "");
  mark();
  arrow("number_frame.move_lb_5_right");
  EXPECT_EQ(text(s.number_posX_mm_tf), "");
  EXPECT_TRUE(lines_since_mark().empty());
  // Filled in again so that the refresh checked next does not run with an empty position.
  put(s.number_posX_mm_tf, "50");
  // a locked entry keeps its text; the preview is refreshed all the same
  put(s.seriya_posY_mm_tf, "20");
  s.seriya_posY_mm_tf.configure({{"-state", "disabled"}});
  mark();
  arrow("seriya_frame.move_lb_3_down");
  EXPECT_EQ(text(s.seriya_posY_mm_tf), "20");
  EXPECT_EQ(refreshes(), 1) << testing::PrintToString(lines_since_mark());
}

// A copy count moved across 1 runs the count rule, so crop marks never stay over copies in cells.
TEST_F(CifronOptions, RaisingTheCopiesAcrossLocksCropMarksOverCells) {
  auto& s = state();
  s.duplicat_vopros.set("да");
  put(s.total_duplicat_onX_tf, "1");
  put(s.total_duplicat_onY_tf, "1");
  choose(receipt_);
  s.crop_vopros.set("да");
  ASSERT_TRUE(themed_normal(s.checkbutton_crop));
  mark();
  // Nothing waits for the count rule's delay here: the boxes must be right as soon as the arrow
  // has been handled, and the count and the rule together cost a single refresh.
  click(find("duplicat_frame.move_lb_7_down"));
  EXPECT_EQ(text(s.total_duplicat_onX_tf), "2");
  EXPECT_EQ(s.crop_vopros.get(), "нет");
  EXPECT_FALSE(themed_normal(s.checkbutton_crop));
  EXPECT_TRUE(themed_normal(s.checkbutton_group));
  EXPECT_EQ(refreshes(), 1);
  click(find("duplicat_frame.move_lb_7_up"));
  EXPECT_EQ(text(s.total_duplicat_onX_tf), "1");
  // Back at 1 x 1 the marks are offered again and grouping is locked. Only the box is checked, not
  // whether the earlier "да" returns.
  EXPECT_TRUE(themed_normal(s.checkbutton_crop));
  EXPECT_FALSE(themed_normal(s.checkbutton_group));
}

TEST_F(CifronOptions, NumberSwap) {
  auto& s = state();
  put(s.first_number_tf, "1");
  put(s.end_number_tf, "50");
  mark();
  // Boxes shown earlier stay in the list, so the checks count from this number.
  const std::size_t boxes = dialogs_.shown.size();
  click(s.icon_arrow_frame.canvas.path());
  EXPECT_EQ(text(s.first_number_tf), "51");
  EXPECT_EQ(text(s.end_number_tf), "50");
  ASSERT_EQ(dialogs_.shown.size(), boxes + 1);
  EXPECT_EQ(dialogs_.last().kind, "info");
  EXPECT_EQ(dialogs_.last().title, "Инфо");
  EXPECT_EQ(dialogs_.last().message,
            "Программа перенесла конечный номер в начальный \nи прибавила к нему единицу.\nТеперь измените конечный "
            "номер на необходимый.");
  EXPECT_EQ(refreshes(), 0);
  // Leading zeros are read as decimal: 0050 is 50, and one more gives 51, written without padding.
  put(s.end_number_tf, "0050");
  click(s.icon_arrow_frame.canvas.path());
  EXPECT_EQ(text(s.first_number_tf), "51");
  put(s.end_number_tf, "");
  put(s.first_number_tf, "7");
  click(s.icon_arrow_frame.canvas.path());
  EXPECT_EQ(text(s.first_number_tf), "7");
  // One box for 50 and one for 0050. The click with an empty end number adds none and leaves the
  // first number at 7.
  EXPECT_EQ(dialogs_.shown.size(), boxes + 2);
}

// The choice through the program's own template raster.
TEST_F(CifronOptions, TheProgramsRasterSizesTheTemplateAndRefusesABrokenFile) {
  auto& s = state();
  mark();
  choose(receipt_);
  EXPECT_EQ(s.maketXmm, 90);
  EXPECT_EQ(s.maketYmm, 120);
  EXPECT_TRUE(fs::exists(dir_ / "data" / "maket_n.png"));
  EXPECT_EQ(section_1_on_disk()[5], 90);
  EXPECT_EQ(refreshes(), 1) << testing::PrintToString(lines_since_mark());
  EXPECT_EQ(s.title_sample_lb.cget("-text"), "Превью макета (90 x 120 мм)");
  const std::string bad = (dir_ / "smples" / "broken.pdf").string();
  std::ofstream(bad) << "not a pdf at all";
  // Taken before the bad choice so that exactly one further error box can be required.
  const int errors = dialogs_.count("error");
  choose(bad);
  EXPECT_EQ(s.filename_maket, receipt_);
  EXPECT_EQ(s.maketXmm, 90);
  // The refused file must not reach the disk either: the saved section still names the earlier
  // template.
  EXPECT_EQ(section_1_on_disk()[2], receipt_);
  ASSERT_EQ(dialogs_.count("error"), errors + 1);
  EXPECT_EQ(dialogs_.last().kind, "error");
  EXPECT_FALSE(dialogs_.last().message.empty());
  EXPECT_EQ(s.print_btn.cget("-state"), "normal");
  EXPECT_FALSE(loading_shown());
}

}  // namespace
