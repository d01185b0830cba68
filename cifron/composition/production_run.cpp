// The production run: the checks in their order, the writer set-up, one number per page or
// sheets of several numbers, and the output step with the end of a print.
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "cifron/composition/entry_reading.hpp"
#include "cifron/composition/production.hpp"
#include "toolkit/base/busy.hpp"
#include "toolkit/base/dialogs.hpp"
#include "toolkit/base/print_progress.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/doc/truetype.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"

namespace cifron::composition {

namespace {

namespace fs = std::filesystem;

using toolkit::kNotChosen;
constexpr const char* kYes = "да";
constexpr double kPtPerMm = 72.0 / 25.4;

// The colour as colour_parts reads it; the run's box tells an empty colour from an unread one.
void text_colour(const std::string& value, int rgb[3]) {
  const std::optional<std::array<int, 3>> parts = colour_parts(value);
  if (!parts) {
    throw toolkit::UserError("Цвет номеров " +
                             (value.empty() ? std::string("не указан") : "«" + value + "» не прочитан") +
                             ": нужны три числа от 0 до 255, например (0, 0, 0). Выберите цвет заново.");
  }
  for (std::size_t c = 0; c < 3; ++c) rgb[c] = (*parts)[c];
}

// ---------------------------------------------------------------- the preview's pictures

// One number per page: the raster at the template offset, as wide as the template.
UnderPicture template_picture(RunMemory& memory, const SheetMm& sheet, const TemplateSize& maket) {
  UnderPicture under;
  under.picture = template_raster(memory);
  const PointMm offset = template_offset(sheet, maket);
  under.x_mm = offset.x;
  under.y_mm = offset.y;
  under.width_mm = maket.maketXmm != 0 ? maket.width_mm : under.picture->width() * 25.4 / kDpi;
  under.height_mm = under.width_mm * under.picture->height() / under.picture->width();
  return under;
}

// Sheets: the picture of the sheet of copies at (0, 0), as wide as the sheet; data\makets.png
// is written again only when the raster, the sheet, the counts or the layout changed.
UnderPicture sheet_picture(RunMemory& memory, const RunValues& v, Layout layout, std::ostream& console) {
  const std::shared_ptr<const doc::Image> copy = template_raster(memory);
  const std::string key = memory.raster_key + "|" + std::to_string(v.sheet.width) + "x" +
                          std::to_string(v.sheet.height) + "|" + std::to_string(v.nX) + "x" + std::to_string(v.nY) +
                          (layout == Layout::grouped ? "|grouped" : "|cells");
  const fs::path file = platform::resolve(kSheetImageFile);
  if (!memory.sheet_picture || key != memory.sheet_key || !fs::is_regular_file(file)) {
    memory.sheet_picture.reset();
    memory.sheet_key.clear();
    auto picture = std::make_shared<const doc::Image>(sheet_image(*copy, v.sheet, v.nX, v.nY, layout, &console));
    picture->save_png(file.string());
    memory.sheet_picture = std::move(picture);
    memory.sheet_key = key;
  }
  UnderPicture under;
  under.picture = memory.sheet_picture;
  under.width_mm = v.sheet.width;
  under.height_mm = under.width_mm * under.picture->height() / under.picture->width();
  return under;
}

// The numbers' pages of a run: one number per page, or sheets of copies in the order and layout
// the options give, each text less the correction; a preview stops after its first page or sheet.
// A print tells `ui` its progress before each page.
class NumberPages {
 public:
  NumberPages(const RunInput& input, const RunValues& values, const TemplateSize& maket, PointMm correction,
              bool sample, RunUi& ui, std::ostream& console)
      : in_(input), v_(values), maket_(maket), correction_(correction), sample_(sample), ui_(ui), console_(console) {}

  void one_per_page(doc::PdfWriter& pdf, const std::vector<CropMark>& marks) {
    const PointMm offset = template_offset(v_.sheet, maket_);
    const long long total = (v_.end_number - v_.first_number + 1) * v_.number_copy;
    long long done = 0;
    for (long long n = v_.first_number; n <= v_.end_number; ++n) {
      const std::string number = number_text(n, v_.total_digits);
      for (long long k = 0; k < v_.number_copy; ++k) {
        if (!sample_) ui_.progress(done++, total);
        start_page(pdf);
        text_cell(pdf, number, v_.number_posX + offset.x, v_.number_posY + offset.y);
        if (v_.seriya) text_cell(pdf, v_.seriya_name, v_.seriya_posX + offset.x, v_.seriya_posY + offset.y);
        if (!marks.empty()) draw_crop_marks(pdf, marks);
      }
      if (sample_) break;  // the preview holds the first number's pages
    }
  }

