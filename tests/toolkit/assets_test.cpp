// The runnable folder carries every picture the programs load, each fitting the canvas that
// shows it, and the sample list and template that the file dialogs offer first.
#include <cairo.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Set at build time by the TEST_APP_DIR macro; the data and samples folders are looked up under
// it.
const std::filesystem::path kAppDir = TEST_APP_DIR;

struct Picture {
  const char* name;
  int canvas_width;
  int canvas_height;
  int origin;  // the picture's top-left corner on its canvas, both coordinates
};

// The last two are window icons: they have no canvas, the window manager scales them.
const Picture kPictures[] = {
    {"save.png", 34, 41, 2},
    {"load.png", 34, 41, 2},
    {"reset.png", 30, 39, 2},
    {"folder_with_pdf.png", 34, 40, 2},
    {"blank_empty.png", 34, 250, 2},
    {"cifron.png", 39, 60, 2},
    {"imprinta.png", 39, 60, 2},
    {"youtube.png", 39, 27, 2},
    {"acrobat.png", 39, 39, 2},
    {"new_version_cifron.png", 39, 60, 2},
    {"logo_imprinta.png", 150, 232, 1},
    {"logo_cifron.png", 150, 232, 1},
    {"page_size_P_P.png", 45, 57, 0},
    {"page_size_A_P.png", 57, 45, 0},
    {"page_size_P.png", 57, 72, 0},
    {"page_size_A.png", 59, 47, 0},
    {"delete.png", 20, 20, 2},
    {"seriya_XY.png", 57, 45, 0},
    {"number_XY.png", 57, 45, 0},
    {"total_digits.png", 57, 45, 0},
    {"font.png", 57, 45, 0},
    {"crop.png", 57, 45, 0},
    {"maket_ico.png", 43, 55, 0},
    {"duplicat_XY.png", 57, 72, 0},
    {"number_copy.png", 60, 66, 0},
    {"arrow.png", 13, 40, 0},
    {"imprinta_window.png", 64, 64, 0},
    {"cifron_window.png", 64, 64, 0},
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// The picture has to fit with its offset counted in: save.png starts at 2 on a 34 x 41 canvas, so
// it may be at most 32 x 39 pixels.
TEST(Assets, EveryPictureLoadsAndFitsItsCanvas) {
  for (const Picture& p : kPictures) {
    SCOPED_TRACE(p.name);
    const std::string file = (kAppDir / "data" / p.name).string();
    const Surface surface(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    // Cairo reports a missing or broken file through the status of a surface object and not by a
    // null pointer. The sizes below mean something only after this check.
    ASSERT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS) << file;
    const int w = cairo_image_surface_get_width(surface.get());
    const int h = cairo_image_surface_get_height(surface.get());
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_LE(p.origin + w, p.canvas_width);
    EXPECT_LE(p.origin + h, p.canvas_height);
  }
}

// Converts windows-1251 bytes to UTF-8. A byte without a meaning in that code page makes iconv
// return -1, which fails the calling test.
std::string from_cp1251(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Each windows-1251 character is one byte and takes at most three bytes in UTF-8, so the buffer
  // cannot run out.
  std::string out(bytes.size() * 3, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* dst = out.data();
  size_t out_left = out.size();
  const size_t rc = iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  EXPECT_NE(rc, static_cast<size_t>(-1)) << "the list is not windows-1251";
  // iconv counts out_left down to the unused rest: "Имя" is 3 bytes in, gets 9 bytes of room,
  // leaves 3 and so keeps 6.
  out.resize(out.size() - out_left);
  return out;
}

TEST(Assets, SampleListIsWindows1251WithThreeFieldsOnEveryLine) {
  std::ifstream file(kAppDir / "samples" / "Список.csv", std::ios::binary);
  ASSERT_TRUE(file);
  const std::string text = from_cp1251(std::string(std::istreambuf_iterator<char>(file), {}));
  std::istringstream lines(text);
  std::vector<std::string> rows;
  for (std::string line; std::getline(lines, line);) {
    // The file is opened in binary mode, so a CRLF line end leaves its '\r' on the line; it would
    // otherwise stay in the last field and break the header comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(line);
  }
  // The header and at least one person.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Фамилия;Имя;Должность");
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    // Three fields have two separators. A blank line inside the list has none and fails here,
    // while a newline at the end of the file adds no row.
    EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 2);
    EXPECT_EQ(row.find('\''), std::string::npos);  // apostrophes are dropped when a line is split
  }
}

TEST(Assets, SampleTemplateIsOneA4PortraitPage) {
  const std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_file((kAppDir / "samples" / "Макет.pdf").string()));
  // load_from_file gives a null pointer for a file it cannot open, so this comes before the first
  // use of doc.
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->pages(), 1);
  const std::unique_ptr<poppler::page> page(doc->create_page(0));
  ASSERT_NE(page, nullptr);
  const poppler::rectf box = page->page_rect(poppler::media_box);
  // A4 in points: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89. A landscape page would
  // have the two swapped.
  EXPECT_NEAR(box.width(), 595.28, 0.01);
  EXPECT_NEAR(box.height(), 841.89, 0.01);
}

}  // namespace
