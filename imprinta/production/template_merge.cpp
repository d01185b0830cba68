// The template merge: every text page laid over page 1 of the template, the template centred on
// a blank sheet of the chosen size.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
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

// The merge proper: each sheet draws the shared template form moved by (tabX, tabY), then the
// text page's form in place. The result is written beside `result` and renamed into place.
void merge_onto_template(QPDF& maket, QPDF& layer, const std::filesystem::path& result, const SheetPlacement& place) {
  QPDF out;
  out.emptyPDF();
  QPDFObjectHandle template_form =
      out.copyForeignObject(page_form(QPDFPageDocumentHelper(maket).getAllPages().front()));
  const std::string content =
      "q 1 0 0 1 " + std::to_string(place.tabX) + " " + std::to_string(place.tabY) + " cm /Fx1 Do Q\nq /Fx2 Do Q\n";
  QPDFPageDocumentHelper result_pages(out);
  for (QPDFPageObjectHelper& text_page : QPDFPageDocumentHelper(layer).getAllPages()) {
    QPDFObjectHandle text_form = out.copyForeignObject(page_form(text_page));
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Fx1", template_form);
    xobjects.replaceKey("/Fx2", text_form);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    QPDFObjectHandle sheet = QPDFObjectHandle::newDictionary();
    sheet.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    sheet.replaceKey("/MediaBox", QPDFObjectHandle::newArray(
                                      QPDFObjectHandle::Rectangle(0, 0, place.sheet_width, place.sheet_height)));
    sheet.replaceKey("/Resources", resources);
    sheet.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
    result_pages.addPage(QPDFPageObjectHelper(out.makeIndirectObject(sheet)), false);
  }

  const std::string temp = unique_temp_beside(result);
  try {
    QPDFWriter writer(out, temp.c_str());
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