  void sheets(doc::PdfWriter& pdf, const std::vector<CropMark>& marks, const CountStep& count) {
    const Layout layout = layout_of(in_.group_vopros);
    const NumberOrder order = order_of(in_.type_numeration_vopros);
    const long long P = v_.nX * v_.nY, G = count.number_group;
    // The positions were read once: every cell's points are the same on every sheet.
    std::vector<PointMm> number_points, series_points;
    for (long long r = 1; r <= v_.nY; ++r)
      for (long long c = 1; c <= v_.nX; ++c) {
        number_points.push_back(
            text_point(layout, v_.sheet, maket_, v_.nX, v_.nY, c, r, v_.number_posX, v_.number_posY));
        if (v_.seriya)
          series_points.push_back(
              text_point(layout, v_.sheet, maket_, v_.nX, v_.nY, c, r, v_.seriya_posX, v_.seriya_posY));
      }
    const long long total = G * v_.number_copy;
    long long done = 0;
    for (long long d = 0; d < G; ++d) {
      for (long long k = 0; k < v_.number_copy; ++k) {
        if (!sample_) ui_.progress(done++, total);
        start_page(pdf);
        // Without the series each cell says its number on the console, on the first sheet only:
        // a line per cell would slow a run of many sheets.
        const bool cell_lines = !v_.seriya && d == 0 && k == 0;
        std::string lines;
        for (long long p = 0; p < P; ++p) {
          const std::size_t cell = static_cast<std::size_t>(p);
          const std::string number = number_text(cell_number(order, v_.first_number, G, P, d, p), v_.total_digits);
          text_cell(pdf, number, number_points[cell].x, number_points[cell].y);
          if (v_.seriya) text_cell(pdf, v_.seriya_name, series_points[cell].x, series_points[cell].y);
          if (cell_lines) lines += number + " номер в момент записи\n";
        }
        if (cell_lines) console_ << lines << std::flush;
        if (!marks.empty()) draw_crop_marks(pdf, marks);
        if (sample_) return;  // the preview holds the first sheet
      }
    }
  }

 private:
  const RunInput& in_;
  const RunValues& v_;
  const TemplateSize& maket_;
  const PointMm correction_;
  const bool sample_;
  RunUi& ui_;
  std::ostream& console_;

  void text_cell(doc::PdfWriter& pdf, const std::string& text, double x, double y) {
    pdf.set_xy(x - correction_.x, y - correction_.y);
    pdf.cell(0, 0, text, 0, 1, "B");
  }

  void start_page(doc::PdfWriter& pdf) {
    pdf.add_page();
    pdf.set_font(in_.font_family, "", static_cast<double>(v_.font_size));
  }
};

class Run {
 public:
  Run(const RunInput& input, RunContext& context, RunResult& result)
      : in_(input), cx_(context), out_(result), sample_(input.mode == "sample") {}

  void go() {
    try {
      steps();
    } catch (const toolkit::PrintStopped&) {
      stopped();
    } catch (const toolkit::UserError& error) {
      fail(error.title, error.what());
    } catch (const std::exception& error) {
      fail("Ошибка", std::string("Не удалось создать PDF: ") + error.what());
    }
  }

 private:
  const RunInput& in_;
  RunContext& cx_;
  RunResult& out_;
  const bool sample_;
  std::unique_ptr<LoadingShown> screen_;
  RunValues v_;
  TemplateSize maket_;
  bool chosen_ = false;
  long long end_ = 0;  // the last number, raised to whole sheets
  std::optional<CountStep> count_;
  PointMm correction_;
  std::unique_ptr<doc::PdfWriter> document_;

  tk::Dialogs& dialogs() { return cx_.ui.dialogs(); }
  std::ostream& console() { return cx_.console; }

  // The loading screen goes before the box; a preview tells only the console.
  void fail(const std::string& title, const std::string& message) {
    screen_.reset();
    if (sample_) {
      console() << "Превью не обновлено: " << message << std::endl;
      return;
    }
    console() << message << std::endl;
    try {
      dialogs().error(title, message);
    } catch (const std::exception& error) {
      // A box that cannot be shown leaves the console line; the run still ends quietly.
      console() << error.what() << std::endl;
    }
  }

