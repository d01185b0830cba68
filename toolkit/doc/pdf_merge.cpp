// Page placement with qpdf. A placed page becomes a form XObject made from its content and
// resources, with its crop box as /BBox (which clips it), drawn by "q 1 0 0 1 tx ty cm /Fx
// Do Q". Unlike qpdf's own placeFormXObject nothing is scaled or centred. A page with
// /Rotate is placed turned, as viewers and the preview raster show it: the form's /Matrix
// turns it within its media box (see turn_of), and its boxes are given turned.
#include "toolkit/doc/pdf_merge.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>
#include <tuple>
#include <utility>

#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/page_limits.hpp"
#include "toolkit/doc/pdf_layer_merge.hpp"
#include "toolkit/doc/replace_file.hpp"
#include "toolkit/platform/files.hpp"

namespace doc {

namespace {

using detail::pdf_number;

std::optional<PdfBox> read_box(QPDFObjectHandle box) {
  if (!box.isArray() || box.getArrayNItems() != 4) return std::nullopt;
  double v[4];
  PdfBox out;
  for (int i = 0; i < 4; ++i) {
    auto item = box.getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    v[i] = item.getNumericValue();
    out.written[std::size_t(i)] = item.isInteger() ? std::to_string(item.getIntValue()) : item.getRealValue();
    if (!std::isfinite(v[i])) return std::nullopt;
  }
  out.left = v[0];
  out.bottom = v[1];
  out.right = v[2];
  out.top = v[3];
  return normalised(out);
}

QPDFObjectHandle box_array(double left, double bottom, double right, double top) {
  auto array = QPDFObjectHandle::newArray();
  for (const double v : {left, bottom, right, top}) {
    if (v == std::floor(v) && std::abs(v) < 1e9) {
      array.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(v)));
    } else {
      array.appendItem(QPDFObjectHandle::newReal(v, 6, true));
    }
  }
  return array;
}

// No box edge may lie farther from the origin than the largest page side either, so every
// figure made from a box fits an int.
constexpr double kMaxPagePoints = kMaxPageSidePt;

bool within_page_limit(const PdfBox& box) {
  for (const double v : {box.left, box.bottom, box.right, box.top}) {
    if (std::abs(v) > kMaxPagePoints) return false;
  }
  return std::abs(box.width()) <= kMaxPagePoints && std::abs(box.height()) <= kMaxPagePoints;
}

// A page's /Rotate as 0, 90, 180 or 270 (clockwise); a value that is not a multiple of 90
// is not a rotation viewers apply, and counts as 0.
int rotation_of(QPDFPageObjectHelper page) {
  auto rotate = page.getAttribute("/Rotate", false);
  if (!rotate.isInteger()) return 0;
  const long long degrees = rotate.getIntValue();
  if (degrees % 90 != 0) return 0;
  return int(((degrees % 360) + 360) % 360);
}

// The matrix that turns a page by `rotation` degrees clockwise within its media box
// [l b r t]: turned by 90 or 270 the box becomes [b l t r], turned by 180 it stays [l b r t],
// so that a bleed around the origin stays around the origin. Identity for 0.
std::array<double, 6> turn_of(int rotation, const PdfBox& media) {
  const double l = media.left, b = media.bottom, r = media.right, t = media.top;
  switch (rotation) {
    case 90:
      return {0, -1, 1, 0, 0, l + r};
    case 180:
      return {-1, 0, 0, -1, l + r, b + t};
    case 270:
      return {0, 1, -1, 0, b + t, 0};
    default:
      return {1, 0, 0, 1, 0, 0};
  }
}

