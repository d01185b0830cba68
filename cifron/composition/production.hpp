// Cifron's production run without a display: the entries and options of a run as typed, the
// checks with their boxes, and the run that writes the numbers PDF (the preview's
// data/sample_n.pdf, data/Numbers_.pdf for the gluing, or the result pdf/Numbers-F-L.pdf).
//
// The run takes every input once, at its start, from a RunInput that the wiring fills from
// the widgets; what it needs of the preview and output subsystem (the template raster, the
// text-position correction, the gluing) and of the settings (the save after a print) comes
// through RunServices, the boxes and the loading screen through RunUi, the result is opened
// with platform::opener(). It shows its own boxes and never throws: a failure it does not
// foresee is told in an "Ошибка" box (a preview: one console line), with the loading screen
// removed, no partial file written and the earlier result kept.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cifron/composition/composition.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/stored_words.hpp"
#include "toolkit/version.hpp"

namespace toolkit {
class PrintProgress;
}

// The run reaches the window's boxes and busy mark only through these references.
namespace tk {
class Dialogs;
}
namespace toolkit {
class Busy;
}

namespace cifron::composition {

// ---------------------------------------------------------------- texts

// "Инфо" box of a font whose file the writer cannot embed; `font_name` is the run's argument.
std::string font_not_supported_message(const std::string& font_name);
// "Инфо" box of a last number below the first.
inline constexpr const char* kRangeMessage =
    "Внимание! \nКонечный номер должен быть больше или равен начальному номеру. \n"
    "Сейчас он у вас меньше начального номера. Исправьте.";
// "Ошибка" box of a chosen template whose raster data\maket_n.png has gone.
inline constexpr const char* kRasterMissingMessage =
    "Не найден файл с превью квитанции, \nвидимо он был случайно удален.\n\n"
    "Выберите PDF файл макета квитанции занаво,\nзатем снова нажмите кнопку 'Распечатать в PDF'.";
// "Инфо" box of a last number raised to fill whole sheets.
inline constexpr const char* kCountRaisedMessage =
    "Обратите внимание! \nПрограмма автоматически изменила конечный номер \n"
    "на номер кратный кол-ву номеров на одной странице.";
// "Ошибка" box of a result file that exists and cannot be opened for writing; names it by
// the numbers in its name.
std::string result_held_open_message(long long first, long long last);

// The result file of a run as a stored name, as the opener takes it: "pdf\Numbers-F-L.pdf".
std::string result_file_name(long long first, long long last);
// Working files of a run, as stored names in the working folder.
inline constexpr const char* kSampleFile = "data\\sample_n.pdf";
inline constexpr const char* kNumbersFile = "data\\Numbers_.pdf";

// ---------------------------------------------------------------- input

// Everything a run reads, taken from the widgets and program-wide values when it starts:
// entry texts as typed, yes/no options as their words ("да", "нет", or "" before a load).
struct RunInput {
  std::string mode = "print";  // "print" (the result) or "sample" (the preview's first page or sheet)
  // The arguments: the family the font test names, and the TrueType file of the whole run.
  std::string font_name = "Arial";
  std::string font_path = "data\\arial.ttf";
  std::string font_family = "Arial";  // the text of font_name_combobox: the family of the texts
  std::string first_number, end_number, total_digits, font_size;  // digit entries
  std::string number_posX, number_posY;                           // millimetres, decimal texts
  std::string duplicat_vopros;                                    // several copies per sheet
  std::string total_duplicat_onX, total_duplicat_onY;             // copies across and down
  std::string number_copy_vopros;                                 // repeats
  std::string number_copy;                                        // how many times each page or sheet
  std::string seriya_vopros, seriya_name, seriya_posX, seriya_posY;
  std::string page_sizeX, page_sizeY;  // whole millimetres
  std::string type_numeration_vopros = "да";
  std::string group_vopros;
  std::string crop_vopros;
  std::string maket_vopros;                         // the print carries the template (glued under the numbers)
  std::string filename_maket{toolkit::kNotChosen};  // template PDF, or "НЕ ВЫБРАН"
  // The template as the last raster left it: maketXmm (0: no template size) and its exact
  // size in millimetres. A print rasterises the template afresh and uses the new size.
  TemplateSize maket;
  std::string font_color_RGB = "(0, 0, 0)";
  std::string page_orientation;  // "P" or "L", for a console line only
  std::string version = toolkit::kVersion;
};

// ---------------------------------------------------------------- what the run uses

// The gluing of the template sheet under every page of the numbers PDF, with the values of
// the run (the entries are not read again).
struct GluingInput {
  std::filesystem::path numbers_pdf;  // data/Numbers_.pdf, one page per printed sheet
  std::string filename_maket;         // the template PDF as stored
  SheetMm sheet;
  long long nX = 1, nY = 1;  // 1 × 1 for one number per page
  Layout layout = Layout::cells;
  std::filesystem::path result;                // pdf/Numbers-F-L.pdf with the raised last number
  toolkit::PrintProgress* progress = nullptr;  // the print's, ticked as the result is written
};

// What the run calls of the preview and output subsystem and of the settings.
class RunServices {
 public:
  virtual ~RunServices() = default;
  // Rasterises page 1 of the chosen template afresh into data\maket_n.png at kDpi
  // (refresh_maket_img) and returns its size. Throws with the cause in Russian.
  virtual TemplateSize refresh_template_raster() = 0;
  // The amounts (correction_mm_X, correction_mm_Y) taken off every text position, measured
  // on `text` at `font_size` points (correction_coordinate). Throws with the cause.
  virtual PointMm correction(const std::string& font_name, long long font_size, const std::string& text) = 0;
  // Writes input.result from input.numbers_pdf with the template sheet under every page
  // (skleyka_pdf). Throws with the cause; the result is then as it was.
  virtual void glue(const GluingInput& input) = 0;
  // Saves the settings document to file_settings from the widgets, end_number_tf holding
  // `end_number` (raised, where the run raised it). Throws with the cause.
  virtual void save_settings(long long end_number) = 0;
};

// The loading screen while it stands: removed when this is destroyed.
class LoadingShown {
 public:
  virtual ~LoadingShown() = default;
};

// What the run shows.
class RunUi {
 public:
  virtual ~RunUi() = default;
  virtual tk::Dialogs& dialogs() = 0;
  // Shows the loading screen with `text`, drawn before this returns.
  virtual std::unique_ptr<LoadingShown> show_loading(const std::string& text) = 0;
  // The main window processes its pending redraws.
  virtual void redraw() = 0;
  // After page `done` of a print of `total` pages: shows the count now and then. Throws
  // toolkit::PrintStopped once the user stopped the print. Nothing without a window.
  virtual void progress(long long /*done*/, long long /*total*/) {}
  // The same progress for the writing of the files after the last page, which ticks it as it
  // goes; nullptr without a window.
  virtual toolkit::PrintProgress* print_progress() { return nullptr; }
  // The result file is in place: the print can no longer be stopped.
  virtual void result_written() {}
};

// What the program keeps between runs (one per program, in its State): whether a run is under
// way, and the pictures a preview lays under its page, made again only when their inputs
// change.
struct RunMemory {
  bool running = false;
  std::string raster_key;  // data\maket_n.png as last read (path, size, time)
  std::shared_ptr<const doc::Image> raster;
  std::string sheet_key;  // the raster and the sheet, counts and layout of data\makets.png
  std::shared_ptr<const doc::Image> sheet_picture;
};

// The template raster data\maket_n.png as both previews lay it under their page: decoded again
// only when the file changed since `memory` last read it. Throws doc::PdfError when it cannot
// be read.
std::shared_ptr<const doc::Image> template_raster(RunMemory& memory);

// Everything a run works with besides its input.
struct RunContext {
  RunServices& services;
  RunUi& ui;
  toolkit::Busy& busy;  // held for the whole run: hot-key moves wait until it has ended
  RunMemory& memory;
  std::ostream& console;
};

// ---------------------------------------------------------------- result

// A picture the preview lays under page 1 of data\sample_n.pdf, and where: millimetres from
// the page's top-left corner, its height following the picture's proportions.
struct UnderPicture {
  std::shared_ptr<const doc::Image> picture;
  double x_mm = 0, y_mm = 0, width_mm = 0, height_mm = 0;
  // The same rectangle in points, as doc::PdfCanvas::render takes it.
  doc::PicturePlacement placement() const;
};

struct RunResult {
  bool finished = false;  // the PDF was written (and in a print: the end of the run was reached)
  bool nested = false;    // another run was under way: nothing was done
  // The last number when the count was raised to whole sheets: the wiring writes it into
  // end_number_tf (the run has saved the settings with it in a print).
  std::optional<long long> raised_end_number;
  std::filesystem::path file_name;    // the PDF written last (file_name)
  std::optional<UnderPicture> under;  // a preview with a template chosen
};

// The production run (print_pdf) over `input`. Never throws (apart from a lack of memory it
// cannot report); see the header comment.
RunResult print_pdf(const RunInput& input, RunContext& context);

// ---------------------------------------------------------------- checks

// The checked values of a run's entries. A switched-off option is not read: copies per sheet
// off is 1 × 1, repeats off is 1, the series off has no text or position.
struct RunValues {
  long long first_number = 0, end_number = 0, total_digits = 0, font_size = 0;
  double number_posX = 0, number_posY = 0;
  bool duplicat = false;
  long long nX = 1, nY = 1;
  long long number_copy = 1;
  bool seriya = false;
  std::string seriya_name;
  double seriya_posX = 0, seriya_posY = 0;
  SheetMm sheet;
};

// Reads the entries of `input` in the run's order. Throws toolkit::UserError ("Ошибка") naming the
// first field that holds no fitting number: its caption, what it holds, what to type.
RunValues read_run_values(const RunInput& input);

// The pages the result of `values` holds: distinct pages or sheets times the repeats
// (saturated at the largest count); 0 for a last number below the first.
long long run_pages(const RunValues& values);
// "Ошибка" box of a sheet layout whose raised last number would need more than 18 digits.
std::string raised_number_too_long_message(long long end_number, long long cells);
// Throws toolkit::UserError ("Ошибка") before anything is written or changed: a sheet layout that
// would raise the last number beyond 18 digits (print and preview); in a print, a result of
// more than toolkit::kMaxResultPages pages, or one whose estimated size exceeds the free
// space of pdf/ and data/ (the template counted once). Reads the disks' free space only.
void check_job_limits(const RunInput& input, const RunValues& values);

}  // namespace cifron::composition
