// User settings files and the reset: dialogs, the name rule, the version notice, the texts.
#include "toolkit/user_files.hpp"

#include "imprinta/settings/settings.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/settings_file.hpp"

namespace imprinta::settings {

namespace {

// Both dialogs are built here, so they start in the same folder, the resolved "samples", and use
// the same extension; only the title differs between saving and opening.
tk::FileDialogRequest user_file_request(const std::string& title) {
  return toolkit::user_file_request(title, platform::resolve("samples").string(), kUserFileExtension);
}

}  // namespace

tk::FileDialogRequest user_save_request() { return user_file_request("Сохранить файл"); }

tk::FileDialogRequest user_open_request() { return user_file_request("Открыть файл настроек"); }

// The flag in the second place tells the caller that the extension was appended to the chosen
// name, which the save handler reports on the console. That handler deals with an empty choice
// itself and does not call this for it.
std::pair<std::string, bool> user_settings_path(const std::string& chosen) {
  return toolkit::user_file_path(chosen, kUserFileExtension);
}

bool shows_version_notice(std::string_view settings_version, std::string_view version) {
  return toolkit::shows_version_notice(settings_version, version);
}

// As in the other text functions here, the title comes first and the message second; callers
// unpack the pair in that order, so swapping them would swap the box's caption and body.
std::pair<std::string, std::string> no_list_error() {
  return {"ОШИБКА",
          "Сохранение невозможно пока вы не выберете файл списка. \nВыберите файл списка в формате CSV и "
          "попытайтесь сохранить настройки заново."};
}

std::pair<std::string, std::string> version_notice() {
  return {"Инфо",
          "Программа обнаружила, что вы загружаете настройки из файла сделанного ранее в другой, возможно более "
          "ранней версии программы, поэтому часть необходимых настроек может не загрузиться - они будут заменены "
          "настройками по-умолчанию.\n\nРекомендую пересохранить пользовательские настройки под тем же именем, чтобы "
          "в дальнейшем задействовались все настройки и это сообщение не отображалось. \nХотя этого делать не "
          "обязательно."};
}

std::pair<std::string, std::string> reset_question() {
  return {"Подтвержение операции", "Вы действительно хотите сбросить все настройки?"};
}

std::pair<std::string, std::string> reset_done_notice() {
  return {"Сброс настроек", "Все настройки программы сброшены!"};
}

std::pair<std::string, std::string> reset_declined_notice() {
  return {"Сброс настроек", "Операция отменена. Все настройки остались прежними."};
}

// The flags follow the order of the parameters, and each is true when its name differs from
// kNotChosen. With a chosen maket and no list the result is {true, false}.
ResetSteps reset_steps(const std::string& filename_maket, const std::string& filename_csv) {
  return {filename_maket != kNotChosen, filename_csv != kNotChosen};
}

}  // namespace imprinta::settings
