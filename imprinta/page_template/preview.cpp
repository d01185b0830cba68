// The preview refresh: the production run in sample mode writes the page's texts to
// data/sample_p.pdf; the page is drawn at 300 dpi over the template raster (centred, maketXmm
// wide, as the preview page places it) and written to data/sample_p.png, and drawn once more at
// the shown size for the preview area. The template is laid under the texts in the picture
// instead of inside the PDF: embedding a 300-dpi raster and decoding it again at every refresh
// took over a second, and the picture is the same.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <vector>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace imprinta::page_template {

// The template raster decoded once, and scaled once for the shown size.
struct PreviewCache {
  std::string key;  // data/maket_p.png's path, size and time when it was read
  doc::Image maket;
  int shown_width = 0;
  int shown_height = 0;
  doc::Image maket_shown;
};

namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerMm = 72.0 / 25.4;

std::string entry_text(const tk::Widget& entry) { return entry.exists() ? entry.call("get") : std::string(); }

std::string file_key(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) return {};
  const auto time = fs::last_write_time(file, error);
  if (error) return {};
  return file.string() + "|" + std::to_string(size) + "|" + std::to_string(time.time_since_epoch().count());
}

// The template raster of the preview, read again only when the file changed.
PreviewCache& template_picture(State& state) {
  const fs::path file = platform::resolve(std::string(kMaketPicture));
  const std::string key = file_key(file);
  if (!state.preview_cache) state.preview_cache = std::make_shared<PreviewCache>();
  PreviewCache& cache = *state.preview_cache;
  if (key.empty() || key != cache.key) {
    try {
      PreviewCache fresh;
      fresh.maket = doc::Image::load_png(file.string());
      fresh.key = key;
      cache = std::move(fresh);
    } catch (const doc::PdfError& error) {
      cache = PreviewCache{};
      // Choosing the template again makes the picture anew.
      throw tk::UserError(std::string(error.what()) + "\n\nВыберите макет заново.");
    }
  }
  return cache;
}

}  // namespace

void check_orientation_paper(State& state) {
  const std::optional<Orientation> orientation = checked_orientation(
      state.page_size_combobox.call("get"), entry_text(state.page_sizeX_tf), entry_text(state.page_sizeY_tf));
  if (!orientation) return;
  state.console << (*orientation == Orientation::landscape ? "Ширина бумаги больше высоты"
                                                           : "Высота бумаги больше ширины")
                << std::endl;
  state.page_orientation_combobox.call("current", {std::to_string(orientation_index(*orientation))});
  toolkit::replace_paper_size_ico(state.shared, state.page_size_frame, state.page_orientation_combobox);
  state.console << "Поменял ориентацию листа" << std::endl;
}

void refresh_sample(State& state, const std::string& /*font_name*/, const std::string& /*font_path*/) {
  state.mode = "sample";
  check_orientation_paper(state);
  // The shown size follows the entries; without two whole numbers there is no sheet to show,
  // and the user is still typing it.
  const std::optional<SheetMm> sheet = read_sheet(entry_text(state.page_sizeX_tf), entry_text(state.page_sizeY_tf));
  if (!sheet) {
    state.console << "Превью не обновлено: ширина и высота листа не указаны целыми числами" << std::endl;
    return;
  }
  ProductionInput input = production_snapshot(state, "sample");
  const bool with_template = input.filename_maket != kNotChosen;
  input.filename_maket = std::string(kNotChosen);  // laid under the texts below
  const PreviewCache* cache = with_template ? &template_picture(state) : nullptr;
  const ProductionResult made = print_pdf(input, state.console);
  // The run split the first record: the list state describes it now.
  if (made.last_split) {
    state.first_line_csv = *made.last_split;
    state.total_variable_parametrs = static_cast<int>(made.last_split->size());
  }

  doc::Image page;
  doc::Image shown;
  try {
    const doc::PdfCanvas canvas(made.output.string());
    const doc::RasterSize full = canvas.raster_size(kRasterDpi);
    doc::PicturePlacement placement;
    if (cache != nullptr) {
      const double width_mm = state.maketXmm > 0 ? state.maketXmm : raster_mm(cache->maket.width(), kRasterDpi);
      const double height_mm = width_mm * cache->maket.height() / cache->maket.width();
      placement = {(sheet->width - width_mm) / 2.0 * kPointsPerMm, (sheet->height - height_mm) / 2.0 * kPointsPerMm,
                   width_mm * kPointsPerMm, height_mm * kPointsPerMm};
    }
    page = canvas.render(full.width, full.height, cache != nullptr ? &cache->maket : nullptr, placement);
    page.save_png(platform::resolve(std::string(kSamplePicture)).string());

    const DisplaySize size = preview_display_size(*sheet, page.width(), page.height());
    const doc::Image* under = nullptr;
    if (cache != nullptr) {
      // The template scaled once to the size it is shown at; drawn again unscaled per refresh.
      PreviewCache& scaled = *state.preview_cache;
      const double px_per_pt = static_cast<double>(size.width) / (sheet->width * kPointsPerMm);
      const int w = std::max(1, static_cast<int>(std::lround(placement.width_pt * px_per_pt)));
      const int h = std::max(1, static_cast<int>(std::lround(placement.height_pt * px_per_pt)));
      if (scaled.maket_shown.empty() || scaled.shown_width != w || scaled.shown_height != h) {
        scaled.maket_shown = scaled.maket.scaled(w, h);
        scaled.shown_width = w;
        scaled.shown_height = h;
      }
      under = &scaled.maket_shown;
    }
    shown = canvas.render(size.width, size.height, under, placement);
  } catch (const doc::PdfError& error) {
    throw tk::UserError(std::string("Не удалось построить превью листа: ") + error.what());
  }

  // Everything that can fail is done before the shown picture is touched.
  const std::vector<std::uint8_t> pixels = shown.rgb();
  tk::Photo picture =
      tk::Photo::from_pixels(state.interp, shown.width(), shown.height(), pixels.data(), 3, shown.width() * 3);
  state.title_sample_lb.configure({{"-text", preview_title(state.page_size_combobox.call("get"))}});
  if (state.img_paper.exists()) state.img_paper.destroy();
  state.img_paper = tk::make("label", state.img_blank_frame, "img_paper", {{"-image", picture.name()}});
  state.img_paper.grid({{"-row", "1"}, {"-column", "0"}, {"-sticky", "nwe"}});
  // The label held the old picture until now; nothing else shows it.
  if (state.sample_picture.valid()) state.sample_picture.release();
  state.sample_picture = picture;
}

void checkbutton_max_variable_changed(State& state) {
  search_max_variable(state);
  state.mode = "sample";
  refresh_sample(state, state.font_name, state.font_path);
}

}  // namespace imprinta::page_template
