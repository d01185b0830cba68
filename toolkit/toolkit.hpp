// The shared desktop toolkit of both programs: the Tk set-up (stock dialogs' language,
// fonts, maximised state, texts fitted to widgets), the scrolling main window host, the
// loading screen and the hint label, entry checks and the clipboard aids of text boxes,
// the page-size, template-cancel and new-version icons, the blank preview sheet, the
// font-cache sweep at exit, the TrueType font catalogue, the update check and web links.
//
// Each program keeps one `Shared` in its State; the functions read and change it and
// the widgets it names. Where Imprinta and Cifron differ, `Shared::program` decides.
// The widget functions run on the GUI thread; `Shared` must outlive the Tk bindings
// the functions make (it lives in the program's State for the whole run).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/platform/font_source.hpp"
#include "toolkit/platform/instance_lock.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace toolkit {

enum class Program { imprinta, cifron };

// The web addresses of the programs and the wait of the update check: the one place
// where they are set. Tests point them at a server on 127.0.0.1.
struct WebSettings {
  std::string site_url = "https://tavreks.ru/";                     // makers' page: update check, logo click
  std::string download_url = "https://tavreks.ru/#Download";        // new-version icon click
  std::string pdf_reader_url = "https://get.adobe.com/ru/reader/";  // PDF-reader icon click
  long timeout_ms = 3000;                                           // connection and whole answer together
  std::size_t max_page_bytes = 1 << 20;                             // a longer answer counts as a failed check
};

// A picture and the canvas that shows it (the programs' "icon_…" values).
struct Icon {
  tk::Photo picture;
  tk::Widget canvas;
};

// Display name → TrueType file; its keys in order are `font_names` (code-point order).
using FontsMap = std::map<std::string, std::string>;
// Lower-cased font-list names whose load test failed, in insertion order, no repeats.
using BlockList = std::vector<std::string>;

class PrintSession;

// The toolkit's program-wide values, held by each program's State.
struct Shared {
  Program program = Program::imprinta;
  WebSettings web;
  // Folder swept for font-metric caches at exit; unset means platform::font_cache_folder().
  std::optional<std::filesystem::path> font_cache_folder;
  std::ostream* console = &std::cout;  // where the console lines go

  // Scrolling host: made by build_scroll_host (or by the caller, then stored here).
  tk::Widget window;            // the main window "."
  tk::Widget super_main_frame;  // outer frame of the window
  tk::Widget sec;               // bottom strip of the horizontal scroll bar
  tk::Widget my_canvas;         // the scrolled surface
  tk::Widget second_frame;      // holds every column and the loading screen
  std::string scrollsbar_status = "off";
  tk::Widget x_scrollbar, y_scrollbar;  // exist from the first time the window is small

  std::string defaultbg;     // background of the loading screen; read from the window when empty
  tk::Widget frame_loading;  // the newest loading screen (may be destroyed already)
  // The print under way (toolkit/print_progress.hpp), and whether the close box asked to close
  // the window once it has ended.
  PrintSession* print_session = nullptr;
  bool close_after_print = false;
  tk::Widget tip_lb;         // the hint label
  std::string vcmd_digits;   // -validatecommand value of the digit-only entries
  tk::Widget m;              // context menu of the fixed-text boxes

  Icon icon_page_size;    // orientation picture of the page section
  Icon icon_delete;       // template cancel icon (canvas destroyed when cancelled)
  Icon icon_new_version;  // exists only when the update check found a newer version

  FontsMap fonts_map;
  std::vector<std::string> font_names;
  BlockList BLOCKLIST_NAMES;

  std::optional<std::string> actual_version_tavreks;
  std::optional<std::string> tavrek_changes;
  std::optional<std::string> video_URL;  // only an http(s) address is ever stored

  // This copy's hold on the working folder; let go while the other program runs after a switch.
  platform::InstanceLock instance_lock;
};

// ---- Tk set-up of both programs ----

// Before the main window is built: Tk's own dialogs and boxes in Russian whatever the locale,
// point sizes at 96 pixels per inch, and the default fonts the layout counts its widths with.
void prepare_tk(tk::Interp& interp);
// A font in the family of the default font (the toolkit's default family), as a Tk font value.
std::string default_family_font(tk::Interp& interp, int size, const std::string& weight = "",
                                const std::string& slant = "");
