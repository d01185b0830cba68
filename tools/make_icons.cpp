// Draws the programs' icons as small PNG files into the folder given as argument.
//
// Every picture is drawn to fit the canvas that shows it: pictures placed at the canvas
// point (2, 2) are at most 2 pixels smaller than their canvas; pictures placed at (0, 0)
// take the whole canvas; the logos sit at (1, 1) on a 150 x 232 canvas.
//
// | File                   | Picture   | Canvas    | At     | Shows                                          |
// |------------------------|-----------|-----------|--------|------------------------------------------------|
// | save.png               | 32 x 32   | 34 x 41   | (2, 2) | floppy disk                                    |
// | load.png               | 32 x 32   | 34 x 41   | (2, 2) | folder with an arrow out of it                 |
// | reset.png              | 28 x 28   | 30 x 39   | (2, 2) | two circular arrows                            |
// | folder_with_pdf.png    | 32 x 32   | 34 x 40   | (2, 2) | folder marked PDF                              |
// | blank_empty.png        | 32 x 248  | 34 x 250  | -      | transparent: the spacer's picture, never drawn |
// | cifron.png             | 37 x 56   | 39 x 60   | (2, 2) | Cifron emblem with its name                    |
// | imprinta.png           | 37 x 56   | 39 x 60   | (2, 2) | Imprinta emblem with its name                  |
// | cifron_window.png      | 64 x 64   | window    | -      | Cifron emblem (window icon)                    |
// | imprinta_window.png    | 64 x 64   | window    | -      | Imprinta emblem (window icon)                  |
// | youtube.png            | 36 x 24   | 39 x 27   | (2, 2) | red play button                                |
// | acrobat.png            | 34 x 34   | 39 x 39   | (2, 2) | PDF document                                   |
// | new_version_cifron.png | 37 x 56   | 39 x 60   | (2, 2) | download arrow with НОВАЯ ВЕРСИЯ               |
// | logo_imprinta.png      | 148 x 230 | 150 x 232 | (1, 1) | Imprinta emblem and name                       |
// | logo_cifron.png        | 148 x 230 | 150 x 232 | (1, 1) | Cifron emblem and name                         |
// | page_size_P_P.png      | 45 x 57   | 45 x 57   | (0, 0) | portrait sheet with lines of text              |
// | page_size_A_P.png      | 57 x 45   | 57 x 45   | (0, 0) | landscape sheet with lines of text             |
// | page_size_P.png        | 57 x 72   | 57 x 72   | (0, 0) | portrait sheet with lines of text              |
// | page_size_A.png        | 59 x 47   | 59 x 47   | (0, 0) | landscape sheet with lines of text             |
// | delete.png             | 16 x 16   | 20 x 20   | (2, 2) | red cross                                      |
// | seriya_XY.png          | 57 x 45   | 57 x 45   | (0, 0) | text start (green dot) at X, Y                 |
// | number_XY.png          | 57 x 45   | 57 x 45   | (0, 0) | number start (green dot) at X, Y               |
// | total_digits.png       | 57 x 45   | 57 x 45   | (0, 0) | 0007 with its count of digits                  |
// | font.png               | 57 x 45   | 57 x 45   | (0, 0) | Aa over a colour bar                           |
// | crop.png               | 57 x 45   | 57 x 45   | (0, 0) | sheet with crop marks                          |
// | maket_ico.png          | 43 x 55   | 43 x 55   | (0, 0) | template sheet with a picture and lines        |
// | duplicat_XY.png        | 57 x 72   | 57 x 72   | (0, 0) | sheet holding 2 x 3 copies                     |
// | number_copy.png        | 60 x 66   | 60 x 66   | (0, 0) | three copies of one numbered ticket            |
// | arrow.png              | 13 x 40   | 13 x 40   | (0, 0) | arrow from the last-number row up to the first |
//
// The working pictures (maket_p.png, sample_p.png, maket_n.png, sample_n.png, makets.png) are
// made by the programs themselves and are not drawn here.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <string>
#include <system_error>

