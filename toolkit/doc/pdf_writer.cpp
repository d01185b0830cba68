// The PDF writer. The geometry is the classic writer's, number for number: user unit mm
// with k = 72/25.4 points per mm, positions from the top-left corner, a cell margin of a
// tenth of the default 1 cm margin, text baselines at y + h/2 + 0.3 * font size, widths
// from the font's advance table in thousandths of the em. Glyphs are placed by us at
// those positions (cairo_show_text_glyphs), so cairo's own text layout plays no part.
//
// Deliberate departures from the classic writer:
// - a negative position is used as it stands (the classic writer counts it from the right
//   or bottom edge);
// - a glyph of zero advance counts zero (the classic parser stores 65535 for it, which would
//   push any line holding a combining mark off its place);
// - a family that was never added is an error (the classic writer falls back to its
//   built-in Type 1 fonts, which this writer does not carry).
#include "toolkit/doc/pdf_writer.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cwctype>
#include <exception>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/freetype_library.hpp"
#include "toolkit/doc/pdf_widths.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/doc/truetype_tables.hpp"
#include "toolkit/doc/utf8.hpp"
#include "toolkit/platform/files.hpp"

namespace doc {

namespace {

using detail::append_utf8;
using detail::decode_utf8;

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr unsigned kLeft = 1, kTop = 2, kRight = 4, kBottom = 8;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The classic colour rule: one argument (or all three 0) is a grey level.
Rgb make_color(int r, int g, int b) {
  if ((r == 0 && g == 0 && b == 0) || g == -1) return {r / 255.0, r / 255.0, r / 255.0};
  return {r / 255.0, g / 255.0, b / 255.0};
}

// A number as the classic writer prints it with "%.2f".
double two_decimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::strtod(text, nullptr);
}

// Python's str.lower() / str.upper() for the family and style keys.
const std::locale& text_locale() {
  static const std::locale locale = [] {
    try {
      return std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

std::string change_case(const std::string& text, bool upper) {
  const auto& facet = std::use_facet<std::ctype<wchar_t>>(text_locale());
  std::string out;
  for (const char32_t cp : decode_utf8(text)) {
    const wchar_t changed = upper ? facet.toupper(wchar_t(cp)) : facet.tolower(wchar_t(cp));
    append_utf8(out, char32_t(changed));
  }
  return out;
}

struct FaceHolder {
  std::string bytes;
  FT_Face face = nullptr;
};

const cairo_user_data_key_t kFaceKey{};

void release_face(void* data) {
  const std::unique_ptr<FaceHolder> holder(static_cast<FaceHolder*>(data));
  const std::lock_guard lock(detail::freetype_mutex());
  FT_Done_Face(holder->face);
}

struct Font {
  detail::TrueTypeMetrics metrics;
  cairo_font_face_t* face = nullptr;  // one reference held by the writer
  // The character cairo gives each glyph in the text layer: the lowest one FreeType's cmap
  // maps to it.
  std::unordered_map<std::uint32_t, char32_t> text_of_glyph;
};

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The temporary file cairo writes the document into, and the cause of its first failed write.
struct Sink {
  std::unique_ptr<std::FILE, CairoDeleter> file;
  int error = 0;
  bool abandoned = false;  // the document is dropped unwritten: nothing more goes to the file
  // Set by the print's thread when the user stopped the print while cairo finishes the
  // document on a thread of its own: the next write fails, and cairo ends without writing more.
  std::atomic<bool> stopped{false};
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (sink->abandoned || sink->stopped.load(std::memory_order_relaxed)) return CAIRO_STATUS_WRITE_ERROR;
  if (std::fwrite(data, 1, length, sink->file.get()) == length) return CAIRO_STATUS_SUCCESS;
  if (sink->error == 0) sink->error = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

// Work run on a thread of its own while the print's progress is ticked on this one. A stop
// leaves it to end on its own: it keeps what it reads (the mapped document) and the program's
// end waits for it, or its owner does.
class Beside {
 public:
  static Beside& threads() {
    static Beside all;
    return all;
  }
  ~Beside() {
    for (std::thread& thread : left_) thread.join();
  }
  void leave(std::thread thread) {
    const std::lock_guard<std::mutex> lock(mutex_);
    left_.push_back(std::move(thread));
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> left_;
};

// `keep`: where a stopped print leaves the thread, to be joined by its owner (otherwise the
// program's end joins it).
std::string beside_the_print(const std::function<std::string()>& work, toolkit::PrintProgress& progress,
                             std::thread* keep = nullptr) {
  struct State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::string result;
    std::exception_ptr failure;
  };
  Beside& beside = Beside::threads();  // made before the first thread: ends after it
  const auto state = std::make_shared<State>();
  std::thread thread([state, work] {
    std::string result;
    std::exception_ptr failure;
    try {
      result = work();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->result = std::move(result);
    state->failure = failure;
    state->done = true;
    state->ended.notify_all();
  });
  try {
    while (true) {
      progress.tick();
      std::unique_lock<std::mutex> lock(state->mutex);
      if (state->ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return state->done; })) break;
    }
  } catch (...) {
    if (keep != nullptr) {
      *keep = std::move(thread);
    } else {
      beside.leave(std::move(thread));
    }
    throw;
  }
  thread.join();
  if (state->failure) std::rethrow_exception(state->failure);
  return std::move(state->result);
}

}  // namespace

struct PdfWriter::Impl {
  const double k = kPointsPerMm;
  double w_pt = 0, h_pt = 0, w = 0, h = 0;
  double page_w_pt = 0, page_h_pt = 0;  // the media box as written (two decimals)
  double l_margin = 0, t_margin = 0, r_margin = 0, b_margin = 0, c_margin = 0;
  double x = 0, y = 0, lasth = 0;
  double line_width = 0;
  bool auto_page_break = true;
  double page_break_trigger = 0;
  Rgb text_color, draw_color, fill_color;
  double ws = 0;
  int page = 0;
  bool closed = false;

  std::vector<std::unique_ptr<Font>> fonts;
  std::map<std::string, const Font*> font_keys;
  const Font* current_font = nullptr;
  std::string current_family;
  double font_size_pt = 12;
  double font_size = 12 / kPointsPerMm;
  bool underline = false;

  const Font* cairo_font = nullptr;  // font and size last set on the cairo context
  double cairo_font_size = 0;

  std::string title, author;
  Sink sink_state;
  std::unique_ptr<std::FILE, CairoDeleter>& sink = sink_state.file;
  std::size_t length = 0;  // of the finished document in `sink`
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface;
  std::unique_ptr<cairo_t, CairoDeleter> cr;
  std::map<std::string, std::unique_ptr<cairo_surface_t, CairoDeleter>> images;

  std::thread finishing;  // cairo finishing the document for a print, stopped there

  ~Impl() {
    // cairo still runs through the rest of a document whose print was stopped while it
    // finished it (no more writes): what it uses goes only after it.
    if (finishing.joinable()) finishing.join();
    // A document dropped before its output (a stopped print) is not finished: cairo would
    // write out every page made so far, seconds for a large one, into a file nobody reads.
    if (!closed) sink_state.abandoned = true;
    cr.reset();
    surface.reset();
    for (const auto& font : fonts) cairo_font_face_destroy(font->face);
  }

  void require_open() const {
    if (closed) throw PdfError("Документ PDF уже записан, дополнить его нельзя.");
  }
  void require_page() const {
    require_open();
    if (page == 0) throw PdfError("В документе PDF ещё нет страницы.");
  }

  // cairo's y (downwards from the top of the written media box) of a model y in mm.
  double cairo_y(double y_mm) const { return page_h_pt - (h - y_mm) * k; }

  void start_surface() {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
      throw PdfError("Не удалось создать временный файл для документа PDF: " + platform::system_cause(errno) + ".");
    }
    sink.reset(file);
    surface.reset(cairo_pdf_surface_create_for_stream(write_to_file, &sink_state, page_w_pt, page_h_pt));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      throw PdfError("Не удалось начать документ PDF.");
    }
    cr.reset(cairo_create(surface.get()));
    const std::unique_ptr<cairo_font_options_t, CairoDeleter> options(cairo_font_options_create());
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr.get(), options.get());
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_MITER);
  }

  void add_page() {
    require_open();
    if (!surface) {
      start_surface();
    } else {
      flush_text();
      cairo_show_page(cr.get());
    }
    ++page;
    x = l_margin;
    y = t_margin;
  }

  void set_source(const Rgb& color) { cairo_set_source_rgb(cr.get(), color.r, color.g, color.b); }

  // Strokes the current path with the line width and draw colour.
  void stroke() {
    flush_text();
    set_source(draw_color);
    cairo_set_line_width(cr.get(), line_width * k);
    cairo_stroke(cr.get());
  }

  double string_width_units(const std::u32string& text) const {
    double units = 0;
    for (const char32_t c : text) units += current_font->metrics.char_width(c);
    return units;
  }

  double string_width(const std::u32string& text) const {
    if (current_font == nullptr) return 0;
    return string_width_units(text) * font_size / 1000.0;
  }

  // Text of consecutive cells in one font, size and colour is handed to cairo in one call:
  // cairo's cost is mostly per call. Anything else drawn flushes the run first, so the
  // order of drawing stays as the calls came.
  struct TextRun {
    const Font* font = nullptr;
    double size = 0;
    Rgb color;
    std::vector<cairo_glyph_t> glyphs;
    std::u32string chars;
    bool text_needed = false;
  };
  TextRun run;

  void flush_text() {
    if (run.glyphs.empty()) return;
    cairo_t* const c = cr.get();
    // Font and size are handed to cairo only when they change: each change makes cairo look
    // its scaled font up again.
    if (cairo_font != run.font || cairo_font_size != run.size) {
      cairo_set_font_face(c, run.font->face);
      cairo_set_font_size(c, run.size);
      cairo_font = run.font;
      cairo_font_size = run.size;
    }
    set_source(run.color);
    if (run.text_needed) {
      std::string utf8;
      std::vector<cairo_text_cluster_t> clusters;
      clusters.reserve(run.chars.size());
      for (const char32_t ch : run.chars) {
        const std::size_t before = utf8.size();
        append_utf8(utf8, ch);
        clusters.push_back({int(utf8.size() - before), 1});
      }
      cairo_show_text_glyphs(c, utf8.data(), int(utf8.size()), run.glyphs.data(), int(run.glyphs.size()),
                             clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
    } else {
      cairo_show_glyphs(c, run.glyphs.data(), int(run.glyphs.size()));
    }
    run.glyphs.clear();
    run.chars.clear();
    run.text_needed = false;
  }

  void draw_text(double x_mm, double baseline_mm, const std::u32string& text) {
    if (current_font == nullptr) throw PdfError("Не выбран шрифт для текста PDF.");
    const auto& metrics = current_font->metrics;
    if (run.font != current_font || run.size != font_size_pt || run.color.r != text_color.r ||
        run.color.g != text_color.g || run.color.b != text_color.b) {
      flush_text();
      run.font = current_font;
      run.size = font_size_pt;
      run.color = text_color;
    }
    // Word spacing of a justified line goes before each space, in whole thousandths of the
    // font size, as the classic writer's TJ adjustment does.
    double space_extra = 0;
    if (ws != 0) space_extra = std::trunc(ws * k * 1000.0 / font_size_pt) * font_size_pt / 1000.0;
    // Each glyph goes where cairo itself expects it after the one before (its exact
    // advance), so that cairo adds no adjustments of its own; the rounded widths written
    // into the fonts at output then advance every glyph by its model width.
    const double x0 = x_mm * k;
    const double y0 = cairo_y(baseline_mm);
    const double per_unit = font_size_pt / double(metrics.units_per_em);
    double advance_pt = 0;
    for (const char32_t c : text) {
      if (c == U' ') advance_pt += space_extra;
      const std::uint32_t glyph = metrics.glyph(c);
      run.glyphs.push_back({glyph, x0 + advance_pt, y0});
      advance_pt += metrics.glyph_advance[glyph] * per_unit;
      // cairo finds the text of a glyph through the font's cmap (the lowest character of
      // the glyph); only a run holding another character of a shared glyph needs its text.
      const auto found = current_font->text_of_glyph.find(glyph);
      run.text_needed = run.text_needed || found == current_font->text_of_glyph.end() || found->second != c;
    }
    run.chars += text;
    cairo_t* const c = cr.get();
    if (underline) {
      flush_text();
      const double up = metrics.underline_position;
      const double ut = metrics.underline_thickness;
      const double width = string_width(text) + ws * double(std::count(text.begin(), text.end(), U' '));
      const double top_mm = baseline_mm - std::round(up) / 1000.0 * font_size;
      cairo_rectangle(c, x0, cairo_y(top_mm), width * k, std::round(ut) / 1000.0 * font_size_pt);
      cairo_fill(c);
    }
  }

  // frame: a rectangle around the cell (border 1); sides: kLeft | kTop | ... drawn as lines.
  void cell(double cw, double ch, const std::u32string& text, bool frame, unsigned sides, int ln,
            const std::string& align, bool fill) {
    require_page();
    if (y + ch > page_break_trigger && auto_page_break) {
      const double saved_x = x;
      add_page();
      x = saved_x;
    }
    if (cw == 0) cw = w - r_margin - x;
    cairo_t* const c = cr.get();
    if (fill || frame) {
      flush_text();
      cairo_rectangle(c, x * k, cairo_y(y), cw * k, ch * k);
      if (fill) {
        set_source(fill_color);
        if (frame) {
          cairo_fill_preserve(c);
        } else {
          cairo_fill(c);
        }
      }
      if (frame) stroke();
    }
    const auto side = [&](double x1, double y1, double x2, double y2) {
      cairo_move_to(c, x1 * k, cairo_y(y1));
      cairo_line_to(c, x2 * k, cairo_y(y2));
      stroke();
    };
    if (sides & kLeft) side(x, y, x, y + ch);
    if (sides & kTop) side(x, y, x + cw, y);
    if (sides & kRight) side(x + cw, y, x + cw, y + ch);
    if (sides & kBottom) side(x, y + ch, x + cw, y + ch);
    if (!text.empty()) {
      double dx = c_margin;
      if (align == "R") {
        dx = cw - c_margin - string_width(text);
      } else if (align == "C") {
        dx = (cw - string_width(text)) / 2.0;
      }
      draw_text(x + dx, y + 0.5 * ch + 0.3 * font_size, text);
    }
    lasth = ch;
    if (ln > 0) {
      y += ch;
      if (ln == 1) x = l_margin;
    } else {
      x += cw;
    }
  }

  void multi_cell(double cw, double ch, const std::u32string& txt, int border, const std::string& align, bool fill) {
    require_page();
    if (current_font == nullptr) throw PdfError("Не выбран шрифт для текста PDF.");
    if (cw == 0) cw = w - r_margin - x;
    const double wmax = (cw - 2 * c_margin) * 1000.0 / font_size;
    std::u32string s;
    s.reserve(txt.size());
    for (const char32_t c : txt) {
      if (c != U'\r') s.push_back(c);
    }
    std::size_t nb = s.size();
    if (nb > 0 && s[nb - 1] == U'\n') --nb;
    const auto piece = [&](std::size_t from, std::size_t to) { return s.substr(from, to - from); };
    // Border 1 frames the whole block: the first line gets its top, the last its bottom.
    unsigned b = border == 1 ? kLeft | kRight | kTop : 0;
    const unsigned b2 = border == 1 ? kLeft | kRight : 0;
    int nl = 1;
    long sep = -1;
    std::size_t i = 0, j = 0;
    double l = 0, ls = 0;
    int ns = 0;
    while (i < nb) {
      const char32_t c = s[i];
      if (c == U'\n') {
        ws = 0;
        cell(cw, ch, piece(j, i), false, b, 2, align, fill);
        ++i;
        sep = -1;
        j = i;
        l = 0;
        ns = 0;
        if (border == 1 && ++nl == 2) b = b2;
        continue;
      }
      if (c == U' ') {
        sep = long(i);
        ls = l;
        ++ns;
      }
      // Summed as the classic writer sums it: the width of the one character in user units,
      // brought back to thousandths of the font size.
      l += current_font->metrics.char_width(c) * font_size / 1000.0 / font_size * 1000.0;
      if (l > wmax) {
        if (sep == -1) {
          if (i == j) ++i;
          ws = 0;
          cell(cw, ch, piece(j, i), false, b, 2, align, fill);
        } else {
          if (align == "J") ws = ns > 1 ? (wmax - ls) / 1000.0 * font_size / (ns - 1) : 0;
          cell(cw, ch, piece(j, std::size_t(sep)), false, b, 2, align, fill);
          i = std::size_t(sep) + 1;
        }
        sep = -1;
        j = i;
        l = 0;
        ns = 0;
        if (border == 1 && ++nl == 2) b = b2;
      } else {
        ++i;
      }
    }
    ws = 0;
    if (border == 1) b |= kBottom;
    cell(cw, ch, piece(j, i), false, b, 2, align, fill);
    x = l_margin;
  }

  // The steps of output(): the document finished by cairo into the temporary file, the widths
  // update appended to it, and the whole copied into place. A print's `progress` is looked at
  // in each (toolkit::PrintStopped: nothing in place).
  void finish_document(toolkit::PrintProgress* progress);
  void append_widths_update(toolkit::PrintProgress* progress);
  void copy_into_place(const std::string& path, toolkit::PrintProgress* progress);
};

