/*
 * Runs Tcl/Tk commands from C++ and routes Tk's callbacks back into C++ functions. Interp::call
 * turns words into Tcl objects, evaluates them and returns the result or throws TclError; Widget,
 * Photo and Var are light handles that go through it. In the other direction a callback is stored
 * in commands_ and reached through trampoline, which Tcl invokes by the generated name. Commands
 * belonging to a widget are also listed in widget_commands_ and those of a binding in
 * binding_commands_, and these maps must change together when a widget, binding or command goes.
 */
#include "toolkit/tk/tk.hpp"

#include <tcl.h>
#include <tk.h>

#include <charconv>
#include <iostream>
#include <string_view>

namespace tk {

namespace {

// Tcl keeps strings in its own form of UTF-8 (NUL as C0 80, characters above U+FFFF as
// surrogate pairs). Texts cross the boundary through Tcl's utf-8 encoding where they need it,
// so that an emoji typed into an entry arrives as standard UTF-8 and goes back unchanged.
Tcl_Encoding utf8_encoding() {
  // Looked up on the first conversion and kept for the life of the process, so the handle is not
  // released.
  static Tcl_Encoding encoding = Tcl_GetEncoding(nullptr, "utf-8");
  return encoding;
}

// Finds the bytes whose form differs in Tcl: NUL, and lead bytes from F0 up, which start four-byte
// characters. "é" (C3 A9) needs no conversion; an emoji such as F0 9F 98 80 does.
bool needs_conversion_in(std::string_view text) {
  for (unsigned char c : text) {
    if (c == 0 || c >= 0xF0) return true;
  }
  return false;
}

// Surrogate halves start with ED, so F0 9F 98 80 comes back from Tcl as ED A0 BD ED B8 80. ED also
// starts ordinary characters from U+D000 to U+D7FF; a text with those just takes the conversion
// path needlessly.
bool needs_conversion_out(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xED || (c == 0xC0 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80)) {
      return true;
    }
  }
  return false;
}

// The new object has a reference count of zero: the caller must take a reference or hand it to a
// Tcl function that does.
Tcl_Obj* new_string_obj(std::string_view text) {
  if (!needs_conversion_in(text)) return Tcl_NewStringObj(text.data(), static_cast<int>(text.size()));
  Tcl_DString converted;
  Tcl_ExternalToUtfDString(utf8_encoding(), text.data(), static_cast<int>(text.size()), &converted);
  Tcl_Obj* obj = Tcl_NewStringObj(Tcl_DStringValue(&converted), Tcl_DStringLength(&converted));
  Tcl_DStringFree(&converted);
  return obj;
}

std::string obj_text(Tcl_Obj* obj) {
  int length = 0;
  const char* text = Tcl_GetStringFromObj(obj, &length);
  std::string_view view(text, static_cast<size_t>(length));
  if (!needs_conversion_out(view)) return std::string(view);
  Tcl_DString converted;
  Tcl_UtfToExternalDString(utf8_encoding(), text, length, &converted);
  // The length is passed explicitly because the converted text may contain real NUL bytes.
  std::string result(Tcl_DStringValue(&converted), static_cast<size_t>(Tcl_DStringLength(&converted)));
  Tcl_DStringFree(&converted);
  return result;
}

// Holds one reference to each word for the length of a call. Without it, evaluation could free an
// object by taking and dropping the only reference. Copying is deleted because two owners would
// each drop the same references.
struct ObjVector {
  std::vector<Tcl_Obj*> objs;
  explicit ObjVector(const Args& words) {
    objs.reserve(words.size());
    for (const auto& word : words) {
      Tcl_Obj* obj = new_string_obj(word);
      Tcl_IncrRefCount(obj);
      objs.push_back(obj);
    }
  }
  ~ObjVector() {
    for (Tcl_Obj* obj : objs) Tcl_DecrRefCount(obj);
  }
  ObjVector(const ObjVector&) = delete;
  ObjVector& operator=(const ObjVector&) = delete;
};

std::string result_text(Tcl_Interp* interp) { return obj_text(Tcl_GetObjResult(interp)); }