namespace {

constexpr double kPi = std::numbers::pi;

struct Rgb {
  double r, g, b;
};

constexpr Rgb rgb(unsigned hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

constexpr Rgb kInk = rgb(0x2B2F36);
constexpr Rgb kGreyLine = rgb(0x8A9099);
constexpr Rgb kPaper = rgb(0xFFFFFF);
constexpr Rgb kPaperShade = rgb(0xE4E8EE);
constexpr Rgb kBlue = rgb(0x2F6DB5);
constexpr Rgb kBlueDark = rgb(0x1F4E86);
constexpr Rgb kBlueLight = rgb(0xCFE0F4);
constexpr Rgb kRed = rgb(0xD93B3B);
constexpr Rgb kRedDark = rgb(0xA82424);
constexpr Rgb kGreen = rgb(0x2E9E4F);
constexpr Rgb kFolder = rgb(0xF2B233);
constexpr Rgb kFolderBack = rgb(0xD9911A);
constexpr Rgb kImprinta = rgb(0x6A45B8);
constexpr Rgb kImprintaDark = rgb(0x4B2F8A);
constexpr Rgb kCifron = rgb(0xE0652B);
constexpr Rgb kCifronDark = rgb(0xB04818);

constexpr const char* kFontFamily = "Liberation Sans";
constexpr const char* kNarrowFamily = "Liberation Sans Narrow";

void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void fill_stroke(cairo_t* cr, Rgb fill, Rgb line, double width) {
  set_colour(cr, fill);
  cairo_fill_preserve(cr);
  set_colour(cr, line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A white page with a folded top-right corner; x, y, w, h on half pixels give crisp 1 px edges.
void sheet_outline(cairo_t* cr, double x, double y, double w, double h, double fold) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w - fold, y);
  cairo_line_to(cr, x + w, y + fold);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
}

void sheet(cairo_t* cr, double x, double y, double w, double h, double fold) {
  sheet_outline(cr, x, y, w, h, fold);
  fill_stroke(cr, kPaper, kGreyLine, 1.0);
  if (fold > 0) {
    cairo_move_to(cr, x + w - fold, y);
    cairo_line_to(cr, x + w - fold, y + fold);
    cairo_line_to(cr, x + w, y + fold);
    cairo_close_path(cr);
    fill_stroke(cr, kPaperShade, kGreyLine, 1.0);
  }
}

// A filled triangular arrow head whose tip is at (x, y), pointing along angle (radians).
void arrow_head(cairo_t* cr, double x, double y, double angle, double length, double half_width) {
  const double bx = x - length * std::cos(angle);
  const double by = y - length * std::sin(angle);
  const double nx = -std::sin(angle) * half_width;
  const double ny = std::cos(angle) * half_width;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, bx + nx, by + ny);
  cairo_line_to(cr, bx - nx, by - ny);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void select_font(cairo_t* cr, const char* family, bool bold, double size) {
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Draws text centred on (cx, cy) by its ink box; the size shrinks until the text fits max_width.
void centred_text(cairo_t* cr, const std::string& text, double cx, double cy, double size, double max_width,
                  bool bold = true, const char* family = kFontFamily) {
  cairo_text_extents_t ext;
  for (;;) {
    select_font(cr, family, bold, size);
    cairo_text_extents(cr, text.c_str(), &ext);
    if (ext.width <= max_width || size <= 4) break;
    size -= 0.5;
  }
  cairo_move_to(cr, std::round(cx - ext.width / 2 - ext.x_bearing), std::round(cy - ext.height / 2 - ext.y_bearing));
  cairo_show_text(cr, text.c_str());
}

// Text whose left end of the baseline is at (x, y).
void text_at(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold = true,
             const char* family = kFontFamily) {
  select_font(cr, family, bold, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// --- Icon column -------------------------------------------------------------------------------

void draw_save(cairo_t* cr, int, int) {
  // Body with the cut corner.
  cairo_move_to(cr, 1.5, 3.5);
  cairo_arc(cr, 3.5, 3.5, 2, kPi, 3 * kPi / 2);
  cairo_line_to(cr, 25.5, 1.5);
  cairo_line_to(cr, 30.5, 6.5);
  cairo_line_to(cr, 30.5, 28.5);
  cairo_arc(cr, 28.5, 28.5, 2, 0, kPi / 2);
  cairo_line_to(cr, 3.5, 30.5);
  cairo_arc(cr, 3.5, 28.5, 2, kPi / 2, kPi);
  cairo_close_path(cr);
  fill_stroke(cr, kBlue, kBlueDark, 1.0);
  // Metal shutter with its window.
  cairo_rectangle(cr, 8, 2, 15, 10);
  set_colour(cr, rgb(0xD5DAE1));
  cairo_fill(cr);
  cairo_rectangle(cr, 17, 4, 4, 6);
  set_colour(cr, kBlueDark);
  cairo_fill(cr);
  // Label with writing lines.
  rounded_rect(cr, 5, 16, 22, 13, 1.5);
  set_colour(cr, kPaper);
  cairo_fill(cr);
  set_colour(cr, kBlueLight);
  for (const double y : {20.0, 24.0}) {
    cairo_rectangle(cr, 8, y, 16, 1.5);
    cairo_fill(cr);
  }
}

void folder(cairo_t* cr, double x, double y, double w, double h) {
  // Back with its tab.
  cairo_move_to(cr, x, y + 3);
  cairo_line_to(cr, x + w * 0.38, y + 3);
  cairo_line_to(cr, x + w * 0.45, y + 6);
  cairo_line_to(cr, x + w, y + 6);
  cairo_line_to(cr, x + w, y + h);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
  fill_stroke(cr, kFolderBack, rgb(0xA86A0C), 1.0);
  // Front.
  rounded_rect(cr, x, y + 9, w, h - 9, 1.5);
  fill_stroke(cr, kFolder, rgb(0xA86A0C), 1.0);
}

void draw_load(cairo_t* cr, int, int) {
  folder(cr, 1.5, 5.5, 29, 25);
  // Green arrow rising out of the folder.
  set_colour(cr, kGreen);
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 16, 26);
  cairo_line_to(cr, 16, 11);
  cairo_stroke(cr);
  arrow_head(cr, 16, 2, -kPi / 2, 10, 7);
}

void draw_reset(cairo_t* cr, int, int) {
  const double cx = 14, cy = 14, r = 9.5;
  set_colour(cr, kBlue);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const double start : {kPi * 1.05, kPi * 0.05}) {
    const double end = start + kPi * 0.72;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, start, end);
    cairo_stroke(cr);
    const double tip = end + 0.32;
    arrow_head(cr, cx + r * std::cos(tip), cy + r * std::sin(tip), tip + kPi / 2, 7.5, 5.5);
  }
}

void draw_folder_with_pdf(cairo_t* cr, int, int) {
  folder(cr, 1.5, 2.5, 29, 28);
  rounded_rect(cr, 5, 16, 22, 11, 2);
  set_colour(cr, kRed);
  cairo_fill(cr);
  set_colour(cr, kPaper);
  centred_text(cr, "PDF", 16, 21.5, 9, 19);
}

void draw_transparent(cairo_t*, int, int) {}

void draw_youtube(cairo_t* cr, int w, int h) {
  rounded_rect(cr, 0, 0, w, h, 6.5);
  set_colour(cr, kRed);
  cairo_fill(cr);
  const double cx = w / 2.0 + 1.5, cy = h / 2.0;
  cairo_move_to(cr, cx - 5.5, cy - 7);
  cairo_line_to(cr, cx + 6.5, cy);
  cairo_line_to(cr, cx - 5.5, cy + 7);
  cairo_close_path(cr);
  set_colour(cr, kPaper);
  cairo_fill(cr);
}

void draw_acrobat(cairo_t* cr, int, int) {
  sheet(cr, 4.5, 0.5, 25, 33, 8);
  rounded_rect(cr, 1, 15, 32, 13, 2);
  set_colour(cr, kRed);
  cairo_fill(cr);
  set_colour(cr, kPaper);
  centred_text(cr, "PDF", 17, 21.5, 11, 28);
  set_colour(cr, kGreyLine);
  for (const double y : {8.5, 11.5}) {
    cairo_rectangle(cr, 8, y, 12, 1);
    cairo_fill(cr);
  }
}

// --- Program emblems ---------------------------------------------------------------------------

// Imprinta: a personalised sheet, one name line highlighted, on the program's colour.
void imprinta_emblem(cairo_t* cr, double x, double y, double s) {
  rounded_rect(cr, x, y, s, s, s * 0.18);
  set_colour(cr, kImprinta);
  cairo_fill(cr);
  const double u = s / 36.0;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, u, u);
  cairo_move_to(cr, 9, 5);
  cairo_line_to(cr, 22, 5);
  cairo_line_to(cr, 28, 11);
  cairo_line_to(cr, 28, 31);
  cairo_line_to(cr, 9, 31);
  cairo_close_path(cr);
  set_colour(cr, kPaper);
  cairo_fill(cr);
  cairo_move_to(cr, 22, 5);
  cairo_line_to(cr, 22, 11);
  cairo_line_to(cr, 28, 11);
  cairo_close_path(cr);
  set_colour(cr, rgb(0xC9B8EC));
  cairo_fill(cr);
  set_colour(cr, kImprintaDark);
  select_font(cr, kFontFamily, true, 9);
  cairo_move_to(cr, 11.2, 19);
  cairo_show_text(cr, "Aa");
  set_colour(cr, rgb(0xB7A3E3));
  for (const double ly : {23.0, 26.5}) {
    cairo_rectangle(cr, 12, ly, 13, 1.6);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Cifron: a numbered ticket with its tear-off stub, on the program's colour.
void cifron_emblem(cairo_t* cr, double x, double y, double s) {
  rounded_rect(cr, x, y, s, s, s * 0.18);
  set_colour(cr, kCifron);
  cairo_fill(cr);
  const double u = s / 36.0;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, u, u);
  rounded_rect(cr, 3, 9, 30, 18, 2.5);
  set_colour(cr, kPaper);
  cairo_fill(cr);
  set_colour(cr, rgb(0xF3B99C));
  for (double dy = 10.5; dy < 26; dy += 2.5) {
    cairo_rectangle(cr, 9.2, dy, 0.9, 1.3);
    cairo_fill(cr);
  }
  set_colour(cr, kCifronDark);
  centred_text(cr, "123", 21, 18, 11, 20);
  cairo_restore(cr);
}

// The longer name, "Импринтор", just fits the 37 pixels of the picture at this size.
constexpr double kCaptionSize = 9;
constexpr bool kCaptionBold = false;

// A small program picture: emblem above, name below, narrowed to the picture's width.
void program_tile(cairo_t* cr, int w, int, void (*emblem)(cairo_t*, double, double, double), const char* name,
                  Rgb name_colour) {
  emblem(cr, 0, 0, w);
  set_colour(cr, name_colour);
  centred_text(cr, name, w / 2.0, w + 8, kCaptionSize, w, kCaptionBold, kNarrowFamily);
}

void draw_imprinta_tile(cairo_t* cr, int w, int h) { program_tile(cr, w, h, imprinta_emblem, "Импринтор", kInk); }
void draw_cifron_tile(cairo_t* cr, int w, int h) { program_tile(cr, w, h, cifron_emblem, "Цифрон", kInk); }
void draw_imprinta_window(cairo_t* cr, int w, int) { imprinta_emblem(cr, 0, 0, w); }
void draw_cifron_window(cairo_t* cr, int w, int) { cifron_emblem(cr, 0, 0, w); }

void logo(cairo_t* cr, int w, int h, void (*emblem)(cairo_t*, double, double, double), const char* name,
          Rgb name_colour) {
  const double s = 112;
  const double top = (h - (s + 40)) / 2.0;
  emblem(cr, (w - s) / 2.0, top, s);
  set_colour(cr, name_colour);
  centred_text(cr, name, w / 2.0, top + s + 26, 24, w - 6);
}

void draw_logo_imprinta(cairo_t* cr, int w, int h) { logo(cr, w, h, imprinta_emblem, "Импринтор", kImprintaDark); }
void draw_logo_cifron(cairo_t* cr, int w, int h) { logo(cr, w, h, cifron_emblem, "Цифрон", kCifronDark); }

void draw_new_version(cairo_t* cr, int w, int) {
  cairo_arc(cr, w / 2.0, w / 2.0, w / 2.0 - 0.5, 0, 2 * kPi);
  set_colour(cr, kGreen);
  cairo_fill(cr);
  set_colour(cr, kPaper);
  cairo_rectangle(cr, w / 2.0 - 2.5, 7, 5, 12);
  cairo_fill(cr);
  arrow_head(cr, w / 2.0, 28, kPi / 2, 10, 9);
  set_colour(cr, rgb(0x1E6B35));
  centred_text(cr, "НОВАЯ", w / 2.0, w + 5.5, 9, w, true, kNarrowFamily);
  centred_text(cr, "ВЕРСИЯ", w / 2.0, w + 15.5, 9, w, true, kNarrowFamily);
}

// --- Page section ------------------------------------------------------------------------------

// A sheet in the orientation of its picture (sides 1 : sqrt 2), as large as fits in w x h,
// centred, with lines of text running along its width: the picture says how the sheet lies,
// whatever its size.
void oriented_sheet(cairo_t* cr, int w, int h, bool landscape) {
  const double ratio = landscape ? 1 / std::numbers::sqrt2 : std::numbers::sqrt2;  // height / width
  double sw = w - 3, sh = std::round(sw * ratio);
  if (sh > h - 3) {
    sh = h - 3;
    sw = std::round(sh / ratio);
  }
  const double x = std::floor((w - sw) / 2) + 0.5, y = std::floor((h - sh) / 2) + 0.5;
  const double fold = std::round(std::min(sw, sh) * 0.22);
  sheet_outline(cr, x + 1.5, y + 1.5, sw, sh, fold);
  set_colour(cr, kInk, 0.15);
  cairo_fill(cr);
  sheet(cr, x, y, sw, sh, fold);
  // A heading, then body lines, the last one shorter, as on a page of text.
  const double margin = std::round(std::min(sw, sh) * 0.16);
  const double left = x + margin, right = x + sw - margin;
  const double top = y + fold + 2, bottom = y + sh - margin;
  const int lines = std::max(3, static_cast<int>((bottom - top) / 5));
  const double step = (bottom - top) / lines;
  for (int i = 0; i < lines; ++i) {
    const double ly = std::round(top + i * step + step / 2) - 1;
    const double end = i == 0 ? left + (right - left) * 0.6 : i == lines - 1 ? left + (right - left) * 0.7 : right;
    cairo_rectangle(cr, std::round(left), ly, std::round(end - left), 2);
    set_colour(cr, i == 0 ? kBlueDark : kBlue, i == 0 ? 1.0 : 0.75);
    cairo_fill(cr);
  }
}

void draw_portrait(cairo_t* cr, int w, int h) { oriented_sheet(cr, w, h, false); }
void draw_landscape(cairo_t* cr, int w, int h) { oriented_sheet(cr, w, h, true); }

void draw_delete(cairo_t* cr, int w, int h) {
  set_colour(cr, kRed);
  cairo_set_line_width(cr, 3.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, 3, 3);
  cairo_line_to(cr, w - 3, h - 3);
  cairo_move_to(cr, w - 3, 3);
  cairo_line_to(cr, 3, h - 3);
  cairo_stroke(cr);
}

// --- Refresh icons of the option sections ------------------------------------------------------

// The light sheet on which the section pictures are drawn.
void section_card(cairo_t* cr, int w, int h) {
  rounded_rect(cr, 0.5, 0.5, w - 1, h - 1, 3);
  fill_stroke(cr, kPaper, kGreyLine, 1.0);
}

// Dashed measuring line with an arrow head at its end.
void measure(cairo_t* cr, double x0, double y0, double x1, double y1) {
  set_colour(cr, kBlue);
  cairo_set_line_width(cr, 1.0);
  const double dash[] = {2.0, 1.5};
  cairo_set_dash(cr, dash, 2, 0);
  const double angle = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1 - 3 * std::cos(angle), y1 - 3 * std::sin(angle));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  arrow_head(cr, x1, y1, angle, 4, 2.5);
}

// X and Y from the card's top-left corner to the green start point (px, py).
void position_marks(cairo_t* cr, double px, double py) {
  measure(cr, 2, py, px - 3, py);
  measure(cr, px, 2, px, py - 3);
  set_colour(cr, kBlueDark);
  text_at(cr, "X", 6, py - 4, 8);
  text_at(cr, "Y", px + 3, 10, 8);
}

void green_dot(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 2.8, 0, 2 * kPi);
  set_colour(cr, kGreen);
  cairo_fill(cr);
}

