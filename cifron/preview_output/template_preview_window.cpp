// The template-only preview over the window: its input read from the widgets, the page written
// to data\sample_n.pdf, the template's raster handed back for the refresh to lay under it.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/doc/pdf_writer.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/toolkit.hpp"

namespace cifron::preview_output {

namespace {

namespace fs = std::filesystem;

TemplatePreviewInput preview_input(const State& state) {
  TemplatePreviewInput in;
  in.first_number = toolkit::entry_text(state.first_number_tf);
  in.total_digits = toolkit::entry_text(state.total_digits_tf);
  in.font_family = toolkit::entry_text(state.font_name_combobox);
  in.font_size = toolkit::entry_text(state.font_size_tf);
  in.number_posX = state.number_posX_mm.get();
  in.number_posY = state.number_posY_mm.get();
  in.seriya_vopros = state.seriya_vopros.get();
  in.seriya_name = toolkit::entry_text(state.seriya_name_tf);
  in.seriya_posX = state.seriya_posX_mm.get();
  in.seriya_posY = state.seriya_posY_mm.get();
  in.maketXmm = state.maketXmm;
  in.maketYmm = state.maketYmm;
  in.width_mm = state.maket_width_mm;
  in.height_mm = state.maket_height_mm;
  in.font_color_RGB = state.font_color_RGB;
  in.font_path = state.font_path;
  in.maket_vopros = state.maket_vopros.get();
  in.filename_maket = state.filename_maket;
  in.version = state.version;
  return in;
}

}  // namespace

PreviewBuild print_preview_pdf(State& state, const std::string& mode) {
  const TemplatePreviewInput in = preview_input(state);
  if (in.maketXmm <= 0 || in.maketYmm <= 0) throw tk::UserError("размер макета не известен. Выберите макет заново.");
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