// Characters of `font` a widget whose width counts characters needs to show `text` whole: at
// least `chars`, more when the text is wider.
int chars_to_hold(tk::Interp& interp, const std::string& font, const std::string& text, int chars);
// `text` as far as it fits `width_px` pixels in `font`: whole, or cut and ended with "…".
std::string fitted_text(tk::Interp& interp, const std::string& font, const std::string& text, int width_px);
// Shows `text` on `button`, whose width counts characters of its font (set the font first):
// a longer text is shortened with "…", clear of the `covered_right` pixels at the button's
// right end (a mark over it), and then the button's hint gives it whole.
void set_button_text(Shared& shared, const tk::Widget& button, const std::string& text, int covered_right = 0);
// Puts `window` in the maximised state; without a window manager to act on it, gives the
// window the whole screen.
void maximise(const tk::Widget& window);

// The window size the screen width gives: 1920 exactly → 1900 x 1002 maximised, less →
// 1000 x 700 maximised, more → 1920 x 1080 not maximised, with the console line of the case.
struct WindowGeometry {
  int width = 0;
  int height = 0;
  bool zoomed = false;
  std::string console_line;
};
WindowGeometry window_geometry(int screen_width);
// Applies `geometry` to `window`: its size as a geometry text, maximised when it says so.
void apply_window_geometry(const tk::Widget& window, const WindowGeometry& geometry);
// Loads the PNG `picture_file` (stored form, "data\\cifron_window.png") as the icon of every
// window of the program (wm iconphoto: X11 takes no .ico); without the picture the window keeps
// the window manager's icon and "Не найдена картинка <file>" goes to the error stream.
tk::Photo set_window_icon(tk::Interp& interp, const std::string& picture_file);

// ---- Scrolling main window host ----

// Makes super_main_frame, sec, my_canvas and second_frame in `window` and sets
// scrollsbar_status to "off"; stores all five in `shared`.
void build_scroll_host(Shared& shared, const tk::Widget& window);
// The two one-pixel struts of the preview column `frame_right` (canvases vertical_spacer, 1 x 960,
// and horizontal_spacer, 800 x 1), which keep it at least 800 wide and 960 high.
void build_preview_struts(const tk::Widget& frame_right);
// Binds <Configure> of shared.window to on_window_resize.
void bind_window_resize(Shared& shared);
// Shows both scroll bars and the application-wide wheel binding while the window is
// below 1920 x 1000, removes them at or above; ignores events of inner widgets.
void on_window_resize(Shared& shared, const tk::Event& event);
// Scrolls my_canvas vertically by wheel_units(event.delta) units.
void _on_mousewheel(Shared& shared, const tk::Event& event);
// Units the wheel delta scrolls: -delta / 120, truncated toward zero (+120 → -1, 60 → 0).
int wheel_units(int delta);

// ---- Loading screen and hint label ----

// Shows a new loading screen with one line of text over columns 1 to 3 of second_frame
// and points shared.frame_loading at it; an earlier screen stays underneath. In Cifron it
// also processes the pending idle tasks, so that the screen is drawn at once.
void view_loading_window(Shared& shared, const std::string& loading_window_text);
// Destroys shared.frame_loading (no error when it is gone) and writes the console line
// "Удаляю заставку" (Cifron: "Удаляю заставку загрузки").
void clear_loading_window(Shared& shared);

// The loading screen as a guard: shown by the constructor, removed by the destructor (no
// console line), so every path out of a long operation takes it away.
class LoadingScreen {
 public:
  LoadingScreen(Shared& shared, const std::string& text);
  ~LoadingScreen();
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;
  // Removes this screen now, with the console line of clear_loading_window.
  void clear();

 private:
  Shared& shared_;
  tk::Widget frame_;
};

// Makes the hint label tip_lb in `frame_left` (grid row 1, column 0) showing `start_text`.
void build_tip_label(Shared& shared, const tk::Widget& frame_left, const std::string& start_text);
// Writes `tip` into tip_lb.
void on_enter(Shared& shared, const std::string& tip);
// Empties tip_lb.
void on_leave(Shared& shared);
// Binds <Enter> of `widget` to on_enter with `tip` (fixed now) and <Leave> to on_leave.
void bind_hint(Shared& shared, const tk::Widget& widget, const std::string& tip);