void draw_seriya_xy(cairo_t* cr, int w, int h) {
  section_card(cr, w, h);
  const double px = 20, py = 20;
  position_marks(cr, px, py);
  set_colour(cr, kInk);
  text_at(cr, "Текст", px + 1, py + 8.5, 10);
  set_colour(cr, kGreyLine);
  cairo_rectangle(cr, px + 1, py + 14, 24, 2);
  cairo_fill(cr);
  cairo_rectangle(cr, px + 1, py + 19, 16, 2);
  cairo_fill(cr);
  green_dot(cr, px, py);
}

void draw_number_xy(cairo_t* cr, int w, int h) {
  section_card(cr, w, h);
  const double px = 20, py = 20;
  position_marks(cr, px, py);
  set_colour(cr, kInk);
  text_at(cr, "№ 001", px + 1, py + 10, 10);
  green_dot(cr, px, py);
}

void draw_total_digits(cairo_t* cr, int w, int h) {
  section_card(cr, w, h);
  const char* digits[] = {"0", "0", "0", "7"};
  const double box = 11, gap = 1.5, left = (w - (4 * box + 3 * gap)) / 2.0, top = 5;
  for (int i = 0; i < 4; ++i) {
    const double x = std::round(left + i * (box + gap)) + 0.5;
    cairo_rectangle(cr, x, top + 0.5, box, 16);
    fill_stroke(cr, i < 3 ? kPaperShade : kBlueLight, kGreyLine, 1.0);
    set_colour(cr, i < 3 ? kGreyLine : kInk);
    centred_text(cr, digits[i], x + box / 2, top + 8.5, 12, box);
  }
  // Bracket under the four digits with their count.
  set_colour(cr, kBlue);
  cairo_set_line_width(cr, 1.2);
  const double bl = left + 1, br = left + 4 * box + 3 * gap, by = 25;
  cairo_move_to(cr, bl, by);
  cairo_line_to(cr, bl, by + 3);
  cairo_line_to(cr, br, by + 3);
  cairo_line_to(cr, br, by);
  cairo_stroke(cr);
  set_colour(cr, kBlueDark);
  centred_text(cr, "4", w / 2.0, by + 9.5, 10, 20);
}