// A box mapped by a turn: the corners moved, then ordered again.
PdfBox turned(const PdfBox& box, const std::array<double, 6>& m) {
  const auto x = [&](double px, double py) { return m[0] * px + m[2] * py + m[4]; };
  const auto y = [&](double px, double py) { return m[1] * px + m[3] * py + m[5]; };
  const double x1 = x(box.left, box.bottom), y1 = y(box.left, box.bottom);
  const double x2 = x(box.right, box.top), y2 = y(box.right, box.top);
  PdfBox out;
  out.left = std::min(x1, x2);
  out.right = std::max(x1, x2);
  out.bottom = std::min(y1, y2);
  out.top = std::max(y1, y2);
  const double values[4] = {out.left, out.bottom, out.right, out.top};
  for (std::size_t i = 0; i < 4; ++i) {
    const double v = values[i] == 0 ? 0 : values[i];  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", v);
    out.written[i] = text;
  }
  return out;
}

std::string unreadable(const std::string& path) {
  return "Файл " + detail::quoted(path) + " не читается как PDF: он повреждён или это не PDF.";
}

// The page's content is unpacked only when a result is written, by which time the failure
// could no longer name the file it came from; so it is unpacked once here, before the page is
// placed anywhere.
void check_content(QPDFPageObjectHelper page, const std::string& path) {
  try {
    for (auto& stream : page.getPageContents()) (void)stream.getStreamData(qpdf_dl_generalized);
  } catch (const std::exception&) {
    throw PdfError("Файл " + detail::quoted(path) +
                   " не читается: исходный файл PDF повреждён (содержимое страницы не распаковывается).");
  }
}

// The boxes as the file has them, not turned.
PageBoxes boxes_of(QPDFPageObjectHelper page, const std::string& path) {
  PageBoxes out;
  const auto media = read_box(page.getMediaBox());
  if (!media) throw PdfError("В файле " + detail::quoted(path) + " у страницы нет размеров (MediaBox).");
  out.media = *media;
  // Explicit boxes only: a missing or malformed one falls back to the next larger box.
  const auto crop = read_box(page.getAttribute("/CropBox", false));
  out.crop = crop ? *crop : out.media;
  const auto trim = read_box(page.getAttribute("/TrimBox", false));
  out.trim = trim ? *trim : out.crop;
  for (const PdfBox* box : {&out.media, &out.crop, &out.trim}) {
    if (!within_page_limit(*box)) {
      throw PdfError("Страница файла " + detail::quoted(path) +
                     " слишком велика: сторона листа PDF может быть не больше 5080 мм (14400 пунктов).");
    }
  }
  return out;
}

// Writes a qpdf document to `temp`, with the causes of failure in Russian.
void write_qpdf(QPDF& pdf, const std::string& temp, const std::string& version, toolkit::PrintProgress* progress);

void apply_writer_settings(QPDFWriter& writer, const std::string& version) {
  writer.setPreserveEncryption(false);
  // No object streams: the file is larger (still far below 1 KB a page of a text layer) but
  // written faster, and older printing systems read it.
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.setCompressStreams(true);
  writer.setDecodeLevel(qpdf_dl_none);
  writer.setMinimumPDFVersion(version);
}

void write_qpdf(QPDF& pdf, const std::string& temp, const std::string& version, toolkit::PrintProgress* progress) {
  try {
    QPDFWriter writer(pdf, temp.c_str());
    apply_writer_settings(writer, version);
    // qpdf reports each hundredth of the objects written.
    if (progress != nullptr) {
      writer.registerProgressReporter(
          std::make_shared<QPDFWriter::FunctionProgressReporter>([progress](int) { progress->tick(); }));
    }
    writer.write();
  } catch (const toolkit::PrintStopped&) {
    throw;
  } catch (const QPDFSystemError& error) {
    throw PdfError(platform::system_cause(error.getErrno()));
  } catch (const QPDFExc&) {
    throw PdfError("исходный файл PDF повреждён");
  } catch (const std::exception&) {
    throw PdfError("ошибка при записи PDF");
  }
}

std::string higher_version(const std::string& a, const std::string& b) {
  const auto parts = [](const std::string& v) {
    int major = 1, minor = 3;
    std::sscanf(v.c_str(), "%d.%d", &major, &minor);
    return std::make_pair(major, minor);
  };
  return parts(a) < parts(b) ? b : a;
}

}  // namespace