int parse_int_or(const std::string& text, int fallback) {
  int value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars takes a minus sign but not a plus, so "+5" has its sign skipped here.
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return fallback;
  return value;
}

}  // namespace

int to_int(const std::string& text, int fallback) { return parse_int_or(text, fallback); }

// Its address is handed to Tcl as client data, so it must stay put while the command exists;
// commands_ therefore holds it by unique_ptr.
struct Interp::CommandEntry {
  Interp* owner = nullptr;
  std::function<std::string(const Args&)> callback;
};

// The commands of one widget. Tk calls `watch` with the widget's structure events; its
// DestroyNotify comes while the widget is being destroyed, before its path can be used again.
struct Interp::WidgetCommands {
  Interp* owner = nullptr;
  std::string path;
  // Null until the widget exists and its event handler is installed; adopt_commands sets it.
  Tk_Window window = nullptr;
  std::vector<std::string> names;

  static void watch(ClientData data, XEvent* event) {
    if (event->type != DestroyNotify) return;
    auto* self = static_cast<WidgetCommands*>(data);
    // This call destroys *self, so nothing may touch it afterwards.
    self->owner->release_widget(self->path);
  }
};

namespace {

int trampoline(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
  // Copies, so that a callback may remove its own command while it runs.
  auto* entry = static_cast<Interp::CommandEntry*>(data);
  // The owner is copied out too, since the error handlers below need it after the callback may
  // have destroyed the entry.
  Interp* owner = entry->owner;
  auto callback = entry->callback;
  Args args;
  args.reserve(objc > 0 ? static_cast<size_t>(objc - 1) : 0);
  // Word 0 is the command's own name, so the callback receives only what follows it.
  for (int i = 1; i < objc; ++i) args.push_back(obj_text(objv[i]));
  std::string result;
  try {
    result = callback(args);
  } catch (const toolkit::UserError& error) {
    owner->report(error);
  } catch (const std::exception& error) {
    owner->report(error);
  } catch (...) {
    std::cerr << "Ошибка в обработчике: неизвестное исключение" << std::endl;
  }
  Tcl_SetObjResult(interp, new_string_obj(result));
  // Tcl sees success even after an exception, with an empty result, because the error has already
  // been reported on the C++ side.
  return TCL_OK;
}

// Does nothing because commands_ owns the entries; freeing one here as well would destroy it
// twice.
void delete_entry(ClientData) {}

}  // namespace

Interp::Interp(bool with_tk, const std::string& app_name) : with_tk_(with_tk) {
  // Shared by all interpreters: Tcl_FindExecutable sets up the Tcl library for the whole process
  // and must come before the first Tcl_CreateInterp.
  static bool initialised = false;
  if (!initialised) {
    Tcl_FindExecutable(nullptr);
    initialised = true;
  }
  interp_ = Tcl_CreateInterp();
  if (Tcl_Init(interp_) != TCL_OK) {
    // The message is copied before the interpreter that holds it is deleted. The deletion is done
    // here because the destructor does not run for an object whose constructor throws.
    std::string message = result_text(interp_);
    Tcl_DeleteInterp(interp_);
    throw TclError("Tcl_Init: " + message);
  }
  // Tk_Init takes the main window's name, and from it the class, from the "argv" variable.
  if (with_tk_ && !app_name.empty()) {
    Tcl_Obj* argv = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(nullptr, argv, new_string_obj("-name"));
    Tcl_ListObjAppendElement(nullptr, argv, new_string_obj(app_name));
    Tcl_SetVar2Ex(interp_, "argv", nullptr, argv, TCL_GLOBAL_ONLY);
  }
  if (with_tk_ && Tk_Init(interp_) != TCL_OK) {
    std::string message = result_text(interp_);
    Tcl_DeleteInterp(interp_);
    throw TclError("Tk_Init: " + message);
  }
}

