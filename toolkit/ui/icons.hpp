// The icons of both programs' windows and the blank preview sheet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"

namespace toolkit {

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

}  // namespace toolkit