PdfBox normalised(PdfBox box) {
  if (box.left > box.right) {
    std::swap(box.left, box.right);
    std::swap(box.written[0], box.written[2]);
  }
  if (box.bottom > box.top) {
    std::swap(box.bottom, box.top);
    std::swap(box.written[1], box.written[3]);
  }
  return box;
}

struct PdfSource::Impl {
  std::string path;
  std::string bytes;  // the file's content when it is read from memory
  std::shared_ptr<QPDF> qpdf;
  std::vector<QPDFPageObjectHelper> pages;
  std::map<std::pair<int, PageClip>, QPDFObjectHandle> forms;
  bool inherited_pushed = false;

  QPDFPageObjectHelper page(int index) const {
    if (index < 0 || std::size_t(index) >= pages.size()) {
      throw PdfError("В файле " + detail::quoted(path) + " нет страницы " + std::to_string(index + 1) + ".");
    }
    return pages[std::size_t(index)];
  }

  // The form XObject of a page clipped to `clip`, made once, in this file's own qpdf object
  // space.
  QPDFObjectHandle form(int index, PageClip clip = PageClip::crop_box) {
    auto found = forms.find({index, clip});
    if (found != forms.end()) return found->second;
    try {
      if (!inherited_pushed) {
        QPDFPageDocumentHelper(*qpdf).pushInheritedAttributesToPage();
        inherited_pushed = true;
      }
      auto page_helper = page(index);
      const PageBoxes boxes = boxes_of(page_helper, path);
      check_content(page_helper, path);
      auto made = page_helper.getFormXObjectForPage(false);
      const PdfBox& bbox = clip == PageClip::media_box ? boxes.media : boxes.crop;
      made.getDict().replaceKey("/BBox", box_array(bbox.left, bbox.bottom, bbox.right, bbox.top));
      const int rotation = rotation_of(page_helper);
      if (rotation != 0) {
        auto matrix = QPDFObjectHandle::newArray();
        for (const double v : turn_of(rotation, boxes.media)) {
          if (v == std::floor(v)) {
            matrix.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(v)));
          } else {
            matrix.appendItem(QPDFObjectHandle::newReal(v, 6, true));
          }
        }
        made.getDict().replaceKey("/Matrix", matrix);
      }
      forms.emplace(std::make_pair(index, clip), made);
      return made;
    } catch (const PdfError&) {
      throw;
    } catch (const std::exception&) {
      throw PdfError(unreadable(path));
    }
  }
};

PdfSource::PdfSource(const std::string& path) : impl_(std::make_shared<Impl>()) {
  impl_->path = path;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw PdfError("Файл PDF " + detail::quoted(path) + " не найден.");
  }
  impl_->qpdf = std::make_shared<QPDF>();
  impl_->qpdf->setSuppressWarnings(true);
  impl_->qpdf->setAttemptRecovery(true);
  try {
    // Files up to this size are read whole: qpdf then reads from memory, much faster than
    // through many small seeks and reads of the file.
    constexpr std::uintmax_t kInMemory = 64u << 20;
    if (detail::read_whole_file(path, impl_->bytes, kInMemory)) {
      impl_->qpdf->processMemoryFile(path.c_str(), impl_->bytes.data(), impl_->bytes.size());
    } else {
      impl_->qpdf->processFile(path.c_str());
    }
    impl_->pages = QPDFPageDocumentHelper(*impl_->qpdf).getAllPages();
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) {
      throw PdfError("Файл PDF " + detail::quoted(path) + " защищён паролем, открыть его нельзя.");
    }
    throw PdfError(unreadable(path));
  } catch (const std::exception&) {
    throw PdfError(unreadable(path));
  }
  if (impl_->pages.empty()) throw PdfError("В файле PDF " + detail::quoted(path) + " нет ни одной страницы.");
}

PdfSource::~PdfSource() = default;

const std::string& PdfSource::path() const { return impl_->path; }
int PdfSource::page_count() const { return int(impl_->pages.size()); }