Interp::~Interp() {
  // Tk's windows go with the interpreter; our command entries go after it.
  if (interp_ != nullptr) {
    // Destroying the main window first lets its destroy events run while the maps and commands are
    // still alive; each watched widget then goes through release_widget. try_call ignores the
    // error when the application is already gone.
    if (with_tk_) try_call({"destroy", "."});
    // What remains are entries whose destroy event did not arrive here, or whose widget was never
    // created and so has no window. Handlers must go before the entries they point to.
    for (auto& [path, owned] : widget_commands_) {
      if (owned->window != nullptr)
        Tk_DeleteEventHandler(owned->window, StructureNotifyMask, WidgetCommands::watch, owned.get());
    }
    widget_commands_.clear();
    Tcl_DeleteInterp(interp_);
  }
}

std::string Interp::call(const Args& words) {
  ObjVector objs(words);
  // Evaluated at global level, so variable names resolve the same way even when a callback runs
  // inside a Tcl procedure.
  int code = Tcl_EvalObjv(interp_, static_cast<int>(objs.objs.size()), objs.objs.data(), TCL_EVAL_GLOBAL);
  // Read at once, because the next command run in this interpreter replaces the result.
  std::string result = result_text(interp_);
  if (code != TCL_OK) throw TclError(result);
  return result;
}

std::optional<std::string> Interp::try_call(const Args& words) {
  try {
    return call(words);
  } catch (const TclError&) {
    return std::nullopt;
  }
}

// The counter only grows, giving ::cpp::cb1, ::cpp::cb2 and so on, so the name of a removed
// command is not given to a later one.
std::string Interp::new_command_name() { return "::cpp::cb" + std::to_string(++next_id_); }

void Interp::add_named_command(const std::string& name, std::function<std::string(const Args&)> callback) {
  auto entry = std::make_unique<CommandEntry>();
  entry->owner = this;
  entry->callback = std::move(callback);
  if (name.rfind("::cpp::", 0) == 0) {
    // An empty namespace eval creates the namespace when it is absent and changes nothing when it
    // is there.
    call({"namespace", "eval", "::cpp", ""});
  }
  // With a name already in use, Tcl first switches to the new entry, and only then does the
  // assignment below free the old one. The reverse order would leave Tcl holding a dangling
  // pointer for a moment.
  Tcl_CreateObjCommand(interp_, name.c_str(), trampoline, entry.get(), delete_entry);
  commands_[name] = std::move(entry);
}

std::string Interp::add_result_command(std::function<std::string(const Args&)> callback) {
  std::string name = new_command_name();
  add_named_command(name, std::move(callback));
  return name;
}

std::string Interp::add_command(std::function<void(const Args&)> callback) {
  return add_result_command([callback = std::move(callback)](const Args& args) {
    callback(args);
    return std::string();
  });
}

// The Tcl command is deleted before its entry, so no command is left pointing at freed memory. A
// name that is already gone is harmless in both steps.
void Interp::remove_command(const std::string& name) {
  Tcl_DeleteCommand(interp_, name.c_str());
  commands_.erase(name);
}

std::string Interp::add_widget_command(const std::string& owner_path, std::function<void(const Args&)> callback) {
  std::string name = add_command(std::move(callback));
  own_command(owner_path, name);
  return name;
}

void Interp::own_command(const std::string& owner_path, const std::string& name) {
  if (!with_tk_ || owner_path.empty() || owner_path[0] != '.') return;  // a class or "all": lives on
  auto found = widget_commands_.find(owner_path);
  if (found == widget_commands_.end()) {
    // A widget that does not exist yet (its options are being given at its creation) is
    // watched from its creation on: make() calls adopt_commands.
    auto owned = std::make_unique<WidgetCommands>();
    owned->owner = this;
    owned->path = owner_path;
    found = widget_commands_.emplace(owner_path, std::move(owned)).first;
  }
  WidgetCommands& owned = *found->second;
  owned.names.push_back(name);
  // Succeeds at once when the widget already exists; otherwise the window stays null and a later
  // call tries again.
  if (owned.window == nullptr) adopt_commands(owner_path);
}

