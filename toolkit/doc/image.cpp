/*
 * Keeps pictures as cairo surfaces, reads and writes them as PNG, fills, scales, pastes and crops
 * them, and measures text with FreeType. The surfaces for new pictures come from new_surface,
 * which checks the size and fixes the RGB24 format, and draw copies or stretches one surface onto
 * another. The functions that read pixels directly rely on that format: they flush the surface,
 * then walk its rows by stride as 32-bit words. Text measuring opens the font anew at each call
 * and holds the FreeType mutex just while the face is made or freed.
 */
#include "toolkit/doc/image.hpp"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include "toolkit/doc/freetype_library.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/doc/utf8.hpp"
#include "toolkit/platform/files.hpp"
#include FT_GLYPH_H

namespace doc {

namespace {

// A picture larger than this (in pixels) is refused rather than allocated.
constexpr long long kMaxPixels = 400LL * 1000 * 1000;

// The caller owns the result. The product is taken in long long, so 50000 x 50000 comes out as
// 2,500,000,000 and is refused instead of overflowing an int.
cairo_surface_t* new_surface(int width, int height) {
  if (width < 1 || height < 1 || (long long)width * height > kMaxPixels) {
    throw PdfError("Неверный размер рисунка: " + std::to_string(width) + " x " + std::to_string(height) + ".");
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Cairo reports failure through an error surface, not a null pointer, so the status has to be
  // asked before anyone draws on it.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw PdfError("Не хватает памяти для рисунка " + std::to_string(width) + " x " + std::to_string(height) + ".");
  }
  return surface;
}

// Draws `source` (scaled by sx, sy) onto `target` at (x, y), over white for transparent parts.
void draw(cairo_surface_t* target, cairo_surface_t* source, double x, double y, double sx, double sy,
          cairo_filter_t filter) {
  cairo_t* cr = cairo_create(target);
  // Moving before scaling keeps x and y in target pixels; the other way round they would be
  // multiplied by sx and sy.
  cairo_translate(cr, x, y);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
  // Beyond its edge the source repeats its border pixels, so a smoothing filter does not mix
  // transparency into the outermost rows and columns.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // The rectangle is in source pixels, and the scale above stretches it to the wanted size on the
  // target.
  cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
  cairo_fill(cr);
  cairo_destroy(cr);
}

// Reached by libpng's callbacks through both the error pointer and the I/O pointer, so a failed
// write can leave its errno here before the jump.
struct PngWriteState {
  std::jmp_buf jump;
  std::FILE* file = nullptr;
  int error = 0;  // errno of the first failed write
};

// libpng requires that its error handler does not return. The jump lands at the setjmp in
// write_png_rows, which frees the structs.
void png_error_handler(png_structp png, png_const_charp) {
  std::longjmp(static_cast<PngWriteState*>(png_get_error_ptr(png))->jump, 1);
}
// An empty handler keeps libpng from printing its warnings to stderr.
void png_warning_handler(png_structp, png_const_charp) {}

// libpng's own writer says only "Write Error"; this one keeps the system's reason.
void png_write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  // Cleared first so that a value left by an earlier call is not taken for the reason; EIO serves
  // when a short write sets none.
  errno = 0;
  if (std::fwrite(data, 1, length, state->file) != length) {
    state->error = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}
void png_flush_bytes(png_structp png) {
  auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(state->file) != 0) {
    state->error = errno != 0 ? errno : EIO;
    png_error(png, "flush");
  }
}

// Writes the surface's rows as 8-bit RGB, converted one row at a time; false on any failure
// (state.error then holds the system's reason when a write failed). Kept free of C++ objects
// with destructors between setjmp and the libpng calls. The pictures are working files
// rewritten at every preview, so speed comes before size: fast deflate, no row filters (a
// white sheet with some text and a template compresses well without them).
bool write_png_rows(PngWriteState& state, cairo_surface_t* surface, std::uint8_t* row) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const std::size_t stride = std::size_t(cairo_image_surface_get_stride(surface));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png_error_handler, png_warning_handler);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 on the first pass; any later libpng error arrives here again with 1, and the
  // function cleans up and returns false.
  if (info == nullptr || setjmp(state.jump)) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &state, png_write_bytes, png_flush_bytes);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // A row may be padded at its end, so its start is found by the stride and not by width times
    // four.
    const auto* from = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    std::uint8_t* to = row;
    for (int x = 0; x < width; ++x) {
      // An RGB24 pixel is one native-endian word with red in bits 16 to 23 and an unused top byte:
      // a word whose low 24 bits are ff8000 gives 255, 128, 0.
      const std::uint32_t v = from[x];
      to[0] = std::uint8_t(v >> 16);
      to[1] = std::uint8_t(v >> 8);
      to[2] = std::uint8_t(v);
      to += 3;
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Bytes of a PNG in memory, handed to cairo piece by piece.
struct PngReadState {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t png_read_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto* state = static_cast<PngReadState*>(closure);
  // `at` never passes the size, so the subtraction cannot wrap. A file cut short ends here, and
  // cairo turns the status into a failed load.
  if (state->bytes->size() - state->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, state->bytes->data() + state->at, length);
  state->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Takes the FreeType mutex itself, and std::mutex is not recursive, so a FacePtr must not be
// destroyed by a thread that already holds it.
struct FaceDeleter {
  void operator()(FT_Face face) const {
    const std::lock_guard lock(detail::freetype_mutex());
    FT_Done_Face(face);
  }
};
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// A face opened as the imaging library opens it: Unicode charmap, nominal pixel size.
FacePtr open_face(const std::string& file, int size_px) {
  FT_Face face = nullptr;
  {
    // Released at the end of this block: the throw further down destroys `owned`, whose deleter
    // locks the same mutex.
    const std::lock_guard lock(detail::freetype_mutex());
    if (FT_New_Face(detail::freetype_library(), file.c_str(), 0, &face) != 0) {
      throw PdfError("Не удалось открыть шрифт " + detail::quoted(file) + ".");
    }
  }
  FacePtr owned(face);
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  if (size_px < 1 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size_px)) != 0) {
    throw PdfError("Шрифт " + detail::quoted(file) + " не открывается размером " + std::to_string(size_px) + " px.");
  }
  return owned;
}

