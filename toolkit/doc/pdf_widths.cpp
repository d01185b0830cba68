/*
 * Builds an incremental PDF update that replaces the width arrays of embedded TrueType fonts. The
 * raw bytes are scanned for font dictionaries, qpdf loads each one, and a replacement is made with
 * widths taken from the embedded font program. Replacements are written under their old object
 * numbers, followed by a cross-reference table and a trailer linking back to the previous table.
 * The input stays unchanged, and the offsets count from its first byte, so the result fits only
 * directly after those same bytes.
 */
#include "toolkit/doc/pdf_widths.hpp"

#include <algorithm>
#include <cinttypes>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/doc/pdf_error.hpp"
#include "toolkit/doc/truetype_tables.hpp"

namespace doc::detail {

namespace {

// The Unicode character of a WinAnsiEncoding code (0 where the code has none).
char32_t winansi_to_unicode(int code) {
  static const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Only 0x80 to 0x9F differ from Unicode: code 0x93 reads high[0x13], which is 0x201C, while 0x41
  // stays 0x41.
  if (code >= 0x80 && code < 0xA0) return high[code - 0x80];
  return char32_t(code);
}

// Yields nothing unless the descriptor carries a /FontFile2 stream; the caller then leaves the
// font alone.
std::optional<EmbeddedWidths> widths_of(QPDFObjectHandle font) {
  auto descriptor = font.getKey("/FontDescriptor");
  if (!descriptor.isDictionary()) return std::nullopt;
  auto program = descriptor.getKey("/FontFile2");
  if (!program.isStream()) return std::nullopt;
  const auto data = program.getStreamData(qpdf_dl_generalized);
  return embedded_widths(std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
}

// The new dictionary of a font, or a null handle when it stays as it is.
QPDFObjectHandle rounded(QPDFObjectHandle font) {
  auto subtype = font.getKey("/Subtype");
  if (!subtype.isName()) return {};
  if (subtype.getName() == "/CIDFontType2") {
    // by_glyph is indexed by glyph, /W by CID; the two agree only under the identity mapping.
    if (font.hasKey("/CIDToGIDMap") && !font.getKey("/CIDToGIDMap").isNameAndEquals("/Identity")) return {};
    const auto widths = widths_of(font);
    if (!widths) return {};
    auto list = QPDFObjectHandle::newArray();
    for (const auto w : widths->by_glyph) list.appendItem(QPDFObjectHandle::newInteger(w));
    // One run starting at CID 0 covers the whole font: widths 600, 0, 250 become [0 [600 0 250]].
    auto w = QPDFObjectHandle::newArray();
    w.appendItem(QPDFObjectHandle::newInteger(0));
    w.appendItem(list);
    auto copy = font.shallowCopy();
    copy.replaceKey("/W", w);
    return copy;
  }
  if (subtype.getName() == "/TrueType") {
    auto first = font.getKey("/FirstChar");
    auto old = font.getKey("/Widths");
    if (!first.isInteger() || !old.isArray()) return {};
    const auto widths = widths_of(font);
    if (!widths || widths->glyph_of.empty()) return {};
    auto list = QPDFObjectHandle::newArray();
    for (int i = 0; i < old.getArrayNItems(); ++i) {
      // Entry i belongs to code /FirstChar + i: with /FirstChar 32, entry 33 is code 65.
      const int code = int(first.getIntValue()) + i;
      const auto found = widths->glyph_of.find(winansi_to_unicode(code));
      if (found != widths->glyph_of.end() && found->second < widths->by_glyph.size()) {
        list.appendItem(QPDFObjectHandle::newInteger(widths->by_glyph[found->second]));
      } else {
        // The old width is kept so that later entries stay aligned with their codes.
        list.appendItem(old.getArrayItem(i));
      }
    }
    auto copy = font.shallowCopy();
    copy.replaceKey("/Widths", list);
    return copy;
  }
  return {};
}

// Numbers of the objects that begin as font dictionaries, searched piece by piece.
std::vector<int> font_objects(std::string_view pdf, const std::function<void(std::size_t, std::size_t)>& done_with) {
  std::vector<int> out;
  constexpr std::string_view mark = " 0 obj\n<< /Type /Font\n";
  constexpr std::size_t piece = 8u << 20;
  // The overlap is one byte short of the 22-byte mark, so a mark starting in the next piece is not
  // found twice.
  for (std::size_t from = 0; from < pdf.size(); from += piece) {
    // A mark that starts in this piece may end in the next one.
    const std::string_view part = pdf.substr(from, piece + mark.size() - 1);
    for (std::size_t at = part.find(mark); at != std::string_view::npos; at = part.find(mark, at + 1)) {
      const std::size_t end = from + at;  // the number stands right before the mark
      std::size_t start = end;
      while (start > 0 && end - start < 12 && pdf[start - 1] >= '0' && pdf[start - 1] <= '9') --start;
      // The number must start its line or the file; this also rejects a digit run cut off at 12
      // digits.
      if (start == end || (start > 0 && pdf[start - 1] != '\n')) continue;
      out.push_back(std::stoi(std::string(pdf.substr(start, end - start))));
    }
    if (done_with) done_with(from, std::min(pdf.size(), from + piece));
  }
  return out;
}

long long last_xref_offset(std::string_view pdf) {
  const auto at = pdf.rfind("startxref");
  if (at == std::string_view::npos) throw PdfError("не найдена таблица объектов");
  return std::stoll(std::string(pdf.substr(at + 9, 32)));
}

}  // namespace

std::string rounded_widths_update(std::string_view bytes,
                                  const std::function<void(std::size_t, std::size_t)>& done_with) {
  std::vector<std::pair<QPDFObjGen, std::string>> changed;
  std::string trailer;
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("документ", bytes.data(), bytes.size());
    // cairo writes each font dictionary as "N 0 obj\n<< /Type /Font\n   /Subtype /..."; the
    // font objects are found by that, without walking every page of a large document.
    for (const auto& object : font_objects(bytes, done_with)) {
      auto font = pdf.getObjectByID(object, 0);
      if (!font.isDictionary()) continue;
      auto replacement = rounded(font);
      // The copy is a direct object without a number, so the id comes from the original font and
      // unparse() gives the dictionary's full text.
      if (replacement.isInitialized()) changed.emplace_back(font.getObjGen(), replacement.unparse());
    }
    if (changed.empty()) return {};
    auto t = pdf.getTrailer().shallowCopy();
    t.removeKey("/Prev");
    t.removeKey("/XRefStm");
    // Objects not rewritten here are found through the old table, which /Prev points to.
    t.replaceKey("/Prev", QPDFObjectHandle::newInteger(last_xref_offset(bytes)));
    trailer = t.unparse();
  } catch (const QPDFExc& error) {
    throw PdfError(std::string("не удалось перечитать документ: ") + error.what());
  }

  long offset = long(bytes.size());
  std::string update = "\n";
  offset += 1;
  std::vector<std::tuple<int, int, long>> entries;
  for (const auto& [id, text] : changed) {
    // offset already counts the leading newline, hence the -1: after 1000 input bytes the first
    // object starts at 1001.
    entries.emplace_back(id.getObj(), id.getGen(), offset + long(update.size()) - 1);
    update += std::to_string(id.getObj()) + " " + std::to_string(id.getGen()) + " obj\n" + text + "\nendobj\n";
  }
  const long xref = offset + long(update.size()) - 1;
  update += "xref\n";
  // Fonts were collected in file order; the table lists them by object number.
  std::sort(entries.begin(), entries.end());
  for (const auto& [obj, gen, at] : entries) {
    char line[64];
    // Each object gets a subsection of its own, and its entry must be exactly 20 bytes, including
    // the space before the newline.
    std::snprintf(line, sizeof line, "%d 1\n%010ld %05d n \n", obj, at, gen);
    update += line;
  }
  update += "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return update;
}

}  // namespace doc::detail