void Interp::adopt_commands(const std::string& path) {
  auto found = widget_commands_.find(path);
  // An entry that already has a window is left alone, so the handler is installed once per widget.
  if (found == widget_commands_.end() || found->second->window != nullptr) return;
  Tk_Window main = Tk_MainWindow(interp_);
  Tk_Window window = main == nullptr ? nullptr : Tk_NameToWindow(interp_, path.c_str(), main);
  // Tk_NameToWindow leaves an error message in the interpreter when the path is unknown, which is
  // an expected case here.
  Tcl_ResetResult(interp_);
  if (window == nullptr) return;
  found->second->window = window;
  Tk_CreateEventHandler(window, StructureNotifyMask, WidgetCommands::watch, found->second.get());
}

void Interp::release_widget(const std::string& path) {
  auto found = widget_commands_.find(path);
  if (found == widget_commands_.end()) return;
  // Kept alive until the end of the function: when called from watch, the path parameter refers to
  // the string inside this very object, and the loops below still use it.
  std::unique_ptr<WidgetCommands> owned = std::move(found->second);
  widget_commands_.erase(found);
  if (owned->window != nullptr)
    Tk_DeleteEventHandler(owned->window, StructureNotifyMask, WidgetCommands::watch, owned.get());
  // Bound commands are among these names too, so the loop below only has to drop the bookkeeping
  // for this path.
  for (const auto& name : owned->names) remove_command(name);
  // Tk drops the widget's own bindings with it.
  for (auto it = binding_commands_.begin(); it != binding_commands_.end();) {
    it = it->first.first == path ? binding_commands_.erase(it) : std::next(it);
  }
}

// Also strikes the names from the widget's own list. Otherwise a widget rebound many times would
// gather stale names until its destruction.
void Interp::forget_commands(const std::string& tag, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    remove_command(name);
    auto owned = widget_commands_.find(tag);
    if (owned != widget_commands_.end()) std::erase(owned->second->names, name);
  }
}

void Interp::report(const std::exception& error) { std::cerr << "Ошибка в обработчике: " << error.what() << std::endl; }

// If the handler itself throws a standard exception, that one is logged and the original error
// still falls through to stderr.
void Interp::report(const toolkit::UserError& error) {
  if (user_error_handler_) {
    try {
      user_error_handler_(error);
      return;
    } catch (const std::exception& nested) {
      report(nested);
    }
  }
  std::cerr << error.title << ": " << error.what() << std::endl;
}

void Interp::set_var(const std::string& name, const std::string& value) {
  Tcl_Obj* obj = new_string_obj(value);
  if (Tcl_SetVar2Ex(interp_, name.c_str(), nullptr, obj, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) == nullptr) {
    throw TclError(result_text(interp_));
  }
}