// Rounds 26.6 units to whole pixels, halves upwards.
long pixel(FT_Pos value) { return long(((value + 32) & -64) >> 6); }

}  // namespace

void Image::Release::operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }

// Takes over the caller's reference to the surface without adding one.
Image::Image(cairo_surface_t* surface) : surface_(surface) {}
Image::~Image() = default;

// Copies the pixels, so drawing on the copy leaves the original alone. An empty picture copies to
// an empty one.
Image::Image(const Image& other) {
  if (other.surface_) {
    surface_.reset(new_surface(other.width(), other.height()));
    draw(surface_.get(), other.surface(), 0, 0, 1, 1, CAIRO_FILTER_NEAREST);
  }
}

Image& Image::operator=(const Image& other) {
  // The copy is made before this picture gives up its own surface, so a failed allocation leaves
  // it unchanged.
  if (this != &other) *this = Image(other);
  return *this;
}

Image Image::filled(int width, int height, Rgb8 colour) {
  Image image(new_surface(width, height));
  cairo_t* cr = cairo_create(image.surface());
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return image;
}

// The decoded PNG is drawn over a white picture of the same size, so the result is opaque RGB24
// whatever format or transparency the file had.
Image Image::load_png(const std::string& path) {
  std::string bytes;
  try {
    bytes = platform::read_regular_file(path);
  } catch (const platform::FileError& error) {
    throw PdfError("Не удалось прочитать рисунок " + detail::quoted(path) + ": " + error.what() + ".");
  }
  PngReadState reading{&bytes};
  cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(png_read_bytes, &reading);
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    throw PdfError("Не удалось прочитать рисунок " + detail::quoted(path) + " (нужен файл PNG).");
  }
  const int w = cairo_image_surface_get_width(loaded);
  const int h = cairo_image_surface_get_height(loaded);
  Image image;
  // `loaded` is a bare pointer and filled() throws for an oversized picture, so it must be freed
  // by hand on that way out.
  try {
    image = filled(w, h, {255, 255, 255});
  } catch (...) {
    cairo_surface_destroy(loaded);
    throw;
  }
  draw(image.surface(), loaded, 0, 0, 1, 1, CAIRO_FILTER_NEAREST);
  cairo_surface_destroy(loaded);
  return image;
}

