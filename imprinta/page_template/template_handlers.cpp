// The handlers of option section 2: the template raster, the template choice and removal, and
// the print-template check box. Choice and removal write settings section 2 to file_settings
// at once, so the template survives without a print or a save.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/page_template/window_handlers.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/settings/settings.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace imprinta::page_template {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplateLoadingText = "Подождите, создаю превью макета...";

// The print button is enabled exactly while a list file is chosen.
void apply_list_rule(State& state) {
  if (!state.print_btn.exists()) return;
  state.print_btn.configure({{"-state", state.filename_csv != kNotChosen ? "normal" : "disabled"}});
}

// Applies the list rule on every way out of a scope, so no failure leaves printing disabled.
class ListRuleOnExit {
 public:
  explicit ListRuleOnExit(State& state) : state_(state) {}
  ~ListRuleOnExit() {
    try {
      apply_list_rule(state_);
    } catch (const tk::TclError&) {
      // The window is gone.
    }
  }
  ListRuleOnExit(const ListRuleOnExit&) = delete;
  ListRuleOnExit& operator=(const ListRuleOnExit&) = delete;

 private:
  State& state_;
};

TemplateState current_template(const State& state) {
  return {state.filename_maket, state.filename_maket_path, state.filename_maket_cut, state.maketXmm, state.maketYmm};
}

void set_template(State& state, const TemplateState& chosen) {
  state.filename_maket = chosen.filename_maket;
  state.filename_maket_path = chosen.filename_maket_path;
  state.filename_maket_cut = chosen.filename_maket_cut;
  state.maketXmm = chosen.maketXmm;
  state.maketYmm = chosen.maketYmm;
}

// Puts a new section 2 into settings_all and writes the whole document to file_settings.
// Returns the message of a failed write ("" when written); settings_all holds the new section
// either way. A document without a template section is left alone (nothing to patch).
std::string store_section_2(State& state, const nlohmann::json& settings_all, const char* done_line) {
  state.settings_all = settings_all;
  try {
    toolkit::write_settings_file(state.file_settings, settings_with_font_list(state));
  } catch (const toolkit::UserError& error) {
    return error.what();
  }
  state.console << done_line << std::endl;
  return {};
}

bool has_section_2(const State& state) {
  return state.settings_all.is_array() && state.settings_all.size() > 2 && state.settings_all[2].is_array();
}

void remove_cancel_icon(State& state) {
  toolkit::remove_icon_delete(state.shared);
  state.icon_delete_status = "off";
}

// Refreshes the preview (which reports its own failures on the console), then shows a failure
// of the settings write that came before it.
void refresh_then_report(State& state, const std::string& write_failure) {
  preview::refresh_sample(state);
  if (!write_failure.empty()) throw toolkit::UserError(write_failure);
}

}  // namespace

void refresh_maket_img(State& state, int dpi) {
  const fs::path source = platform::resolve(state.filename_maket);
  try {
    platform::ensure_dirs();
  } catch (const std::runtime_error& error) {
    throw toolkit::UserError(error.what());
  }
  const fs::path picture = platform::resolve(std::string(kMaketPicture));
  doc::RasterSize size;
  try {
    // Page 1 is the page the print lays under the texts.
    size = doc::rasterize_page(source.string(), dpi, picture.string(), 0);
  } catch (const doc::RasterError& error) {
    throw toolkit::UserError(template_failure_message(error.failure, error.what()));
  }
  state.preview_cache.reset();  // the preview reads the new picture
  state.maketXmm = toolkit::raster_mm(size.width, dpi);
  state.maketYmm = toolkit::raster_mm(size.height, dpi);
  apply_list_rule(state);
}

void choose_maket_file(State& state) {
  std::string write_failure;
  {
    const ListRuleOnExit list_rule(state);
    if (state.print_btn.exists()) state.print_btn.configure({{"-state", "disabled"}});
    const toolkit::LoadingScreen loading(state.shared, kTemplateLoadingText);
    const std::string path = state.dialogs.open_file(settings::template_dialog_request());
    // A cancelled dialog keeps the template held before, as it is.
    if (!path.empty()) {
      const TemplateState before = current_template(state);
      const std::string label_before = state.maket_lb.cget("-text");
      const TemplateState picked = chosen_template(path, 0, 0);
      set_template(state, {picked.filename_maket, picked.filename_maket_path, picked.filename_maket_cut,
                           before.maketXmm, before.maketYmm});
      state.maket_lb.configure({{"-text", template_label(picked)}});
      state.console << state.filename_maket << std::endl;
      try {
        refresh_maket_img(state, kRasterDpi);
      } catch (const toolkit::UserError&) {
        set_template(state, before);
        state.maket_lb.configure({{"-text", label_before}});
        throw;
      }
      const TemplateState chosen = chosen_template(path, state.maketXmm, state.maketYmm);
      if (has_section_2(state)) {
        write_failure =
            store_section_2(state, with_template_chosen(state.settings_all, chosen),
                            "Перезапись настроек по-умолчанию, из-за выбранного нового файла макета, прошла успешно!");
      } else {
        state.console << "В настройках нет раздела макета: выбор макета не записан в файл настроек" << std::endl;
      }
      toolkit::create_icon_delete(state.shared, state.maket_frame,
                                  [&state](const tk::Event&) { delete_selected_maket(state); });
      // The settings load removes the icon by this flag when a document without a template comes.
      state.icon_delete_status = "on";
    }
  }
  state.mode = "sample";
  refresh_then_report(state, write_failure);
}

void delete_selected_maket(State& state) {
  state.console << "Отменяю выбранный макет" << std::endl;
  set_template(state, no_template());
  state.maket_lb.configure({{"-text", template_label(no_template())}});
  state.maket_vopros.set("0");
  std::string write_failure;
  if (has_section_2(state)) {
    write_failure =
        store_section_2(state, with_template_removed(state.settings_all),
                        "Перезапись настроек по-умолчанию, из-за отмены выбранного файла макета, прошла успешно!");
  }
  remove_cancel_icon(state);
  refresh_then_report(state, write_failure);
}

void checkbutton_maket_changed(State& state) {
  if (state.filename_maket == kNotChosen) return;
  state.mode = "sample";
  preview::refresh_sample(state);
}

}  // namespace imprinta::page_template