void draw_font(cairo_t* cr, int w, int h) {
  section_card(cr, w, h);
  set_colour(cr, kInk);
  select_font(cr, "Liberation Serif", true, 27);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "Aa", &ext);
  cairo_move_to(cr, std::round((w - ext.width) / 2 - ext.x_bearing), 31);
  cairo_show_text(cr, "Aa");
  // Colour bar: the text colour is chosen in the same dialog.
  const Rgb bar[] = {kRed, kGreen, kBlue, kInk};
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, 12 + i * 8.5, 35, 8.5, 4);
    set_colour(cr, bar[i]);
    cairo_fill(cr);
  }
}

void draw_crop(cairo_t* cr, int w, int h) {
  section_card(cr, w, h);
  const double x0 = 12.5, y0 = 10.5, x1 = w - 12.5, y1 = h - 10.5;
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  fill_stroke(cr, kBlueLight, kBlue, 1.0);
  set_colour(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  const double gap = 2, len = 6;
  for (const double x : {x0, x1}) {
    for (const double y : {y0, y1}) {
      const double sx = x == x0 ? -1 : 1, sy = y == y0 ? -1 : 1;
      cairo_move_to(cr, x + sx * gap, y);
      cairo_line_to(cr, x + sx * (gap + len), y);
      cairo_move_to(cr, x, y + sy * gap);
      cairo_line_to(cr, x, y + sy * (gap + len));
    }
  }
  cairo_stroke(cr);
}

void draw_maket(cairo_t* cr, int w, int h) {
  sheet(cr, 0.5, 0.5, w - 2, h - 2, 10);
  // Picture area: sky, sun and hills.
  const double px = 5, py = 12, pw = w - 11, ph = 18;
  cairo_rectangle(cr, px, py, pw, ph);
  set_colour(cr, kBlueLight);
  cairo_fill(cr);
  cairo_arc(cr, px + pw - 7, py + 5.5, 3, 0, 2 * kPi);
  set_colour(cr, kFolder);
  cairo_fill(cr);
  cairo_move_to(cr, px, py + ph);
  cairo_line_to(cr, px + pw * 0.35, py + 6);
  cairo_line_to(cr, px + pw * 0.6, py + 12);
  cairo_line_to(cr, px + pw * 0.75, py + 9);
  cairo_line_to(cr, px + pw, py + ph);
  cairo_close_path(cr);
  set_colour(cr, kGreen);
  cairo_fill(cr);
  // Title and text lines.
  set_colour(cr, kInk);
  cairo_rectangle(cr, 5, 5, 20, 3);
  cairo_fill(cr);
  set_colour(cr, kGreyLine);
  for (const double y : {35.0, 40.0, 45.0}) {
    cairo_rectangle(cr, 5, y, y == 45.0 ? 20 : w - 11, 2);
    cairo_fill(cr);
  }
}

void draw_duplicat_xy(cairo_t* cr, int w, int h) {
  const double sx = 3.5, sy = 1.5, sw = w - 7, sh = h - 4;
  cairo_rectangle(cr, sx + 1.5, sy + 1.5, sw, sh);
  set_colour(cr, kInk, 0.15);
  cairo_fill(cr);
  cairo_rectangle(cr, sx, sy, sw, sh);
  fill_stroke(cr, kPaper, kGreyLine, 1.0);
  const int cols = 2, rows = 3;
  const double m = 4, g = 3;
  const double cw = (sw - 2 * m - (cols - 1) * g) / cols, ch = (sh - 2 * m - (rows - 1) * g) / rows;
  int n = 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c, ++n) {
      const double x = std::round(sx + m + c * (cw + g)) + 0.5, y = std::round(sy + m + r * (ch + g)) + 0.5;
      cairo_rectangle(cr, x, y, std::round(cw) - 1, std::round(ch) - 1);
      fill_stroke(cr, kBlueLight, kBlue, 1.0);
      set_colour(cr, kBlueDark);
      centred_text(cr, std::to_string(n), x + cw / 2 - 0.5, y + ch / 2 - 0.5, 10, cw - 4);
    }
  }
}

