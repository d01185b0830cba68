// Small helpers of the document-service tests: a scratch folder, the test font, reading
// back what a PDF shows (poppler text boxes, page content through qpdf).
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

namespace doc_test {

constexpr double kPtPerMm = 72.0 / 25.4;

inline std::string arial_path() {
  const std::string app = TEST_APP_DIR "/data/arial.ttf";
  if (std::filesystem::exists(app)) return app;
  return "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
}
inline std::string serif_path() { return "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"; }

// A fresh folder removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("doc_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Names of the files in the folder (to see that nothing was left behind).
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) out.push_back(entry.path().filename());
    return out;
  }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A word as poppler finds it on a page, in millimetres from the top-left corner.
struct Word {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
  std::vector<double> glyph_left;  // left edge of each glyph
  std::string font;
};

inline std::vector<Word> words_on_page(const std::string& pdf, int page_index = 0) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf));
  if (!document) return {};
  std::unique_ptr<poppler::page> page(document->create_page(page_index));
  if (!page) return {};
  std::vector<Word> out;
  for (const auto& box : page->text_list(poppler::page::text_list_include_font)) {
    Word word;
    const auto utf8 = box.text().to_utf8();
    word.text.assign(utf8.begin(), utf8.end());
    const auto r = box.bbox();
    word.left = r.left() / kPtPerMm;
    word.top = r.top() / kPtPerMm;
    word.right = r.right() / kPtPerMm;
    word.bottom = r.bottom() / kPtPerMm;
    for (std::size_t i = 0; i < box.text().size(); ++i) word.glyph_left.push_back(box.char_bbox(i).left() / kPtPerMm);
    word.font = box.get_font_name();
    out.push_back(std::move(word));
  }
  return out;
}

// The words of one line (equal tops), left to right, joined by blanks.
inline std::vector<std::string> lines_on_page(const std::string& pdf, int page_index = 0) {
  std::vector<std::string> lines;
  double top = -1e9;
  for (const auto& word : words_on_page(pdf, page_index)) {
    if (lines.empty() || std::abs(word.top - top) > 0.01) {
      lines.push_back(word.text);
      top = word.top;
    } else {
      lines.back() += " " + word.text;
    }
  }
  return lines;
}

// The decoded content of a page, its content streams joined.
inline std::string page_content(const std::string& pdf, int page_index = 0) {
  QPDF qpdf;
  qpdf.setSuppressWarnings(true);
  qpdf.processFile(pdf.c_str());
  auto page = QPDFPageDocumentHelper(qpdf).getAllPages().at(std::size_t(page_index));
  std::string all;
  for (auto& stream : page.getPageContents()) {
    const auto data = stream.getStreamData();
    all.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    all += "\n";
  }
  return all;
}

// A page of a PDF made by hand: boxes, rotation and content drawn with Helvetica as /F1.
struct PageSpec {
  std::vector<double> media{0, 0, 595.28, 841.89};
  std::vector<double> crop, trim;
  int rotate = 0;
  std::string content;
};

// "BT /F1 size Tf x y Td (text) Tj ET": a word with its baseline starting at (x, y) points.
inline std::string text_at(double x, double y, const std::string& text, double size = 12) {
  return "BT /F1 " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text +
         ") Tj ET\n";
}

inline QPDFObjectHandle box_of(const std::vector<double>& v) {
  auto array = QPDFObjectHandle::newArray();
  for (const double x : v) array.appendItem(QPDFObjectHandle::newReal(x, 4));
  return array;
}

// Writes a PDF of the given pages; user_password makes it encrypted with that password.
inline void make_pdf(const std::string& path, const std::vector<PageSpec>& pages,
                     const std::optional<std::string>& user_password = std::nullopt) {
  QPDF pdf;
  pdf.emptyPDF();
  auto font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
  for (const auto& wanted : pages) {
    auto page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", box_of(wanted.media));
    if (!wanted.crop.empty()) page.replaceKey("/CropBox", box_of(wanted.crop));
    if (!wanted.trim.empty()) page.replaceKey("/TrimBox", box_of(wanted.trim));
    if (wanted.rotate != 0) page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(wanted.rotate));
    auto fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", font);
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, wanted.content));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  QPDFWriter writer(pdf, path.c_str());
  if (user_password) {
    writer.setR6EncryptionParameters(user_password->c_str(), "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                     true);
  }
  writer.write();
}

// A PDF whose page tree holds no page.
inline void make_pdf_without_pages(const std::string& path) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFWriter writer(pdf, path.c_str());
  writer.write();
}

}  // namespace doc_test
