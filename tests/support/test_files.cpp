/*
 * Helpers that turn text and files into values a test can compare. A conversion or a PDF load that
 * fails is recorded as a non-fatal gtest failure, so the helper still returns and its caller goes
 * on.
 */
#include "support/test_files.hpp"

#include <gtest/gtest.h>
#include <iconv.h>
#include <poppler/cpp/poppler-page.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace testing_support {

// Empty lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::string cp1251(const std::string& utf8) {
  iconv_t cd = iconv_open("CP1251", "UTF-8");
  std::string in = utf8;
  // Room to spare, since windows-1251 takes one byte per character: the 4 UTF-8 bytes of "Да" get
  // a buffer of 24.
  std::string out(in.size() * 2 + 16, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t src_left = in.size();
  std::size_t dst_left = out.size();
  const std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  EXPECT_NE(done, static_cast<std::size_t>(-1)) << utf8;
  // iconv lowers dst_left by what it wrote, so the difference is the length of the result: 24 - 22
  // = 2 bytes for "Да".
  out.resize(out.size() - dst_left);
  return out;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::unique_ptr<poppler::document> open_pdf(const std::filesystem::path& path) {
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.string()));
  EXPECT_TRUE(document) << path;
  return document;
}

std::string utf8(const poppler::ustring& text) {
  const poppler::byte_array bytes = text.to_utf8();
  // The byte array carries its own length, so the string is built from its range and not from a C
  // string.
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> page_texts(const std::filesystem::path& path) {
  std::vector<std::string> texts;
  const auto document = open_pdf(path);
  // open_pdf has already recorded the failure, so an empty list is enough here.
  if (!document) return texts;
  for (int p = 0; p < document->pages(); ++p) {
    const std::unique_ptr<poppler::page> page(document->create_page(p));
    texts.push_back(utf8(page->text()));
  }
  return texts;
}

}  // namespace testing_support
