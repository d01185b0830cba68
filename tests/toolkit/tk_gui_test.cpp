/*
 * Drives the Tk wrapper against live interpreters, so a display is needed. Texts, callbacks,
 * events and pictures go in through the wrapper and are read back from Tk. The second half watches
 * lifetimes: command_count is compared before and after widgets or bindings go, and a count that
 * returns to its baseline shows that the Tcl commands made for them went too. Each test makes its
 * own interpreter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

TEST(TkLayer, TclSpecialTextsStayText) {
  tk::Interp interp;
  auto dir = std::filesystem::temp_directory_path() / "tk_injection_test";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::filesystem::remove(dir / "injected");
  // If the first text were evaluated as a script, it would create the file injected in the current
  // folder. The lone braces and backslash would upset a command line joined without quoting.
  const std::string texts[] = {
      "[exec touch injected] {a} $b \\", "{", "}", "$", "\\", "\"quoted\" [x]", ";", "a\nb", "😀 Ёж"};
  auto label = tk::make(interp, "label", ".", "probe");
  tk::Var var(interp, "probe_var");
  for (const auto& text : texts) {
    label.configure({{"-text", text}});
    EXPECT_EQ(label.cget("-text"), text);
    var.set(text);
    EXPECT_EQ(var.get(), text);
  }
  auto entry = tk::make(interp, "entry", ".", "probe_entry");
  entry.call("insert", {"0", texts[0]});
  EXPECT_EQ(entry.call("get"), texts[0]);
  interp.update();
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
}

// Exceptions must end inside the wrapper, as they cannot cross the C frames of Tcl. A UserError
// goes to the handler set here; after the plain runtime_error in a timer, the next timer still has
// to run.
TEST(TkLayer, ThrowingCallbackLeavesEventLoopRunning) {
  tk::Interp interp;
  int after_ran = 0;
  std::string user_error_seen;
  interp.set_user_error_handler([&](const toolkit::UserError& e) { user_error_seen = e.what(); });
  auto thrower = interp.add_command([](const tk::Args&) { throw std::runtime_error("boom"); });
  auto user = interp.add_command([](const tk::Args&) { throw toolkit::UserError("Список не читается"); });
  EXPECT_NO_THROW(interp.call({thrower}));
  EXPECT_NO_THROW(interp.call({user}));
  EXPECT_EQ(user_error_seen, "Список не читается");
  interp.after(0, [] { throw std::runtime_error("in after"); });
  interp.after(1, [&] { ++after_ran; });
  // The 1 ms timer gets up to 50 rounds with 2 ms pauses, so a stopped event loop fails the test
  // instead of hanging it.
  for (int i = 0; i < 50 && after_ran == 0; ++i) {
    interp.update();
    usleep(2000);
  }
  EXPECT_EQ(after_ran, 1);
}

TEST(TkLayer, BindPassesEventFieldsAndWheelDelta) {
  tk::Interp interp;
  auto canvas = tk::make(interp, "canvas", ".", "c", {{"-width", "50"}, {"-height", "50"}});
  canvas.grid({{"-row", "0"}, {"-column", "0"}});
  std::vector<int> deltas;
  canvas.bind_wheel([&](const tk::Event& e) { deltas.push_back(e.delta); });
  interp.update();
  // Under X11 the wheel arrives as presses of buttons 4 and 5, which the wrapper reports as +120
  // and -120.
  interp.call({"event", "generate", canvas.path(), "<Button-4>"});
  interp.call({"event", "generate", canvas.path(), "<Button-5>"});
  interp.update();
  EXPECT_EQ(deltas, (std::vector<int>{120, -120}));
  auto info = canvas.grid_info();
  EXPECT_EQ(info["-row"], "0");
  EXPECT_EQ(canvas.name(), "c");
}

TEST(TkLayer, PhotoFromPixelsAndFile) {
  tk::Interp interp;
  std::vector<std::uint8_t> pixels(4 * 3 * 3, 200);
  // Three bytes per pixel make a row of 4 pixels 12 bytes long, and 3 rows make the 36 bytes
  // above.
  auto photo = tk::Photo::from_pixels(interp, 4, 3, pixels.data(), 3, 12);
  EXPECT_EQ(photo.width(), 4);
  EXPECT_EQ(photo.height(), 3);
  auto file = std::filesystem::temp_directory_path() / "tk_photo_test.png";
  interp.call({photo.name(), "write", file.string(), "-format", "png"});
  auto loaded = tk::Photo::from_file(interp, file.string());
  EXPECT_EQ(loaded.width(), 4);
  EXPECT_THROW(tk::Photo::from_file(interp, "/nonexistent/x.png"), tk::TclError);
  photo.release();
  loaded.release();
}

}  // namespace

namespace {

// Without a pattern, info commands lists the global namespace, widget path commands included, but
// not what lives in ::cpp, so that is added by a second query.
int command_count(tk::Interp& interp) {
  return tk::to_int(interp.call({"llength", interp.call({"info", "commands"})})) +
         tk::to_int(interp.call({"llength", interp.call({"info", "commands", "::cpp::*"})}));
}

TEST(TkLayer, CommandsMadeForAWidgetGoWithIt) {
  tk::Interp interp;
  const int before = command_count(interp);
  int clicks = 0;
  for (int round = 0; round < 3; ++round) {
    auto frame = tk::make(interp, "frame", ".", "rebuilt");
    // A command given at creation, one made for the widget afterwards, and bindings.
    auto button =
        tk::make("button", frame, "b",
                 {{"-command", interp.add_widget_command(frame.child_path("b"), [&](const tk::Args&) { ++clicks; })}});
    auto label = tk::make("label", frame, "l");
    label.bind("<Button-1>", [&](const tk::Event&) { ++clicks; });
    label.bind("<Enter>", [](const tk::Event&) {});
    label.bind(
        "<Enter>", [](const tk::Event&) {}, /*add=*/true);
    // The command's name merely becomes the button's text. The -command option stays as given at
    // creation, so invoke still counts one click per round.
    button.configure({{"-text", button.command([] {})}});  // any number of them
    interp.call({"wm", "protocol", ".", "WM_TAKE_FOCUS", tk::Widget(interp, ".").command([&] { ++clicks; })});
    button.call("invoke");
    frame.destroy();
  }
  EXPECT_EQ(clicks, 3);
  // The three protocol commands of "." stay as long as "." does; the rest went with the frames.
  EXPECT_EQ(command_count(interp), before + 3);
}