// ---- Widget helpers ----

// Gives every widget of `widgets` the Tk state `tk_state` ("normal", "disabled", "readonly").
void set_state(const std::vector<tk::Widget>& widgets, const char* tk_state);
// Writes a number into an entry, which must be enabled for it: a disabled entry ignores
// writes, so the entry is left enabled.
void write_number(const tk::Widget& entry, int value);
// The text of an entry or combobox; "" when the widget is gone (a window being torn down).
std::string entry_text(const tk::Widget& entry);
// Replaces the whole text of an entry whatever its state: a disabled entry ignores writes, so
// it is opened for the write and given its state back. Nothing when the entry is gone.
void force_entry_text(const tk::Widget& entry, const std::string& text);

// ---- Entry checks and text-box aids ----

// True when `new_value` is empty or only ASCII digits 0–9.
bool validate_digits(std::string_view new_value);
// True when `new_value` is empty or only letters of any alphabet (Unicode's alphabetic
// characters: Latin and Cyrillic both pass); false for a digit, blank, sign or invalid UTF-8.
bool validate_en_letter(std::string_view new_value);
// Registers validate_en_letter with "%P" and returns the -validatecommand value.
std::string register_vcmd_alphabet(tk::Interp& interp);
// Registers validate_digits with "%P" and stores the -validatecommand value in
// shared.vcmd_digits (use with -validate key); returns it.
std::string register_vcmd_digits(Shared& shared, tk::Interp& interp);
// Key-release check of a millimetre entry: when its text is not a finite decimal number
// written with a point, drops its last character and shows the "Ошибка" box.
void check_float(tk::Dialogs& dialogs, const tk::Widget& entry);
// Binds <KeyRelease> of `entry` to check_float.
void bind_check_float(tk::Dialogs& dialogs, const tk::Widget& entry);
// Control-key handler of a text box: while the Russian layout is active, Ctrl with the
// physical key V, C, X or A makes the box paste, copy, cut or select all, unless Tk's own
// binding already does it for this key press. Other keys and layouts: nothing.
void keys(tk::Interp& interp, const tk::Event& event);
// Makes the context menu m in `window` with its one entry "Для вставки текста нажмите: Ctrl+V".
void build_context_menu(Shared& shared, const tk::Widget& window);
// Posts shared.m at the pointer (event.root_x, root_y), then releases the menu's grab.
void do_popup(Shared& shared, const tk::Event& event);
// Binds <Control-KeyPress> of a text box to keys and <Button-3> to do_popup.
void bind_text_box_aids(Shared& shared, const tk::Widget& text_box);

// ---- Icons and the blank preview sheet ----

// Loads `picture_file` (a stored path such as "data\delete.png") and makes a canvas
// `name` in `parent` of the given size showing it at (x, y), anchor nw; `clickable` gives
// the "hand1" cursor. Throws toolkit::UserError when the picture cannot be read.
Icon make_icon(const tk::Widget& parent, const std::string& name, const std::string& picture_file, int width,
               int height, int x = 2, int y = 2, bool clickable = true);
// make_icon, but a missing or unreadable picture leaves the canvas blank (its size, cursor and
// bindings as they would be) and writes "Не найдена картинка <file>" to the error stream: the
// pictures belong to the installation and the window is built all the same.
Icon make_icon_or_blank(const tk::Widget& parent, const std::string& name, const std::string& picture_file, int width,
                        int height, int x = 2, int y = 2, bool clickable = true);
// A cell of the icon column: grid row (column 0), padx, pady and sticky ("" for centred).
struct IconPlace {
  int row;
  const char* padx;
  const char* pady;
  const char* sticky;
};
// An icon of the icon column `frame_icons` (make_icon_or_blank, picture at (2, 2)) gridded at
// `place`, with the hint `tip` (none when empty).
Icon make_column_icon(Shared& shared, const tk::Widget& frame_icons, const std::string& name,
                      const std::string& picture_file, int width, int height, const IconPlace& place,
                      const std::string& tip, bool clickable = true);
