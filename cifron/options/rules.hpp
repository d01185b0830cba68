// The page, template and numbering options as plain values: which options can take effect
// with which others, one step of a move, the number swap and the preview titles. No window:
// the handlers of options.hpp read the widgets into these and write the answers back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tk {
struct FileDialogRequest;
}

namespace cifron::options {

// ---- the template's file dialog
// "Открыть файл" in smples/ for "Файлы макетов": the template choice and the load's question
// for a missing template ask with it.
tk::FileDialogRequest template_dialog_request();

// ---- the enabling rules as plain values
// What set a rule off: a check box command, the pointer leaving a copy-count entry, a move of
// a copy count by its arrows (so that crop marks never stay on over copies in cells), and the
// template choice and removal.
enum class RuleTrigger {
  duplicat_switched,
  counts_left,
  count_moved,
  counts_loaded,
  group_switched,
  crop_switched,
  type_numeration_switched,
  number_copy_switched,
  seriya_switched,
  template_chosen,
  template_removed,
};

// The option values a rule reads, as the widgets hold them.
struct RuleInputs {
  RuleTrigger trigger = RuleTrigger::counts_left;
  std::string duplicat_vopros;  // several copies per sheet, "да" or "нет"
  bool template_chosen = false;
  std::string countX, countY;  // texts of total_duplicat_onX_tf and total_duplicat_onY_tf
  std::string group_vopros, crop_vopros, number_copy_vopros, seriya_vopros;
  std::string mode_preview;
};

// What the wiring does with the widgets. An unset availability leaves those widgets as they
// are; a forced text is written before its widgets are locked.
struct RuleOutcome {
  bool stop = false;                  // unreadable counts: nothing changes
  std::optional<bool> counts_normal;  // the two count entries with their labels
  std::optional<bool> type_numeration_normal;
  std::optional<bool> group_normal;        // lb_group and checkbutton_group
  std::optional<bool> crop_normal;         // lb_crop and checkbutton_crop
  std::optional<bool> number_copy_normal;  // number_copy_lb and number_copy_tf
  std::optional<bool> seriya_normal;       // the six series widgets
  std::optional<std::string> countX, countY, group_vopros, crop_vopros, number_copy;
  bool refresh = false;
};

RuleOutcome option_rules(const RuleInputs& in);

// ---- a move and the swap as plain values
// The entry text after one step towards `move_side`; nullopt when `text` reads as no number
// (the move then changes nothing and refreshes nothing). A value that may not be lowered comes
// back as its own text.
std::optional<std::string> stepped_text(std::string_view text, std::string_view move_side);
// The first number the swap writes for the last-number text; nullopt when it is no whole number.
std::optional<std::string> swapped_first_number(std::string_view end_number);

// ---- plain helpers of the page and preview handlers
// "Превью макета (210x297 мм)": the template-only title that the preview-mode switch writes
// before its refresh (the refresh writes its own form afterwards).
std::string template_preview_title(int maketXmm, int maketYmm);
// The title the preview-mode switch writes: the template form in "Отображать только макет",
// else "Превью листа (" + the size box's text + ")".
std::string mode_switch_title(std::string_view mode_preview, int maketXmm, int maketYmm, std::string_view page_size);

}  // namespace cifron::options