TEST(TkLayer, ABindingReplacedOrRemovedTakesItsCommand) {
  tk::Interp interp;
  auto label = tk::make(interp, "label", ".", "l");
  label.pack();
  interp.update();
  label.bind("<<Probe>>", [](const tk::Event&) {});
  const int one_binding = command_count(interp);
  std::string seen;
  for (const char* text : {"a", "b", "c"}) {
    label.bind("<<Probe>>", [&seen, text](const tk::Event&) { seen = text; });
  }
  EXPECT_EQ(command_count(interp), one_binding);
  interp.call({"event", "generate", label.path(), "<<Probe>>"});
  EXPECT_EQ(seen, "c");
  // Bindings of a tag that is no widget ("all") are kept until replaced or removed.
  interp.bind("all", "<Button-4>", [](const tk::Event&) {});
  interp.bind("all", "<Button-4>", [](const tk::Event&) {});
  // The second binding on all replaced the first, so two calls add one command. The two removals
  // below leave one fewer than the baseline, which included the label's own.
  EXPECT_EQ(command_count(interp), one_binding + 1);
  interp.unbind("all", "<Button-4>");
  interp.unbind(label.path(), "<<Probe>>");
  EXPECT_EQ(command_count(interp), one_binding - 1);
  EXPECT_EQ(interp.call({"bind", label.path(), "<<Probe>>"}), "");
}

// The callable belongs to the button it destroys. It must stay alive until it returns, as ran is
// set through its captures after top is gone.
TEST(TkLayer, AWidgetMayDestroyItselfFromItsOwnCommand) {
  tk::Interp interp;
  const int before = command_count(interp);
  auto top = tk::make(interp, "toplevel", ".", "dialog");
  auto button = tk::make("button", top, "ok");
  bool ran = false;
  button.configure({{"-command", button.command([&] {
                       top.destroy();
                       ran = true;
                     })}});
  button.call("invoke");
  EXPECT_TRUE(ran);
  EXPECT_FALSE(top.exists());
  EXPECT_EQ(command_count(interp), before);
}

TEST(TkLayer, AppNameIsTheWindowClassAndTheSendName) {
  tk::Interp interp(true, "Imprinta");
  EXPECT_EQ(interp.call({"winfo", "class", "."}), "Imprinta");
  // Another program of the same name on the display gets " #2" after it.
  EXPECT_EQ(interp.call({"tk", "appname"}).rfind("Imprinta", 0), 0u);
  tk::Interp plain;
  EXPECT_EQ(plain.call({"winfo", "class", "."}), "Tk");
}

}  // namespace