  // Nothing of the print stays: no partial file, the entries as they were, no settings saved.
  void stopped() {
    std::error_code ignored;
    if (in_.maket_vopros == kYes) fs::remove(platform::resolve(kNumbersFile), ignored);
    out_ = RunResult{};
    screen_.reset();
    console() << toolkit::kPrintStoppedMessage << std::endl;
    try {
      dialogs().info("Инфо", toolkit::kPrintStoppedMessage);
    } catch (const std::exception& error) {
      console() << error.what() << std::endl;
    }
  }

  // The phases of a run; each check ends the run after the box that names what failed.
  void steps() {
    if (!inputs_accepted()) return;
    prepare();
    if (!ready_to_write()) return;
    if (sample_ && chosen_) {
      out_.under = v_.duplicat ? sheet_picture(cx_.memory, v_, layout_of(in_.group_vopros), console())
                               : template_picture(cx_.memory, v_.sheet, maket_);
    }
    compose();
  }

  // The mode, the font file, the entries and the template choice, before anything is written
  // or shown.
  bool inputs_accepted() {
    if (!sample_ && in_.mode != "print") throw std::invalid_argument("print_pdf: mode must be sample or print");
    console() << in_.mode << '\n' << in_.font_name << ' ' << in_.font_path << std::endl;

    // Every run tests the font file itself: a family the previous document holds says
    // nothing about the file chosen now.
    if (!doc::check_truetype(platform::resolve(in_.font_path).string()).usable) {
      dialogs().info("Инфо", font_not_supported_message(in_.font_name));
      return false;
    }
    v_ = read_run_values(in_);
    check_job_limits(in_, v_);
    console() << in_.type_numeration_vopros << '\n' << "Ориентация страницы: " << in_.page_orientation << std::endl;

    chosen_ = in_.filename_maket != kNotChosen;
    if (in_.maket_vopros == kYes && !chosen_) {
      dialogs().error("Ошибка", toolkit::kNoTemplateMessage);
      cx_.ui.redraw();
      return false;
    }
    return true;
  }

  // The working folder, and for a print its loading screen and the template raster made afresh.
  void prepare() {
    try {
      platform::ensure_dirs();  // before anything is written there, the template raster included
    } catch (const std::runtime_error& error) {
      throw toolkit::UserError(error.what());  // names the folder and the cause
    }
    maket_ = in_.maket;
    if (!sample_) {
      screen_ = cx_.ui.show_loading(toolkit::kPrintLoadingText);
      cx_.ui.redraw();
      if (chosen_) maket_ = cx_.services.refresh_template_raster();
    }
  }

  // The raised count, and what writing needs: a result file that can be written, the template
  // raster, a range that runs upwards.
  bool ready_to_write() {
    // The count is raised before the result is named: the result carries the raised number.
    end_ = v_.end_number;
    if (v_.duplicat && v_.end_number >= v_.first_number) {
      count_ = count_step(v_.first_number, v_.end_number, v_.nX, v_.nY);
      end_ = count_->end_number;
    }
    if (!sample_ && toolkit::result_file_blocked(result_path())) {
      screen_.reset();
      dialogs().error("Ошибка", result_held_open_message(v_.first_number, end_));
      return false;
    }
    if (chosen_) {
      if (!fs::is_regular_file(platform::resolve(kTemplateRasterFile))) {
        screen_.reset();
        dialogs().error("Ошибка", kRasterMissingMessage);
        return false;
      }
      console() << "Файл maket_n.png найден!" << std::endl;
    }
    if (v_.end_number < v_.first_number) {
      screen_.reset();
      dialogs().info("Инфо", kRangeMessage);
      return false;
    }
    return true;
  }

  fs::path result_path() const { return platform::resolve(result_file_name(v_.first_number, end_)); }

  // ------------------------------------------------------------ the document