PdfWriter::PdfWriter(const std::string& orientation, std::pair<double, double> format_mm)
    : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  const double fw_pt = format_mm.first * d.k;
  const double fh_pt = format_mm.second * d.k;
  const std::string o = change_case(orientation, false);
  if (o == "l" || o == "landscape") {
    d.w_pt = fh_pt;
    d.h_pt = fw_pt;
  } else if (o == "p" || o == "portrait" || o.empty()) {
    d.w_pt = fw_pt;
    d.h_pt = fh_pt;
  } else {
    throw PdfError("Неизвестная ориентация страницы: " + orientation);
  }
  if (!(d.w_pt > 0) || !(d.h_pt > 0) || !std::isfinite(d.w_pt) || !std::isfinite(d.h_pt)) {
    throw PdfError("Неверный размер страницы PDF.");
  }
  d.w = d.w_pt / d.k;
  d.h = d.h_pt / d.k;
  d.page_w_pt = two_decimals(d.w_pt);
  d.page_h_pt = two_decimals(d.h_pt);
  const double margin = 28.35 / d.k;
  set_margins(margin, margin);
  d.c_margin = margin / 10.0;
  d.line_width = 0.567 / d.k;
  set_auto_page_break(true, 2 * margin);
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::add_page() { impl_->add_page(); }

