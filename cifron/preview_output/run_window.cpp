// The production run wired to the window, beside the print button that calls it: the input
// read from the widgets, the services of the program, and what the run leaves written back
// into the window.
#include "cifron/preview_output/run_window.hpp"

#include <exception>
#include <string>

#include "cifron/preview_output/assembly.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "cifron/settings/window_handlers.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace cifron::preview_output {

using composition::GluingInput;
using composition::kDpi;
using composition::kMmPerPt;
using composition::PointMm;
using composition::RunContext;
using composition::RunInput;
using composition::RunResult;
using composition::RunServices;
using composition::TemplateSize;

namespace {

// Page 1's boxes: the media box, bleed included, by which the copies are laid, and the trim box
// inside it, where the crop marks stand.
doc::PageBoxes template_boxes(const std::string& filename_maket) {
  return doc::PdfSource(platform::resolve(filename_maket).string()).boxes(0);
}

class WindowServices : public RunServices {
 public:
  explicit WindowServices(State& state) : state_(state) {}

  // Page 1, the page the gluing lays under the numbers, made afresh into data\maket_n.png;
  // the composition lays its copies by the media box's exact size.
  TemplateSize refresh_template_raster() override {
    try {
      refresh_maket_img(state_, kDpi);
    } catch (const toolkit::UserError& error) {
      throw toolkit::UserError(error.title,
                               std::string("Не удалось подготовить макет квитанции к печати.\n") + error.what());
    }
    return {state_.maketXmm, state_.maket_width_mm, state_.maket_height_mm, state_.maket_trim};
  }

  // The text cells lose what the measuring font puts above and beside the letters.
  PointMm correction(const std::string& /*font_name*/, long long font_size, const std::string& text) override {
    if (font_size < 1 || font_size > composition::kMaxFontSize)
      throw toolkit::UserError("Размер шрифта " + std::to_string(font_size) +
                               " не подходит: нужно целое число от 1 до " + std::to_string(composition::kMaxFontSize) +
                               ".");
    const Correction c =
        correction_coordinate(platform::resolve(kMeasuringFont).string(), static_cast<int>(font_size), text);
    return {c.x_mm, c.y_mm};
  }

  // Every numbers page laid over a sheet of template copies, the copies where the run placed
  // the numbers' cells; all copies share the template page, stored once.
  void glue(const GluingInput& in) override { skleyka_pdf(in, state_.console); }

  // The document is built from the widgets, so the last number goes into its entry first.
  void save_settings(long long end_number) override {
    toolkit::force_entry_text(state_.end_number_tf, std::to_string(end_number));
    settings::read_and_save_all_settings(state_, state_.file_settings);
  }

 private:
  State& state_;
};

}  // namespace

RunInput read_window_entries(const State& state) {
  RunInput in;
  in.font_family = toolkit::entry_text(state.font_name_combobox);
  in.first_number = toolkit::entry_text(state.first_number_tf);
  in.end_number = toolkit::entry_text(state.end_number_tf);
  in.total_digits = toolkit::entry_text(state.total_digits_tf);
  in.font_size = toolkit::entry_text(state.font_size_tf);
  in.number_posX = state.number_posX_mm.get();
  in.number_posY = state.number_posY_mm.get();
  in.duplicat_vopros = state.duplicat_vopros.get();
  in.total_duplicat_onX = toolkit::entry_text(state.total_duplicat_onX_tf);
  in.total_duplicat_onY = toolkit::entry_text(state.total_duplicat_onY_tf);
  in.number_copy_vopros = state.number_copy_vopros.get();
  in.number_copy = toolkit::entry_text(state.number_copy_tf);
  in.seriya_vopros = state.seriya_vopros.get();
  in.seriya_name = toolkit::entry_text(state.seriya_name_tf);
  in.seriya_posX = state.seriya_posX_mm.get();
  in.seriya_posY = state.seriya_posY_mm.get();
  in.page_sizeX = toolkit::entry_text(state.page_sizeX_tf);
  in.page_sizeY = toolkit::entry_text(state.page_sizeY_tf);
  in.type_numeration_vopros = state.type_numeration_vopros.get();
  in.group_vopros = state.group_vopros.get();
  in.crop_vopros = state.crop_vopros.get();
  in.maket_vopros = state.maket_vopros.get();
  in.filename_maket = state.filename_maket;
  in.font_color_RGB = state.font_color_RGB;
  in.page_orientation = state.page_orientation;
  in.version = state.version;
  return in;
}

namespace {

// The run's input as the window holds it now: every entry as typed, every option as its
// word, the template's size as the last raster left it (its exact size read from the
// template file). Throws toolkit::UserError when a chosen template cannot be read.
RunInput run_input(State& state, const std::string& mode, const std::string& font_name, const std::string& font_path) {
  RunInput in = read_window_entries(state);
  in.mode = mode;
  in.font_name = font_name;
  in.font_path = font_path;
  if (state.filename_maket != kNotChosen && state.maket_width_mm > 0 && state.maket_height_mm > 0) {
    // As the template's raster measured it: a preview follows every key press, and reading the
    // template file again each time would add its parsing to every one.
    in.maket = {state.maketXmm, state.maket_width_mm, state.maket_height_mm, state.maket_trim};
  } else if (state.filename_maket != kNotChosen) {
    try {
      const doc::PageBoxes boxes = template_boxes(state.filename_maket);
      in.maket = {state.maketXmm, boxes.media.width() * kMmPerPt, boxes.media.height() * kMmPerPt,
                  trim_insets_of(boxes)};
    } catch (const doc::PdfError& error) {
      throw toolkit::UserError(std::string("Не удалось прочитать файл макета квитанции.\n") + error.what() +
                               "\n\nВыберите PDF файл макета квитанции заново.");
    }
  } else if (state.maketXmm != 0) {
    // Without a template file the whole millimetres are all there is of its size.
    in.maket = {state.maketXmm, static_cast<double>(state.maketXmm), static_cast<double>(state.maketYmm)};
  }
  return in;
}

}  // namespace

RunResult print_pdf(State& state, const std::string& mode, const std::string& font_name, const std::string& font_path) {
  RunInput input;
  try {
    input = run_input(state, mode, font_name, font_path);
  } catch (const toolkit::UserError& error) {
    // As the run itself tells it: a preview on the console, a print in a box.
    if (mode == "sample") {
      state.console << "Превью не обновлено: " << error.what() << std::endl;
    } else {
      state.console << error.what() << std::endl;
      state.dialogs.error(error.title, error.what());
    }
    return {};
  }
  WindowServices services(state);
  RunContext context{services, state.run_ui, state.busy, state.run_memory, state.console};
  RunResult result = composition::print_pdf(input, context);
  if (result.nested) return result;
  if (result.raised_end_number)
    toolkit::force_entry_text(state.end_number_tf, std::to_string(*result.raised_end_number));
  if (!result.file_name.empty()) state.file_name = result.file_name;
  return result;
}

}  // namespace cifron::preview_output