void ticket(cairo_t* cr, double x, double y, double w, double h, bool front) {
  rounded_rect(cr, x, y, w, h, 3);
  fill_stroke(cr, front ? kPaper : kPaperShade, kGreyLine, 1.0);
  if (front) {
    set_colour(cr, kCifronDark);
    centred_text(cr, "№ 005", x + w / 2, y + h / 2, 12, w - 6);
  }
}

void draw_number_copy(cairo_t* cr, int w, int h) {
  const double tw = w - 13, th = 26;
  ticket(cr, 12.5, 4.5, tw, th, false);
  ticket(cr, 6.5, 10.5, tw, th, false);
  ticket(cr, 0.5, 16.5, tw, th, true);
  // Badge: the same number three times.
  rounded_rect(cr, w - 27, h - 20, 26, 18, 4);
  set_colour(cr, kCifron);
  cairo_fill(cr);
  set_colour(cr, kPaper);
  centred_text(cr, "×3", w - 14, h - 11, 12, 22);
}

void draw_arrow(cairo_t* cr, int w, int h) {
  // From the last-number row (bottom) round to the first-number row (top).
  set_colour(cr, kGreen);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double right = w - 2.5, top = 6, bottom = h - 6;
  cairo_move_to(cr, 1, bottom);
  cairo_line_to(cr, right - 3, bottom);
  cairo_arc_negative(cr, right - 3, bottom - 3, 3, kPi / 2, 0);
  cairo_line_to(cr, right, top + 3);
  cairo_arc_negative(cr, right - 3, top + 3, 3, 0, -kPi / 2);
  cairo_line_to(cr, 6, top);
  cairo_stroke(cr);
  arrow_head(cr, 0.5, top, kPi, 6, 4.5);
}