void PdfWriter::add_font(const std::string& family, const std::string& style, const std::string& file) {
  Impl& d = *impl_;
  std::string key = change_case(family, false);
  if (key == "arial") key = "helvetica";
  std::string st = change_case(style, true);
  if (st == "IB") st = "BI";
  key += st;
  if (d.font_keys.count(key)) return;

  auto holder = std::make_unique<FaceHolder>();
  if (!detail::read_whole_file(file, holder->bytes, detail::kMaxFontFile)) {
    throw PdfError("Не удалось открыть файл шрифта " + detail::quoted(file) + ".");
  }
  auto parsed = detail::parse_truetype(holder->bytes);
  if (auto* refusal = std::get_if<detail::TrueTypeRefusal>(&parsed)) {
    throw PdfError("Шрифт " + detail::quoted(file) + " не подходит для PDF: " + refusal->reason + ".");
  }
  {
    const std::lock_guard lock(detail::freetype_mutex());
    if (FT_New_Memory_Face(detail::freetype_library(), reinterpret_cast<const FT_Byte*>(holder->bytes.data()),
                           FT_Long(holder->bytes.size()), 0, &holder->face) != 0) {
      throw PdfError("Шрифт " + detail::quoted(file) + " не подходит для PDF: файл шрифта повреждён.");
    }
  }
  std::unordered_map<std::uint32_t, char32_t> text_of_glyph;
  {
    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(holder->face, &glyph); glyph != 0;
         c = FT_Get_Next_Char(holder->face, c, &glyph)) {
      text_of_glyph.emplace(glyph, char32_t(c));
    }
  }
  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(holder->face, FT_LOAD_NO_HINTING);
  FaceHolder* const raw = holder.get();
  if (cairo_font_face_set_user_data(face, &kFaceKey, raw, release_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    const std::lock_guard lock(detail::freetype_mutex());
    FT_Done_Face(raw->face);
    throw PdfError("Шрифт " + detail::quoted(file) + " не подходит для PDF.");
  }
  holder.release();  // owned by the cairo face from here on
  d.fonts.push_back(std::make_unique<Font>(
      Font{std::move(std::get<detail::TrueTypeMetrics>(parsed)), face, std::move(text_of_glyph)}));
  d.font_keys.emplace(key, d.fonts.back().get());
}

