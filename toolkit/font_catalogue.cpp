// The TrueType font catalogue behind the font choosers: the programs' own fonts in data/ and
// the installed fonts that the PDF writer can embed, under their display names.
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <system_error>

#include "toolkit/doc/truetype.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/text/pytext.hpp"

namespace toolkit {

namespace {

// One decoded character of UTF-8 text and its byte length; a malformed byte stands for
// itself (length 1), so that no text is lost.
struct Character {
  char32_t code;
  std::size_t length;
};

Character decode_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(pos);
  std::size_t length = first < 0x80           ? 1
                       : (first >> 5) == 0x6  ? 2
                       : (first >> 4) == 0xE  ? 3
                       : (first >> 3) == 0x1E ? 4
                                              : 0;
  if (length == 0 || pos + length > text.size()) return {first, 1};
  char32_t code = length == 1 ? first : length == 2 ? (first & 0x1F) : length == 3 ? (first & 0x0F) : (first & 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return {first, 1};
    code = (code << 6) | (byte(pos + i) & 0x3F);
  }
  return {code, length};
}

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// White space as Python's str methods and \s see it.
bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Lower case of every character, Unicode-wide, whatever locale the program has set.
std::string lower(std::string_view text) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const Character c = decode_at(text, pos);
    if (c.length == 1 && c.code >= 0x80) {
      out += text[pos];  // a malformed byte is kept as it is
    } else {
      const char32_t low = utf8 != locale_t{} ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c.code), utf8))
                                              : (c.code < 0x80 ? static_cast<char32_t>(std::tolower(c.code)) : c.code);
      append_utf8(out, low);
    }
    pos += c.length;
  }
  return out;
}

// Length of "<open>TrueType<close>" (any case, white space inside) at pos, or 0.
std::size_t marker_length(std::string_view text, std::size_t pos, char open, char close) {
  if (pos >= text.size() || text[pos] != open) return 0;
  std::size_t i = pos + 1;
  const auto skip_space = [&] {
    while (i < text.size()) {
      const Character c = decode_at(text, i);
      if (!is_space(c.code)) break;
      i += c.length;
    }
  };
  skip_space();
  static constexpr std::string_view word = "truetype";
  if (i + word.size() > text.size()) return 0;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[i + k])) != word[k]) return 0;
  }
  i += word.size();
  skip_space();
  if (i >= text.size() || text[i] != close) return 0;
  return i + 1 - pos;
}

// Removes every marker in these brackets together with the white space right before it.
std::string remove_markers(std::string_view text, char open, char close) {
  std::string out;
  std::size_t space_start = std::string::npos;  // where a run of white space began in `out`
  for (std::size_t pos = 0; pos < text.size();) {
    if (const std::size_t length = marker_length(text, pos, open, close); length > 0) {
      if (space_start != std::string::npos) out.erase(space_start);
      space_start = std::string::npos;
      pos += length;
      continue;
    }
    const Character c = decode_at(text, pos);
    if (is_space(c.code)) {
      if (space_start == std::string::npos) space_start = out.size();
    } else {
      space_start = std::string::npos;
    }
    out.append(text.substr(pos, c.length));
    pos += c.length;
  }
  return out;
}

bool ends_with_ttf(const std::string& path) {
  return path.size() >= 4 && lower(path.substr(path.size() - 4)) == ".ttf";
}

struct OwnFont {
  const char* name;
  const char* path;  // as the settings documents store it
};

// The names and paths the settings documents give the programs' own fonts.
constexpr OwnFont kOwnFonts[] = {
    {"Arial", "data\\arial.ttf"},
    {"Arial Bold", "data\\arialbd.ttf"},
    {"Arial Italic", "data\\arialni.ttf"},
    {"Arial Bold Italic", "data\\arialnbi.ttf"},
    {"Times New Roman", "data\\times.ttf"},
    {"Times New Roman Bold", "data\\timesbd.ttf"},
    {"Times New Roman Italic", "data\\timesi.ttf"},
    {"Times New Roman Bold Italic", "data\\timesbi.ttf"},
};

}  // namespace

std::string clean_font_name(std::string_view name) {
  const std::string bare = remove_markers(remove_markers(name, '(', ')'), '[', ']');
  std::string out;
  bool pending_blank = false;
  for (std::size_t pos = 0; pos < bare.size();) {
    const Character c = decode_at(bare, pos);
    if (is_space(c.code)) {
      pending_blank = !out.empty();
    } else {
      if (pending_blank) out += ' ';
      pending_blank = false;
      out.append(bare, pos, c.length);
    }
    pos += c.length;
  }
  return out;
}

bool is_safe_font(const std::string& name, const std::string& file_path, BlockList& BLOCKLIST_NAMES,
                  std::ostream& console) {
  const std::string clean = lower(name);
  if (!doc::check_truetype(file_path).usable) {
    console << "Найден не поддерживаемый шрифт " << clean << std::endl;
    if (std::find(BLOCKLIST_NAMES.begin(), BLOCKLIST_NAMES.end(), clean) == BLOCKLIST_NAMES.end()) {
      BLOCKLIST_NAMES.push_back(clean);
    }
  }
  return std::none_of(BLOCKLIST_NAMES.begin(), BLOCKLIST_NAMES.end(),
                      [&](const std::string& bad) { return clean.find(bad) != std::string::npos; });
}

FontsMap get_truetype_fonts_map(const std::vector<platform::InstalledFont>& fonts,
                                const std::filesystem::path& fonts_path, BlockList& BLOCKLIST_NAMES,
                                std::ostream& console) {
  FontsMap result;
  for (const platform::InstalledFont& font : fonts) {
    const std::filesystem::path entry(font.file);
    const std::string file_path = entry.is_absolute() ? font.file : (fonts_path / entry).string();
    if (!ends_with_ttf(file_path)) continue;
    // Only a regular file is opened: a folder, a FIFO or a device is passed over like a missing file.
    if (platform::regular_file_problem(file_path) != 0) continue;
    if (!is_safe_font(font.name, file_path, BLOCKLIST_NAMES, console)) continue;
    const std::string clean_name = clean_font_name(font.name);
    if (!clean_name.empty()) result[clean_name] = file_path;
  }
  return result;
}

FontsMap own_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console) {
  FontsMap result;
  for (const OwnFont& font : kOwnFonts) {
    const std::string file = platform::resolve(font.path).string();
    if (platform::regular_file_problem(file) != 0) continue;
    // Tested under the form the installed fonts' names have, so the block list reads alike.
    if (!is_safe_font(std::string(font.name) + " (TrueType)", file, BLOCKLIST_NAMES, console)) continue;
    result[font.name] = font.path;
  }
  return result;
}

FontsMap get_truetype_fonts_map(BlockList& BLOCKLIST_NAMES, std::ostream& console) {
  FontsMap result = own_fonts_map(BLOCKLIST_NAMES, console);
  // insert keeps what is there: an installed "Arial" does not take the place of data\arial.ttf,
  // the file that the settings documents name for it.
  const FontsMap installed = get_truetype_fonts_map(platform::installed_fonts(), {}, BLOCKLIST_NAMES, console);
  result.insert(installed.begin(), installed.end());
  return result;
}

std::string blocklist_text(const BlockList& BLOCKLIST_NAMES) {
  std::string out = "{";
  for (std::size_t i = 0; i < BLOCKLIST_NAMES.size(); ++i) {
    if (i > 0) out += ", ";
    out += text::repr(BLOCKLIST_NAMES[i]) + ": ''";
  }
  return out + "}";
}

}  // namespace toolkit
