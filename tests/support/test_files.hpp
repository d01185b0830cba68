// Files of the tests: windows-1251 lists made from UTF-8 text, raw bytes written and read,
// and the text of a PDF's pages read back with poppler.
#pragma once

#include <poppler/cpp/poppler-document.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// The lines of a captured console text.
std::vector<std::string> lines_of(const std::string& text);

// UTF-8 text as windows-1251 bytes, converted by iconv independently of the program's own decoder.
std::string cp1251(const std::string& utf8);

// Writes the bytes, making the folders on the way.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);
// The file's bytes; "" when it cannot be read.
std::string read_bytes(const std::filesystem::path& path);

// The PDF at `path` (a test failure and nullptr when poppler cannot load it).
std::unique_ptr<poppler::document> open_pdf(const std::filesystem::path& path);
// A poppler text in UTF-8.
std::string utf8(const poppler::ustring& text);
// The text of each page of the PDF at `path`, in page order.
std::vector<std::string> page_texts(const std::filesystem::path& path);

}  // namespace testing_support