void PdfWriter::set_font(const std::string& family, const std::string& style, double size_pt) {
  Impl& d = *impl_;
  std::string key = change_case(family, false);
  if (key.empty()) key = d.current_family;  // the classic writer keeps the current family
  if (key == "arial") key = "helvetica";
  std::string st = change_case(style, true);
  const auto u = st.find('U');
  d.underline = u != std::string::npos;
  if (d.underline) st.erase(std::remove(st.begin(), st.end(), 'U'), st.end());
  if (st == "IB") st = "BI";
  if (size_pt == 0) size_pt = d.font_size_pt;
  const auto found = d.font_keys.find(key + st);
  if (found == d.font_keys.end()) throw PdfError("Шрифт «" + family + "» не добавлен в документ PDF.");
  d.current_font = found->second;
  d.current_family = key;
  d.font_size_pt = size_pt;
  d.font_size = size_pt / d.k;
}

void PdfWriter::set_text_color(int r, int g, int b) { impl_->text_color = make_color(r, g, b); }
void PdfWriter::set_draw_color(int r, int g, int b) { impl_->draw_color = make_color(r, g, b); }
void PdfWriter::set_line_width(double width_mm) { impl_->line_width = width_mm; }

void PdfWriter::set_margins(double left, double top, double right) {
  Impl& d = *impl_;
  d.l_margin = left;
  d.t_margin = top;
  d.r_margin = right == -1 ? left : right;
}

