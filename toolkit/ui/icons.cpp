// Small pictures of the main window: the page-size icon, the template cancel icon, and
// the blank sheet shown before the first preview.
#include "toolkit/ui/icons.hpp"

#include <iostream>

#include "toolkit/platform/paths.hpp"
#include "toolkit/texts.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

namespace {

// Turns Tk's load error into a UserError that names the file. make_icon_or_blank catches it and
// goes on with an empty canvas; the functions that replace an icon let it through to their caller.
tk::Photo load_picture(tk::Interp& interp, const std::string& picture_file) {
  try {
    return tk::Photo::from_file(interp, platform::resolve(picture_file).string());
  } catch (const tk::TclError&) {
    throw toolkit::UserError("Ошибка", "Не удалось открыть картинку " + picture_file + ".");
  }
}

// Puts the picture's top left corner at (x, y) of a new canvas. The canvas refers to the picture
// only by its Tk image name, so the Icon carries the Photo along with the canvas.
Icon icon_on_canvas(const tk::Widget& parent, const std::string& name, const tk::Photo& picture, int width, int height,
                    int x, int y, bool clickable) {
  tk::Options options{{"-width", std::to_string(width)}, {"-height", std::to_string(height)}};
  if (clickable) options.emplace_back("-cursor", "hand1");
  Icon icon{picture, tk::make("canvas", parent, name, options)};
  icon.canvas.call("create",
                   {"image", std::to_string(x), std::to_string(y), "-anchor", "nw", "-image", picture.name()});
  return icon;
}

// The canvas goes first, so nothing on screen still shows the picture when it is released. The
// existence test lets this run on an icon that was never made or whose canvas is already gone.
void remove_icon(Icon& icon) {
  if (icon.canvas.exists()) icon.canvas.destroy();
  icon.picture.release();
}

}  // namespace

Icon make_column_icon(Shared& shared, const tk::Widget& frame_icons, const std::string& name,
                      const std::string& picture_file, int width, int height, const IconPlace& place,
                      const std::string& tip, bool clickable) {
  // A picture that cannot be loaded still yields a canvas of the same size, so the placing, hint
  // and click binding that follow need no special case.
  Icon icon = make_icon_or_blank(frame_icons, name, picture_file, width, height, 2, 2, clickable);
  tk::Options grid{{"-row", std::to_string(place.row)}, {"-column", "0"}, {"-padx", place.padx}, {"-pady", place.pady}};
  // An empty sticky leaves the option out, and the grid then centres the icon in its cell. The
  // pointer itself must not be null.
  if (*place.sticky != '\0') grid.emplace_back("-sticky", place.sticky);
  icon.canvas.grid(grid);
  if (!tip.empty()) bind_hint(shared, icon.canvas, tip);
  return icon;
}

SettingsIcons build_settings_icons(Shared& shared, const tk::Widget& frame_icons, const SettingsIconActions& actions) {
  const auto clicked = [](const Icon& icon, std::function<void()> action) {
    // The action is moved into the binding, because it has to outlive this call.
    icon.canvas.bind("<Button-1>", [action = std::move(action)](const tk::Event&) { action(); });
  };
  SettingsIcons icons;
  // The grid rows, not the order of these calls, set the order on screen: save in row 1, load in
  // 2, reset in 3 and the folder in 4.
  icons.icon_reset = make_column_icon(shared, frame_icons, "icon_reset", "data\\reset.png", 30, 39,
                                      {3, "20", "10", "nw"}, actions.reset_hint);
  clicked(icons.icon_reset, actions.reset);
  icons.icon_save = make_column_icon(shared, frame_icons, "icon_save", "data\\save.png", 34, 41, {1, "20", "5", "nw"},
                                     actions.save_hint);
  clicked(icons.icon_save, actions.save);
  icons.icon_load = make_column_icon(shared, frame_icons, "icon_load", "data\\load.png", 34, 41, {2, "20", "5", "nw"},
                                     actions.load_hint);
  clicked(icons.icon_load, actions.load);
  // The pady "5 10" is Tk's two-value form: 5 pixels above the icon and 10 below.
  icons.icon_folder_with_pdf =
      make_column_icon(shared, frame_icons, "icon_folder_with_pdf", "data\\folder_with_pdf.png", 34, 40,
                       {4, "20", "5 10", "nw"}, texts::kFolderHint);
  clicked(icons.icon_folder_with_pdf, [] { go_website("pdf\\"); });
  // The spacer only holds its canvas.
  icons.icon_otstyp.canvas = tk::make("canvas", frame_icons, "icon_otstyp", {{"-width", "34"}, {"-height", "250"}});
  icons.icon_otstyp.canvas.grid({{"-row", "7"}, {"-column", "0"}, {"-padx", "20"}, {"-pady", "0"}, {"-sticky", "nw"}});
  return icons;
}

// The address is read once, here: a later change of shared.video_URL does not reach the binding.
// Without an address the icon is still shown, but with no hand cursor and no click handler.
Icon build_video_icon(Shared& shared, const tk::Widget& frame_icons, const IconPlace& place, const std::string& tip) {
  const std::optional<std::string> address = shared.video_URL;
  Icon icon = make_column_icon(shared, frame_icons, "icon_youtube", "data\\youtube.png", 39, 27, place, tip,
                               address.has_value());
  if (address) icon.canvas.bind("<Button-1>", [url = *address](const tk::Event&) { go_website(url); });
  return icon;
}

