// Font records: the button style of older records, their conversion to file paths, the path
// fix by name, and the restoring of one text block from its row.
#include <stdexcept>
#include <string>

#include "imprinta/settings/settings.hpp"
#include "imprinta/settings/values.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta::settings {

using nlohmann::json;

// Only a value equal to 1 switches a style on; every other value gives "normal" or "roman".
FontStyle font_width_slant(const json& width_value, const json& slant_value) {
  return {equals_number(width_value, 1) ? "bold" : "normal", equals_number(slant_value, 1) ? "italic" : "roman"};
}

namespace {

// One rule: a record matching the name and both flags takes the new name and path.
struct FlagConversion {
  const char* name;
  int bold;
  int italic;
  const char* new_name;
  const char* new_path;
};

// Tried from the top; the first matching row applies.
constexpr FlagConversion kFlagConversions[] = {
    {"Arial", 0, 1, "Arial Italic", "data\\arialni.ttf"},
    {"Arial", 1, 1, "Arial Bold Italic", "data\\arialnbi.ttf"},
    {"Arial", 1, 0, "Arial Bold", "data\\arialbd.ttf"},
    {"Arial", 0, 0, "Arial", "data\\arial.ttf"},
    {"Times", 0, 1, "Times New Roman Italic", "data\\timesi.ttf"},
    {"Times", 1, 1, "Times New Roman Bold Italic", "data\\timesbi.ttf"},
    {"Times", 1, 0, "Times New Roman Bold", "data\\timesbd.ttf"},
    {"Times", 0, 0, "Times New Roman", "data\\times.ttf"},
};

struct NamedPath {
  const char* name;
  const char* path;
};

// Names must match in full; a font not listed here keeps the path it has.
constexpr NamedPath kPathsByName[] = {
    {"Arial", "data\\arial.ttf"},
    {"Arial Bold", "data\\arialbd.ttf"},
    {"Arial Italic", "data\\arialni.ttf"},
    {"Times", "data\\times.ttf"},
};

}  // namespace

// Expects the older layout, with the bold flag in item 4 and the italic flag in item 5. "Arial"
// with flags 1 and 0 becomes "Arial Bold" with data\arialbd.ttf. Returns false, leaving the record
// as it was, when it is too short, its name is not a text or no row matches.
bool convert_flag_font_record(json& record) {
  if (!record.is_array() || record.size() < 6 || !record[0].is_string()) return false;
  const std::string name = record[0].get<std::string>();
  for (const FlagConversion& row : kFlagConversions) {
    if (name == row.name && equals_number(record[4], row.bold) && equals_number(record[5], row.italic)) {
      // The path takes the place of the bold flag; item 5 and the size and colours keep their
      // values.
      record[0] = row.new_name;
      record[4] = row.new_path;
      return true;
    }
  }
  return false;
}

// Returns a reference into the document, so a change made through it is a change to the settings.
// Numbering runs on from fixed to variable blocks: with four fixed ones, block 6 is
// document[5][2][4]. A missing row makes at() throw.
json& block_font_record(json& document, int block) {
  if (block >= 1 && block <= kFixedBlocks) return document.at(3).at(block).at(4);
  if (block > kFixedBlocks && block <= kFixedBlocks + kVariableBlocks) {
    return document.at(5).at(block - kFixedBlocks).at(4);
  }
  throw std::out_of_range("text block " + std::to_string(block));
}

// Returns how many records were converted; those that match no rule stay as they are and are not
// counted.
int convert_flag_font_records(json& document) {
  int changed = 0;
  for (int block = 1; block <= kFixedBlocks + kVariableBlocks; ++block) {
    if (convert_flag_font_record(block_font_record(document, block))) ++changed;
  }
  return changed;
}

// Overwrites whatever item 4 held, be it a flag or another path, once the name is listed.
void fix_font_path_by_name(json& record) {
  if (!record.is_array() || record.size() < 5 || !record[0].is_string()) return;
  const std::string name = record[0].get<std::string>();
  for (const NamedPath& row : kPathsByName) {
    if (name == row.name) {
      record[4] = row.path;
      return;
    }
  }
}

std::pair<std::string, std::string> missing_font_notice(const std::string& font_name) {
  return {"Инфо", "Программа обнаружила, что вы выбранный шрифт " + font_name +
                      " не существует на этом компьютере.\nПрограмма заменила его на шрифт Arial."};
}

std::string missing_font_console_line(int block) {
  return "Выбранный " + std::to_string(block) + "й шрифт не существует, заменяю на Arial";
}

namespace {

// Line feeds (and carriage returns, which a box on another system may have kept) at both ends
// of a stored fixed text are dropped; other white space stays.
std::string strip_line_breaks(const std::string& text) {
  const std::size_t first = text.find_first_not_of("\r\n");
  // A text of line breaks alone, such as the default "\n", ends here as empty; substr would throw
  // on npos.
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of("\r\n");
  // Breaks between lines survive: "\n\nab\nc\n" has first 2 and last 5, giving the four characters
  // "ab\nc".
  return text.substr(first, last - first + 1);
}

}  // namespace

// Builds the view of one block from its row and may also rewrite the row's font record, so the
// caller's document can differ afterwards. The row needs items 0 to 4, or at() throws.
BlockView restore_block(json& row, int block, double version, bool check_fonts,
                        const std::function<bool(const std::string&)>& font_exists) {
  json& record = row.at(4);
  BlockView view;
  view.block = block;
  // Variable blocks leave the text unset: theirs comes from the list's records.
  if (block <= kFixedBlocks) view.text = strip_line_breaks(shown_text(row.at(0)));

  const std::string align = text_of(row.at(1));
  // X is filled in only for free alignment. An alignment that is neither of the two leaves index,
  // code and X at the view's defaults.
  if (align == kAlignFree) {
    view.align_index = 0;
    view.align_code.emplace(1, 'L');
    view.x_text = shown_text(row.at(2));
  } else if (align == kAlignCentred) {
    view.align_index = 1;
    view.align_code.emplace(1, 'C');
  }
  view.y_text = shown_text(row.at(3));

  view.font_checked = check_fonts;
  if (check_fonts) {
    // A path that is not a text (an older record no conversion applied to) names no font file.
    const bool exists = record[4].is_string() && font_exists(record[4].get<std::string>());
    if (!exists) {
      // Keeps the name before the next line replaces it, so that the view can still tell which
      // font was missing.
      view.missing_font = text_of(record[0]);
      record[0] = "Arial";
      record[4] = "data\\arial.ttf";
    }
  }
  // Built after the font check, so a replaced font shows as Arial: "16, Arial" for size 16.
  view.button_text = text_of(record[1]) + ", " + text_of(record[0]);
  // The version decides what item 4 means: a bold flag to be turned into a button style, or a path
  // to be matched to the font's name.
  if (has_flag_font_records(version)) {
    view.button_font = font_width_slant(record[4], record[5]);
  } else {
    fix_font_path_by_name(record);
  }
  view.color = text_of(record[3]);
  return view;
}

}  // namespace imprinta::settings
