// The page start and the nine text blocks: four fixed texts from the text boxes and five
// variable texts from the record's fields, each with its own font, colour and position.
#include "imprinta/production/text_blocks.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "toolkit/base/errors.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta::text_blocks {
namespace {

// The block's top edge lies this far above its Y, so that Y marks where the first line sits.
constexpr double kTopOffsetMm = 2.2;

std::string quoted(const std::string& text) { return "«" + text + "»"; }

std::string font_record_line(const BlockFont& font) {
  std::string line(1, '[');
  for (const std::string* item : {&font.name, &font.height, &font.color_rgb, &font.color_hex, &font.file}) {
    line += text::repr(*item);
    line += ", ";
  }
  line += std::to_string(font.number);
  line += ", ";
  line += text::repr(font.line_height);
  line += ']';
  return line;
}

// Backslashes and slashes inside a list value are its line breaks.
std::string transfer_variable_string(std::string value) {
  std::replace(value.begin(), value.end(), '\\', '\n');
  std::replace(value.begin(), value.end(), '/', '\n');
  return value;
}

// A decimal entry text; `missing` says in the right gender that it was left empty.
double decimal(const std::string& value, int number, const std::string& what, const std::string& missing,
               const std::string& hint) {
  const std::optional<double> parsed = text::parse_float(value);
  if (!parsed) {
    throw toolkit::UserError(what + " " + block_name(number) + " " +
                             (value.empty() ? missing : quoted(value) + " не является числом") + ". " + hint);
  }
  return *parsed;
}

// A position in millimetres from the sheet's corner. Farther than the largest sheet a text lies
// off every page (and the page writer's figures overflow), so it gets the positions' answer.
double position(const std::string& value, int number, const std::string& what) {
  const std::string hint = "Укажите позицию в миллиметрах, например 12.5.";
  const double mm = decimal(value, number, what, "не указана", hint);
  if (std::abs(mm) > doc::kMaxPageSideMm) {
    throw toolkit::UserError(what + " " + block_name(number) + " " + quoted(value) + " лежит за краем любого листа: " +
                             "позиция может быть от -" + std::to_string(doc::kMaxPageSideMm) + " до " +
                             std::to_string(doc::kMaxPageSideMm) + " мм. " + hint);
  }
  return mm;
}

// "(r, g, b)": parentheses at the ends dropped, the rest cut at ",", three whole numbers.
void color_components(const std::string& value, int number, int rgb[3]) {
  const std::size_t first = value.find_first_not_of("()");
  const std::size_t last = value.find_last_not_of("()");
  const std::string inner = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
  const std::vector<std::string> parts = text::split(inner, ",");
  for (int c = 0; c < 3; ++c) {
    const std::optional<long long> component =
        static_cast<std::size_t>(c) < parts.size() ? text::parse_int(parts[static_cast<std::size_t>(c)]) : std::nullopt;
    if (!component) {
      throw toolkit::UserError("Цвет " + block_name(number) + " " +
                               (value.empty() ? std::string("не указан") : quoted(value) + " не прочитан") +
                               ": нужны три целых числа от 0 до 255, "
                               "например (0, 0, 0). "
                               "Выберите цвет текста заново.");
    }
    rgb[c] = static_cast<int>(std::clamp<long long>(*component, 0, 255));
  }
}

}  // namespace

std::string block_name(int number) {
  return number <= 4 ? "постоянного текста " + std::to_string(number)
                     : "переменного текста " + std::to_string(number - 4);
}