void Image::save_png(const std::string& path) const {
  if (empty()) throw PdfError("Пустой рисунок нельзя записать.");
  // Finishes any drawing cairo still has pending before the rows are read straight from memory.
  cairo_surface_flush(surface_.get());
  std::vector<std::uint8_t> row(std::size_t(width()) * 3);
  // The writer fills the temporary file it is given and reports failure by throwing.
  detail::replace_file(path, [&](const std::string& temp) {
    PngWriteState state;
    state.file = std::fopen(temp.c_str(), "wb");
    if (state.file == nullptr) throw PdfError(platform::system_cause(errno));
    const bool written = write_png_rows(state, surface_.get(), row.data());
    errno = 0;
    // Closed even after a failed write, so the handle does not leak. Closing also writes out the
    // last buffered bytes, so a full disk may first show here.
    const bool closed = std::fclose(state.file) == 0;
    if (closed && written) return;
    // The first failed write explains more than a failed close, so it wins. 0 means that libpng
    // gave up without a system error.
    const int error = state.error != 0 ? state.error : (!closed && errno != 0 ? errno : 0);
    throw PdfError(error != 0 ? platform::system_cause(error) : std::string("рисунок не удалось сжать"));
  });
}

int Image::width() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
int Image::height() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

Rgb8 Image::pixel(int x, int y) const {
  // An empty picture has width and height 0, so it also returns here, before its null surface is
  // touched.
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
  cairo_surface_flush(surface_.get());
  const auto* row = cairo_image_surface_get_data(surface_.get()) +
                    std::size_t(y) * std::size_t(cairo_image_surface_get_stride(surface_.get()));
  const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

Image Image::scaled(int width, int height) const {
  if (empty()) throw PdfError("Пустой рисунок нельзя масштабировать.");
  Image out(new_surface(width, height));
  // The factors are new size over old: 200 pixels to 50 gives 0.25. A target side below 1 has
  // already been refused by new_surface.
  draw(out.surface(), surface(), 0, 0, double(width) / this->width(), double(height) / this->height(),
       CAIRO_FILTER_GOOD);
  return out;
}

void Image::paste(const Image& other, int x, int y) {
  if (empty() || other.empty()) return;
  // Cairo clips what falls outside this picture, so x and y may be negative.
  draw(surface(), other.surface(), x, y, 1, 1, CAIRO_FILTER_NEAREST);
}

// Renders just the part of the stretched picture that lies on the target, so strong enlargement
// costs no more than the target's own size. With x = 10.3 and width = 20 on a wide target, the
// part spans pixels 10 to 31, is 21 wide, and the picture is drawn in it at 0.3.
PicturePart visible_part(const Image& picture, double x, double y, double width, double height, int target_width,
                         int target_height) {
  PicturePart part;
  // Written as negations so that a NaN size is turned away too.
  if (picture.empty() || !(width > 0) || !(height > 0)) return part;
  // Whole pixels of the target that the stretched picture touches.
  const double left = std::max(0.0, std::floor(x));
  const double top = std::max(0.0, std::floor(y));
  const double right = std::min(double(target_width), std::ceil(x + width));
  const double bottom = std::min(double(target_height), std::ceil(y + height));
  // The picture lies wholly off the target, so the part stays empty.
  if (!(right > left) || !(bottom > top)) return part;
  part.left = int(left);
  part.top = int(top);
  part.picture = Image(new_surface(int(right - left), int(bottom - top)));
  cairo_t* cr = cairo_create(part.picture.surface());
  // A new surface starts out black; without the white, edge pixels that the picture covers in part
  // would come out dark.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Subtracting the whole-pixel corner keeps the fraction of the position, so the part lines up
  // with the full picture.
  draw(part.picture.surface(), picture.surface(), x - left, y - top, width / picture.width(), height / picture.height(),
       CAIRO_FILTER_GOOD);
  return part;
}

// Packs the pixels as R, G, B bytes, top row first and without row padding; an empty picture gives
// an empty vector.
std::vector<std::uint8_t> Image::rgb() const {
  std::vector<std::uint8_t> out(std::size_t(width()) * std::size_t(height()) * 3);
  if (empty()) return out;
  cairo_surface_flush(surface_.get());
  const auto* data = cairo_image_surface_get_data(surface_.get());
  const std::size_t stride = std::size_t(cairo_image_surface_get_stride(surface_.get()));
  std::uint8_t* to = out.data();
  for (int y = 0; y < height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < width(); ++x) {
      const std::uint32_t v = row[x];
      *to++ = std::uint8_t(v >> 16);
      *to++ = std::uint8_t(v >> 8);
      *to++ = std::uint8_t(v);
    }
  }
  return out;
}

