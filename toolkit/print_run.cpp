// The rules both print runs share: a typed sheet side and a result file that can be replaced.
#include "toolkit/print_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "toolkit/base/errors.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/text/pytext.hpp"

namespace toolkit {

std::string no_pdf_viewer_message(const std::filesystem::path& result) {
  return "Не найдена программа для открытия файлов PDF, поэтому файл не открылся.\n"
         "Созданный файл лежит здесь:\n" +
         result.string();
}

int page_side(const std::string& value, const std::string& side) {
  constexpr long long kMaxPageMm = doc::kMaxPageSideMm;
  const std::optional<long long> mm = text::parse_int(value);
  if (!mm || *mm <= 0 || *mm > kMaxPageMm) {
    throw toolkit::UserError(
        side + " листа " + (value.empty() ? std::string("не указана") : "«" + value + "» не подходит") +
        ". Укажите размер листа целым числом миллиметров от 1 до " + std::to_string(kMaxPageMm) + ".");
  }
  return static_cast<int>(*mm);
}

bool result_file_blocked(const std::filesystem::path& path) { return result_file_problem(path) != 0; }

int result_file_problem(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return 0;
  // Non-blocking: a FIFO of that name must not hold the print up.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

std::string template_failure_message(doc::RasterFailure failure, std::string_view cause) {
  const std::string opening = "Не удалось открыть макет: " + std::string(cause);
  switch (failure) {
    case doc::RasterFailure::file:
      return opening + "\n\nВыберите другой файл макета.";
    case doc::RasterFailure::not_pdf:
      return opening + "\n\nВыберите исправный файл PDF.";
    case doc::RasterFailure::locked:
      return opening + "\n\nВыберите файл PDF, который открывается без пароля.";
    case doc::RasterFailure::no_page:
      return opening + "\n\nВыберите файл PDF, в котором есть хотя бы одна страница.";
    case doc::RasterFailure::page_size:
      return opening + "\n\nВыберите макет другого размера.";
    case doc::RasterFailure::picture:
      return "Не удалось построить рисунок макета: " + std::string(cause);
    case doc::RasterFailure::write:
      break;
  }
  // The template itself is fine: the picture beside the program could not be written.
  return std::string(cause);
}

}  // namespace toolkit