// A variable that does not exist raises TclError instead of giving an empty string.
std::string Interp::get_var(const std::string& name) {
  Tcl_Obj* obj = Tcl_GetVar2Ex(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  if (obj == nullptr) throw TclError(result_text(interp_));
  return obj_text(obj);
}

std::string Interp::after(int ms, std::function<void()> callback) {
  // The command removes itself after it has run once.
  auto name = std::make_shared<std::string>();
  *name = add_command([this, name, callback = std::move(callback)](const Args&) {
    std::string own = *name;
    auto keep = callback;  // the entry (and this lambda) is destroyed by remove_command
    // Removed before the callback runs, so the command is gone even if the callback throws.
    remove_command(own);
    keep();
  });
  return call({"after", std::to_string(ms), *name});
}

void Interp::update_idletasks() { call({"update", "idletasks"}); }
// Serves every kind of pending event, input included, so callbacks may run, and widgets may be
// destroyed, before it returns.
void Interp::update() { call({"update"}); }

void Interp::main_loop() { Tk_MainLoop(); }

namespace {

// Only the events that map, lay out and paint windows; input and window-manager requests
// (a close request too) stay queued for the event loop.
Tk_RestrictAction drawing_events_only(ClientData, XEvent* event) {
  switch (event->type) {
    case Expose:
    case GraphicsExpose:
    case NoExpose:
    case VisibilityNotify:
    case CreateNotify:
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case ConfigureNotify:
    case GravityNotify:
    case PropertyNotify:
      return TK_PROCESS_EVENT;
    default:
      // Deferred events keep their place in the queue; discarding them would lose the user's
      // input.
      return TK_DEFER_EVENT;
  }
}

}  // namespace

// Alternates between serving drawing events and asking whether the window is viewable, then serves
// once more. Without Tk or a main window it does nothing.
void Interp::draw_now(const std::string& shown) {
  if (!with_tk_) return;
  Tk_Window main = Tk_MainWindow(interp_);
  if (main == nullptr) return;
  Display* display = Tk_Display(main);
  // `update idletasks` maps and lays out, but a widget inside a canvas window item (the whole
  // scrolled window content) paints only on the Expose events the server sends once it is
  // mapped: those are read here. The wait for the mapping covers a window manager's.
  const auto serve_drawing = [&] {
    update_idletasks();
    // Waits until the server has handled all requests sent so far, so that the events they cause
    // have arrived; False keeps them queued.
    XSync(display, False);
    ClientData previous_data = nullptr;
    Tk_RestrictProc* previous = Tk_RestrictEvents(drawing_events_only, nullptr, &previous_data);
    // Asks for window events alone, so timers do not fire here, and ends when nothing but deferred
    // events is left.
    while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_DONT_WAIT) != 0) {
    }
    // Puts back whatever restriction was active before, so an outer one survives this call.
    Tk_RestrictEvents(previous, previous_data, &previous_data);
    // Tk widgets usually answer an exposure by scheduling their redraw as an idle task, so idle
    // tasks are run again after the events.
    update_idletasks();
  };
  const auto viewable = [&] {
    const std::optional<std::string> answer = try_call({"winfo", "viewable", shown});
    return !answer || *answer == "1";  // a window that is gone waits for nothing
  };
  // Counts 5 for each round, from 0 to 995, which makes at most 200 rounds. Only the sleeps are
  // counted, so slow drawing can stretch the total beyond a second.
  for (int waited_ms = 0; !viewable() && waited_ms < 1000; waited_ms += 5) {
    serve_drawing();
    if (!viewable()) Tcl_Sleep(5);
  }
  serve_drawing();  // the exposures of the last mapping
  XSync(display, False);
}

// Includes timers and idle tasks, and goes on until a pass finds nothing, so events raised by the
// callbacks themselves are served too.
void Interp::process_events() {
  while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS) != 0) {
  }
}

void Interp::bind(const std::string& tag, const std::string& sequence, std::function<void(const Event&)> callback,
                  bool add) {
  std::string name = add_command([callback = std::move(callback)](const Args& args) {
    Event event;
    // The script below passes 13 fields, and the indexes here follow their order; the last, %N, is
    // received but not stored. Change both together.
    if (args.size() >= 13) {
      event.widget = args[0];
      event.delta = parse_int_or(args[1], 0);
      event.x = parse_int_or(args[2], 0);
      event.y = parse_int_or(args[3], 0);
      event.root_x = parse_int_or(args[4], 0);
      event.root_y = parse_int_or(args[5], 0);
      event.keysym = args[6];
      event.keycode = parse_int_or(args[7], 0);
      event.state = parse_int_or(args[8], 0);
      event.chars = args[9];
      event.width = parse_int_or(args[10], 0);
      event.height = parse_int_or(args[11], 0);
    }
    callback(event);
  });
  // The script holds only our generated command name and Tk's own % fields, which Tk
  // substitutes as properly quoted list elements.
  std::string script = name + " %W %D %x %y %X %Y %K %k %s %A %w %h %N";
  // A leading plus makes Tk append the script to the existing binding instead of replacing it.
  if (add) script = "+" + script;
  try {
    call({"bind", tag, sequence, script});
  } catch (const TclError&) {
    // A rejected sequence or tag leaves the earlier binding as it was, so only the new command has
    // to be taken back.
    remove_command(name);
    throw;
  }
  std::vector<std::string>& bound = binding_commands_[{tag, sequence}];
  if (!add) {
    // The old commands go only after Tk has accepted the new script, so no installed binding names
    // a missing command. This also works from inside the callback being replaced, since trampoline
    // runs a copy.
    forget_commands(tag, bound);
    bound.clear();
  }
  bound.push_back(name);
  own_command(tag, name);
}

