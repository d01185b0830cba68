// The settings file on disk: the safe write, the checked read and the working-file fallback.
#include "toolkit/settings_file.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "toolkit/base/errors.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/json_text.hpp"
#include "toolkit/text/pytext.hpp"

namespace toolkit {

using nlohmann::json;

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

// Documents are a few kilobytes; anything far larger is no settings document.
constexpr std::uintmax_t kMaxSettingsBytes = 4u << 20;

}  // namespace

void write_settings_file(const std::string& path, const json& document) {
  std::string bytes;
  try {
    bytes = text::to_json_text(document);
  } catch (const std::exception& error) {
    throw toolkit::UserError(write_failure(path, std::string("документ нельзя записать (") + error.what() + ")"));
  }
  const std::filesystem::path target = platform::resolve(path);
  // A pipe or a device of that name is not the settings file: the start said that changes are
  // not saved while it stands there, and a rename would put a file in its place. (A folder
  // refuses the rename itself, which names it.)
  struct stat present {};
  if (::stat(target.c_str(), &present) == 0 && !S_ISREG(present.st_mode) && !S_ISDIR(present.st_mode)) {
    throw toolkit::UserError(write_failure(path, "на этом месте не обычный файл, а канал или устройство"));
  }
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string temporary_name = target.filename().string();
  temporary_name.insert(0, 1, '.');
  temporary_name.append(".XXXXXX");
  std::string temporary = (folder / temporary_name).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw toolkit::UserError(write_failure(path, platform::system_cause(errno)));
  // The file keeps the permissions it had; a new one gets the usual rw-r--r--.
  struct stat old {};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  const bool written = write_all(fd, bytes) && ::fsync(fd) == 0;
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    throw toolkit::UserError(write_failure(path, platform::system_cause(written ? errno : write_errno)));
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int rename_errno = errno;
    ::unlink(temporary.c_str());
    throw toolkit::UserError(write_failure(path, platform::system_cause(rename_errno)));
  }
}

void create_settings_file(json& settings_all, json defaults, const std::string& file_settings, std::ostream& console) {
  settings_all = std::move(defaults);
  write_settings_file(file_settings, settings_all);
  console << "Запись настроек по-умолчанию прошла успешно!" << std::endl;
}

bool SettingsReadError::not_a_file() const { return code == EISDIR || code == EINVAL; }

json read_settings_document(const std::string& path, const DocumentCheck& check) {
  std::string bytes;
  try {
    bytes = platform::read_regular_file(platform::resolve(path), kMaxSettingsBytes);
  } catch (const platform::FileError& error) {
    throw SettingsReadError("Файл настроек «" + path + "» не удалось прочитать: " + error.what() + ".", error.code);
  }
  json document;
  try {
    document = text::parse_json(text::decode_cp1251(bytes));
  } catch (const text::JsonTooDeep&) {
    throw SettingsReadError("Файл настроек «" + path + "» повреждён: списки в нём вложены глубже " +
                                std::to_string(text::kMaxJsonDepth) + " уровней, а документу настроек нужно четыре.",
                            0);
  } catch (const std::exception&) {
    throw SettingsReadError("Файл настроек «" + path + "» повреждён: это не документ JSON.", 0);
  }
  const std::string fault = check(document);
  if (!fault.empty()) {
    throw SettingsReadError("Файл настроек «" + path + "» не подходит для этой программы: " + fault + ".", 0);
  }
  return document;
}

std::string damaged_name(const std::string& path, int number) {
  std::string name = path;
  name.append(kDamagedSuffix);
  if (number > 1) name.append(1, '-').append(std::to_string(number));
  return name;
}

int move_to_free_damaged_name(const std::string& path, std::string& aside) {
  const std::filesystem::path from = platform::resolve(path);
  for (int number = 1;; ++number) {
    aside = damaged_name(path, number);
    const std::filesystem::path to = platform::resolve(aside);
    // The kernel refuses to replace an existing name, so a copy set aside earlier, or one that
    // another program puts there at the same moment, is never overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int cause = errno;
    if (cause == EINVAL || cause == ENOSYS) {
      // A file system without that flag: a hard link cannot replace a name either.
      if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        cause = errno;
        ::unlink(to.c_str());
        return cause;
      }
      cause = errno;
    }
    if (cause != EEXIST) return cause;
    if (number == kMaxDamagedCopies) return EEXIST;
  }
}

WorkingDocument set_working_file_aside(const std::string& path, std::string problem, const json& defaults,
                                       std::ostream& console) {
  WorkingDocument result{defaults, std::move(problem)};
  const std::filesystem::path file = platform::resolve(path);
  std::error_code error;
  if (std::filesystem::exists(file, error)) {
    std::string aside;
    const int failure = move_to_free_damaged_name(path, aside);
    if (failure != 0) {
      result.problem += "\nОтложить его как «" + aside + "» не удалось: " + platform::system_cause(failure) +
                        ". Файл оставлен как есть, используются настройки по умолчанию.";
      return result;
    }
    result.problem += "\nОн сохранён как «" + aside + "».";
  }
  result.problem += "\nИспользуются настройки по умолчанию.";
  try {
    create_settings_file(result.document, defaults, path, console);
  } catch (const toolkit::UserError& failure) {
    result.problem += std::string("\n") + failure.what();
  }
  return result;
}

WorkingDocument read_working_settings_file(const std::string& path, const DocumentCheck& check, const json& defaults,
                                           std::ostream& console) {
  try {
    return {read_settings_document(path, check), ""};
  } catch (const SettingsReadError& failure) {
    if (failure.not_a_file()) {
      // A folder or a pipe of that name is not ours to move: the program runs on the defaults,
      // and every later write of the working file says why it fails.
      return {defaults, "Файл настроек «" + path +
                            "» нельзя ни прочитать, ни записать: " + platform::system_cause(failure.code) +
                            ".\nИспользуются настройки по умолчанию; изменения настроек не сохранятся, пока на этом "
                            "месте не будет обычного файла."};
    }
    return set_working_file_aside(path, failure.what(), defaults, console);
  }
}

std::pair<std::string, bool> user_file_path(const std::string& chosen, std::string_view extension) {
  if (chosen.size() >= extension.size() &&
      chosen.compare(chosen.size() - extension.size(), extension.size(), extension) == 0) {
    return {chosen, false};
  }
  return {chosen + std::string(extension), true};
}

bool shows_version_notice(std::string_view settings_version, std::string_view version) {
  return settings_version != version;
}

}  // namespace toolkit
