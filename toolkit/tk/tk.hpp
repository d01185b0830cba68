// Thin C++ layer over the Tcl/Tk 8.6 C API.
//
// Every call goes to Tcl as a vector of words (Tcl_EvalObjv), so a value such as a
// list field, a file name or a typed text is always one word and is never parsed as
// script. C++ callbacks are registered as Tcl commands; their trampoline catches every
// exception, so an exception never crosses Tcl's C frames and the event loop goes on.
// A command made for a widget (its binding, its -command) goes when the widget goes, and a
// binding replaced by another takes its command with it, so widgets built again and again
// leave no commands behind.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/base/errors.hpp"
#include "toolkit/tk/window_only.hpp"

struct Tcl_Interp;

namespace tk {

// A Tcl command that failed; what() carries Tcl's error message.
struct TclError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Args = std::vector<std::string>;
using Options = std::vector<std::pair<std::string, std::string>>;

// The fields of a Tk event that bound callbacks receive.
struct Event {
  std::string widget;          // %W
  int delta = 0;               // %D, mouse wheel; Button-4/5 are mapped to +120/-120 by bind_wheel
  int x = 0, y = 0;            // %x %y
  int root_x = 0, root_y = 0;  // %X %Y
  std::string keysym;          // %K
  int keycode = 0;             // %k
  int state = 0;               // %s
  std::string chars;           // %A
  int width = 0, height = 0;   // %w %h
};

class Interp {
 public:
  // Creates an interpreter; with_tk loads Tk too (needs a display) and withdraws nothing.
  // `app_name`, when given, is the main window's class and the application's send name
  // (Tk's -name), so that desktops group and name the window by it.
  explicit Interp(bool with_tk = true, const std::string& app_name = {});
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Tcl_Interp* raw() const { return interp_; }
  bool has_tk() const { return with_tk_; }

  // Runs one command given as words and returns its result; throws TclError on failure.
  std::string call(const Args& words);
  template <typename... Words>
  std::string operator()(Words&&... words) {
    return call(Args{std::string(std::forward<Words>(words))...});
  }
  // Like call, but returns nullopt instead of throwing.
  std::optional<std::string> try_call(const Args& words);

  // Registers a C++ callback as a Tcl command and returns its (generated) name.
  std::string add_command(std::function<void(const Args&)> callback);
  // Registers a callback whose text becomes the command's result (validate commands).
  std::string add_result_command(std::function<std::string(const Args&)> callback);
  // Registers a callback under a given command name.
  void add_named_command(const std::string& name, std::function<std::string(const Args&)> callback);
  void remove_command(const std::string& name);
  // Like add_command, but the command is removed when the widget `owner_path` is destroyed.
  std::string add_widget_command(const std::string& owner_path, std::function<void(const Args&)> callback);

  // Called with a toolkit::UserError that escaped a callback (shows the box in the programs).
  void set_user_error_handler(std::function<void(const toolkit::UserError&)> handler) {
    user_error_handler_ = std::move(handler);
  }

  void set_var(const std::string& name, const std::string& value);
  std::string get_var(const std::string& name);

  // Runs callback once after ms milliseconds of the event loop; returns the after id.
  std::string after(int ms, std::function<void()> callback);
  void update_idletasks();
  void update();
  // Draws the window now, before the event loop runs, until `shown` is on the screen (or a
  // second has passed): the mapping and the exposures the server sends back are served, and
  // nothing else, so no input reaches a window still being built (it waits for the loop).
  void draw_now(const std::string& shown);
  // Runs the event loop until no main window is left.
  void main_loop();
  // Processes pending events without waiting (tests drive the loop with it).
  void process_events();

  // Binds a C++ callback to an event sequence of a widget path or tag. Without `add` the
  // binding replaces the earlier one and its command; a widget's binding goes with the widget.
  void bind(const std::string& tag, const std::string& sequence, std::function<void(const Event&)> callback,
            bool add = false);
  // Removes the binding of `sequence` on `tag` and the commands it ran.
  void unbind(const std::string& tag, const std::string& sequence);

  // Used by the trampolines.
  void report(const std::exception& error);
  void report(const toolkit::UserError& error);