void Interp::unbind(const std::string& tag, const std::string& sequence) {
  // An empty script is Tk's way to delete a binding; it comes first so that the binding is gone
  // before its commands.
  call({"bind", tag, sequence, ""});
  auto found = binding_commands_.find({tag, sequence});
  if (found == binding_commands_.end()) return;
  // Moved out because the map entry that held the names is erased before they are used.
  const std::vector<std::string> names = std::move(found->second);
  binding_commands_.erase(found);
  forget_commands(tag, names);
}

// ---- Widget ----

std::string Widget::name() const {
  auto dot = path_.rfind('.');
  return dot == std::string::npos ? path_ : path_.substr(dot + 1);
}

Interp& Widget::interp() const {
  if (interp_ == nullptr) throw TclError("widget handle without interpreter");
  return *interp_;
}

// Asks Tk each time, since a handle keeps its path after the widget is destroyed. An empty handle
// answers false without a call.
bool Widget::exists() const {
  if (!valid()) return false;
  return interp_->call({"winfo", "exists", path_}) == "1";
}

// The main window is a special case: joining "." and "ok" with another dot would give "..ok"
// instead of ".ok".
std::string Widget::child_path(const std::string& name) const { return path_ == "." ? "." + name : path_ + "." + name; }

std::string Widget::call(const std::string& subcommand, const Args& args) const {
  Args words{path_, subcommand};
  words.insert(words.end(), args.begin(), args.end());
  return interp().call(words);
}

namespace {
// Keeps the given order: {"-row", "0"} and {"-column", "1"} become four words, each value directly
// after its option.
Args flatten(const Options& options) {
  Args words;
  for (const auto& [key, value] : options) {
    words.push_back(key);
    words.push_back(value);
  }
  return words;
}
}  // namespace

void Widget::configure(const Options& options) const { call("configure", flatten(options)); }

std::string Widget::cget(const std::string& option) const { return call("cget", {option}); }

void Widget::grid(const Options& options) const {
  Args words{"grid", "configure", path_};
  auto rest = flatten(options);
  words.insert(words.end(), rest.begin(), rest.end());
  interp().call(words);
}

void Widget::pack(const Options& options) const {
  Args words{"pack", "configure", path_};
  auto rest = flatten(options);
  words.insert(words.end(), rest.begin(), rest.end());
  interp().call(words);
}

void Widget::place(const Options& options) const {
  Args words{"place", "configure", path_};
  auto rest = flatten(options);
  words.insert(words.end(), rest.begin(), rest.end());
  interp().call(words);
}

std::map<std::string, std::string> Widget::grid_info() const {
  std::map<std::string, std::string> info;
  std::string text = interp().call({"grid", "info", path_});
  // The result is a flat Tcl list of option/value pairs.
  Tcl_Obj* list = new_string_obj(text);
  // The list owns the element pointers fetched below, so it is held until their texts have been
  // copied out.
  Tcl_IncrRefCount(list);
  int count = 0;
  Tcl_Obj** items = nullptr;
  if (Tcl_ListObjGetElements(interp_->raw(), list, &count, &items) == TCL_OK) {
    // Stops before an unpaired last element; text that does not parse as a list gives an empty
    // map.
    for (int i = 0; i + 1 < count; i += 2) {
      info[obj_text(items[i])] = obj_text(items[i + 1]);
    }
  }
  Tcl_DecrRefCount(list);
  return info;
}

// Only the Tk widget goes, and its destroy event releases the commands it owns. The handle keeps
// its path, so valid() stays true while exists() turns false.
void Widget::destroy() const {
  if (valid()) interp_->call({"destroy", path_});
}

void Widget::bind(const std::string& sequence, std::function<void(const Event&)> callback, bool add) const {
  interp().bind(path_, sequence, std::move(callback), add);
}

// Returns the command name to use as an option value. It may be called before the widget is
// created, in which case make starts the watch.
std::string Widget::command(std::function<void()> callback) const {
  return interp().add_widget_command(path_, [callback = std::move(callback)](const Args&) { callback(); });
}