// The settings icons of the icon column and what their clicks run.
struct SettingsIconActions {
  std::string reset_hint, save_hint, load_hint;
  std::function<void()> reset, save, load;
};
struct SettingsIcons {
  Icon icon_reset, icon_save, icon_load, icon_folder_with_pdf, icon_otstyp;
};
// Builds, in this order, reset (row 3), save (1), load (2), the result folder (4; opens "pdf\\")
// and the spacer (7: a 34 x 250 canvas without picture, cursor, hint or click) in `frame_icons`.
SettingsIcons build_settings_icons(Shared& shared, const tk::Widget& frame_icons, const SettingsIconActions& actions);
// The video icon at `place`: with shared.video_URL (as it is now) a click opens it and the hand
// cursor shows; without one only its hint.
Icon build_video_icon(Shared& shared, const tk::Widget& frame_icons, const IconPlace& place, const std::string& tip);
// Replaces shared.icon_page_size (canvas "icon_page_size" in page_size_frame) by the picture
// of the orientation shown in the combobox; console lines "Удалена картинка" and the
// picture's line. A missing picture throws toolkit::UserError and leaves the old icon.
void replace_paper_size_ico(Shared& shared, const tk::Widget& page_size_frame,
                            const tk::Widget& page_orientation_combobox);
// Makes the template cancel icon (canvas "icon_delete" in maket_frame, hint "Отменить выбор
// макета.", left click → delete_selected_maket) in shared.icon_delete, replacing an earlier one.
void create_icon_delete(Shared& shared, const tk::Widget& maket_frame,
                        std::function<void(const tk::Event&)> delete_selected_maket);
// Removes the template cancel icon when it stands (its canvas and its picture); nothing else.
void remove_icon_delete(Shared& shared);
// Sets title_sample_lb to "Превью листа (<size>)" and places it, destroys img_paper and makes
// it the blank 588 x 831 sheet (canvas "img_paper" in img_blank_frame).
void create_sample_paper(Shared& shared, const tk::Widget& img_blank_frame, const tk::Widget& title_sample_lb,
                         tk::Widget& img_paper, const tk::Widget& page_size_combobox);

// ---- Switch to the other program ----

// Left click of the other program's icon: hides shared.window and starts `executable` of the
// working folder (no shell, no arguments, in the working folder). When it starts, the window is
// destroyed (no close handler, no sweep) and the call waits until it ends, so the event loop then
// returns. When it cannot start, the window comes back, the console says why and an "Ошибка" box
// names `program_name` ("Цифрон", "Импринтор"), the file and the reason.
// This copy's lock is let go before the sibling starts (so that the sibling can switch back to
// a new copy of this program), and taken again when the sibling cannot start.
void switch_to_sibling(Shared& shared, tk::Dialogs& dialogs, const std::string& executable,
                       const std::string& program_name);

// ---- One copy per working folder ----

// The first step of a start: takes the working folder's lock `lock_name` ("imprinta",
// "cifron"). When another running copy holds it, shows the box "Программа уже запущена."
// naming `program_name`, touches no file and returns nullopt: the program then ends. A lock
// that cannot be taken for another reason (a read-only disk) does not stop the start.
std::optional<platform::InstanceLock> claim_working_folder(const std::string& lock_name,
                                                           const std::string& program_name);
// The text of that box.
std::string already_running_message(const std::string& program_name);

// ---- Font-cache sweep at exit ----

// Deletes <stem>.pkl and <stem>.cw127.pkl beside every <stem>.ttf (any case) in `folder`;
// console lines for each failed deletion, then the success line, or the one failure line
// when the folder cannot be listed or is a font folder of the system.
void sweep_font_caches(const std::filesystem::path& folder, std::ostream& console);
// Close handler: releases the grab, destroys the main window, sweeps the font-cache folder.
void clear_fonts_folder(Shared& shared);
// Installs clear_fonts_folder as the WM_DELETE_WINDOW handler of shared.window.
void bind_close_handler(Shared& shared);

// ---- TrueType font catalogue ----