  struct CommandEntry;
  struct WidgetCommands;
  // Removes every command owned by the widget `path` (its destruction).
  void release_widget(const std::string& path);
  // Starts watching the widget `path`, just made, for commands given to it before it existed.
  void adopt_commands(const std::string& path);

 private:
  Tcl_Interp* interp_ = nullptr;
  bool with_tk_ = false;
  int next_id_ = 0;
  std::map<std::string, std::unique_ptr<CommandEntry>> commands_;
  // Commands owned by a widget, by widget path; each entry watches its widget's destruction.
  std::map<std::string, std::unique_ptr<WidgetCommands>> widget_commands_;
  // Commands of the bindings made through bind(), by tag and sequence.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> binding_commands_;
  void own_command(const std::string& owner_path, const std::string& name);
  void forget_commands(const std::string& tag, const std::vector<std::string>& names);
  std::function<void(const toolkit::UserError&)> user_error_handler_;
  std::string new_command_name();
};

// A handle to a widget by its Tk path. Cheap to copy; it does not own the widget.
class Widget {
 public:
  Widget() = default;
  Widget(Interp& interp, std::string path) : interp_(&interp), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // The last component of the path: the widget's documented name.
  std::string name() const;
  Interp& interp() const;
  bool valid() const { return interp_ != nullptr && !path_.empty(); }
  // Whether the widget exists now (false after destroy).
  bool exists() const;
  // The path a child named `name` would have.
  std::string child_path(const std::string& name) const;

  // "path subcommand args…"
  std::string call(const std::string& subcommand, const Args& args = {}) const;
  void configure(const Options& options) const;
  std::string cget(const std::string& option) const;
  void grid(const Options& options = {}) const;
  void pack(const Options& options = {}) const;
  void place(const Options& options = {}) const;
  // grid info as option → value ("-row" → "0", …); empty when not gridded.
  std::map<std::string, std::string> grid_info() const;
  void destroy() const;
  void bind(const std::string& sequence, std::function<void(const Event&)> callback, bool add = false) const;
  // A command for this widget's options (-command, …): removed when the widget is destroyed.
  std::string command(std::function<void()> callback) const;
  // Binds Button-4/Button-5 (X11's wheel) and MouseWheel, giving delta +120/-120.
  void bind_wheel(std::function<void(const Event&)> callback) const;
  std::string winfo(const std::string& what) const;

 private:
  Interp* interp_ = nullptr;
  std::string path_;
};

// Creates a widget of a Tk class ("frame", "label", "ttk::combobox", …) named `name` in `parent`.
Widget make(Interp& interp, const std::string& kind, const std::string& parent_path, const std::string& name,
            const Options& options = {});
Widget make(const std::string& kind, const Widget& parent, const std::string& name, const Options& options = {});

// A Tk photo image. Released explicitly (images outlive widgets in Tk).
class Photo {
 public:
  Photo() = default;
  Photo(Interp& interp, std::string name) : interp_(&interp), name_(std::move(name)) {}
  // Loads a PNG (or GIF/PPM) file; throws TclError when it cannot be read.
  static Photo from_file(Interp& interp, const std::string& file);
  // Makes a photo from 8-bit pixels, `channels` 3 (RGB) or 4 (RGBA), rows of `stride` bytes.
  static Photo from_pixels(Interp& interp, int width, int height, const std::uint8_t* pixels, int channels, int stride);
  const std::string& name() const { return name_; }
  bool valid() const { return interp_ != nullptr && !name_.empty(); }
  int width() const;
  int height() const;
  void release();

 private:
  Interp* interp_ = nullptr;
  std::string name_;
};

// A Tcl variable bound to widgets (textvariable, variable).
class Var {
 public:
  Var() = default;
  Var(Interp& interp, std::string name) : interp_(&interp), name_(std::move(name)) {}
  Var(Interp& interp, std::string name, const std::string& value) : Var(interp, std::move(name)) { set(value); }
  const std::string& name() const { return name_; }
  std::string get() const;
  void set(const std::string& value) const;

 private:
  Interp* interp_ = nullptr;
  std::string name_;
};

// Whether a window manager runs on the display of `interp`'s main window. On X11 only a
// window manager acts on requests such as the maximised state.
bool window_manager_running(Interp& interp);

// Converts a Tk boolean/number text to int; `fallback` when it is not a whole number.
int to_int(const std::string& text, int fallback = 0);

}  // namespace tk