// Makes the icon as make_icon does, but any standard exception ends in a line on the error stream
// and an Icon with a canvas and no picture.
Icon make_icon_or_blank(const tk::Widget& parent, const std::string& name, const std::string& picture_file, int width,
                        int height, int x, int y, bool clickable) {
  try {
    return make_icon(parent, name, picture_file, width, height, x, y, clickable);
  } catch (const std::exception&) {
    // The diagnostic goes to the error stream, apart from the program's console lines.
    std::cerr << "Не найдена картинка " << picture_file << std::endl;
  }
  Icon icon;
  tk::Widget canvas(parent.interp(), parent.child_path(name));
  // The failure may have come after the canvas was created, for instance while the image was being
  // placed on it. That canvas is then reused, since its path name is already taken.
  if (!canvas.exists()) {
    tk::Options options{{"-width", std::to_string(width)}, {"-height", std::to_string(height)}};
    if (clickable) options.emplace_back("-cursor", "hand1");
    canvas = tk::make("canvas", parent, name, options);
  }
  icon.canvas = canvas;
  return icon;
}

// The picture is loaded before the canvas is made, so a missing file throws without leaving an
// empty canvas in the parent.
Icon make_icon(const tk::Widget& parent, const std::string& name, const std::string& picture_file, int width,
               int height, int x, int y, bool clickable) {
  return icon_on_canvas(parent, name, load_picture(parent.interp(), picture_file), width, height, x, y, clickable);
}

void replace_paper_size_ico(Shared& shared, const tk::Widget& page_size_frame,
                            const tk::Widget& page_orientation_combobox) {
  // Any text other than "Портретная", an empty one included, selects the landscape picture and
  // grid options.
  const bool portrait = page_orientation_combobox.call("get") == "Портретная";
  const PagePicture& picture = portrait ? shared.layout.page_portrait : shared.layout.page_landscape;
  // The picture is read first, so that a missing file leaves the old icon in place.
  tk::Photo photo = load_picture(page_size_frame.interp(), picture.file);
  // The old canvas must go before the new one is made, because both use the name "icon_page_size"
  // in the frame.
  remove_icon(shared.icon_page_size);
  *shared.console << "Удалена картинка" << std::endl;
  shared.icon_page_size =
      icon_on_canvas(page_size_frame, "icon_page_size", photo, picture.width, picture.height, 0, 0, false);
  shared.icon_page_size.canvas.grid(portrait ? shared.layout.page_portrait_grid : shared.layout.page_landscape_grid);
  *shared.console << picture.console_line << std::endl;
}

void remove_icon_delete(Shared& shared) {
  remove_icon(shared.icon_delete);
  // Resets the Icon to its empty state, so that it no longer refers to the destroyed canvas and
  // the released picture.
  shared.icon_delete = {};
}

// Shows the cancel icon and runs the given handler when it is clicked. The picture is loaded
// before the old icon is removed, so a failed load throws and leaves that icon in place.
void create_icon_delete(Shared& shared, const tk::Widget& maket_frame,
                        std::function<void(const tk::Event&)> delete_selected_maket) {
  tk::Photo photo = load_picture(maket_frame.interp(), "data\\delete.png");
  // One cancel icon at a time: an icon left under a newer one would stay on screen after
  // the template is cancelled.
  remove_icon(shared.icon_delete);
  shared.icon_delete = icon_on_canvas(maket_frame, "icon_delete", photo, 20, 20, 2, 2, true);
  shared.icon_delete.canvas.grid(shared.layout.icon_delete_grid);
  bind_hint(shared, shared.icon_delete.canvas, "Отменить выбор макета.");
  shared.icon_delete.canvas.bind("<Button-1>", std::move(delete_selected_maket));
}

// Draws an empty sheet and titles it with the chosen page size: "A4" in the combobox gives "Превью
// листа (A4)". img_paper is both input and output: the canvas it refers to is destroyed, and it
// then refers to the new one.
void create_sample_paper(Shared& shared, const tk::Widget& img_blank_frame, const tk::Widget& title_sample_lb,
                         tk::Widget& img_paper, const tk::Widget& page_size_combobox) {
  title_sample_lb.configure({{"-text", "Превью листа (" + page_size_combobox.call("get") + ")"}});
  title_sample_lb.grid(shared.layout.sample_title_grid);
  // The old canvas is destroyed first, since the new one may need the same path name.
  if (img_paper.exists()) img_paper.destroy();
  img_paper = tk::make("canvas", img_blank_frame, "img_paper", {{"-width", "588"}, {"-height", "831"}});
  img_paper.grid(shared.layout.sample_paper_grid);
  // The sheet runs from (2, 2) to the canvas size of 588 by 831, so it measures 586 by 829. It
  // keeps these measures whatever page size the title names.
  img_paper.call("create",
                 {"rectangle", "2", "2", "588", "831", "-outline", "#C8C6C6", "-fill", "white", "-width", "0"});
}

}  // namespace toolkit