PageBoxes PdfSource::boxes(int page) const {
  try {
    const auto helper = impl_->page(page);
    PageBoxes boxes = boxes_of(helper, impl_->path);
    const int rotation = rotation_of(helper);
    if (rotation == 0) return boxes;
    const auto turn = turn_of(rotation, boxes.media);
    return {turned(boxes.media, turn), turned(boxes.crop, turn), turned(boxes.trim, turn)};
  } catch (const PdfError&) {
    throw;
  } catch (const std::exception&) {
    throw PdfError(unreadable(impl_->path));
  }
}

struct PdfAssembly::Impl {
  QPDF out;
  struct Page {
    QPDFObjectHandle dict;
    std::string content;
  };
  std::vector<Page> pages;
  std::vector<PdfSource> kept;
  std::map<std::tuple<const PdfSource::Impl*, int, PageClip>, std::pair<QPDFObjectHandle, std::string>> placed;
  std::string version = "1.3";
};

PdfAssembly::PdfAssembly() : impl_(std::make_unique<Impl>()) { impl_->out.emptyPDF(); }
PdfAssembly::~PdfAssembly() = default;

int PdfAssembly::add_blank_page(double width_pt, double height_pt) {
  if (!(width_pt > 0) || !(height_pt > 0) || !std::isfinite(width_pt) || !std::isfinite(height_pt)) {
    throw PdfError("Неверный размер листа PDF.");
  }
  auto dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  dict.replaceKey("/MediaBox", box_array(0, 0, width_pt, height_pt));
  auto resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
  dict.replaceKey("/Resources", resources);
  dict = impl_->out.makeIndirectObject(dict);
  QPDFPageDocumentHelper(impl_->out).addPage(QPDFPageObjectHelper(dict), false);
  impl_->pages.push_back({dict, ""});
  return int(impl_->pages.size()) - 1;
}

int PdfAssembly::page_count() const { return int(impl_->pages.size()); }

void PdfAssembly::place_page(int target, const PdfSource& source, int page, double tx, double ty, PageClip clip) {
  Impl& d = *impl_;
  if (target < 0 || std::size_t(target) >= d.pages.size()) throw PdfError("Нет такого листа в документе.");
  const auto key = std::make_tuple(source.impl_.get(), page, clip);
  auto found = d.placed.find(key);
  if (found == d.placed.end()) {
    QPDFObjectHandle copy;
    try {
      copy = d.out.copyForeignObject(source.impl_->form(page, clip));
    } catch (const PdfError&) {
      throw;
    } catch (const std::exception&) {
      throw PdfError(unreadable(source.path()));
    }
    const std::string name = "/Fx" + std::to_string(d.placed.size());
    found = d.placed.emplace(key, std::make_pair(copy, name)).first;
    d.kept.push_back(source);
    d.version = higher_version(d.version, source.impl_->qpdf->getPDFVersion());
  }
  auto& target_page = d.pages[std::size_t(target)];
  target_page.dict.getKey("/Resources").getKey("/XObject").replaceKey(found->second.second, found->second.first);
  target_page.content +=
      "q 1 0 0 1 " + pdf_number(tx) + " " + pdf_number(ty) + " cm " + found->second.second + " Do Q\n";
}

void PdfAssembly::write(const std::string& path, toolkit::PrintProgress* progress) {
  Impl& d = *impl_;
  if (d.pages.empty()) throw PdfError("В документе нет ни одного листа.");
  for (auto& page : d.pages) page.dict.replaceKey("/Contents", QPDFObjectHandle::newStream(&d.out, page.content));
  detail::replace_file(path, [&](const std::string& temp) { write_qpdf(d.out, temp, d.version, progress); });
}

