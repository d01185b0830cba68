// Option section 4 (list choice), the print button, the preview column and the Return
// bindings that refresh the preview.
#include "imprinta/main_window/texts.hpp"
#include "imprinta/main_window/window_parts.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "toolkit/ui/icons.hpp"

namespace imprinta::window_parts {

void build_list_section(State& state) {
  const auto& frame = state.csv_frame;
  // List label
  state.filename_csv = kNotChosen;
  state.csv_lb =
      tk::make("label", frame, "csv_lb", {{"-text", "Список с переменными: " + state.filename_csv}, {"-width", "64"}});
  state.csv_lb.grid({{"-row", "1"}, {"-column", "1"}, {"-padx", "1"}});
  // The variable section's separator line will stand at row 12
  state.r -= 1;
  // List start values, numeral, list button
  state.first_line_csv = std::vector<std::string>(5, "отсутствует");
  state.total_variable_parametrs = 0;
  state.total_people = 0;
  state.razdel = 4;
  make_section_numeral(state, frame, texts::kSection4Hint, {{"-width", "1"}, {"-padx", "10"}})
      .grid({{"-row", "0"}, {"-column", "0"}, {"-rowspan", "2"}, {"-sticky", "wn"}});
  state.load_csv_button = tk::make("button", frame, "load_csv_button",
                                   {{"-text", "Выбрать список"},
                                    {"-command", command(state, [&state] { choose_csv_file(state); })},
                                    {"-width", "18"},
                                    {"-padx", "10"}});
  state.load_csv_button.grid({{"-row", "1"}, {"-column", "2"}, {"-pady", "10"}});
  bind_hint(state, state.load_csv_button, texts::kLoadCsvHint);
}

void build_print_and_preview(State& state) {
  // The font dialog's working copy
  state.old_font_list = nlohmann::json::array();
  // Print button, disabled until a list is read
  state.print_btn =
      tk::make("button", state.button_print_frame, "print_btn",
               {{"-text", "Распечатать в PDF"}, {"-command", command(state, [&state] { print_it(state); })}});
  state.print_btn.grid({{"-row", "1"}, {"-column", "4"}, {"-pady", "10"}});
  bind_hint(state, state.print_btn, texts::kPrintBtnHint);
  state.print_btn.configure({{"-state", "disabled"}});
  // Run mode
  state.mode = "sample";
  // Preview column: placeholder, title, blank sheet, longest-values option, refresh button
  const auto& frame = state.img_blank_frame;
  state.img_paper = tk::make("canvas", frame, "img_paper", {{"-width", "0"}, {"-height", "0"}});
  state.img_paper.grid({{"-row", "2"}, {"-column", "0"}, {"-rowspan", "1"}, {"-sticky", "nw"}});
  state.title_sample_lb = tk::make("label", frame, "title_sample_lb",
                                   {{"-text", "Превью листа (" + state.page_size_combobox.call("get") + ")"},
                                    {"-font", font(state, "Candara", 20)}});
  state.title_sample_lb.grid({{"-row", "0"}, {"-column", "0"}, {"-pady", "10"}, {"-sticky", "s"}});
  toolkit::create_sample_paper(state.shared, frame, state.title_sample_lb, state.img_paper, state.page_size_combobox);

  state.checkbutton_max_variable_enabled.set("1");
  state.checkbutton_max_variable =
      tk::make("ttk::checkbutton", frame, "checkbutton_max_variable",
               {{"-text", "Отображать самые длинные переменные из списка"},
                {"-variable", state.checkbutton_max_variable_enabled.name()},
                {"-command", command(state, [&state] { checkbutton_max_variable_changed(state); })}});
  state.checkbutton_max_variable.grid({{"-row", "3"}, {"-column", "0"}, {"-pady", "15"}});
  bind_hint(state, state.checkbutton_max_variable, texts::kMaxVariableHint);

  // A binding, not a command: only a left click refreshes.
  state.refresh_sample_blank_btn =
      tk::make("button", frame, "refresh_sample_blank_btn", {{"-text", "Обновить превью"}, {"-width", "15"}});
  state.refresh_sample_blank_btn.grid({{"-row", "4"}, {"-column", "0"}, {"-pady", "5"}});
  bind_click(state.refresh_sample_blank_btn, [&state] { preview::refresh_sample(state); });
  bind_hint(state, state.refresh_sample_blank_btn, texts::kRefreshSampleHint);

  // Return refreshes the preview from the page-size and fixed-position entries.
  std::vector<tk::Widget> entries = {state.page_sizeX_tf, state.page_sizeY_tf};
  for (const FixedRow& row : state.fixed_rows) entries.push_back(row.tabY_tf);
  for (const FixedRow& row : state.fixed_rows) entries.push_back(row.tabX_tf);
  for (const auto& entry : entries) {
    entry.bind("<Return>", [&state](const tk::Event&) { preview::refresh_sample(state); });
  }
}

}  // namespace imprinta::window_parts