// Display name of a font-list name: "(TrueType)" and "[TrueType]" (any case, any white
// space inside and before) removed, white-space runs made one blank, ends trimmed.
std::string clean_font_name(std::string_view name);
// Load test of one font: on failure writes "Найден не поддерживаемый шрифт <name lower-cased>"
// and adds that name to the block list; false when any block-listed name occurs in it.
bool is_safe_font(const std::string& name, const std::string& file_path, BlockList& BLOCKLIST_NAMES,
                  std::ostream& console);
// The catalogue of `fonts`, in their order: a relative file is taken in `fonts_path`; only
// ".ttf" files (any case) that are regular files and pass is_safe_font, under clean_font_name (a later
// equal name wins, an empty one is left out).
FontsMap get_truetype_fonts_map(const std::vector<platform::InstalledFont>& fonts,
                                const std::filesystem::path& fonts_path, BlockList& BLOCKLIST_NAMES,
                                std::ostream& console);
// The programs' own fonts that data/ of the working folder holds as regular files passing
// is_safe_font, under the names and stored paths the settings documents use ("Arial" →
// "data\arial.ttf", "Times New Roman Bold" → "data\timesbd.ttf", …).
FontsMap own_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console);
// The catalogue: own_fonts_map, then the fonts installed on this machine
// (platform::installed_fonts()); an installed font does not replace an own font's name.
FontsMap get_truetype_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console);
// Start-up step: empties BLOCKLIST_NAMES, fills fonts_map and font_names from the installed
// fonts and writes "Найдено и отсортировано шрифтов: <count>".
void read_font_catalogue(Shared& shared);
// BLOCKLIST_NAMES as the console shows it: "{'x (truetype)': '', …}".
std::string blocklist_text(const BlockList& BLOCKLIST_NAMES);

// ---- Update check and web links ----

// First variant: version, change list and video address; second: without the video address.
enum class SiteCheck { with_video, without_video };

struct UpdateInfo {
  std::optional<std::string> actual_version_tavreks;
  std::optional<std::string> tavrek_changes;
  std::optional<std::string> video_URL;
  bool new_version = false;  // the page names a newer version than the running one
};

// One GET of web.site_url and the check of its text, with the console lines of the check;
// on_new_version (may throw: the check then fails) runs where the icon is due. Never
// throws; on a failure the values found before it are kept.
UpdateInfo check_site(const WebSettings& web, const std::string& version, SiteCheck variant, Program program,
                      std::ostream& console, const std::function<void(const UpdateInfo&)>& on_new_version = {});
// One GET of web.site_url within its time-out: the answer, or nullopt when it could not be read.
std::optional<std::string> fetch_site_page(const WebSettings& web);
// check_site on a page fetched before (nullopt: the fetch failed), so that two checks of one
// start-up cost one request.
UpdateInfo check_site_page(const std::optional<std::string>& page, const std::string& version, SiteCheck variant,
                           Program program, std::ostream& console,
                           const std::function<void(const UpdateInfo&)>& on_new_version = {});
// The update check at start-up: check_site, the found values stored in `shared`, and the
// new-version icon (canvas "icon_new_version" in frame_icons, row 14) when a newer version
// is named, replacing an earlier one.
void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version,
                         SiteCheck variant = SiteCheck::with_video);
// The same on a page fetched before (fetch_site_page).
void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version, SiteCheck variant,
                         const std::optional<std::string>& page);
// fetch_site_page on a worker thread of its own from construction on, so that the network wait
// overlaps the start-up steps made meanwhile; take() waits for the answer (once). The
// destruction waits for the fetch, which its time-out bounds.
class SitePageFetch {
 public:
  explicit SitePageFetch(const WebSettings& web);
  ~SitePageFetch();
  SitePageFetch(const SitePageFetch&) = delete;
  SitePageFetch& operator=(const SitePageFetch&) = delete;
  std::optional<std::string> take();

 private:
  std::future<std::optional<std::string>> page_;
};
// Hint text of the new-version icon.
std::string new_version_hint(const std::string& actual_version_tavreks, const std::string& tavrek_changes);
// True for an address that may be opened from the page: http:// or https://, a host, no
// blanks or control characters.
bool is_web_address(std::string_view text);
// Opens an http(s) address or a folder/file (stored form, "pdf\") with the default handler;
// false when the opener refused it.
bool go_website(const std::string& url);

}  // namespace toolkit
