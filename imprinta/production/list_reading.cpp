// The list file: windows-1251 text read whole, one record a line, fields cut at ";".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imprinta/production/production.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta {
namespace {

std::string quoted(const std::string& path) { return "«" + path + "»"; }

std::string reason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "файл не найден (он удален или перемещен)";
    case EACCES:
    case EPERM:
      return "нет доступа к файлу";
    case EISDIR:
      return "это папка, а не файл";
    case EINVAL:
      return "это не обычный файл";
    default:
      return std::strerror(error);
  }
}

[[noreturn]] void fail_read(const std::string& path, int error) {
  throw tk::UserError("Не удалось прочитать файл списка " + quoted(path) + ": " + reason(error) + ".");
}

// The file's bytes; throws UserError with the system's reason when it cannot be read.
std::string read_bytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) fail_read(path, errno);
  struct stat info {};
  // Only a regular file is read: a folder, a pipe or a device has no list to give.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : (S_ISREG(info.st_mode) ? errno : EINVAL);
    ::close(fd);
    fail_read(path, error);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      fail_read(path, error);
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// Lines as a text-mode read gives them: CR LF and CR become "\n", each line keeps its "\n",
// a last line without a line end is a line too, and a final line end starts no new line.
std::vector<std::string> universal_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      line += '\n';
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::vector<std::string> load_variable(std::string_view line) {
  std::vector<std::string> fields = text::split(text::strip(line), ";");
  for (std::string& field : fields) std::erase(field, '\'');
  return fields;
}

int variable_row_count(int column_count) { return std::clamp(column_count, 0, kMaxVariableColumns); }

std::optional<double> file_modify_time(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<double>(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 1e9;
}

bool list_file_changed(const std::string& filename_csv, double modify_time_csv) {
  const std::optional<double> now = file_modify_time(filename_csv);
  return !now || *now != modify_time_csv;
}

ListFile read_list_file(const std::string& path) {
  const std::optional<double> time = file_modify_time(path);
  const std::string bytes = read_bytes(path);
  std::string decoded;
  try {
    decoded = text::decode_cp1251(bytes);
  } catch (const text::DecodeError& error) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(error.byte));
    throw tk::UserError("Файл списка " + quoted(path) + " не прочитан: байт " + byte + " (позиция " +
                        std::to_string(error.offset) +
                        ") не является символом кодировки windows-1251.\n\n"
                        "Сохраните список в кодировке windows-1251 (CSV с разделителем \";\") и выберите его снова.");
  }
  ListFile list;
  list.filename_csv = path;
  list.list_csv = universal_lines(decoded);
  if (list.list_csv.empty()) {
    throw tk::UserError("Файл списка " + quoted(path) +
                        " пуст: в нём нет строки заголовка с названиями столбцов.\n\n"
                        "Первая строка списка должна содержать названия групп переменных, разделённые \";\".");
  }
  list.total_people = static_cast<int>(list.list_csv.size()) - 1;
  list.modify_time_csv = time.value_or(0);
  list.first_line_csv = load_variable(list.list_csv.front());
  list.total_variable_parametrs = static_cast<int>(list.first_line_csv.size());
  return list;
}

}  // namespace imprinta
