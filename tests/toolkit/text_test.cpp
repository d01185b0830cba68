/*
 * Pins the toolkit's text conversions to fixed answers: numbers, white space, splitting, the
 * cp1251 code page, JSON and the quoted console form, largely as Python gives them. Many tests
 * walk a table of inputs and stream the failing input into the message, so one run can report
 * several bad rows. The number parsers answer bad input with an empty optional, while the writers,
 * decode_cp1251 and parse_json throw, and the exception type is part of the check. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "toolkit/text/json_text.hpp"
#include "toolkit/text/pytext.hpp"

namespace {

using Strings = std::vector<std::string>;

// Plain decimals are used from 1e-4 to just below 1e16, an exponent of at least two digits outside
// that range: 9999999999999998.0 stays plain while 1e16 becomes 1e+16, and 5e-5 becomes 5e-05. The
// digits are the fewest that read back as the same double.
TEST(FloatText, WritesTheClassicReprForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {0.1, "0.1"},
      {1700000000.5, "1700000000.5"},
      {1e16, "1e+16"},
      {1e-5, "1e-05"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {1234567890123456.0, "1234567890123456.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {0.0001, "0.0001"},
      {5e-5, "5e-05"},
      {1.5e-7, "1.5e-07"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {100.0, "100.0"},
      {12345.678, "12345.678"},
      {1e22, "1e+22"},
      {5e-324, "5e-324"},
      {1.5e-323, "1.5e-323"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::float_text(c.value), c.text) << c.text;
}

TEST(FloatText, RefusesNonFiniteValues) {
  EXPECT_THROW(text::float_text(std::numeric_limits<double>::infinity()), std::domain_error);
  EXPECT_THROW(text::float_text(-std::numeric_limits<double>::infinity()), std::domain_error);
  EXPECT_THROW(text::float_text(std::nan("")), std::domain_error);
}

TEST(FloatText, ReadsBackAsTheSameValue) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t pattern = bits(random);
    double value;
    // Copying random bits instead of drawing a value reaches all exponents, both signs and the
    // subnormal numbers.
    std::memcpy(&value, &pattern, sizeof value);
    // Patterns with all exponent bits set, about one in 2048, are infinities or NaN, for which
    // float_text throws.
    if (!std::isfinite(value)) continue;
    const std::string written = text::float_text(value);
    const auto read = text::parse_float(written);
    ASSERT_TRUE(read.has_value()) << written;
    // Bytes are compared because == takes -0.0 and 0.0 for equal and would hide a lost sign.
    EXPECT_EQ(std::memcmp(&*read, &value, sizeof value), 0) << written;
  }
}

// Underscores may stand only between two digits, in the exponent too: 1e1_0 is 1e10. A value too
// small for a double becomes 0.0, as 1e-999 shows, whereas one too large is refused in the next
// test.
TEST(ParseFloat, AcceptsWhatPythonFloatAccepts) {
  const struct {
    const char* typed;
    double value;
  } cases[] = {
      {"12.5", 12.5},  {" 3 ", 3.0},       {"-1e3", -1000.0},  {"1_000.5", 1000.5},
      {".5", 0.5},     {"5.", 5.0},        {"+.5e-3", 0.0005}, {"1e1_0", 1e10},
      {"1E5", 1e5},    {"00012", 12.0},    {"\t7\n", 7.0},     {"\u00a0 1\u3000", 1.0},
      {"1e-999", 0.0}, {"5e-324", 5e-324}, {"0.1", 0.1},       {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const auto& c : cases) {
    const auto value = text::parse_float(c.typed);
    ASSERT_TRUE(value.has_value()) << c.typed;
    EXPECT_EQ(*value, c.value) << c.typed;
  }
  // -0.0 equals 0.0, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(std::signbit(*text::parse_float("-0")));
}

// The refusals go further than Python's float(), which takes inf, nan, 1e999 and the Arabic-Indic
// digits of ١٢.
TEST(ParseFloat, RefusesEverythingElse) {
  const char* cases[] = {"",     " ",   "inf",   "-inf",   "+inf", "Infinity", "infinity", "nan",
                         "+nan", "NaN", "1e999", "-1e999", "12,5", "0x10",     "0x1p3",    "1__0",
                         "_1",   "1_",  "1_.5",  "1._5",   ".",    "1e",       "1e+",      "-_1",
                         "1.5j", "e5",  "+",     "--1",    "1 2",  "١٢",       "1e5.0",    "1.2.3"};
  for (const char* typed : cases) EXPECT_FALSE(text::parse_float(typed).has_value()) << typed;
}

// Leading zeros do not mean octal: 007 is 7. Both ends of long long are accepted; the literal
// 9223372036854775808 would not fit before its minus is applied, hence numeric_limits.
TEST(ParseInt, AcceptsWhatPythonIntAccepts) {
  const struct {
    const char* typed;
    long long value;
  } cases[] = {
      {"7", 7},
      {"-3", -3},
      {" -3 ", -3},
      {"+0", 0},
      {"1_000", 1000},
      {"007", 7},
      {"0_0_7", 7},
      {"00", 0},
      {"\u00a07\u2003", 7},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", std::numeric_limits<long long>::min()},
  };
  for (const auto& c : cases) {
    const auto value = text::parse_int(c.typed);
    ASSERT_TRUE(value.has_value()) << c.typed;
    EXPECT_EQ(*value, c.value) << c.typed;
  }
}

// The last row is one above the largest long long and must come back empty, not wrapped to a
// negative number.
TEST(ParseInt, RefusesEverythingElse) {
  const char* cases[] = {"2.5", "",    "0x10", "0b1", "1__0", "_1",  "7_",   "+",
                         "-",   "1 2", "1e3",  "١٢",  "inf",  "--1", "12,5", "9223372036854775808"};
  for (const char* typed : cases) EXPECT_FALSE(text::parse_int(typed).has_value()) << typed;
}

// Only the ends are cut, so the two blanks inside "a  b" stay. The control characters 0x1C to 0x1F
// and U+0085 count as white space, and a byte that is not valid UTF-8 stops the cutting without an
// error.
TEST(Strip, RemovesUnicodeWhiteSpaceAtBothEnds) {
  const struct {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"\u00a0 text \u3000", "text"},
      {"\x1c\x1dx\x1e\x1f", "x"},
      {"\u0085x\u0085", "x"},
      {"\u2000\u200ax\u2028\u2029\u202f\u205f\u1680", "x"},
      {"\u200bx", "\u200bx"},  // zero width space is not white space
      {" a  b ", "a  b"},
      {"Ошибка\r\n", "Ошибка"},
      {" ", ""},
      {"", ""},
      {"\xff ", "\xff"},  // a stray byte is kept as it is
  };
  for (const auto& c : cases) EXPECT_EQ(text::strip(c.text), c.stripped) << c.text;
}

// With n separators there are n + 1 pieces, empty ones included: a;b;;c has three and gives four.
// Hence an empty text gives one empty piece, while split_lines gives none.
TEST(Split, CutsAtEveryOccurrence) {
  const struct {
    const char* text;
    const char* separator;
    Strings pieces;
  } cases[] = {
      {"a;b;;c", ";", {"a", "b", "", "c"}},
      {"", ";", {""}},
      {";", ";", {"", ""}},
      {"abc", ";", {"abc"}},
      {"a<>b<>", "<>", {"a", "b", ""}},
      {"Иван; Петров", ";", {"Иван", " Петров"}},
  };
  for (const auto& c : cases) EXPECT_EQ(text::split(c.text, c.separator), c.pieces) << c.text;
  EXPECT_THROW(text::split("a", ""), std::invalid_argument);
}

// A line end closes a line instead of separating two, so a final one adds no empty line. \r\r\n is
// a lone \r and then a pair, two empty lines, while \n\r is two line ends with an empty line
// between.
TEST(SplitLines, ReadsUniversalNewlines) {
  const struct {
    const char* text;
    Strings lines;
  } cases[] = {
      {"a\r\nb\rc\nd\n", {"a", "b", "c", "d"}},
      {"h\nr1\n\n", {"h", "r1", ""}},
      {"h\nr1", {"h", "r1"}},
      {"", {}},
      {"\n", {""}},
      {"a\r", {"a"}},
      {"\r\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\u2028b\u0085c", {"a\u2028b\u0085c"}},  // only \n, \r and \r\n end lines
  };
  for (const auto& c : cases) EXPECT_EQ(text::split_lines(c.text), c.lines) << c.text;
}

// The separator goes to neither part, except that the root keeps its slash: /f gives the folder /,
// since an empty folder stands for a bare file name.
TEST(SplitPath, CutsAtTheLastSeparatorOfEitherKind) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\Users\\Иван\\список.csv", "C:\\Users\\Иван", "список.csv"},
      {"/home/u/list.csv", "/home/u", "list.csv"},
      {"dir/sub\\f.csv", "dir/sub", "f.csv"},
      {"dir\\sub/f.csv", "dir\\sub", "f.csv"},
      {"list.csv", "", "list.csv"},
      {"/f", "/", "f"},
      {"dir/", "dir", ""},
  };
  for (const auto& c : cases) {
    const auto [folder, name] = text::split_path(c.path);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(Utf8Length, CountsCharacters) {
  EXPECT_EQ(text::utf8_length(""), 0u);
  EXPECT_EQ(text::utf8_length("abc"), 3u);
  EXPECT_EQ(text::utf8_length("Ошибка"), 6u);
  EXPECT_EQ(text::utf8_length("a😀"), 2u);
}

TEST(Cp1251, DecodesTheUpperHalfAsPythonDoes) {
  std::string bytes;
  // 0x98 is left out because cp1251 defines no character for it, which leaves 127 bytes to decode.
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (b != 0x98) bytes += static_cast<char>(b);
  }
  EXPECT_EQ(text::decode_cp1251(bytes),
            "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—™љ›њќћџ\u00a0ЎўЈ¤Ґ¦§Ё©Є«¬\u00ad®Ї°±Ііґµ¶·ё№є»јЅѕї"
            "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
  EXPECT_EQ(text::encode_cp1251(text::decode_cp1251(bytes)), bytes);
}

TEST(Cp1251, RoundTripsCyrillicText) {
  const std::string utf8 = "Фамилия;Имя;Отчество\r\nЁлкина;Алёна;№ 5 — €\n";
  const std::string encoded = text::encode_cp1251(utf8);
  EXPECT_EQ(encoded.size(), text::utf8_length(utf8));
  EXPECT_EQ(static_cast<unsigned char>(encoded[0]), 0xD4);  // Ф
  EXPECT_EQ(text::decode_cp1251(encoded), utf8);
  EXPECT_EQ(text::decode_cp1251(""), "");
}

TEST(Cp1251, RefusesTheUndefinedByteWithItsOffset) {
  const struct {
    std::string bytes;
    std::size_t offset;
  } cases[] = {{"\x98", 0}, {"Hello world!\x98 tail", 12}, {"\xcf\xf0\xe8\x98", 3}};
  // The error is caught by hand because its fields are read. Offsets count from 0: Hello world! is
  // 12 bytes long, so the bad byte after it is at 12.
  for (const auto& c : cases) {
    try {
      text::decode_cp1251(c.bytes);
      ADD_FAILURE() << "no error for offset " << c.offset;
    } catch (const text::DecodeError& error) {
      EXPECT_EQ(error.offset, c.offset);
      EXPECT_EQ(error.byte, 0x98);
      EXPECT_EQ(std::string(error.what()), "Недопустимый байт 0x98 в позиции " + std::to_string(c.offset));
    }
  }
}

TEST(Cp1251, RefusesToEncodeWhatTheCodePageLacks) {
  // The first two texts hold characters the code page lacks; the other two are broken UTF-8, a
  // stray byte and a sequence cut after its first byte. Both kinds raise the same type.
  for (const char* utf8 : {"😀", "日本", "a\xff", "\xd0"}) {
    EXPECT_THROW(text::encode_cp1251(utf8), std::invalid_argument) << utf8;
  }
}

// The output is pure ASCII, as with the defaults of json.dumps: characters outside space to tilde
// become escapes, those above U+FFFF a surrogate pair. Floats stay recognisable, with 1.0 not
// shortened to 1, and the largest unsigned 64-bit value must not turn negative.
TEST(JsonText, WritesWhatPythonJsonDumpsWrites) {
  using nlohmann::json;
  const struct {
    json value;
    const char* text;
  } cases[] = {
      {"a\"b\\c\n\r\t\b\f", R"("a\"b\\c\n\r\t\b\f")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"😀", R"("\ud83d\ude00")"},
      {"Ошибка", R"("\u041e\u0448\u0438\u0431\u043a\u0430")"},
      {"é/<>&", R"("\u00e9/<>&")"},
      {std::string("a\0b", 3), R"("a\u0000b")"},
      {"\xc0\x80", R"("\u0000")"},                        // Tcl's form of U+0000
      {"\xed\xa0\xbd\xed\xb8\x80", R"("\ud83d\ude00")"},  // Tcl's surrogate pair
      {json::array(), "[]"},
      {json::array({1, 2}), "[1, 2]"},
      {json::object(), "{}"},
      {json::object({{"a", 1}, {"b", json::array({nullptr, true, false})}}), R"({"a": 1, "b": [null, true, false]})"},
      {-5, "-5"},
      {18446744073709551615ULL, "18446744073709551615"},
      {json::array({1.0, 0.1, 1e16, 1e-5, -0.0}), "[1.0, 0.1, 1e+16, 1e-05, -0.0]"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::to_json_text(c.value), c.text) << c.text;
}

TEST(JsonText, RefusesWhatCannotBeWritten) {
  EXPECT_THROW(text::to_json_text(nlohmann::json::array({std::nan("")})), std::domain_error);
  EXPECT_THROW(text::to_json_text(std::numeric_limits<double>::infinity()), std::domain_error);
  EXPECT_THROW(text::to_json_text("a\xff"), std::invalid_argument);
}

TEST(JsonText, ParsedDocumentIsWrittenBackUnchanged) {
  const std::string document =
      R"([["1.7", 1, 1.0, true, false, null], [], [0.1, -0.0, 1e+16, 1e-05, 1700000000.5, -3], )"
      R"({"a": [2, "\u041e\u0448\u0438\u0431\u043a\u0430 \ud83d\ude00"]}, "C:\\data\\arial.ttf"])";
  // Integers and floats must stay distinct types, or 1 and 1.0 would be written alike. nlohmann's
  // default object sorts its keys, so an object with several comes back unchanged only if they are
  // already in that order.
  const nlohmann::json parsed = text::parse_json(document);
  EXPECT_TRUE(parsed[0][1].is_number_integer());
  EXPECT_TRUE(parsed[0][2].is_number_float());
  EXPECT_TRUE(parsed[0][3].is_boolean());
  EXPECT_EQ(parsed[3]["a"][1], "Ошибка 😀");
  EXPECT_EQ(text::to_json_text(parsed), document);
}

TEST(JsonText, ParseRefusesBadDocuments) {
  for (const char* document : {"", "[1, 2", "[NaN]", "[Infinity]", "[1,]", "{'a': 1}", "[1e999]", "[-1e400]"}) {
    EXPECT_THROW(text::parse_json(document), nlohmann::json::parse_error) << document;
  }
}

TEST(JsonText, NestingIsLimitedBeforeTheDocumentIsBuilt) {
  const auto nested = [](int depth, char open, const std::string& inner, char close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += inner;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  // The literal 16 pins kMaxJsonDepth, so changing the constant alone makes this fail.
  EXPECT_EQ(text::parse_json(nested(text::kMaxJsonDepth, '[', "1", ']')).dump(), nested(16, '[', "1", ']'));
  // An object is a level like an array: 15 arrays around one object make 16 and pass, 16 around
  // one make 17 and are refused below.
  EXPECT_NO_THROW(text::parse_json(nested(text::kMaxJsonDepth - 1, '[', "{\"a\": 1}", ']')));
  // The last text has 30000 opening brackets and no closing one. It must raise JsonTooDeep, not
  // parse_error, so the depth is judged before the missing end is noticed.
  for (const std::string& deep :
       {nested(text::kMaxJsonDepth + 1, '[', "", ']'), nested(text::kMaxJsonDepth, '[', "{\"a\": 1}", ']'),
        nested(30000, '[', "", ']'), nested(30000, '[', "", ' ')}) {
    EXPECT_THROW(text::parse_json(deep), text::JsonTooDeep) << deep.size();
  }
  EXPECT_THROW(text::parse_json("[[1]]", 1), text::JsonTooDeep);
}

TEST(JsonText, ConsoleFormIsReadable) {
  const nlohmann::json value = nlohmann::json::array(
      {"Список", nlohmann::json::array({"Arial", "16", "data\\arial.ttf", 0, 1.5, true, false, nullptr})});
  EXPECT_EQ(text::to_console_text(value),
            "['Список', ['Arial', '16', 'data\\\\arial.ttf', 0, 1.5, True, False, None]]");
}

// Single quotes are used unless the text holds a single quote and no double one; with both
// present, the single ones are escaped. Cyrillic letters stay readable, but U+00A0 becomes \xa0.
TEST(Repr, QuotesAndEscapesAsTheConsoleLinesPrintThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"Arial", "'Arial'"},       {"data\\arial.ttf", "'data\\\\arial.ttf'"},
      {"it's", "\"it's\""},       {"a'b\"c", "'a\\'b\"c'"},
      {"a\nb\tc", "'a\\nb\\tc'"}, {"\x01", "'\\x01'"},
      {"Ёж\u00a0", "'Ёж\\xa0'"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(text::repr(input), expected) << input;
  EXPECT_EQ(text::list_repr({"", "abc"}), "['', 'abc']");
}

}  // namespace