void PdfWriter::set_auto_page_break(bool automatic, double margin) {
  Impl& d = *impl_;
  d.auto_page_break = automatic;
  d.b_margin = margin;
  d.page_break_trigger = d.h - margin;
}

void PdfWriter::set_x(double x) { impl_->x = x; }
void PdfWriter::set_y(double y) {
  impl_->x = impl_->l_margin;
  impl_->y = y;
}
void PdfWriter::set_xy(double x, double y) {
  set_y(y);
  set_x(x);
}
double PdfWriter::get_x() const { return impl_->x; }
double PdfWriter::get_y() const { return impl_->y; }
double PdfWriter::page_height() const { return impl_->h; }
int PdfWriter::page_count() const { return impl_->page; }

double PdfWriter::get_string_width(const std::string& text) const { return impl_->string_width(decode_utf8(text)); }

void PdfWriter::cell(double w, double h, const std::string& text, int border, int ln, const std::string& align,
                     bool fill) {
  impl_->cell(w, h, decode_utf8(text), border == 1, 0, ln, align, fill);
}

void PdfWriter::multi_cell(double w, double h, const std::string& text, int border, const std::string& align,
                           bool fill) {
  impl_->multi_cell(w, h, decode_utf8(text), border, align, fill);
}

void PdfWriter::line(double x1, double y1, double x2, double y2) {
  Impl& d = *impl_;
  d.require_page();
  cairo_move_to(d.cr.get(), x1 * d.k, d.cairo_y(y1));
  cairo_line_to(d.cr.get(), x2 * d.k, d.cairo_y(y2));
  d.stroke();
}