void Widget::bind_wheel(std::function<void(const Event&)> callback) const {
  interp().bind(path_, "<MouseWheel>", callback);
  // Button events carry no wheel delta, so a copy of the event is given one: up is positive, as
  // with MouseWheel, whose own delta is passed on unchanged. All three bindings replace earlier
  // ones for their sequences.
  interp().bind(path_, "<Button-4>", [callback](const Event& event) {
    Event up = event;
    up.delta = 120;
    callback(up);
  });
  interp().bind(path_, "<Button-5>", [callback](const Event& event) {
    Event down = event;
    down.delta = -120;
    callback(down);
  });
}

std::string Widget::winfo(const std::string& what) const { return interp().call({"winfo", what, path_}); }

Widget make(Interp& interp, const std::string& kind, const std::string& parent_path, const std::string& name,
            const Options& options) {
  std::string path = parent_path == "." ? "." + name : parent_path + "." + name;
  Args words{kind, path};
  auto rest = flatten(options);
  words.insert(words.end(), rest.begin(), rest.end());
  interp.call(words);
  // Must follow the creation: commands passed in the options were registered while the path had no
  // window to watch.
  interp.adopt_commands(path);
  return Widget(interp, path);
}

Widget make(const std::string& kind, const Widget& parent, const std::string& name, const Options& options) {
  return make(parent.interp(), kind, parent.path(), name, options);
}

bool window_manager_running(Interp& interp) {
  Tk_Window main = Tk_MainWindow(interp.raw());
  if (main == nullptr) return false;
  Display* display = Tk_Display(main);
  // An ICCCM window manager owns the WM_Sn selection of its screen; an EWMH one also names
  // its check window on the root window.
  const std::string selection = "WM_S" + std::to_string(Tk_ScreenNumber(main));
  if (XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads one 32-bit unit, because only the presence of the property matters and not its value. An
  // absent property still returns Success, but with type None.
  const int status = XGetWindowProperty(display, RootWindow(display, Tk_ScreenNumber(main)),
                                        XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                                        AnyPropertyType, &type, &format, &count, &after, &data);
  const bool named = status == Success && type != None && count > 0;
  // Xlib may allocate a buffer even for zero items, so it is freed whenever the pointer is set.
  if (data != nullptr) XFree(data);
  return named;
}

// ---- Photo ----

Photo Photo::from_file(Interp& interp, const std::string& file) {
  std::string name = interp.call({"image", "create", "photo", "-file", file});
  return Photo(interp, name);
}

// The pixels must stay readable during the call only, since Tk copies them into the photo. The
// stride may exceed width times channels: rows of 10 RGB pixels take 30 bytes and may be padded to
// 32.
Photo Photo::from_pixels(Interp& interp, int width, int height, const std::uint8_t* pixels, int channels, int stride) {
  std::string name =
      interp.call({"image", "create", "photo", "-width", std::to_string(width), "-height", std::to_string(height)});
  Tk_PhotoHandle handle = Tk_FindPhoto(interp.raw(), name.c_str());
  if (handle == nullptr) throw TclError("photo " + name + " not found");
  Tk_PhotoImageBlock block;
  block.pixelPtr = const_cast<unsigned char*>(pixels);
  block.width = width;
  block.height = height;
  block.pitch = stride;
  block.pixelSize = channels;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  // With three channels the alpha offset equals the red one, which Tk takes to mean no alpha, so
  // the pixels are opaque.
  block.offset[3] = channels == 4 ? 3 : 0;
  if (Tk_PhotoPutBlock(interp.raw(), handle, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    throw TclError(result_text(interp.raw()));
  }
  return Photo(interp, name);
}

int Photo::width() const { return parse_int_or(interp_->call({"image", "width", name_}), 0); }
int Photo::height() const { return parse_int_or(interp_->call({"image", "height", name_}), 0); }

// Clearing the name makes a second release do nothing, but other copies of this handle keep the
// name of the deleted image. Failure to delete is ignored.
void Photo::release() {
  if (valid()) interp_->try_call({"image", "delete", name_});
  name_.clear();
}

// ---- Var ----

std::string Var::get() const { return interp_->get_var(name_); }
void Var::set(const std::string& value) const { interp_->set_var(name_, value); }

}  // namespace tk
