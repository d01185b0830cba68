// The print button: the checks, the list made fresh, the run into pdf/Imprinted.pdf behind the
// loading screen with its progress and stop button, the settings saved, then the message and the
// result opened.
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/production.hpp"
#include "imprinta/production/window_handlers.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/window_handlers.hpp"
#include "imprinta/state.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/shared.hpp"

namespace imprinta {
namespace {

// The result as the opener takes a stored path.
constexpr const char* kResultFile = "pdf\\Imprinted.pdf";

// The settings saved. A save that fails does not stop the print: the result is still made,
// and the box after it says the settings were not saved (`not_saved`, the cause).
void save_settings(State& state, std::string& not_saved) {
  try {
    settings::read_and_save_all_settings(state, state.file_settings);
  } catch (const toolkit::UserError& error) {
    state.console << error.what() << std::endl;
    not_saved = error.what();
  }
}

// Reads the list again when its file changed since it was read. The rows on screen are
// saved first: the read rebuilds them from the settings document, which otherwise would
// hold the rows as they were at the last save, not as the user has set them since.
void refresh_list_if_changed(State& state, std::string& not_saved) {
  if (state.filename_csv == kNotChosen) return;
  const std::string path = platform::resolve(state.filename_csv).string();
  if (!list_file_changed(path, state.modify_time_csv)) {
    state.console << "Дата соответствует" << std::endl;
    return;
  }
  state.console << "Дата НЕ соответствует, файл CSV изменен" << std::endl;
  // A list file that has gone cannot be timed for the save; the read names it instead.
  if (file_modify_time(path)) save_settings(state, not_saved);
  read_csv(state, state.filename_csv);
}

void print(State& state, toolkit::PrintSession& session, std::unique_ptr<doc::PdfWriter>& writer) {
  ProductionInput choice;
  choice.mode = "print";
  choice.maket_vopros = tk::to_int(state.maket_vopros.get()) != 0;
  choice.filename_maket = state.filename_maket;
  check_template_choice(choice);  // before the loading screen: nothing shown, nothing written

  std::optional<toolkit::LoadingScreen> screen(std::in_place, state.shared, toolkit::kPrintLoadingText);
  session.attach();
  state.interp.update_idletasks();  // the screen is painted before the work starts
  check_result_file();
  std::string not_saved;
  refresh_list_if_changed(state, not_saved);
  check_job_limits(production_snapshot(state, "print"));  // before anything is written

  ProductionResult result;
  try {
    result = print_pdf(production_snapshot(state, "print"), state.console, session.progress(), writer);
  } catch (const toolkit::UserError& error) {
    if (not_saved.empty()) throw;
    throw toolkit::UserError(error.title,
                             std::string(error.what()) + "\n\nНастройки тоже не удалось сохранить: " + not_saved);
  }
  writer.reset();  // the document is written: nothing of cairo's runs on
  session.result_written();
  state.console.flush();
  // Saved once the result is there, as the window stood at the start: a stopped or failed
  // print changes no setting.
  save_settings(state, not_saved);
  if (result.last_split) {
    state.first_line_csv = *result.last_split;
    state.total_variable_parametrs = static_cast<int>(result.last_split->size());
  }
  screen.reset();
  state.dialogs.info("Инфо", toolkit::kPrintDoneMessage);
  if (!platform::opener().open(kResultFile)) state.dialogs.info("Инфо", toolkit::no_pdf_viewer_message(result.output));
  if (!not_saved.empty()) state.dialogs.error("Ошибка", toolkit::kSettingsNotSavedMessage + not_saved);
}

}  // namespace

void print_it(State& state) {
  state.mode = "print";
  {
    // The run's writer outlives the box: a print stopped while cairo finishes the document shows
    // its box at once, and cairo's run through the rest of it (a few tenths of a second for a
    // large print, nothing written) is waited for only after the box.
    std::unique_ptr<doc::PdfWriter> writer;
    // Shows the progress on the loading screen and answers the close box meanwhile.
    toolkit::PrintSession session(state.shared, state.dialogs);
    // The guard has removed the loading screen by the time a box is shown.
    try {
      print(state, session, writer);
    } catch (const toolkit::PrintStopped&) {
      // The run has removed what it wrote (the result is renamed into place only when whole);
      // no setting is saved.
      state.console << toolkit::kPrintStoppedMessage << std::endl;
      state.dialogs.info("Инфо", toolkit::kPrintStoppedMessage);
    } catch (const toolkit::UserError& error) {
      state.dialogs.error(error.title, error.what());
    } catch (const std::exception& error) {
      state.console << error.what() << std::endl;
      state.dialogs.error("Ошибка", std::string("Не удалось создать PDF: ") + error.what());
    }
  }
  toolkit::close_after_print(state.shared);
}

}  // namespace imprinta
