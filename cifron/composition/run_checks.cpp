// The entries of a run read once at its start, each checked with a message that names the
// field by its caption, says what it holds and what to type; and the texts of the run's boxes.
#include <string>

#include "cifron/composition/entry_reading.hpp"
#include "cifron/composition/production.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/job_limits.hpp"
#include "toolkit/print_run.hpp"

namespace cifron::composition {

namespace {

constexpr const char* kWholeNumber = "Введите целое число не больше 18 цифр";
constexpr const char* kDigitCount = "Введите целое число от 0 до 1000";
constexpr const char* kDecimal = "Введите число, вместо запятой используйте точку";
// The run's refusal opens its box and ends with what to press again.
constexpr EntryWording kRunWording{"Не заполнено поле ", "В поле ", "\n",
                                   ", затем снова нажмите кнопку 'Распечатать в PDF'."};

long long whole(const char* caption, const std::string& value) {
  return entry_whole(kRunWording, caption, value, kWholeNumber);
}

// A count from 1 to `most`, the answer naming both ends.
long long from_one(const char* caption, const std::string& value, long long most) {
  const std::string answer = "Введите целое число от 1 до " + std::to_string(most);
  return entry_whole(kRunWording, caption, value, answer.c_str(), 1, most);
}

double decimal(const char* caption, const std::string& value) {
  return entry_position(kRunWording, caption, value, kDecimal);
}

}  // namespace

std::string font_not_supported_message(const std::string& font_name) {
  return "Мне очень жаль, но выбранный вами шрифт:\n " + font_name + " - не поддерживается! \n\nВыберите другой шрифт.";
}

std::string result_held_open_message(long long first, long long last) {
  return "Файл Numbers-" + std::to_string(first) + "-" + std::to_string(last) + ".pdf " +
         "уже был создан ранее и он ОТКРЫТ. \nЗакройте этот файл, затем снова нажмите кнопку 'Распечатать в PDF'.";
}

std::string result_file_name(long long first, long long last) {
  return "pdf\\Numbers-" + std::to_string(first) + "-" + std::to_string(last) + ".pdf";
}

RunValues read_run_values(const RunInput& input) {
  RunValues v;
  v.first_number = whole("Нумерация начнется с НОМЕРА", input.first_number);
  v.end_number = whole("Нумерация закончится на НОМЕРЕ", input.end_number);
  v.total_digits = entry_whole(kRunWording, "Сколько знаков в номере включая нули", input.total_digits, kDigitCount, 0,
                               kMaxTotalDigits);
  v.font_size = from_one("Высота НОМЕРА и СЕРИИ (pt)", input.font_size, kMaxFontSize);
  v.number_posX = decimal("Расстояние от левого края листа до НОМЕРА по оси Х (мм)", input.number_posX);
  v.number_posY = decimal("Расстояние от верхнего края листа до НОМЕРА по оси Y (мм)", input.number_posY);
  // A switched-off option is not used, whatever its entries hold.
  v.duplicat = input.duplicat_vopros == "да";
  // A copy takes at least a millimetre of the sheet each way, so the sheet bounds the counts;
  // a sheet side that is itself no number is told below, as before.
  const auto side = [](const std::string& typed) {
    const std::optional<long long> mm = entry_digits(typed);
    return mm && *mm >= 1 && *mm <= doc::kMaxPageSideMm ? *mm : static_cast<long long>(doc::kMaxPageSideMm);
  };
  if (v.duplicat) {
    v.nX = from_one("Сколько квитанций по горизонтали (шт.)", input.total_duplicat_onX, side(input.page_sizeX));
    v.nY = from_one("Сколько квитанций по вертикали (шт.)", input.total_duplicat_onY, side(input.page_sizeY));
  }
  // More repeats than a result holds pages could never be printed.
  if (input.number_copy_vopros == "да")
    v.number_copy = from_one("Сколько раз повторять один и тот же номер", input.number_copy, toolkit::kMaxResultPages);
  v.seriya = input.seriya_vopros == "да";
  if (v.seriya) {
    v.seriya_name = input.seriya_name;
    v.seriya_posX = decimal("Расстояние от левого края листа до СЕРИИ по оси Х (мм)", input.seriya_posX);
    v.seriya_posY = decimal("Расстояние от верхнего края листа до СЕРИИ по оси Y (мм)", input.seriya_posY);
  }
  v.sheet.width = toolkit::page_side(input.page_sizeX, "Ширина");
  v.sheet.height = toolkit::page_side(input.page_sizeY, "Высота");
  return v;
}

}  // namespace cifron::composition
