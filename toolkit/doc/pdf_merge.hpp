// Reading PDF files leniently and laying pages of one PDF on pages of another, as the
// classic PDF merger does: a placed page keeps its own content, moved by an offset in
// points and clipped to its crop box (or, where asked, its media box). A page with /Rotate is
// placed turned, as a viewer shows it. Built on qpdf.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/doc/pdf_error.hpp"

namespace toolkit {
class PrintProgress;
}

namespace doc {

// A page rectangle in points: lower-left (left, bottom), upper-right (right, top).
struct PdfBox {
  double left = 0, bottom = 0, right = 0, top = 0;
  // The four numbers as the file writes them (left, bottom, right, top): "0" for an integer,
  // "595.28" for a real, so that a box can be printed as the file has it; for a turned page
  // the turned numbers, shortest form.
  std::array<std::string, 4> written;
  double width() const { return right - left; }
  double height() const { return top - bottom; }
};

// A rectangle is the same whichever corners a file writes first: the box with left <= right
// and bottom <= top, its written numbers moved with them. Every box read from a file passes here.
PdfBox normalised(PdfBox box);

// The boxes of a page, with the classic fallbacks: crop box → media box, trim box → crop box.
struct PageBoxes {
  PdfBox media;
  PdfBox crop;
  PdfBox trim;
};

// A PDF file opened for reading. Damage that qpdf can repair is repaired; a file encrypted
// with an empty user password opens as it is.
class PdfSource {
 public:
  // Throws PdfError (Russian, naming the file) when the file is missing, is not a PDF, is
  // damaged beyond repair, needs a password, or has no page.
  explicit PdfSource(const std::string& path);
  ~PdfSource();
  PdfSource(const PdfSource&) = default;
  PdfSource& operator=(const PdfSource&) = default;

  const std::string& path() const;
  int page_count() const;
  // Boxes of page `page` (0 = first) as the page is shown: a page with /Rotate 90, 180 or
  // 270 is turned clockwise within its media box [l b r t], which becomes [b l t r] (90,
  // 270) or stays [l b r t] (180), and its other boxes turn with it; these are the boxes
  // place_page and merge_under_template place. Throws PdfError for a page that is not
  // there, and for a box with a side or an edge beyond 14400 points (5080 mm).
  PageBoxes boxes(int page) const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
  friend class PdfAssembly;
  friend void merge_under_template(const std::string&, const PdfSource&, int, double, double, double, double,
                                   const std::string&, toolkit::PrintProgress*);
};

// The box a placed page is clipped to: its crop box (what a viewer shows of it), or its whole
// media box (a copy laid with its bleed, to be cut at its trim box later).
enum class PageClip { crop_box, media_box };

// A new PDF made of blank pages on which pages of sources are placed.
class PdfAssembly {
 public:
  PdfAssembly();
  ~PdfAssembly();
  PdfAssembly(const PdfAssembly&) = delete;
  PdfAssembly& operator=(const PdfAssembly&) = delete;

  // Appends a blank page with the media box [0 0 width height] (points); returns its index.
  int add_blank_page(double width_pt, double height_pt);
  int page_count() const;
  // Draws page `page` of `source` on page `target` of this document, over what is there,
  // turned as boxes() says, moved by (tx, ty) points and clipped to its crop box, or to its
  // media box when `clip` says so. All placements of one source page with one clip share one
  // form XObject. The source is kept until write().
  void place_page(int target, const PdfSource& source, int page, double tx, double ty,
                  PageClip clip = PageClip::crop_box);
  // Writes the document to a temporary file beside `path`, renamed into place; PdfError on
  // failure (no file left). A print's `progress` is ticked as qpdf writes
  // (toolkit::PrintStopped leaves no file either).
  void write(const std::string& path, toolkit::PrintProgress* progress = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// For each page of the PDF `pages_pdf`, in order, a sheet of sheet_width x sheet_height
// points: page `template_page` of `template_pdf`, turned as boxes() says, moved by (tx, ty)
// underneath, and the page
// itself on top, unmoved and clipped to its own crop box. The template is stored once for
// all sheets. Writes the sheets to `out` (temporary file + rename). Throws PdfError. A print's
// `progress` is ticked all along; toolkit::PrintStopped leaves no file.
void merge_under_template(const std::string& pages_pdf, const PdfSource& template_pdf, int template_page,
                          double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                          toolkit::PrintProgress* progress = nullptr);
void merge_under_template(const std::string& pages_pdf, const std::string& template_pdf, int template_page,
                          double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                          toolkit::PrintProgress* progress = nullptr);

}  // namespace doc