void PdfWriter::image(const std::string& file, double x, double y, double w, double h) {
  Impl& d = *impl_;
  d.require_page();
  auto found = d.images.find(file);
  if (found == d.images.end()) {
    std::unique_ptr<cairo_surface_t, CairoDeleter> picture(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) {
      throw PdfError("Не удалось прочитать рисунок " + detail::quoted(file) + " (нужен файл PNG).");
    }
    found = d.images.emplace(file, std::move(picture)).first;
  }
  cairo_surface_t* const picture = found->second.get();
  const double pw = cairo_image_surface_get_width(picture);
  const double ph = cairo_image_surface_get_height(picture);
  if (w == 0 && h == 0) {
    w = pw / d.k;
    h = ph / d.k;
  } else if (w == 0) {
    w = h * pw / ph;
  } else if (h == 0) {
    h = w * ph / pw;
  }
  d.flush_text();
  cairo_t* const c = d.cr.get();
  cairo_save(c);
  cairo_translate(c, x * d.k, d.cairo_y(y));
  cairo_scale(c, w * d.k / pw, h * d.k / ph);
  cairo_set_source_surface(c, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_FAST);
  cairo_paint(c);
  cairo_restore(c);
}

void PdfWriter::set_title(const std::string& title) { impl_->title = title; }
void PdfWriter::set_author(const std::string& author) { impl_->author = author; }

