// The default document, its text form and the safe write that every writer uses.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "imprinta/settings/settings.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta::settings {

using nlohmann::json;

json default_font_record() { return json::array({"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"}); }

json default_fixed_row(int n) {
  return json::array({"\n", kAlignCentred, "0", std::to_string(10 * n), default_font_record()});
}

json default_variable_row(int k) {
  return json::array({kNotChosen, kAlignCentred, "0", std::to_string(40 + 10 * k), default_font_record()});
}

json filler_variable_row() { return json::array({kNotChosen, kAlignCentred, "0", "50", default_font_record()}); }

json default_settings(std::string_view version, std::string_view setup_mode) {
  json fixed = json::array({"Настройки 3-го раздела"});
  for (int n = 1; n <= kFixedBlocks; ++n) fixed.push_back(default_fixed_row(n));
  json variable = json::array({"Настройки 5-го раздела"});
  for (int k = 1; k <= kVariableBlocks; ++k) variable.push_back(default_variable_row(k));
  return json::array({
      json::array({"Все настройки", version}),
      json::array({"Настройки 1-го раздела", "А4", "Портретная", "210", "297"}),
      json::array({"Настройки 2-го раздела", 0, kNotChosen, kNotChosen, kNotChosen, 0, 0}),
      fixed,
      json::array({"Настройки 4-го раздела", kNotChosen, kNotChosen, kNotChosen, 0, 0, 0, 0}),
      variable,
      json::array({"Настройки 6-го раздела", true}),
      json::array({"Дополнительные настройки", setup_mode}),
  });
}

std::string settings_text(const json& document) { return text::to_json_text(document); }

namespace {

std::string write_failure(const std::string& path, const std::string& cause) {
  return "Не удалось записать файл настроек «" + path + "»: " + cause +
         ".\nПрежний файл, если он был, остался без изменений.";
}

// Writes all of `bytes` to fd; false on a failed write.
bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void write_settings_file(const std::string& path, const json& document) {
  std::string bytes;
  try {
    bytes = settings_text(document);
  } catch (const std::exception& error) {
    throw tk::UserError(write_failure(path, std::string("документ нельзя записать (") + error.what() + ")"));
  }
  const std::filesystem::path target = platform::resolve(path);
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string temporary_name = target.filename().string();
  temporary_name.insert(0, 1, '.');
  temporary_name.append(".XXXXXX");
  std::string temporary = (folder / temporary_name).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw tk::UserError(write_failure(path, platform::system_cause(errno)));
  // The file keeps the permissions it had; a new one gets the usual rw-r--r--.
  struct stat old {};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    throw tk::UserError(write_failure(path, platform::system_cause(written ? errno : write_errno)));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int rename_errno = errno;
    ::unlink(temporary.c_str());
    throw tk::UserError(write_failure(path, platform::system_cause(rename_errno)));
  }
}

void create_settings_file(json& settings_all, const std::string& file_settings, std::string_view version,
                          std::string_view setup_mode, std::ostream& console) {
  settings_all = default_settings(version, setup_mode);
  write_settings_file(file_settings, settings_all);
  console << "Запись настроек по-умолчанию прошла успешно!" << std::endl;
}

}  // namespace imprinta::settings