void merge_under_template(const std::string& pages_pdf, const PdfSource& template_pdf, int template_page,
                          double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                          toolkit::PrintProgress* progress) {
  if (!(sheet_width_pt > 0) || !(sheet_height_pt > 0) || !std::isfinite(sheet_width_pt) ||
      !std::isfinite(sheet_height_pt) || !std::isfinite(tx) || !std::isfinite(ty)) {
    throw PdfError("Неверный размер листа PDF.");
  }
  QPDFObjectHandle template_form;
  try {
    template_form = template_pdf.impl_->form(template_page);
  } catch (const PdfError&) {
    throw;
  } catch (const std::exception&) {
    throw PdfError(unreadable(template_pdf.path()));
  }
  // A page file of the writer's plain form is merged object by object, without holding its
  // pages; any other goes through qpdf whole.
  if (detail::merge_plain_layer(pages_pdf, template_form, template_pdf.impl_->qpdf->getPDFVersion(), sheet_width_pt,
                                sheet_height_pt, tx, ty, out, progress)) {
    return;
  }
  PdfSource pages(pages_pdf);
  QPDF& a = *pages.impl_->qpdf;
  try {
    const auto form = a.copyForeignObject(template_pdf.impl_->form(template_page));
    QPDFPageDocumentHelper(a).pushInheritedAttributesToPage();
    const auto suffix = QPDFObjectHandle::newStream(&a, "\nQ\n");
    const auto sheet = box_array(0, 0, sheet_width_pt, sheet_height_pt);
    // The opening of every page: the template, then the clip of the page's own content.
    // Pages of equal crop boxes share one such stream.
    std::map<std::string, QPDFObjectHandle> openings;
    for (auto& page : pages.impl_->pages) {
      if (progress != nullptr) progress->tick();
      auto dict = page.getObjectHandle();
      const PdfBox crop = boxes_of(page, pages_pdf).crop;
      auto resources = dict.getKey("/Resources");
      if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Resources", resources);
      }
      auto xobjects = resources.getKey("/XObject");
      if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
      }
      std::string name;
      for (int n = 0;; ++n) {
        name = "/Tpl" + std::to_string(n);
        if (!xobjects.hasKey(name)) {
          xobjects.replaceKey(name, form);
          break;
        }
        auto existing = xobjects.getKey(name);
        if (existing.isIndirect() && existing.getObjGen() == form.getObjGen()) break;
      }
      const std::string clip = pdf_number(crop.left) + " " + pdf_number(crop.bottom) + " " + pdf_number(crop.width()) +
                               " " + pdf_number(crop.height()) + " re W n\n";
      auto& opening = openings[name + " " + clip];
      if (!opening.isInitialized()) {
        opening = QPDFObjectHandle::newStream(
            &a, "q 1 0 0 1 " + pdf_number(tx) + " " + pdf_number(ty) + " cm " + name + " Do Q\nq " + clip);
      }
      auto contents = QPDFObjectHandle::newArray();
      contents.appendItem(opening);
      auto old = dict.getKey("/Contents");
      if (old.isArray()) {
        for (int i = 0; i < old.getArrayNItems(); ++i) contents.appendItem(old.getArrayItem(i));
      } else if (old.isStream()) {
        contents.appendItem(old);
      }
      contents.appendItem(suffix);
      dict.replaceKey("/Contents", contents);
      dict.replaceKey("/MediaBox", sheet);
      for (const char* key : {"/CropBox", "/TrimBox", "/BleedBox", "/ArtBox", "/Rotate"}) dict.removeKey(key);
    }
  } catch (const PdfError&) {
    throw;
  } catch (const toolkit::PrintStopped&) {
    throw;
  } catch (const std::exception&) {
    throw PdfError(unreadable(pages_pdf));
  }
  const std::string version = higher_version(a.getPDFVersion(), template_pdf.impl_->qpdf->getPDFVersion());
  detail::replace_file(out, [&](const std::string& temp) { write_qpdf(a, temp, version, progress); });
}

void merge_under_template(const std::string& pages_pdf, const std::string& template_pdf, int template_page,
                          double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                          toolkit::PrintProgress* progress) {
  merge_under_template(pages_pdf, PdfSource(template_pdf), template_page, sheet_width_pt, sheet_height_pt, tx, ty, out,
                       progress);
}

}  // namespace doc