void PdfWriter::Impl::finish_document(toolkit::PrintProgress* progress) {
  Impl& d = *this;
  if (d.page == 0) d.add_page();
  if (!d.title.empty()) cairo_pdf_surface_set_metadata(d.surface.get(), CAIRO_PDF_METADATA_TITLE, d.title.c_str());
  if (!d.author.empty()) {
    cairo_pdf_surface_set_metadata(d.surface.get(), CAIRO_PDF_METADATA_AUTHOR, d.author.c_str());
  }
  // The last page is shown here: cairo drops a last page left blank at finish.
  d.flush_text();
  cairo_show_page(d.cr.get());
  d.cr.reset();
  if (progress != nullptr && progress->shows()) {
    // A print finishes the document on a thread of its own and shows its progress meanwhile:
    // cairo, told to stop by a failed write, still runs through the rest of the document
    // (a quarter of a second for a million pages), which the stopped print need not wait for.
    try {
      beside_the_print(
          [surface = d.surface.get()] {
            cairo_surface_finish(surface);
            return std::string();
          },
          *progress, &d.finishing);
    } catch (...) {
      d.sink_state.stopped = true;
      d.closed = true;
      throw;
    }
  } else {
    cairo_surface_finish(d.surface.get());
  }
  const cairo_status_t status = cairo_surface_status(d.surface.get());
  d.closed = true;
  if (status == CAIRO_STATUS_WRITE_ERROR || std::fflush(d.sink.get()) != 0) {
    const int cause = d.sink_state.error != 0 ? d.sink_state.error : errno;
    throw PdfError("Не удалось составить документ PDF во временной папке: " + platform::system_cause(cause) + ".");
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    throw PdfError(std::string("Не удалось составить документ PDF (cairo: ") + cairo_status_to_string(status) + ").");
  }
}

