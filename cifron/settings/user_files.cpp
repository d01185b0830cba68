// User settings files and the reset: dialogs, the name rule, the version notice, the texts,
// and the document a reset loads.
#include "toolkit/user_files.hpp"

#include "cifron/settings/settings.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/settings_file.hpp"

namespace cifron::settings {

namespace {

// Prepares what the user-file and reset handlers need without touching a widget: dialog requests,
// the final file name, box texts and the default document. A save passes user_save_request to the
// dialog and runs a non-empty answer through user_settings_path before writing. Only
// reset_document writes a file.
tk::FileDialogRequest user_file_request(const std::string& title) {
  return toolkit::user_file_request(title, platform::resolve(std::string(kSamplesFolder)).string(), kUserFileExtension);
}

}  // namespace

tk::FileDialogRequest user_save_request() { return user_file_request("Сохранить файл"); }

tk::FileDialogRequest user_open_request() { return user_file_request("Открыть файл"); }

// Prints the path as chosen, before any extension is added. The match is exact: "a.csf" stays,
// while "a.CSF" becomes "a.CSF.csf".
std::string user_settings_path(const std::string& chosen, std::ostream& console) {
  console << chosen << std::endl;
  const auto [path, appended] = toolkit::user_file_path(chosen, kUserFileExtension);
  if (appended) console << "Не обнаружено расширение файла в выбранном имени файла - добавляю расширение" << std::endl;
  return path;
}

// Compares texts, not numbers, so "1.70" against "1.7" brings up the notice, and so does a file
// from a newer version.
bool shows_version_notice(std::string_view settings_version, std::string_view version) {
  return toolkit::shows_version_notice(settings_version, version);
}

std::pair<std::string, std::string> version_notice() {
  return {"Инфо",
          "Программа обнаружила, что вы загружаете настройки из файла, сделанного ранее в другой, возможно, более "
          "ранней версии программы, поэтому часть необходимых настроек может не загрузиться - они будут заменены "
          "настройками по умолчанию.\n\nРекомендую пересохранить пользовательские настройки под тем же именем, чтобы "
          "в дальнейшем задействовались все настройки и это сообщение не отображалось. \nХотя это делать не "
          "обязательно."};
}

std::pair<std::string, std::string> reset_question() {
  return {"Подтвержение операции", "Вы дествительно хотите сбросить все настройки?"};
}

std::pair<std::string, std::string> reset_done_notice() {
  return {"Сброс настроек", "Все настройки программы сброшены."};
}

std::pair<std::string, std::string> reset_declined_notice() {
  return {"Сброс настроек", "Операция отменена. Все настройки остались прежними."};
}

// An empty `problem` means the defaults were also written; the caller loads `document` in either
// case.
toolkit::WorkingDocument reset_document(const std::string& file_settings, std::string_view version,
                                        std::string_view setup_mode, std::ostream& console) {
  toolkit::WorkingDocument result;
  try {
    // Fills result.document through the reference before writing, so a UserError from the write
    // still leaves complete defaults to return. Other exception types pass through to the caller.
    create_settings_file(result.document, file_settings, version, setup_mode, console);
  } catch (const toolkit::UserError& failure) {
    // The defaults are in memory already: the window takes them, and the box says what was not saved.
    result.problem = std::string(failure.what()) + "\nНастройки по умолчанию загружены в окно, но не сохранены.";
  }
  return result;
}

}  // namespace cifron::settings
