// The preview refresh: the production run in sample mode writes the page's texts to
// data/sample_p.pdf; the page is drawn at the shown size for the preview area, and then at 300
// dpi over the template raster (where and as large as the merge puts the template page) into
// data/sample_p.png on a worker thread, which the shown picture does not wait for. The template
// is laid under the texts in the picture instead of inside the PDF: embedding a 300-dpi raster
// and decoding it again at every refresh took over a second, and the picture is the same.
//
// No picture is made larger than it is shown or written: a sheet too large for a 300-dpi
// picture is written at a lower resolution (doc::bounded_size), and of the template only the
// part that falls on the shown sheet is scaled, so a tiny sheet under a large template costs
// no more than any other.
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/preview/window_handlers.hpp"
#include "imprinta/production/production.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/pdf_merge.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/files.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/ui/icons.hpp"

namespace imprinta::preview {

// The sheet rules and the working-file names of the page and its template.
using namespace page_template;

// The template raster decoded once, and the part of it that the shown picture holds, cut once
// for the place and size it is shown at.
struct PreviewCache {
  std::string key;  // data/maket_p.png's path, size and time when it was read
  doc::Image maket;
  toolkit::ShownPart maket_shown;
  // Page 1's media box, read with the picture: the preview puts the picture where the merge
  // puts the page. None when the template cannot be read now (the print will say why).
  std::optional<doc::PdfBox> media;
};

namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerMm = 72.0 / 25.4;

std::string entry_text(const tk::Widget& entry) { return entry.exists() ? entry.call("get") : std::string(); }

// The template raster of the preview, read again only when the file changed.
PreviewCache& template_picture(State& state) {
  const fs::path file = platform::resolve(std::string(kMaketPicture));
  const std::string key = platform::file_stamp(file);
  if (!state.preview_cache) state.preview_cache = std::make_shared<PreviewCache>();
  if (key.empty() || key != state.preview_cache->key) {
    try {
      // A new cache, not the old one changed: the working picture of the last refresh may still
      // be drawn over the old raster.
      auto fresh = std::make_shared<PreviewCache>();
      fresh->maket = doc::Image::load_png(file.string());
      fresh->key = key;
      try {
        fresh->media = doc::PdfSource(platform::resolve(state.filename_maket).string()).boxes(0).media;
      } catch (const doc::PdfError&) {
        fresh->media.reset();
      }
      state.preview_cache = std::move(fresh);
    } catch (const doc::PdfError& error) {
      state.preview_cache = std::make_shared<PreviewCache>();
      // Choosing the template again makes the picture anew.
      throw toolkit::UserError(std::string(error.what()) + "\n\nВыберите макет заново.");
    }
  }
  return *state.preview_cache;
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

namespace {

// True when the picture shown is the new one.
bool draw_preview(State& state) {
  state.mode = "sample";
  check_orientation_paper(state);
  // The shown size follows the entries; without two whole numbers there is no sheet to show,
  // and the user is still typing it.
  const std::optional<SheetMm> sheet = read_sheet(entry_text(state.page_sizeX_tf), entry_text(state.page_sizeY_tf));
  if (!sheet) {
    state.console << "Превью не обновлено: ширина и высота листа не указаны целыми числами" << std::endl;
    return false;
  }
  ProductionInput input = production_snapshot(state, "sample");
  const bool with_template = input.filename_maket != page_template::kNotChosen;
  input.filename_maket = std::string(page_template::kNotChosen);  // laid under the texts below
  PreviewCache* cache = with_template ? &template_picture(state) : nullptr;
  const ProductionResult made = print_pdf(input, state.console);
  // The run split the first record: the list state describes it now.
  if (made.last_split) {
    state.first_line_csv = *made.last_split;
    state.total_variable_parametrs = static_cast<int>(made.last_split->size());
  }

  doc::Image shown;
  try {
    doc::PicturePlacement placement;
    if (cache != nullptr && cache->media) {
      const doc::PdfBox& m = *cache->media;
      const PreviewPlacementPt at =
          template_preview_placement(sheet->width, sheet->height, m.left, m.bottom, m.right, m.top);
      placement = {at.x, at.y, at.width, at.height};
    } else if (cache != nullptr) {
      const double width_mm =
          state.maketXmm > 0 ? state.maketXmm : toolkit::raster_mm(cache->maket.width(), kRasterDpi);
      const double height_mm = width_mm * cache->maket.height() / cache->maket.width();
      placement = {(sheet->width - width_mm) / 2.0 * kPointsPerMm, (sheet->height - height_mm) / 2.0 * kPointsPerMm,
                   width_mm * kPointsPerMm, height_mm * kPointsPerMm};
    }
    // The raster shared with the cache, which stays alive while the working picture is drawn.
    const std::shared_ptr<const doc::Image> maket =
        cache != nullptr ? std::shared_ptr<const doc::Image>(state.preview_cache, &cache->maket) : nullptr;
    shown = toolkit::draw_preview_pictures(made.output.string(), kRasterDpi, maket, placement, sheet->width,
                                           sheet->height, platform::resolve(std::string(kSamplePicture)).string(),
                                           cache != nullptr ? &cache->maket_shown : nullptr, state.working_picture);
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(std::string("Не удалось построить превью листа: ") + error.what());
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
  return true;
}

}  // namespace

bool refresh_sample(State& state) {
  // The refresh follows every key press and pick: a box each time would help nobody. What it
  // could not draw is said on the console, and the picture and title shown stay.
  try {
    return draw_preview(state);
  } catch (const std::exception& error) {
    state.console << "Превью не обновлено: " << error.what() << std::endl;
    return false;
  }
}

}  // namespace imprinta::preview