// --- Table and output --------------------------------------------------------------------------

struct Icon {
  const char* name;
  int width;
  int height;
  void (*draw)(cairo_t*, int, int);
};

constexpr Icon kIcons[] = {
    {"save.png", 32, 32, draw_save},
    {"load.png", 32, 32, draw_load},
    {"reset.png", 28, 28, draw_reset},
    {"folder_with_pdf.png", 32, 32, draw_folder_with_pdf},
    {"blank_empty.png", 32, 248, draw_transparent},
    {"cifron.png", 37, 56, draw_cifron_tile},
    {"imprinta.png", 37, 56, draw_imprinta_tile},
    {"cifron_window.png", 64, 64, draw_cifron_window},
    {"imprinta_window.png", 64, 64, draw_imprinta_window},
    {"youtube.png", 36, 24, draw_youtube},
    {"acrobat.png", 34, 34, draw_acrobat},
    {"new_version_cifron.png", 37, 56, draw_new_version},
    {"logo_imprinta.png", 148, 230, draw_logo_imprinta},
    {"logo_cifron.png", 148, 230, draw_logo_cifron},
    {"page_size_P_P.png", 45, 57, draw_portrait},
    {"page_size_A_P.png", 57, 45, draw_landscape},
    {"page_size_P.png", 57, 72, draw_portrait},
    {"page_size_A.png", 59, 47, draw_landscape},
    {"delete.png", 16, 16, draw_delete},
    {"seriya_XY.png", 57, 45, draw_seriya_xy},
    {"number_XY.png", 57, 45, draw_number_xy},
    {"total_digits.png", 57, 45, draw_total_digits},
    {"font.png", 57, 45, draw_font},
    {"crop.png", 57, 45, draw_crop},
    {"maket_ico.png", 43, 55, draw_maket},
    {"duplicat_XY.png", 57, 72, draw_duplicat_xy},
    {"number_copy.png", 60, 66, draw_number_copy},
    {"arrow.png", 13, 40, draw_arrow},
};

// Draws one icon and writes it; returns an empty text on success, else the reason.
std::string write_icon(const Icon& icon, const std::filesystem::path& folder) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  icon.draw(cr, icon.width, icon.height);
  std::string error;
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(cairo_status(cr));
  cairo_destroy(cr);
  if (error.empty()) {
    const std::string file = (folder / icon.name).string();
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
  }
  cairo_surface_destroy(surface);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DATA_DIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_icons: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const Icon& icon : kIcons) {
    const std::string error = write_icon(icon, folder);
    if (!error.empty()) {
      std::fprintf(stderr, "make_icons: cannot write %s: %s\n", (folder / icon.name).string().c_str(), error.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
