// Input aids: the digit and letter validators, the decimal check of millimetre entries, and the
// clipboard shortcuts and context menu of the fixed-text boxes.
#include "toolkit/ui/entry_checks.hpp"

#include <tcl.h>

#include <algorithm>

#include "toolkit/input_rules.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/text/utf8.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/ui/keyboard.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

namespace {

// The text without its last character (a whole UTF-8 sequence); "" stays "".
std::string without_last_character(const std::string& text) {
  if (text.empty()) return text;
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The virtual event that Ctrl with a physical letter key stands for.
const char* shortcut_event(char letter) {
  switch (letter) {
    case 'v':
      return "<<Paste>>";
    case 'c':
      return "<<Copy>>";
    case 'x':
      return "<<Cut>>";
    case 'a':
      return "<<SelectAll>>";
    default:
      return nullptr;
  }
}

// Whether Tk's own event table already turns Ctrl with this keysym into `virtual_event`
// (X11 looks Control keys up in the Latin group, so Ctrl+V often arrives as "v").
bool tk_delivers_itself(tk::Interp& interp, const std::string& virtual_event, const std::string& keysym) {
  if (keysym.empty()) return false;
  const std::string sequences = interp.call({"event", "info", virtual_event});
  const std::string count = interp.call({"llength", sequences});
  for (int i = 0; i < tk::to_int(count); ++i) {
    const std::string sequence = interp.call({"lindex", sequences, std::to_string(i)});
    if (sequence == "<Control-Key-" + keysym + ">" || sequence == "<Control-Lock-Key-" + keysym + ">") return true;
  }
  return false;
}

}  // namespace

bool validate_en_letter(std::string_view new_value) {
  std::size_t pos = 0;
  while (pos < new_value.size()) {
    char32_t ch = text::utf8::next(new_value, pos);
    if (ch >= 0xD800 && ch <= 0xDBFF && pos < new_value.size()) {
      // Tcl hands a character above U+FFFF over as two surrogates.
      std::size_t after = pos;
      const char32_t low = text::utf8::next(new_value, after);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        ch = 0x10000 + ((ch - 0xD800) << 10) + (low - 0xDC00);
        pos = after;
      }
    }
    if (ch == text::utf8::invalid || ch > 0x10FFFF || !Tcl_UniCharIsAlpha(static_cast<int>(ch))) return false;
  }
  return true;
}

std::string register_vcmd_alphabet(tk::Interp& interp) {
  const std::string command = interp.add_result_command(
      [](const tk::Args& args) { return std::string(!args.empty() && validate_en_letter(args[0]) ? "1" : "0"); });
  return command + " %P";
}

std::string register_vcmd_digits(Shared& shared, tk::Interp& interp) {
  const std::string command = interp.add_result_command(
      [](const tk::Args& args) { return std::string(!args.empty() && validate_digits(args[0]) ? "1" : "0"); });
  // Tk substitutes %P itself as one word: the text the entry would hold after the edit.
  shared.vcmd_digits = command + " %P";
  return shared.vcmd_digits;
}

void check_float(tk::Dialogs& dialogs, const tk::Widget& entry) {
  const std::string text = entry.call("get");
  if (text::parse_float(text).has_value()) return;
  const std::string shorter = without_last_character(text);
  entry.call("delete", {"0", "end"});
  entry.call("insert", {"0", shorter});
  dialogs.error("Ошибка", "Здесь можно вводить только цифры. \nВместо запятой используйте точку.");
}

void bind_check_float(tk::Dialogs& dialogs, const tk::Widget& entry) {
  entry.bind("<KeyRelease>", [&dialogs, entry](const tk::Event&) { check_float(dialogs, entry); });
}

void keys(tk::Interp& interp, const tk::Event& event) {
  if (!platform::is_russian_layout_active(interp)) return;
  const char* virtual_event = shortcut_event(platform::latin_letter_of_key(interp, event.keycode));
  if (virtual_event == nullptr) return;
  // Generating the event when Tk's binding fires too would paste twice.
  if (tk_delivers_itself(interp, virtual_event, event.keysym)) return;
  // Queued behind this key press, so that Tk's own binding of the key (Ctrl+A moves to
  // the line start on X11) cannot undo it.
  interp.call({"event", "generate", event.widget, virtual_event, "-when", "tail"});
}

void build_context_menu(Shared& shared, const tk::Widget& window) {
  shared.m = tk::make("menu", window, "m", {{"-tearoff", "0"}});
  shared.m.call("add", {"command", "-label", "Для вставки текста нажмите: Ctrl+V"});
}

void do_popup(Shared& shared, const tk::Event& event) {
  tk::Interp& interp = shared.m.interp();
  try {
    interp.call({"tk_popup", shared.m.path(), std::to_string(event.root_x), std::to_string(event.root_y)});
  } catch (...) {
    interp.try_call({"grab", "release", shared.m.path()});
    throw;
  }
  interp.try_call({"grab", "release", shared.m.path()});
}

void bind_text_box_aids(Shared& shared, const tk::Widget& text_box) {
  tk::Interp& interp = text_box.interp();
  text_box.bind("<Control-KeyPress>", [&interp](const tk::Event& event) { keys(interp, event); });
  text_box.bind("<Button-3>", [&shared](const tk::Event& event) { do_popup(shared, event); });
}

}  // namespace toolkit
