// Option section 1: the template choice and removal and the print-template check box. Choice
// and removal patch section 1 of the settings document in memory and rewrite the working
// settings file at once, so the template survives without a print or a save.
#include <exception>
#include <ostream>
#include <string>
#include <utility>

#include "cifron/options/options.hpp"
#include "cifron/options/wiring.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/settings_file.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace cifron::options {

namespace {

constexpr const char* kTemplateLoadingText = "Подождите, создаю превью макета...";
constexpr int kRasterDpi = 300;

void rasterise(State& state) { preview_output::refresh_maket_img(state, kRasterDpi); }

struct TemplateValues {
  std::string filename_maket;
  std::optional<std::string> filename_maket_path, filename_maket_cut;
  int maketXmm = 0, maketYmm = 0;
  // The media box as the raster measured it; 0 until a raster has measured this template.
  double width_mm = 0, height_mm = 0;
  composition::TrimInsets trim{};
};

TemplateValues current_template(const State& state) {
  return {state.filename_maket, state.filename_maket_path, state.filename_maket_cut, state.maketXmm,
          state.maketYmm,       state.maket_width_mm,      state.maket_height_mm,    state.maket_trim};
}

void set_template(State& state, const TemplateValues& values) {
  state.filename_maket = values.filename_maket;
  state.filename_maket_path = values.filename_maket_path;
  state.filename_maket_cut = values.filename_maket_cut;
  state.maketXmm = values.maketXmm;
  state.maketYmm = values.maketYmm;
  state.maket_width_mm = values.width_mm;
  state.maket_height_mm = values.height_mm;
  state.maket_trim = values.trim;
}

// Positions 1 to 6 of section 1; a position not given is left as it is, later ones always.
void patch_section_1(State& state, const std::optional<std::string>& flag, const TemplateValues& values) {
  // A template chosen or removed by the user replaces the one a load kept without drawing it.
  state.kept_template_section.reset();
  nlohmann::json& document = state.settings_all;
  if (!document.is_array()) document = nlohmann::json::array();
  while (document.size() < 2) document.push_back(nlohmann::json::array({"Настройки 1-го раздела"}));
  nlohmann::json& section = document[1];
  if (!section.is_array()) section = nlohmann::json::array({"Настройки 1-го раздела"});
  while (section.size() < 7) section.push_back(nullptr);
  if (flag) section[1] = *flag;
  section[2] = values.filename_maket;
  section[3] = values.filename_maket_path.value_or(kNotChosen);
  section[4] = values.filename_maket_cut.value_or(kNotChosen);
  section[5] = values.maketXmm;
  section[6] = values.maketYmm;
}

// Rewrites file_settings with settings_all; the message of a failed write, "" when written.
std::string rewrite_settings_file(State& state, const char* done_line) {
  try {
    toolkit::write_settings_file(state.file_settings, state.settings_all);
  } catch (const toolkit::UserError& error) {
    return error.what();
  }
  state.console << done_line << std::endl;
  return {};
}

// The print button is disabled only while a choice runs: every way out enables it again.
class PrintButtonBack {
 public:
  explicit PrintButtonBack(State& state) : state_(state) {
    if (state_.print_btn.valid()) state_.print_btn.configure({{"-state", "disabled"}});
  }
  ~PrintButtonBack() {
    try {
      if (state_.print_btn.valid() && state_.print_btn.exists()) state_.print_btn.configure({{"-state", "normal"}});
    } catch (const std::exception&) {
      // The window is gone.
    }
  }
  PrintButtonBack(const PrintButtonBack&) = delete;
  PrintButtonBack& operator=(const PrintButtonBack&) = delete;

 private:
  State& state_;
};

}  // namespace

void choose_maket_file(State& state) {
  // The dialog and the raster run event loops of their own: hot-key presses wait meanwhile.
  const toolkit::BusyGuard guard(state.busy);
  std::pair<std::string, std::string> failure;  // title and text of the box to show
  bool refresh = true;
  {
    const PrintButtonBack print_button(state);
    const toolkit::LoadingScreen loading(state.shared, kTemplateLoadingText);
    const std::string path = state.dialogs.open_file(template_dialog_request());
    // A cancelled dialog leaves the template held before (or none) as it was.
    if (!path.empty()) {
      const TemplateValues before = current_template(state);
      auto [folder, file] = text::split_folder_file(path);
      TemplateValues chosen{path, folder, file, before.maketXmm, before.maketYmm};
      // The raster comes first: a file it cannot read changes nothing.
      set_template(state, chosen);
      bool rasterised = false;
      try {
        rasterise(state);
        rasterised = true;
      } catch (const toolkit::UserError& error) {
        failure = {error.title, error.what()};
      } catch (const std::exception& error) {
        failure = {"Ошибка", "Не удалось прочитать файл макета «" + file + "»: " + error.what()};
      }
      if (!rasterised) {
        set_template(state, before);
        refresh = false;
      } else {
        chosen.maketXmm = state.maketXmm;
        chosen.maketYmm = state.maketYmm;
        state.maket_lb.configure({{"-text", "Выбран макет: " + file}});
        wiring::set_themed_state(state.mode_preview_checkbutton, true);
        state.mode_preview.set(std::string(kModeTemplateOnly));
        patch_section_1(state, std::nullopt, chosen);
        wiring::apply_rule(state, RuleTrigger::template_chosen);
        const std::string write_failure = rewrite_settings_file(
            state, "Перезапись настроек по-умолчанию, из-за выбранного нового файла макета, прошла успешно!");
        if (!write_failure.empty()) failure = {"Ошибка", write_failure};
        toolkit::create_icon_delete(state.shared, state.maket_frame,
                                    [&state](const tk::Event&) { delete_selected_maket(state); });
      }
    }
  }
  if (refresh) wiring::refresh_preview(state);
  if (!failure.second.empty()) state.dialogs.error(failure.first, failure.second);
}

void delete_selected_maket(State& state) {
  state.console << "Отменяю выбранный макет" << std::endl;
  const TemplateValues none{kNotChosen, std::string(kNotChosen), std::string(kNotChosen), 0, 0};
  set_template(state, none);
  state.maket_lb.configure({{"-text", std::string("Макет: ") + kNotChosen}});
  state.maket_vopros.set("нет");
  patch_section_1(state, std::string("нет"), none);
  wiring::apply_rule(state, RuleTrigger::template_removed);
  const std::string write_failure = rewrite_settings_file(
      state, "Перезапись настроек по-умолчанию, из-за отмены выбранного файла макета, прошла успешно!");
  state.mode_preview.set(std::string(kModeWholeSheet));
  wiring::set_themed_state(state.mode_preview_checkbutton, false);
  toolkit::remove_icon_delete(state.shared);
  wiring::refresh_preview(state);
  if (!write_failure.empty()) state.dialogs.error("Ошибка", write_failure);
}

void checkbutton_maket_changed(State& state) {
  if (state.maket_vopros.get() != "да") return;
  if (state.filename_maket != kNotChosen) {
    wiring::set_themed_state(state.mode_preview_checkbutton, true);
    wiring::refresh_preview(state);
  }
  state.console << state.filename_maket << std::endl;
}

}  // namespace cifron::options
