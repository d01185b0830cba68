// A PDF writer with the classic single-pass writer model: millimetres from the top-left
// corner, a current position, margins, cells and multi-line cells. Drawn with cairo's PDF
// surface and FreeType faces; the glyphs are placed where the model puts them, and the text
// stays extractable.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "toolkit/doc/pdf_error.hpp"

namespace toolkit {
class PrintProgress;
}

namespace doc {

class PdfWriter {
 public:
  // orientation "P" or "L" ("L" exchanges the format's width and height, as the classic
  // writer does); format in millimetres (width, height), used as given otherwise. Default
  // margins 10.00125 mm, cell margin 1.000125 mm, line width 0.2 mm, automatic page break
  // on at 20.0025 mm from the bottom. Throws PdfError for another orientation or a size <= 0.
  PdfWriter(const std::string& orientation, std::pair<double, double> format_mm);
  ~PdfWriter();
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Starts a new page of the document's size; the position goes to (left margin, top margin).
  void add_page();
  // Registers a TrueType file under a family and style, keyed lower-cased ("arial" and
  // "helvetica" are one key, as in the classic writer). A key already registered is left as
  // it is and its file is not read. Throws PdfError (naming the file) when the file cannot
  // be used.
  void add_font(const std::string& family, const std::string& style, const std::string& file);
  // Selects a registered family (case-insensitive), style ("" regular; a "U" in it
  // underlines) and size in points (0 keeps the current size). Throws PdfError when the
  // family was not added.
  void set_font(const std::string& family, const std::string& style, double size_pt);
  // Colours 0..255; a single argument (g and b -1), or 0,0,0, is a grey level.
  void set_text_color(int r, int g = -1, int b = -1);
  void set_draw_color(int r, int g = -1, int b = -1);
  // Line width of lines and borders, in millimetres.
  void set_line_width(double width_mm);
  // Left, top and right margins in mm; right -1 means equal to the left one.
  void set_margins(double left, double top, double right = -1);
  // Automatic page break when a cell would pass page height - margin.
  void set_auto_page_break(bool automatic, double margin = 0);
  // Positions in mm from the top-left corner, used as they stand (a negative value lies
  // left of / above the page). set_y and set_xy put x to the left margin first.
  void set_xy(double x, double y);
  void set_x(double x);
  void set_y(double y);
  double get_x() const;
  double get_y() const;
  double page_height() const;  // mm
  int page_count() const;
  // Width of a text in the current font, in millimetres (0 without a font).
  double get_string_width(const std::string& text) const;
  // One line of text in a box w x h at the current position (w 0 reaches the right margin).
  // border 1 frames it; ln 0 moves right, 1 to the start of the next line, 2 below;
  // align "C" centres, "R" right-aligns, any other code starts at the cell margin.
  // Baseline at y + h/2 + 0.3 * font size.
  void cell(double w, double h = 0, const std::string& text = "", int border = 0, int ln = 0,
            const std::string& align = "", bool fill = false);
  // Text in lines of height h, broken at "\n" (one trailing "\n" ignored), at the last space
  // (dropped) or before the first character that does not fit w - 2 * cell margin; each line
  // a cell of this width. Afterwards x is the left margin and y is below the last line.
  // align "J" spreads broken lines to the full width.
  void multi_cell(double w, double h, const std::string& text, int border = 0, const std::string& align = "J",
                  bool fill = false);
  // A straight line in the draw colour and line width (square caps).
  void line(double x1, double y1, double x2, double y2);
  // Places a PNG with its top-left corner at (x, y) mm; a zero w or h follows the picture's
  // proportions, both zero draw it at 72 dpi. Throws PdfError when the file cannot be read.
  void image(const std::string& file, double x, double y, double w = 0, double h = 0);
  // Document metadata (Title, Author).
  void set_title(const std::string& title);
  void set_author(const std::string& author);
  // Closes the document (a document without pages gets one blank page) and writes it to a
  // temporary file beside `path`, renamed into place. Throws PdfError and leaves no file
  // when it cannot be written. Drawing after output throws; output may be repeated.
  // A print's `progress` is ticked all along; while it shows, cairo finishes the document and
  // the widths are read back on a thread of their own. toolkit::PrintStopped leaves no file;
  // the writer's destruction waits for cairo to end the stopped document.
  void output(const std::string& path, toolkit::PrintProgress* progress = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace doc
