// The progress of a print and its stop: the line under the loading screen's text, the button
// «Остановить», and the close box asked while a print runs.
//
// A print runs on the GUI thread. Its page loop calls PrintProgress::page after every page;
// at most every 100 ms that shows the count and lets the window handle what is pending (its
// redraws, the stop button, the close box; every other click and key press is dropped, the
// hot keys wait behind the busy guard). Once a stop was asked, page() throws PrintStopped,
// which the print handler turns into the removal of its partial files and kPrintStoppedMessage.
// The writing of the file after the last page (finishing the document, laying it on the
// template, copying it into place) calls tick() as it goes, with the same showings and stop.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace tk {
class Dialogs;
}

namespace toolkit {

struct Shared;

// Box ("Инфо") of a print that the user stopped.
inline constexpr const char* kPrintStoppedMessage = "Печать остановлена, файл не создан.";
// The line under the page count while the file is written after the last page.
inline constexpr const char* kWritingFileText = "Запись файла…";
// Question of the close box while a print runs.
inline constexpr const char* kStopAndCloseQuestion = "Остановить печать и закрыть программу?";

// Thrown out of a print run that the user stopped.
class PrintStopped : public std::runtime_error {
 public:
  PrintStopped() : std::runtime_error(kPrintStoppedMessage) {}
};

// 3500 → "3 500", 100000 → "100 000": thousands set apart by a space.
std::string group_thousands(long long value);
// "Страница 3 500 из 100 000".
std::string page_progress_text(long long done, long long total);
// The line of every page done, total of them, with kWritingFileText under it (alone when
// there were no pages to count).
std::string writing_progress_text(long long total);

// A print's count and stop request, without a display. A default-made one shows nothing and
// never stops (runs without a window: benches, tests of the cores).
class PrintProgress {
 public:
  using Clock = std::chrono::steady_clock;
  // Shows `done` pages of `total` and handles the pending window events.
  using Show = std::function<void(long long done, long long total)>;

  PrintProgress() = default;
  explicit PrintProgress(Show show, Clock::duration interval = std::chrono::milliseconds(100))
      : show_(std::move(show)), interval_(interval) {}

  // After page `done` of `total`: shows the count when the last showing is `interval` old
  // (the first call always shows), then throws PrintStopped when a stop was asked.
  void page(long long done, long long total) {
    if (!show_) return;
    total_ = total;
    const Clock::time_point now = Clock::now();
    if (now < next_) return;
    show_at(now, done, total);
    check();
  }
  // In the writing of the file after the last page, where there are no pages to count: shows
  // every page done (writing() tells the show hook so) when the last showing is half an
  // `interval` old, the first such call at once, then throws PrintStopped when a stop was asked.
  void tick() {
    if (pulse()) throw PrintStopped();
  }
  // tick() without the throw: true once a stop was asked.
  bool pulse() {
    if (!show_) return false;
    if (!writing_) {
      writing_ = true;
      next_ = {};
    }
    const Clock::time_point now = Clock::now();
    if (now >= next_) {
      show_at(now, total_, total_);
      // Twice as often as the pages: the writing's steps end with work that cannot look at the
      // stop (a thread to join, a file to close), which the showing's wait must leave room for.
      next_ = now + interval_ / 2;
    }
    return stop_;
  }
  // The pages are all made and the file is being written.
  bool writing() const { return writing_; }
  // Something is shown: a default-made progress neither shows nor stops.
  bool shows() const { return static_cast<bool>(show_); }
  // Throws PrintStopped when a stop was asked.
  void check() const {
    if (stop_) throw PrintStopped();
  }
  void request_stop() { stop_ = true; }
  bool stop_requested() const { return stop_; }
  // How often the count was shown, and the time the showings took, the window's events
  // included: what the progress costs the print.
  long long showings() const { return showings_; }
  Clock::duration spent() const { return spent_; }

 private:
  void show_at(Clock::time_point now, long long done, long long total) {
    next_ = now + interval_;
    show_(done, total);
    ++showings_;
    spent_ += Clock::now() - now;
  }

  Show show_;
  Clock::duration interval_{};
  Clock::time_point next_{};
  long long total_ = 0;  // of the last page()
  bool writing_ = false;
  bool stop_ = false;
  long long showings_ = 0;
  Clock::duration spent_{};
};

// A print under way in the window, held by the print's handler for its whole length (its boxes
// included): it answers the close box (shared.print_session points at it) and, attached to the
// print's loading screen, shows the progress there with the stop button.
class PrintSession {
 public:
  PrintSession(Shared& shared, tk::Dialogs& dialogs);
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  PrintProgress& progress() { return progress_; }
  // Adds the progress line under the text of the newest loading screen (shared.frame_loading)
  // and the button «Остановить» under it. Nothing when that screen is gone.
  void attach();
  // The result is in place: from now on the close box asks nothing and closes once the print's
  // handler has returned (close_after_print).
  void result_written() { stoppable_ = false; }
  // The close box while this print runs: asks kStopAndCloseQuestion; yes stops the print and
  // closes the window after it.
  void close_asked();

 private:
  void show(long long done, long long total);

  Shared& shared_;
  tk::Dialogs& dialogs_;
  PrintSession* previous_ = nullptr;
  PrintProgress progress_;
  std::string canvas_, stop_button_;
  bool stoppable_ = true;
  bool asking_ = false;
};

// Called by a print handler when it has returned everything: closes the window, as the close
// box does, when the close box was answered during the print. True when it closed.
bool close_after_print(Shared& shared);

}  // namespace toolkit