void PdfWriter::Impl::append_widths_update(toolkit::PrintProgress* progress) {
  Impl& d = *this;
  // The finished document, with the widths update appended, stays in the temporary file.
  // It is read through a mapping that lets go of what has been searched: a document of
  // 100,000 pages is some 100 MB, which need not all be in memory at once.
  struct stat info {};
  if (::fstat(::fileno(d.sink.get()), &info) != 0 || info.st_size <= 0) {
    throw PdfError("Не удалось составить документ PDF во временной папке: " + platform::system_cause(errno) + ".");
  }
  const std::size_t size = std::size_t(info.st_size);
  void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, ::fileno(d.sink.get()), 0);
  if (mapped == MAP_FAILED) {
    throw PdfError("Не удалось составить документ PDF во временной папке: " + platform::system_cause(errno) + ".");
  }
  const std::shared_ptr<void> mapping(mapped, [size](void* at) { ::munmap(at, size); });
  const std::string_view bytes(static_cast<const char*>(mapped), size);
  const auto page_size = std::size_t(::sysconf(_SC_PAGESIZE));
  const auto widths = [mapping, bytes, page_size] {
    return detail::rounded_widths_update(bytes, [&](std::size_t from, std::size_t to) {
      const std::size_t first = (from + page_size - 1) / page_size * page_size;
      if (to > first) ::madvise(static_cast<char*>(mapping.get()) + first, to - first, MADV_DONTNEED);
    });
  };
  std::string update;
  try {
    // qpdf reads the whole cross-reference table first, a second and more for a million
    // pages, with no point at which to look at the stop: a print does it on a thread of
    // its own and shows its progress meanwhile.
    update = progress != nullptr && progress->shows() ? beside_the_print(widths, *progress) : widths();
  } catch (const PdfError& error) {
    throw PdfError(std::string("Не удалось составить документ PDF: ") + error.what());
  }
  std::fseek(d.sink.get(), 0, SEEK_END);
  if (std::fwrite(update.data(), 1, update.size(), d.sink.get()) != update.size() || std::fflush(d.sink.get()) != 0) {
    throw PdfError("Не удалось составить документ PDF во временной папке: " + platform::system_cause(errno) + ".");
  }
  d.length = bytes.size() + update.size();
}

void PdfWriter::Impl::copy_into_place(const std::string& path, toolkit::PrintProgress* progress) {
  Impl& d = *this;
  const auto tick = [progress] {
    if (progress != nullptr) progress->tick();
  };
  detail::replace_file(path, [&](const std::string& temp) {
    const std::unique_ptr<std::FILE, CairoDeleter> out(std::fopen(temp.c_str(), "wb"));
    if (!out) throw PdfError(platform::system_cause(errno));
    std::rewind(d.sink.get());
    std::vector<char> buffer(1 << 16);
    std::size_t left = d.length;
    while (left > 0) {
      tick();
      const std::size_t n = std::fread(buffer.data(), 1, std::min(left, buffer.size()), d.sink.get());
      if (n == 0) break;
      if (std::fwrite(buffer.data(), 1, n, out.get()) != n) throw PdfError(platform::system_cause(errno));
      left -= n;
    }
    if (left != 0) throw PdfError("временный файл документа не читается");
    if (std::ferror(d.sink.get())) throw PdfError("временный файл документа не читается");
    if (std::fflush(out.get()) != 0) throw PdfError(platform::system_cause(errno));
  });
}

void PdfWriter::output(const std::string& path, toolkit::PrintProgress* progress) {
  Impl& d = *impl_;
  if (!d.closed) {
    d.finish_document(progress);
    d.append_widths_update(progress);
  }
  if (d.length == 0) throw PdfError("Документ PDF не составлен.");
  d.copy_into_place(path, progress);
}

}  // namespace doc