void PageFiller::start_page(bool record_page) {
  pdf_.add_page();
  if (record_page) console_ << font_record_line(input_.font_list[0]) << '\n';
  for (int number = 1; number <= 9; ++number) {
    const BlockFont& font = input_.font_list[static_cast<std::size_t>(number - 1)];
    // The writer keeps the first registration of a family; asking again changes nothing.
    if (!registered_.insert(font.name).second) continue;
    const std::filesystem::path file = platform::resolve(font.file);
    try {
      pdf_.add_font(font.name, "", file.string());
    } catch (const doc::PdfError& error) {
      throw toolkit::UserError("Шрифт " + quoted(font.name) + " " + block_name(number) + " (файл " + quoted(font.file) +
                               ") не может быть использован: " + error.what() +
                               "\n\nВыберите для этого текста другой шрифт.");
    }
  }
  pdf_.set_title("Imprinta v." + input_.version);
  pdf_.set_author(toolkit::kDocumentAuthor);
  pdf_.set_margins(-1, -1, 0);
}

void PageFiller::draw_block(int number, const std::string& text) {
  const BlockFont& font = input_.font_list[static_cast<std::size_t>(number - 1)];
  const BlockInput& block = input_.blocks[static_cast<std::size_t>(number - 1)];

  const std::optional<long long> size = text::parse_int(font.height);
  if (!size || *size <= 0 || *size > 10000) {
    throw toolkit::UserError("Высота шрифта " + block_name(number) + " " +
                             (font.height.empty() ? std::string("не указана") : quoted(font.height) + " не подходит") +
                             ": нужно целое число пунктов от 1 до 10000. Укажите "
                             "высоту в окне шрифта.");
  }
  pdf_.set_font(font.name, "", static_cast<double>(*size));

  int rgb[3];
  color_components(font.color_rgb, number, rgb);
  pdf_.set_text_color(rgb[0], rgb[1], rgb[2]);

  const double x = position(block.x_mm, number, "Позиция X");
  const double y = position(block.y_mm, number, "Позиция Y");
  pdf_.set_xy(x, y - kTopOffsetMm);

  const double line_height =
      decimal(font.line_height, number, "Интерлиньяж", "не указан", "Укажите интерлиньяж в миллиметрах в окне шрифта.");
  pdf_.multi_cell(0, line_height, text, 0, block.align);
}

void PageFiller::fixed_blocks() {
  for (int number = 1; number <= 4; ++number) {
    const std::string& text = input_.blocks[static_cast<std::size_t>(number - 1)].text;
    if (!text.empty()) draw_block(number, text);
  }
}

std::vector<std::string> PageFiller::variable_blocks(std::size_t line) {
  std::vector<std::string> fields = load_variable(input_.list_csv[line]);
  const bool longest = input_.mode == "sample" && input_.max_variable_enabled;
  // Fields beyond the header's columns have no row (a trailing ";" makes one): never drawn.
  const int columns = std::min(header_column_count(input_.list_csv), kMaxVariableColumns);
  for (int k = 1; k <= columns; ++k) {
    if (static_cast<int>(fields.size()) < k) break;
    const std::size_t column = static_cast<std::size_t>(k - 1);
    draw_block(k + 4, transfer_variable_string(longest ? input_.max_variable[column] : fields[column]));
  }
  return fields;
}

}  // namespace imprinta::text_blocks

namespace imprinta {
namespace {

std::string item_text(const nlohmann::json& record, std::size_t index) {
  if (!record.is_array() || index >= record.size()) return {};
  const nlohmann::json& item = record[index];
  if (item.is_string()) return item.get<std::string>();
  if (item.is_number_integer()) return std::to_string(item.get<long long>());
  if (item.is_number_float()) return text::float_text(item.get<double>());
  return {};
}

}  // namespace

BlockFont block_font(const nlohmann::json& record) {
  BlockFont font;
  font.name = item_text(record, 0);
  font.height = item_text(record, 1);
  font.color_rgb = item_text(record, 2);
  font.color_hex = item_text(record, 3);
  font.file = item_text(record, 4);
  font.number = record.is_array() && record.size() > 5 && record[5].is_number_integer() ? record[5].get<int>() : 0;
  font.line_height = item_text(record, 6);
  return font;
}

}  // namespace imprinta
