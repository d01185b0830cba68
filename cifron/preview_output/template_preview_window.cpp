// The template-only preview over the window: its input read from the widgets, the page written
// to data\sample_n.pdf, the template's raster handed back for the refresh to lay under it.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cifron/preview_output/preview_output.hpp"
#include "cifron/preview_output/run_window.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::preview_output {

namespace {

namespace fs = std::filesystem;

// The entries through the run's own reader; the template's size as its raster measured it and
// the font file the program holds.
TemplatePreviewInput preview_input(const State& state) {
  TemplatePreviewInput in = template_preview_input(read_window_entries(state));
  in.maketXmm = state.maketXmm;
  in.maketYmm = state.maketYmm;
  in.width_mm = state.maket_width_mm;
  in.height_mm = state.maket_height_mm;
  in.font_path = state.font_path;
  return in;
}

}  // namespace

PreviewBuild print_preview_pdf(State& state, const std::string& mode) {
  const TemplatePreviewInput in = preview_input(state);
  if (in.maketXmm <= 0 || in.maketYmm <= 0)
    throw toolkit::UserError("размер макета не известен. Выберите макет заново.");
  const TemplatePreviewValues v = read_template_preview(in);
  state.console << in.number_posX << std::endl;
  const Correction correction =
      correction_coordinate(platform::resolve(kMeasuringFont).string(), v.font_size, "000001");
  const TemplatePreviewPage page = template_preview_page(in, v, correction, mode);

  std::unique_ptr<doc::PdfWriter> pdf;
  try {
    pdf = template_preview_document(page, v, in.font_family, platform::resolve(in.font_path).string(), in.version);
  } catch (const FontRejected&) {
    state.dialogs.info("Инфо", composition::font_not_supported_message(in.font_family));
    return {};
  }

  PreviewBuild build;
  if (page.picture) {
    const fs::path raster = platform::resolve(composition::kTemplateRasterFile);
    if (!fs::is_regular_file(raster)) {
      state.dialogs.error("Ошибка", composition::kRasterMissingMessage);
      return {};
    }
    composition::UnderPicture under;
    under.picture = composition::template_raster(state.run_memory);
    under.width_mm = page.width_mm;
    under.height_mm = under.width_mm * under.picture->height() / under.picture->width();
    build.under = std::move(under);
  }
  state.console << "Создан превью" << std::endl;
  platform::ensure_dirs();  // throws with the folder and the cause
  const fs::path file = platform::resolve(composition::kSampleFile);
  state.file_name = file;
  pdf->output(file.string());
  build.written = true;
  return build;
}

}  // namespace cifron::preview_output
