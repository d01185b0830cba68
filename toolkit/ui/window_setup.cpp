// What both programs set up in Tk before their main window is built: the language of Tk's
// own dialogs, the scale of point sizes, the default fonts, and the maximised state.
#include <algorithm>
#include <iostream>
#include <utility>

#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/ui/tk_setup.hpp"

namespace toolkit {

namespace {

// The layout counts widths in characters of the default font and everything else in pixels;
// 8-point Arial (Liberation Sans on Debian) at 96 pixels per inch has the 6-pixel characters
// with which the sections of the layout fit between their 710-pixel separator lines.
constexpr const char* kUiFamily = "Arial";
constexpr const char* kUiSize = "8";

// Texts of the stock dialogs the programs open (colour chooser, file dialogs, message boxes)
// that Tk's Russian catalogue leaves in English or lacks.
constexpr std::pair<const char*, const char*> kRussianDialogTexts[] = {
    {"&Selection:", "&Выбранный цвет:"},
    {"Show &Hidden Directories", "Показать &скрытые каталоги"},
    {"Show &Hidden Files and Directories", "Показать &скрытые файлы и каталоги"},
    {"File \"%1$s\"  does not exist.", "Файл \"%1$s\" не найден."},
};

}  // namespace

void prepare_tk(tk::Interp& interp) {
  // The stock boxes and dialogs (message boxes, file dialogs, colour chooser) take their
  // button texts from Tk's message catalogue, which otherwise follows the locale.
  interp.call({"::msgcat::mclocale", "ru"});
  // Set after the locale, whose catalogue is loaded by then and would otherwise replace them;
  // in Tk's namespace, where the dialogs look their texts up.
  for (const auto& [english, russian] : kRussianDialogTexts) {
    interp.call({"apply", "{english russian} {::msgcat::mcset ru $english $russian} ::tk", english, russian});
  }
  // The layout is drawn in pixels for a 96-dpi screen. X servers report all kinds of sizes
  // (Xvfb about 100 dpi, large monitors less, small ones more); points follow the same scale
  // as the pixels, so texts keep their place in the layout whatever the server reports.
  interp.call({"tk", "scaling", std::to_string(96.0 / 72.0)});
  for (const char* name : {"TkDefaultFont", "TkTextFont", "TkMenuFont", "TkHeadingFont", "TkCaptionFont",
                           "TkSmallCaptionFont", "TkIconFont", "TkTooltipFont"}) {
    interp.call({"font", "configure", name, "-family", kUiFamily, "-size", kUiSize});
  }
}

std::string font_value(tk::Interp& interp, const std::string& family, int size, const std::string& weight,
                       const std::string& slant) {
  tk::Args words{"list", family, std::to_string(size)};
  if (!weight.empty()) words.push_back(weight);
  if (!slant.empty()) words.push_back(slant);
  return interp.call(words);
}

std::string default_family_font(tk::Interp& interp, int size, const std::string& weight, const std::string& slant) {
  // An empty family would be fontconfig's default face (DejaVu Sans on Debian), wider than the
  // family of the default font that the layout counts with.
  tk::Args words{"list", interp.call({"font", "actual", "TkDefaultFont", "-family"}), std::to_string(size)};
  if (!weight.empty()) words.push_back(weight);
  if (!slant.empty()) words.push_back(slant);
  return interp.call(words);
}

namespace {

int text_width(tk::Interp& interp, const std::string& font, const std::string& text) {
  return tk::to_int(interp.call({"font", "measure", font, text}));
}

}  // namespace

int chars_to_hold(tk::Interp& interp, const std::string& font, const std::string& text, int chars) {
  // Tk counts a character as the width of "0" in the widget's font.
  const int zero = std::max(1, text_width(interp, font, "0"));
  return std::max(chars, (text_width(interp, font, text) + zero - 1) / zero);
}

std::string fitted_text(tk::Interp& interp, const std::string& font, const std::string& text, int width_px) {
  if (text_width(interp, font, text) <= width_px) return text;
  const std::string ellipsis = "…";
  // Cut at character boundaries of the UTF-8 text, from the end.
  std::string cut = text;
  while (!cut.empty()) {
    while (!cut.empty()) {
      const auto last = static_cast<unsigned char>(cut.back());
      cut.pop_back();
      if ((last & 0xC0) != 0x80) break;  // the first byte of the character is gone too
    }
    std::string candidate = cut;
    while (!candidate.empty() && candidate.back() == ' ') candidate.pop_back();
    candidate += ellipsis;
    if (text_width(interp, font, candidate) <= width_px) return candidate;
  }
  return ellipsis;
}

void set_button_text(Shared& shared, const tk::Widget& button, const std::string& text, int covered_right) {
  tk::Interp& interp = button.interp();
  const std::string font = button.cget("-font");
  const int chars = tk::to_int(button.cget("-width"));
  std::string shown = text;
  if (chars > 0) {
    const int text_area = chars * text_width(interp, font, "0");
    if (text_width(interp, font, text) > text_area) {
      // A shortened text ends clear of what the mark covers of the text area (the button's
      // padding and border lie outside it), with a pixel of air; the text is centred, so it
      // loses as much on the left.
      const int padding = std::max(0, (tk::to_int(button.winfo("reqwidth")) - text_area) / 2);
      const int clear = covered_right > 0 ? std::max(0, covered_right - padding) + 2 : 0;
      shown = fitted_text(interp, font, text, std::max(0, text_area - 2 * clear));
    }
  }
  button.configure({{"-text", shown}});
  if (shown != text) {
    bind_hint(shared, button, text);
  } else {
    interp.unbind(button.path(), "<Enter>");
    interp.unbind(button.path(), "<Leave>");
  }
}

void maximise(const tk::Widget& window) {
  tk::Interp& interp = window.interp();
  // X11 refuses "wm state . zoomed"; the maximised state is an attribute there.
  interp.call({"wm", "attributes", window.path(), "-zoomed", "1"});
  if (tk::window_manager_running(interp)) return;
  // Without a window manager nobody acts on the request: the window takes the whole screen
  // itself, as a maximised window does.
  const std::string width = interp.call({"winfo", "screenwidth", window.path()});
  const std::string height = interp.call({"winfo", "screenheight", window.path()});
  interp.call({"wm", "geometry", window.path(), width + "x" + height + "+0+0"});
}

WindowGeometry window_geometry(int screen_width) {
  if (screen_width == 1920) return {1900, 1002, true, "Используется экран c разрешением FullHD"};
  if (screen_width < 1920) return {1000, 700, true, "Используется экран c разрешением меньше чем FullHD"};
  return {1920, 1080, false, "Используется экран c разрешением более чем FullHD"};
}

void apply_window_geometry(const tk::Widget& window, const WindowGeometry& geometry) {
  window.interp().call(
      {"wm", "geometry", window.path(), std::to_string(geometry.width) + "x" + std::to_string(geometry.height)});
  if (geometry.zoomed) maximise(window);
}

tk::Photo set_window_icon(tk::Interp& interp, const std::string& picture_file) {
  try {
    tk::Photo icon = tk::Photo::from_file(interp, platform::resolve(picture_file).string());
    interp.call({"wm", "iconphoto", ".", "-default", icon.name()});
    return icon;
  } catch (const std::exception&) {
    std::cerr << "Не найдена картинка " << picture_file << std::endl;
  }
  return {};
}

}  // namespace toolkit
