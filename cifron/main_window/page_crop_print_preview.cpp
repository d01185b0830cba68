// Option sections 7 (sheet) and 8 (extra settings), the print button, the move table, the
// preview area, the Return bindings of the entries and the section refresh icons.
#include "cifron/main_window/texts.hpp"
#include "cifron/main_window/window_parts.hpp"
#include "cifron/options/options.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/ui/icons.hpp"

namespace cifron::window_parts {

namespace {

// The ten Return bindings, the refresh button and the section icons all come through here, so a
// refresh asked for by hand takes one path.
void refresh(State& state) { preview_output::refresh_sample(state); }

// The box is made without a value or a variable, so its text is empty until something sets it.
// Read-only lets the user pick from the list but not type, so a handler can compare the text with
// the listed values.
tk::Widget read_only_combobox(State& state, const tk::Widget& frame, const std::string& name,
                              const std::vector<std::string>& values) {
  // Tcl's list command quotes what it is given, so a value with a space, such as "Свой размер",
  // stays one item; joined with plain spaces it would fall into two.
  tk::Args list{"list"};
  list.insert(list.end(), values.begin(), values.end());
  return tk::make("ttk::combobox", frame, name,
                  {{"-values", state.interp.call(list)}, {"-width", "17"}, {"-state", "readonly"}});
}

}  // namespace

// The vectors page_size and page_orientations are read once, as the boxes are made, so they must
// be filled before this call and a later change to them does not reach the lists.
void build_page_section(State& state) {
  const tk::Widget& p = state.page_size_frame;
  numeral(state, p, 7, texts::kSection7Hint, {{"-row", "1"}, {"-column", "2"}, {"-rowspan", "5"}, {"-sticky", "nw"}},
          false);
  state.page_size_lb = label(p, "page_size_lb", "Размер листа на котором печатаем:  ", {{"-width", "55"}});
  state.page_size_lb.grid({{"-row", "1"}, {"-column", "3"}, {"-pady", "0"}});
  state.page_size_combobox = read_only_combobox(state, p, "page_size_combobox", state.page_size);
  state.page_size_combobox.grid({{"-row", "1"}, {"-column", "4"}});
  // Tk raises this event when the user picks from the list, not when code sets the value; code
  // that sets the size and wants the same effects has to call options::page_size_changed itself.
  state.page_size_combobox.bind("<<ComboboxSelected>>",
                                [&state](const tk::Event&) { options::page_size_changed(state); });
  state.page_sizeX_lb = label(p, "page_sizeX_lb", "Ширина листа (мм):  ");
  state.page_sizeX_lb.grid({{"-row", "2"}, {"-column", "3"}});
  state.page_sizeX_tf = digits_entry(state, p, "page_sizeX_tf");
  state.page_sizeX_tf.grid({{"-row", "2"}, {"-column", "4"}, {"-pady", "5"}, {"-sticky", "e"}});
  state.page_sizeY_lb = label(p, "page_sizeY_lb", "Высота листа (мм):  ");
  state.page_sizeY_lb.grid({{"-row", "3"}, {"-column", "3"}});
  state.page_sizeY_tf = digits_entry(state, p, "page_sizeY_tf");
  state.page_sizeY_tf.grid({{"-row", "3"}, {"-column", "4"}, {"-pady", "5"}, {"-sticky", "e"}});
  // the orientation picture: the canvas replace_paper_size_ico swaps later
  holder_picture(state.icon_page_size_frame, p, "data\\page_size_P.png", 57, 72, false);
  state.icon_page_size_frame.canvas.grid(
      {{"-row", "0"}, {"-column", "5"}, {"-rowspan", "5"}, {"-padx", "10"}, {"-sticky", "e"}});
  // Reads the picture and canvas out of the holder, so it has to follow holder_picture, which
  // fills them.
  state.shared.icon_page_size = {state.icon_page_size_frame.picture, state.icon_page_size_frame.canvas};
  state.page_orientation_lb = label(p, "page_orientation_lb", "Ориентация листа на котором печатаем:  ");
  state.page_orientation_lb.grid({{"-row", "4"}, {"-column", "3"}, {"-pady", "5"}});
  state.page_orientation_combobox = read_only_combobox(state, p, "page_orientation_combobox", state.page_orientations);
  state.page_orientation_combobox.grid({{"-row", "4"}, {"-column", "4"}});
  state.page_orientation_combobox.bind("<<ComboboxSelected>>",
                                       [&state](const tk::Event&) { options::page_orientation_vopros_changed(state); });
  // start-state rule of the width and height widgets
  const bool own_size = state.page_size_combobox.call("get") == "Свой размер";
  // Nothing in this function selects a size, so the new box answers with an empty text, own_size
  // is false and the four widgets start disabled.
  for (const tk::Widget* widget :
       {&state.page_sizeX_lb, &state.page_sizeX_tf, &state.page_sizeY_lb, &state.page_sizeY_tf}) {
    // A Tk entry ignores insert and delete while disabled, so code that fills in a width or height
    // must set the entry to normal first.
    widget->configure({{"-state", own_size ? "normal" : "disabled"}});
  }
}

// No availability rule is applied here. apply_crop_marks_availability works on the label and the
// box made below, and reads the two count entries, so it can run only once this section and those
// entries are built.
void build_crop_section(State& state) {
  const tk::Widget& c = state.crop_frame;
  numeral(state, c, 8, texts::kSection8Hint, {{"-row", "0"}, {"-column", "2"}, {"-rowspan", "1"}, {"-sticky", "nw"}},
          true);
  state.lb_crop = label(c, "lb_crop", "Печатать обрезные метки", {{"-width", "60"}});
  state.lb_crop.grid({{"-row", "0"}, {"-column", "3"}, {"-pady", "0"}});
  state.checkbutton_crop =
      yes_no_box(c, "checkbutton_crop", state.crop_vopros,
                 [&state] { options::checkbutton_crop_vopros_changed(state); }, {{"-width", "10"}});
  state.checkbutton_crop.grid({{"-row", "0"}, {"-column", "4"}, {"-pady", "0"}});
  bind_hint(state, state.checkbutton_crop, texts::kCropHint);
}

// Must run after the sections that build the nine entries of the move table, and after
// build_page_section, whose size box supplies the preview title.
void build_print_and_preview(State& state) {
  state.print_btn = tk::make("button", state.button_print_frame, "print_btn", {{"-text", "Распечатать в PDF"}});
  // The callback is registered through the button itself, so the button has to exist before its
  // -command can be given.
  state.print_btn.configure({{"-command", state.print_btn.command([&state] { preview_output::print_it(state); })}});
  state.print_btn.grid({{"-row", "1"}, {"-column", "4"}, {"-pady", "10"}});
  bind_hint(state, state.print_btn, texts::kPrintBtnHint);
  // the move table: its order is the contract of the arrow labels and the hot keys
  state.list_variable_position_tab.entries = {
      state.font_size_tf,          state.seriya_posX_mm_tf,     state.seriya_posY_mm_tf,
      state.total_digits_tf,       state.number_posX_mm_tf,     state.number_posY_mm_tf,
      state.total_duplicat_onX_tf, state.total_duplicat_onY_tf, state.number_copy_tf};
  state.mode = "sample";
  // the preview title, then the empty picture that the blank sheet replaces at once
  state.title_sample_lb =
      label(state.img_blank_frame, "title_sample_lb", "Превью листа (" + state.page_size_combobox.call("get") + ")",
            {{"-font", font(state, "Candara", 20)}});
  state.title_sample_lb.grid({{"-row", "0"}, {"-column", "0"}, {"-pady", "10"}});
  state.img_paper = tk::make("canvas", state.img_blank_frame, "img_paper", {{"-width", "0"}, {"-height", "0"}});
  state.img_paper.grid({{"-row", "2"}, {"-column", "0"}, {"-rowspan", "1"}, {"-sticky", "nw"}});
  // Receives the title, the canvas and the size box together, so all three have to be built by
  // now.
  toolkit::create_sample_paper(state.shared, state.img_blank_frame, state.title_sample_lb, state.img_paper,
                               state.page_size_combobox);
}

// Attaches handlers and pictures to widgets made elsewhere, so img_blank_frame, the section frames
// and the twelve entries bound below must already stand.
void build_preview_controls(State& state) {
  const tk::Widget& b = state.img_blank_frame;
  // The variable holds the mode's own text, not 0 or 1: a tick writes kModeTemplateOnly and
  // clearing it writes kModeWholeSheet, so readers of mode_preview compare it with these
  // constants.
  state.mode_preview_checkbutton =
      tk::make("ttk::checkbutton", b, "mode_preview_checkbutton",
               {{"-text", std::string(kModeTemplateOnly) + " (превью обновляется быстрее)"},
                {"-onvalue", kModeTemplateOnly},
                {"-offvalue", kModeWholeSheet},
                {"-variable", state.mode_preview.name()}});
  // Tk writes the variable before it runs the command, so the handler already finds the new mode
  // in mode_preview.
  state.mode_preview_checkbutton.configure({{"-command", state.mode_preview_checkbutton.command([&state] {
                                               options::checkbutton_mode_preview_changed(state);
                                             })}});
  state.mode_preview_checkbutton.grid({{"-row", "4"}, {"-column", "0"}, {"-pady", "15"}});
  // Setting the variable shows the box ticked without running its command, so choosing the start
  // mode does not call the change handler in the middle of the build.
  state.mode_preview.set(kModeTemplateOnly);
  bind_hint(state, state.mode_preview_checkbutton, texts::kModePreviewHint);
  // no command: it refreshes when the button goes down, and not from the keyboard
  state.refresh_sample_maket_btn =
      tk::make("button", b, "refresh_sample_maket_btn", {{"-text", "Обновить превью"}, {"-width", "15"}});
  state.refresh_sample_maket_btn.grid({{"-row", "5"}, {"-column", "0"}, {"-pady", "0"}});
  bind_click(state.refresh_sample_maket_btn, [&state] { refresh(state); });
  bind_hint(state, state.refresh_sample_maket_btn, texts::kRefreshSampleHint);

  // Return: a refresh in ten entries, check_mode in the two counts; none in end_number_tf and
  // number_copy_tf
  for (const tk::Widget* entry :
       {&state.font_size_tf, &state.seriya_name_tf, &state.seriya_posX_mm_tf, &state.seriya_posY_mm_tf,
        &state.first_number_tf, &state.total_digits_tf, &state.number_posX_mm_tf, &state.number_posY_mm_tf,
        &state.page_sizeX_tf, &state.page_sizeY_tf}) {
    // The handler runs long after this loop, so it captures state and not the loop's pointer.
    // State is held by reference and must outlive the bindings.
    entry->bind("<Return>", [&state](const tk::Event&) { refresh(state); });
  }
  for (const tk::Widget* entry : {&state.total_duplicat_onX_tf, &state.total_duplicat_onY_tf}) {
    entry->bind("<Return>", [&state](const tk::Event&) { options::check_mode(state); });
  }

  // the section refresh icons
  struct RefreshIcon {
    // Points at the holder inside State, so the canvas made in the loop stays reachable there
    // after this local table is gone.
    PictureHolder* holder;
    // The section frame whose grid places the canvas; the holder's own frame is not used for
    // placing.
    const tk::Widget* parent;
    const char* file;
    int width, height;
    const char* row;
    const char* rowspan;
    const char* sticky;
    // Passed to holder_picture only. The loop binds the click for every row, so the maket picture,
    // with false here, refreshes the preview too.
    bool clickable;
    std::string hint;
  };
  const std::string hint = texts::kSectionRefreshHint;
  // Row and rowspan keep pictures of one section apart in column 5: in number_frame,
  // total_digits.png takes rows 3 and 4, and number_XY.png takes rows 7 and 8.
  const RefreshIcon icons[] = {
      {&state.icon_maket_frame, &state.maket_frame, "data\\maket_ico.png", 43, 55, "0", "2", "e", false, hint + "\n\n"},
      {&state.icon_font_frame, &state.font_frame, "data\\font.png", 57, 45, "1", "3", "es", true, hint},
      {&state.icon_seriya_XY_frame, &state.seriya_frame, "data\\seriya_XY.png", 57, 45, "3", "2", "e", true, hint},
      {&state.icon_total_digits_frame, &state.number_frame, "data\\total_digits.png", 57, 45, "3", "2", "e", true,
       hint},
      {&state.icon_number_XY_frame, &state.number_frame, "data\\number_XY.png", 57, 45, "7", "2", "e", true, hint},
      {&state.icon_crop_frame, &state.crop_frame, "data\\crop.png", 57, 45, "0", "2", "e", true, hint},
  };
  for (const RefreshIcon& icon : icons) {
    // Comes first in the loop because the grid, click and hint calls below all use the canvas it
    // puts into the holder.
    holder_picture(*icon.holder, *icon.parent, icon.file, icon.width, icon.height, icon.clickable);
    icon.holder->canvas.grid(
        {{"-row", icon.row}, {"-column", "5"}, {"-rowspan", icon.rowspan}, {"-padx", "10"}, {"-sticky", icon.sticky}});
    bind_click(icon.holder->canvas, [&state] { refresh(state); });
    bind_hint(state, icon.holder->canvas, icon.hint);
  }
}

}  // namespace cifron::window_parts