FontMetrics font_metrics(const std::string& font_file, int size_px) {
  const FacePtr face = open_face(font_file, size_px);
  // FreeType's descender is normally negative, being below the baseline, so the sign is turned to
  // give a depth: -320 units become 5 pixels.
  return {int(pixel(face->size->metrics.ascender)), int(-pixel(face->size->metrics.descender))};
}

// Works in two passes: the first loads each glyph for its advance, the second moves a pen along
// those advances and joins the glyphs' pixel boxes.
TextBox text_bbox(const std::string& font_file, int size_px, const std::string& text) {
  const FacePtr face = open_face(font_file, size_px);
  FT_Face f = face.get();
  // The basic layout: hinted advances, the previous glyph's advance widened by the kerning
  // of the pair in whole pixels.
  struct Placed {
    FT_UInt index;
    FT_Pos x_advance;
  };
  std::vector<Placed> glyphs;
  const bool kerning = FT_HAS_KERNING(f);
  FT_UInt last = 0;
  for (const char32_t c : detail::decode_utf8(text)) {
    const FT_UInt index = FT_Get_Char_Index(f, c);
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
      throw PdfError("Шрифт " + detail::quoted(font_file) + " повреждён.");
    }
    if (kerning && last != 0 && index != 0 && !glyphs.empty()) {
      FT_Vector delta;
      if (FT_Get_Kerning(f, last, index, FT_KERNING_DEFAULT, &delta) == 0) glyphs.back().x_advance += pixel(delta.x);
    }
    glyphs.push_back({index, f->glyph->metrics.horiAdvance});
    last = index;
  }
  // Bounds of the glyphs and of the pen line from 0 to the end of the text.
  long x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  FT_Pos position = 0;
  for (const auto& g : glyphs) {
    // The running sum is rounded, not each advance, so rounding errors do not add up along the
    // text.
    const long px = pixel(position);
    position += g.x_advance;
    // Loaded again because the face's single glyph slot still holds the last glyph of the first
    // pass.
    if (FT_Load_Glyph(f, g.index, FT_LOAD_DEFAULT) != 0) {
      throw PdfError("Шрифт " + detail::quoted(font_file) + " повреждён.");
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(f->glyph, &glyph) != 0) throw PdfError("Шрифт " + detail::quoted(font_file) + " повреждён.");
    FT_BBox box;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
    // FT_Get_Glyph made a copy that belongs to this code, so it is freed once its box is known.
    FT_Done_Glyph(glyph);
    x_max = std::max(x_max, long(box.xMax) + px);
    x_min = std::min(x_min, long(box.xMin) + px);
    y_max = std::max(y_max, long(box.yMax));
    y_min = std::min(y_min, long(box.yMin));
  }
  // The pen's end counts as well, so a trailing space widens the box although it has no outline.
  x_max = std::max(x_max, pixel(position));
  const long ascender = pixel(f->size->metrics.ascender);
  const int left = int(x_min);
  // FreeType's y grows upwards from the baseline, the box's downwards from the ascender. With
  // ascender 15, y_max 11 and y_min -3, the box runs from 4 to 18. Empty text gives a box of no
  // size at the ascender's depth.
  const int top = int(ascender - y_max);
  return {left, top, left + int(x_max - x_min), top + int(y_max - y_min)};
}

}  // namespace doc
