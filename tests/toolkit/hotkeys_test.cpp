/*
 * Checks the hot-key table and the classifier that picks hot-key presses out of a stream of key
 * events. A Step is one synthetic event, and fired() feeds a list of them to a new classifier and
 * collects the combinations that come back. Key codes are derived from keysyms, so no display is
 * opened. The table tests fix the order of the entries and the move each one stands for, while the
 * classifier test goes through sequences of held, repeated and released keys.
 */
#include "toolkit/platform/hotkeys.hpp"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Which key events are hot-key presses ----

struct Step {
  unsigned long keysym;
  bool pressed;
};
Step down(unsigned long keysym) { return {keysym, true}; }
Step up(unsigned long keysym) { return {keysym, false}; }

// The key code of a key in these tests: the keysym's low byte, distinct for every key used here.
unsigned keycode_of(unsigned long keysym) { return static_cast<unsigned>(keysym & 0xff); }

// The combinations that a fresh classifier fires for `steps`.
std::vector<std::string> fired(const std::vector<Step>& steps) {
  // Held keys are remembered between events, so each sequence needs its own classifier; a modifier
  // left down in one case would otherwise count in the next.
  platform::HotKeyClassifier classifier;
  std::vector<std::string> combinations;
  for (const Step& step : steps) {
    // An empty result means that the event is no hot key. Repeats are kept: three presses of Left
    // under Ctrl add ctrl+left three times.
    if (auto key = classifier.key_event(keycode_of(step.keysym), step.keysym, step.pressed)) {
      combinations.push_back(key->combination);
    }
  }
  return combinations;
}

TEST(HotKeyTable, EightCombinationsInRegistrationOrder) {
  std::vector<std::string> combinations;
  for (const platform::HotKey& key : platform::kHotKeys) combinations.push_back(key.combination);
  // Comparing whole vectors checks order and length together, so a ninth entry would fail as well.
  EXPECT_EQ(combinations, (std::vector<std::string>{"ctrl+up", "ctrl+down", "ctrl+left", "ctrl+right", "alt+left",
                                                    "alt+right", "alt+up", "alt+down"}));
}

TEST(HotKeyTable, EachModifierKeyAndArrowMovesItsEntry) {
  struct Case {
    unsigned long modifier, arrow;
    int num;
    std::string side;
  };
  const std::vector<Case> cases{
      {XK_Control_L, XK_Up, 6, "up"},       {XK_Control_R, XK_Up, 6, "up"},       {XK_Control_L, XK_Down, 6, "down"},
      {XK_Control_R, XK_Down, 6, "down"},   {XK_Control_L, XK_Left, 5, "left"},   {XK_Control_R, XK_Left, 5, "left"},
      {XK_Control_L, XK_Right, 5, "right"}, {XK_Control_R, XK_Right, 5, "right"}, {XK_Alt_L, XK_Left, 2, "left"},
      {XK_Alt_R, XK_Left, 2, "left"},       {XK_Alt_L, XK_Right, 2, "right"},     {XK_Alt_R, XK_Right, 2, "right"},
      {XK_Alt_L, XK_Up, 3, "up"},           {XK_Alt_R, XK_Up, 3, "up"},           {XK_Alt_L, XK_Down, 3, "down"},
      {XK_Alt_R, XK_Down, 3, "down"},
  };
  for (const Case& c : cases) {
    // The trace shows the keysyms in decimal: Control_L with Up reads 65507 65362.
    SCOPED_TRACE(std::to_string(c.modifier) + " " + std::to_string(c.arrow));
    platform::HotKeyClassifier classifier;
    // The modifier is never released in a row, which does no harm because the next row starts with
    // a new classifier.
    EXPECT_FALSE(classifier.key_event(keycode_of(c.modifier), c.modifier, true));
    const auto key = classifier.key_event(keycode_of(c.arrow), c.arrow, true);
    // Stops the test before the dereferences below; the rows after a missing key are then not run.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->num, c.num);
    EXPECT_EQ(key->move_side, c.side);
    EXPECT_FALSE(classifier.key_event(keycode_of(c.arrow), c.arrow, false));  // the release fires nothing
  }
}

TEST(HotKeyClassifier, FiresOnlyWithCtrlAloneOrAltAlone) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Inside the struct this name hides the free function; the call in the loop below is outside
    // it and still reaches fired().
    std::vector<std::string> fired;
  };
  // Two rows show that keys are tracked one by one rather than counted. With both Ctrl keys down
  // and the left one released, Up still fires through the right one, and once that is up the next
  // Up gives nothing. Alt_L pressed twice and released once leaves nothing held, so Right does not
  // fire.
  const std::vector<Case> cases{
      {"an arrow without a modifier", {down(XK_Up), up(XK_Up)}, {}},
      {"Ctrl with another key", {down(XK_Control_L), down(XK_a), down(XK_KP_Up)}, {}},
      {"once per press, not after the release",
       {down(XK_Control_L), down(XK_Down), up(XK_Down), up(XK_Control_L), down(XK_Down)},
       {"ctrl+down"}},
      {"auto-repeat of the arrow",
       {down(XK_Control_R), down(XK_Left), down(XK_Left), down(XK_Left), up(XK_Left)},
       {"ctrl+left", "ctrl+left", "ctrl+left"}},
      {"an arrow held before Ctrl fires on its next repeat",
       {down(XK_Down), down(XK_Control_L), down(XK_Down)},
       {"ctrl+down"}},
      {"both Ctrl keys, then one let go",
       {down(XK_Control_L), down(XK_Control_R), up(XK_Control_L), down(XK_Up), up(XK_Control_R), down(XK_Up)},
       {"ctrl+up"}},
      {"a repeated modifier press is one key", {down(XK_Alt_L), down(XK_Alt_L), up(XK_Alt_L), down(XK_Right)}, {}},
      {"Ctrl and Alt together, then Alt alone",
       {down(XK_Control_L), down(XK_Alt_L), down(XK_Up), up(XK_Control_L), down(XK_Up)},
       {"alt+up"}},
      {"Alt+Shift, then Alt alone once Shift is up",
       {down(XK_Alt_L), down(XK_Shift_L), down(XK_Up), up(XK_Shift_L), down(XK_Up)},
       {"alt+up"}},
      {"right Shift", {down(XK_Shift_R), down(XK_Control_L), down(XK_Right)}, {}},
      {"Super", {down(XK_Control_L), down(XK_Super_L), down(XK_Down)}, {}},
      {"right Super", {down(XK_Alt_R), down(XK_Super_R), down(XK_Down)}, {}},
      {"AltGr as third-level shift", {down(XK_ISO_Level3_Shift), down(XK_Control_R), down(XK_Left)}, {}},
      {"AltGr as mode switch", {down(XK_Control_L), down(XK_Mode_switch), down(XK_Left)}, {}},
      {"lock keys change nothing",
       {down(XK_Caps_Lock), up(XK_Caps_Lock), down(XK_Num_Lock), down(XK_Control_L), down(XK_Right)},
       {"ctrl+right"}},
      {"a release never seen pressed", {up(XK_Control_L), down(XK_Up), down(XK_Alt_L), down(XK_Left)}, {"alt+left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fired(c.steps), c.fired);
  }
}

}  // namespace
