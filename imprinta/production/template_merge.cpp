// The template merge: every text page laid over page 1 of the template, the template centred on
// a blank sheet of the chosen size.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

// This code uses no PointerHolder; the define silences qpdf's transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "imprinta/production/production.hpp"
#include "toolkit/tk/tk.hpp"

namespace imprinta {
namespace {

std::string quoted(const std::filesystem::path& path) { return "«" + path.string() + "»"; }

// Millimetres to whole points as the sheet is sized: W / 10 * 72 / 2.54, truncated.
int sheet_points(int mm) { return static_cast<int>(std::trunc(static_cast<double>(mm) / 10.0 * 72.0 / 2.54)); }

// Reads a PDF leniently (correctable defects are repaired); throws UserError naming `what`.
void open_pdf(QPDF& pdf, const std::filesystem::path& path, const std::string& what) {
  pdf.setSuppressWarnings(true);
  pdf.setAttemptRecovery(true);
  try {
    pdf.processFile(path.c_str());
  } catch (const std::exception& error) {
    throw tk::UserError("Не удалось прочитать " + what + " " + quoted(path) + " как PDF: " + error.what());
  }
}

// The page as a form XObject clipped to its crop box; /Rotate is not applied.
QPDFObjectHandle page_form(QPDFPageObjectHelper page) {
  QPDFObjectHandle form = page.getFormXObjectForPage(false);
  form.getDict().replaceKey("/BBox", page.getCropBox(false, false).shallowCopy());
  return form;
}

// Creates an empty, not yet used file beside `path` (same folder, so a rename replaces `path` at
// once) with the permissions a new file gets; returns its name.
std::string unique_temp_beside(const std::filesystem::path& path) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string hidden(1, '.');
    hidden.append(path.filename().string()).append(1, '.').append(std::to_string(::getpid()));
    hidden.append(1, '.').append(std::to_string(random())).append(".tmp");
    const std::string name = (path.parent_path() / hidden).string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return name;
    }
    if (errno != EEXIST) break;
  }
  throw tk::UserError("Не удалось записать файл " + quoted(path) + ": папка недоступна для записи.");
}

// The merge proper. The text layer's pages become the sheets in place: each gets the sheet's
// size, the shared template form drawn first, moved by (tabX, tabY), and its own content
// after it, clipped to the text page's crop box. The text content streams pass through
// untouched. The result is written beside `result` and renamed into place.
void merge_onto_template(QPDF& maket, QPDF& layer, const std::filesystem::path& result, const SheetPlacement& place) {
  QPDFObjectHandle template_form =
      layer.copyForeignObject(page_form(QPDFPageDocumentHelper(maket).getAllPages().front()));
  const std::string template_name = "/ImprintaMaket";
  const std::string under = "q 1 0 0 1 " + std::to_string(place.tabX) + " " + std::to_string(place.tabY) + " cm " +
                            template_name + " Do Q\nq\n";
  QPDFObjectHandle sheet_box =
      QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, place.sheet_width, place.sheet_height));
  // The streams around each page's content are the same for every page of one crop box, so
  // they are made once and shared.
  std::map<std::string, QPDFObjectHandle> before_streams;
  QPDFObjectHandle after = QPDFObjectHandle::newStream(&layer, "\nQ\n");
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(layer).getAllPages()) {
    const QPDFObjectHandle::Rectangle clip = page.getCropBox(false, false).getArrayAsRectangle();
    const std::string clip_path = std::to_string(clip.llx) + " " + std::to_string(clip.lly) + " " +
                                  std::to_string(clip.urx - clip.llx) + " " + std::to_string(clip.ury - clip.lly) +
                                  " re W n\n";
    auto [before, added] = before_streams.try_emplace(clip_path);
    if (added) before->second = QPDFObjectHandle::newStream(&layer, under + clip_path);
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    if (!resources.isDictionary()) {
      resources = QPDFObjectHandle::newDictionary();
      page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
      xobjects = QPDFObjectHandle::newDictionary();
      resources.replaceKey("/XObject", xobjects);
    }
    xobjects.replaceKey(template_name, template_form);
    page.addPageContents(before->second, true);
    page.addPageContents(after, false);
    QPDFObjectHandle dict = page.getObjectHandle();
    for (const char* key : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox", "/Rotate"}) dict.removeKey(key);
    dict.replaceKey("/MediaBox", sheet_box.shallowCopy());
  }

  const std::string temp = unique_temp_beside(result);
  try {
    QPDFWriter writer(layer, temp.c_str());
    writer.setStaticID(false);
    writer.write();
  } catch (const std::exception& error) {
    ::unlink(temp.c_str());
    throw tk::UserError("Не удалось записать файл " + quoted(result) + ": " + error.what());
  }
  std::error_code error;
  std::filesystem::rename(temp, result, error);
  if (error) {
    ::unlink(temp.c_str());
    throw tk::UserError("Не удалось записать файл " + quoted(result) + ": " + error.message());
  }
}

}  // namespace

SheetPlacement template_placement(int width_mm, int height_mm, double template_right, double template_top) {
  SheetPlacement place;
  place.sheet_width = sheet_points(width_mm);
  place.sheet_height = sheet_points(height_mm);
  place.tabX = static_cast<int>(std::trunc((place.sheet_width - template_right) / 2.0));
  place.tabY = static_cast<int>(std::trunc((place.sheet_height - template_top) / 2.0));
  return place;
}

void skleyka_pdf(const std::filesystem::path& template_pdf, const std::filesystem::path& text_layer,
                 const std::filesystem::path& result, int width_mm, int height_mm) {
  QPDF maket;
  open_pdf(maket, template_pdf, "файл макета");
  QPDF layer;
  open_pdf(layer, text_layer, "промежуточный файл");
  SheetPlacement place;
  try {
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(maket).getAllPages();
    if (pages.empty()) throw tk::UserError("В файле макета " + quoted(template_pdf) + " нет ни одной страницы.");
    QPDFObjectHandle box = QPDFPageObjectHelper(pages.front()).getMediaBox();
    if (!box.isRectangle()) throw tk::UserError("У первой страницы макета " + quoted(template_pdf) + " нет размера.");
    const QPDFObjectHandle::Rectangle media = box.getArrayAsRectangle();
    // The media box's right and top edges stand for the page's size; its corner is taken as 0,
    // 0.
    place = template_placement(width_mm, height_mm, media.urx, media.ury);
  } catch (const tk::UserError&) {
    throw;
  } catch (const std::exception& error) {
    throw tk::UserError("Не удалось прочитать файл макета " + quoted(template_pdf) + " как PDF: " + error.what());
  }
  try {
    merge_onto_template(maket, layer, result, place);
  } catch (const tk::UserError&) {
    throw;
  } catch (const std::exception& error) {
    throw tk::UserError("Не удалось наложить страницы на макет " + quoted(template_pdf) + ": " + error.what());
  }
}

}  // namespace imprinta
