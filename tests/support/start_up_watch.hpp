// Watching a start-up from inside: a console that hands each line to the test as it is
// written (on the GUI thread, in the middle of the start-up steps), and what the screen shows
// of a canvas's text at that moment. Header only.
#pragma once

#include <gtest/gtest.h>
#include <tk.h>
// after tk.h, which brings Xlib
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>

#include "support/tiny_http_server.hpp"
#include "toolkit/tk/tk.hpp"

namespace testing_support {

// An ostream keeping all its text, which calls `on_line` with every whole line when its
// newline is written.
class WatchedConsole : public std::ostream {
 public:
  explicit WatchedConsole(std::function<void(const std::string&)> on_line)
      : std::ostream(&buffer_), buffer_(std::move(on_line)) {}
  std::string str() const { return buffer_.text; }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(std::function<void(const std::string&)> on_line_in) : on_line(std::move(on_line_in)) {}
    int_type overflow(int_type ch) override {
      if (ch == traits_type::eof()) return traits_type::not_eof(ch);
      text.push_back(static_cast<char>(ch));
      if (ch == '\n') {
        on_line(line);
        line.clear();
      } else {
        line.push_back(static_cast<char>(ch));
      }
      return ch;
    }
    std::function<void(const std::string&)> on_line;
    std::string text, line;
  };
  Buffer buffer_;
};

// The pixels of the screen inside the box of every item on `canvas`: those near black (the
// text) and those of the canvas's background colour.
struct ShownText {
  int dark = 0;
  int background = 0;
  int total = 0;
};

inline ShownText shown_text(tk::Interp& interp, const std::string& canvas) {
  ShownText shown;
  const std::string box = interp.call({canvas, "bbox", "all"});
  if (box.empty()) return shown;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (std::sscanf(box.c_str(), "%d %d %d %d", &x1, &y1, &x2, &y2) != 4) return shown;
  const int left = tk::to_int(interp.call({"winfo", "rootx", canvas})) + x1;
  const int top = tk::to_int(interp.call({"winfo", "rooty", canvas})) + y1;
  int red = 0, green = 0, blue = 0;
  const std::string rgb = interp.call({"winfo", "rgb", canvas, interp.call({canvas, "cget", "-background"})});
  std::sscanf(rgb.c_str(), "%d %d %d", &red, &green, &blue);
  Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
  const Window root = DefaultRootWindow(display);
  XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(x2 - x1), static_cast<unsigned>(y2 - y1),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return shown;
  for (int y = 0; y < y2 - y1; ++y) {
    for (int x = 0; x < x2 - x1; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
                b = static_cast<int>(pixel & 0xFF);
      ++shown.total;
      if (r < 64 && g < 64 && b < 64) ++shown.dark;
      if (r == red >> 8 && g == green >> 8 && b == blue >> 8) ++shown.background;
    }
  }
  XDestroyImage(image);
  return shown;
}

// What a start-up had done by its font-catalogue line, the first slow step: the loading text as
// the screen showed it (`look`) and the requests `server` had read by then, waited for up to
// 5 s (a fetch started at the first step is there long before).
struct FontLineProbe {
  ShownText shown;
  int requests = -1;
};
inline std::function<void(const std::string&)> at_font_line(FontLineProbe& probe, std::function<ShownText()> look,
                                                            const TinyHttpServer& server) {
  return [&probe, look = std::move(look), &server](const std::string& line) {
    if (line.rfind("Найдено и отсортировано шрифтов", 0) != 0) return;
    probe.shown = look();
    for (int i = 0; i < 500 && server.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    probe.requests = server.requests();
  };
}

// The loading text was on the screen by the font line, over its background, and the update
// check's one request had reached the server.
inline void expect_drawn_and_fetched(const FontLineProbe& probe) {
  EXPECT_GT(probe.shown.dark, 100) << "the text is not drawn";
  EXPECT_GT(probe.shown.background, probe.shown.total / 2) << "the screen's background is not drawn";
  EXPECT_EQ(probe.requests, 1);
}

}  // namespace testing_support