  void compose() {
    correction_ = cx_.services.correction(in_.font_family, v_.font_size, "000001");
    // Held by the run, not by this frame: a stopped print's document of many pages takes a few
    // tenths of a second to drop, which then follow the box instead of holding it up.
    document_ = std::make_unique<doc::PdfWriter>(
        "P", std::pair<double, double>{static_cast<double>(v_.sheet.width), static_cast<double>(v_.sheet.height)});
    doc::PdfWriter& pdf = *document_;
    pdf.set_auto_page_break(false, 0);
    int rgb[3];
    text_colour(in_.font_color_RGB, rgb);
    pdf.set_text_color(rgb[0], rgb[1], rgb[2]);
    console() << "Название: " << in_.font_family << "\nПуть: " << in_.font_path << std::endl;
    pdf.add_font(in_.font_family, "", platform::resolve(in_.font_path).string());
    pdf.set_title("Cifron v." + in_.version);
    pdf.set_author(toolkit::kDocumentAuthor);
    pdf.set_margins(-1, -1, 0);

    // The marks frame one block of copies: over several copies in cells they would stand in the
    // wrong places, whatever the check box was left at while the counts were being typed.
    const bool marks_fit = crop_marks_available(chosen_, in_.duplicat_vopros, v_.nX, v_.nY, in_.group_vopros);
    const std::vector<CropMark> marks =
        in_.crop_vopros == kYes && marks_fit ? crop_segments(v_.sheet, maket_, v_.nX, v_.nY) : std::vector<CropMark>();
    const char* variant = v_.duplicat
                              ? (v_.seriya ? "Работает 7 или 8 вариант печати" : "Работает 5 или 6 вариант печати")
                              : (v_.seriya ? "Работает 3 или 4 вариант печати" : "Работает 1 или 2 вариант печати");
    console() << variant << std::endl;
    NumberPages pages(in_, v_, maket_, correction_, sample_, cx_.ui, console());
    if (v_.duplicat) {
      if (count_->raised) {
        dialogs().info("Инфо", kCountRaisedMessage);
        out_.raised_end_number = end_;
      }
      pages.sheets(pdf, marks, *count_);
    } else {
      pages.one_per_page(pdf, marks);
    }
    output(pdf);
  }

  // ------------------------------------------------------------ output and the end

  void output(doc::PdfWriter& pdf) {
    // The sheet layout with the series tells its mode, its template option and its result.
    const bool told = v_.duplicat && v_.seriya;
    if (told) console() << in_.mode << std::endl;
    if (sample_) {
      console() << "Создан превью" << std::endl;
      out_.file_name = platform::resolve(kSampleFile);
      pdf.output(out_.file_name.string());
      out_.finished = true;
      return;
    }
    const fs::path result = result_path();
    if (told) console() << in_.maket_vopros << std::endl;
    toolkit::PrintProgress* const progress = cx_.ui.print_progress();
    if (in_.maket_vopros == kYes) {
      out_.file_name = platform::resolve(kNumbersFile);
      pdf.output(out_.file_name.string(), progress);
      cx_.services.glue(
          {out_.file_name, in_.filename_maket, v_.sheet, v_.nX, v_.nY, layout_of(in_.group_vopros), result, progress});
    } else {
      pdf.output(result.string(), progress);
    }
    cx_.ui.result_written();
    out_.file_name = result;
    if (told) console() << result_file_name(v_.first_number, end_) << std::endl;
    end_of_print();
  }

  void end_of_print() {
    dialogs().info("Инфо", toolkit::kPrintDoneMessage);
    if (!platform::opener().open(result_file_name(v_.first_number, end_)))
      dialogs().info("Инфо", toolkit::no_pdf_viewer_message(out_.file_name));
    try {
      cx_.services.save_settings(end_);
    } catch (const std::exception& error) {
      // The result is written; only the settings document is behind.
      dialogs().error("Ошибка", toolkit::kSettingsNotSavedMessage + std::string(error.what()));
    }
    if (in_.maket_vopros == kYes) {
      std::error_code error;
      fs::remove(platform::resolve(kSheetImageFile), error);
      if (error) console() << "Не удалось удалить makets.png: " << error.message() << std::endl;
      cx_.memory.sheet_key.clear();
    }
    out_.finished = true;
    screen_.reset();
  }
};

}  // namespace

std::shared_ptr<const doc::Image> template_raster(RunMemory& memory) {
  const fs::path file = platform::resolve(kTemplateRasterFile);
  const std::string stamp = platform::file_stamp(file);
  if (!memory.raster || stamp.empty() || stamp != memory.raster_key) {
    // The old picture goes before the new one is decoded: both together may not fit.
    memory.raster.reset();
    memory.raster_key.clear();
    memory.raster = std::make_shared<const doc::Image>(doc::Image::load_png(file.string()));
    memory.raster_key = stamp;
  }
  return memory.raster;
}

doc::PicturePlacement UnderPicture::placement() const {
  return {x_mm * kPtPerMm, y_mm * kPtPerMm, width_mm * kPtPerMm, height_mm * kPtPerMm};
}

RunResult print_pdf(const RunInput& input, RunContext& context) {
  RunResult result;
  if (context.memory.running) {
    // A box of the run under way lets events through; a second run there would write
    // the same files under it.
    context.console << "Печать уже идет: повторный запуск пропущен" << std::endl;
    result.nested = true;
    return result;
  }
  context.memory.running = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{context.memory.running};
  const toolkit::BusyGuard busy(context.busy);
  Run(input, context, result).go();
  return result;
}

}  // namespace cifron::composition
