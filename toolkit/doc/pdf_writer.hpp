// A PDF writer with the classic single-pass writer model: millimetres from the top-left
// corner, a current position, margins, cells and multi-line cells. Drawn with cairo's PDF
// surface and FreeType faces.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace doc {

// A font that cannot be loaded, an image that cannot be read, an output that cannot be
// written. what() is a Russian message for the user.
struct PdfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PdfWriter {
 public:
  // orientation "P" or "L" ("L" exchanges the format's width and height, as the classic
  // writer does); format in millimetres (width, height).
  PdfWriter(const std::string& orientation, std::pair<double, double> format_mm);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void add_page();
  // Registers a TrueType file under a family (keyed lower-cased; the first registration
  // wins). Throws PdfError when the file cannot be used.
  void add_font(const std::string& family, const std::string& style, const std::string& file);
  void set_font(const std::string& family, const std::string& style, double size_pt);
  void set_text_color(int r, int g, int b);
  void set_draw_color(int r, int g, int b);
  void set_line_width(double width_mm);
  void set_margins(double left, double top, double right = -1);
  void set_auto_page_break(bool automatic, double margin = 0);
  void set_xy(double x, double y);
  void set_x(double x);
  void set_y(double y);
  double get_x() const;
  double get_y() const;
  double page_width() const;
  double page_height() const;
  int page_count() const;
  // Width of a text in the current font, in millimetres.
  double get_string_width(const std::string& text) const;
  // ln: 0 right, 1 next line, 2 below. align "L", "C", "R"; others left.
  void cell(double w, double h = 0, const std::string& text = "", int border = 0, int ln = 0,
            const std::string& align = "", bool fill = false);
  void multi_cell(double w, double h, const std::string& text, int border = 0, const std::string& align = "J",
                  bool fill = false);
  void line(double x1, double y1, double x2, double y2);
  // Places a PNG; a zero w or h follows the picture's proportions.
  void image(const std::string& file, double x, double y, double w = 0, double h = 0);
  void set_title(const std::string& title);
  void set_author(const std::string& author);
  // Writes the document to a temporary file beside `path` and renames it into place.
  void output(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace doc
