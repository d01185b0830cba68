// Pictures for the previews (8-bit RGB on cairo image surfaces) and font metrics as the
// classic imaging library measures them (FreeType at a pixel size, whole pixels).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/doc/pdf_error.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace doc {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb8&) const = default;
};

// An opaque 8-bit RGB picture. Copies share nothing: a copy is a picture of its own.
class Image {
 public:
  Image() = default;  // an empty picture (0 x 0)
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&&) noexcept = default;
  Image& operator=(Image&&) noexcept = default;
  ~Image();

  // A new picture of one colour; PdfError for a size below 1 or too large.
  static Image filled(int width, int height, Rgb8 colour);
  // Reads a PNG of any kind (depth, palette, grey, alpha over white, interlacing); PdfError
  // (naming the file and the cause) when it is not a regular file or cannot be read.
  static Image load_png(const std::string& path);
  // Writes 8-bit RGB, not interlaced, to a temporary file beside `path` renamed into place;
  // PdfError (no file left, the cause in Russian) on failure.
  void save_png(const std::string& path) const;

  int width() const;
  int height() const;
  bool empty() const { return !surface_; }
  Rgb8 pixel(int x, int y) const;
  // A copy scaled to width x height with a smoothing filter, for display.
  Image scaled(int width, int height) const;
  // Draws `other` with its top-left corner at (x, y) of this picture; what falls outside is cut.
  void paste(const Image& other, int x, int y);
  // The pixels as rows of width * 3 bytes (R, G, B), for a Tk photo.
  std::vector<std::uint8_t> rgb() const;

  // Takes over a cairo RGB24 image surface (inside the document services).
  explicit Image(cairo_surface_t* surface);
  cairo_surface_t* surface() const { return surface_.get(); }

 private:
  struct Release {
    void operator()(cairo_surface_t* surface) const;
  };
  std::unique_ptr<cairo_surface_t, Release> surface_;
};

// A piece of a picture cut to a target: the picture, its top-left corner in the target.
struct PicturePart {
  Image picture;
  int left = 0;
  int top = 0;
};
// What a target of target_width x target_height pixels shows of `picture` stretched over the
// rectangle (x, y, width, height) of the target, which may reach far beyond it: only the
// whole target pixels it touches are made, smoothed, white where the picture does not
// reach. An empty picture when nothing of it falls inside.
PicturePart visible_part(const Image& picture, double x, double y, double width, double height, int target_width,
                         int target_height);

// Ascent and descent (both positive) of a TrueType font opened at a pixel size, as
// ImageFont.truetype(file, size).getmetrics() gives them. PdfError when the font cannot be read.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
};
FontMetrics font_metrics(const std::string& font_file, int size_px);

// The bounding box of a text in whole pixels, relative to its anchor at the left end of the
// ascender line, y downwards: ImageFont.truetype(file, size).getbbox(text) of the basic
// layout (hinted glyphs, kerning of the font's kern table). PdfError when the font cannot
// be read.
struct TextBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
TextBox text_bbox(const std::string& font_file, int size_px, const std::string& text);

}  // namespace doc
