// windows-1251 ⇄ UTF-8 through iconv. Byte 0x98 is the one byte the code page leaves
// undefined; glibc's converter refuses it, which becomes a DecodeError here.
#include <iconv.h>

#include <cstdio>

#include "toolkit/text/pytext.hpp"
#include "toolkit/text/utf8.hpp"

namespace text {

namespace {

std::string decode_message(std::size_t offset, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02x", byte);
  return "Недопустимый байт " + std::string(hex) + " в позиции " + std::to_string(offset);
}

// One iconv conversion, closed when it goes out of scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("Нет преобразования из ") + from + " в " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts all of input into out; returns the offset of a sequence the converter refuses.
  std::optional<std::size_t> convert(std::string_view input, std::size_t max_out_per_byte, std::string& out) {
    out.assign(input.size() * max_out_per_byte, '\0');
    char* in = const_cast<char*>(input.data());  // iconv's signature; the input is not written
    std::size_t in_left = input.size();
    char* put = out.data();
    std::size_t out_left = out.size();
    const std::size_t done = iconv(cd_, &in, &in_left, &put, &out_left);
    out.resize(out.size() - out_left);
    if (done == static_cast<std::size_t>(-1)) return static_cast<std::size_t>(in - input.data());
    return std::nullopt;
  }

 private:
  iconv_t cd_;
};

}  // namespace

DecodeError::DecodeError(std::size_t at, unsigned char bad)
    : toolkit::UserError(decode_message(at, bad)), offset(at), byte(bad) {}

std::string decode_cp1251(std::string_view bytes) {
  std::string out;
  // A windows-1251 character takes at most three bytes of UTF-8 (€, №, ™).
  if (const auto bad = Converter("UTF-8", "CP1251").convert(bytes, 3, out)) {
    throw DecodeError(*bad, static_cast<unsigned char>(bytes[*bad]));
  }
  return out;
}

std::string encode_cp1251(std::string_view utf8_text) {
  std::string out;
  if (const auto bad = Converter("CP1251", "UTF-8").convert(utf8_text, 1, out)) {
    std::size_t end = *bad;
    if (utf8::next(utf8_text, end) == utf8::invalid) {
      throw std::invalid_argument("Недопустимая последовательность UTF-8 в позиции " + std::to_string(*bad));
    }
    throw std::invalid_argument("Символ «" + std::string(utf8_text.substr(*bad, end - *bad)) +
                                "» нельзя записать в кодировке windows-1251");
  }
  return out;
}

}  // namespace text
