// The settings documents' JSON text: the form Python's json.dumps gives by default.
#include "toolkit/text/json_text.hpp"

#include <cstdio>
#include <stdexcept>

#include "toolkit/text/pytext.hpp"
#include "toolkit/text/utf8.hpp"

namespace text {

namespace {

void append_u_escape(std::string& out, unsigned unit) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
  out += buffer;
}

// The two-character escapes of JSON; nullptr for the other characters.
const char* short_escape(char32_t c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    default:
      return nullptr;
  }
}

// Only printable ASCII stays as it is; everything else is escaped, above U+FFFF as a
// surrogate pair.
void append_string(std::string& out, const std::string& value) {
  out += '"';
  for (std::size_t pos = 0; pos < value.size();) {
    const std::size_t at = pos;
    const char32_t c = utf8::next(value, pos);
    if (const char* escape = short_escape(c)) {
      out += escape;
    } else if (c == utf8::invalid) {
      throw std::invalid_argument("Текст не в кодировке UTF-8 (позиция " + std::to_string(at) + ")");
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      append_u_escape(out, c);
    } else {
      const char32_t offset = c - 0x10000;
      append_u_escape(out, 0xD800 + (offset >> 10));
      append_u_escape(out, 0xDC00 + (offset & 0x3FF));
    }
  }
  out += '"';
}

// The two text forms of a value: the settings documents' JSON, and the console's, which
// reads as the classic program printed its lists (None, True, quoted texts).
struct TextForm {
  const char* null_word;
  const char* true_word;
  const char* false_word;
  void (*append_text)(std::string& out, const std::string& text);
};

void append_console_string(std::string& out, const std::string& text) { out += repr(text); }

constexpr TextForm kJsonForm{"null", "true", "false", append_string};
constexpr TextForm kConsoleForm{"None", "True", "False", append_console_string};

void append_value(std::string& out, const nlohmann::json& value, const TextForm& form) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      out += form.null_word;
      break;
    case Type::boolean:
      out += value.get<bool>() ? form.true_word : form.false_word;
      break;
    case Type::number_integer:
      out += std::to_string(value.get<std::int64_t>());
      break;
    case Type::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      break;
    case Type::number_float:
      out += float_text(value.get<double>());
      break;
    case Type::string:
      form.append_text(out, value.get_ref<const std::string&>());
      break;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ", ";
        first = false;
        append_value(out, item, form);
      }
      out += ']';
      break;
    }
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ", ";
        first = false;
        form.append_text(out, key);
        out += ": ";
        append_value(out, item, form);
      }
      out += '}';
      break;
    }
    case Type::binary:
    case Type::discarded:
      throw std::invalid_argument("Значение, которое нельзя записать в JSON");
  }
}

}  // namespace

std::string to_console_text(const nlohmann::json& value) {
  std::string out;
  append_value(out, value, kConsoleForm);
  return out;
}

std::string to_json_text(const nlohmann::json& value) {
  std::string out;
  append_value(out, value, kJsonForm);
  return out;
}

JsonTooDeep::JsonTooDeep(int max_depth)
    : std::runtime_error("JSON nested deeper than " + std::to_string(max_depth) + " levels") {}

nlohmann::json parse_json(std::string_view text, int max_depth) {
  // The parser itself keeps its own stack; only the document it builds could be too deep.
  // The callback sees the depth of every container as it opens and stops the parse there.
  const auto limit = [max_depth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    if ((event == Event::array_start || event == Event::object_start) && depth >= max_depth) {
      throw JsonTooDeep(max_depth);
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, limit);
  } catch (const nlohmann::json::out_of_range& error) {
    // A number beyond the range of double ("1e999"): as bad as any other input, and it
    // must not turn into inf.
    throw nlohmann::json::parse_error::create(101, 0, error.what(), nullptr);
  }
}

}  // namespace text
