// The preview refresh: one of the two builders writes data\sample_n.pdf (the template alone, or
// the first sheet by the production run in sample mode) and hands back the template picture to
// lay under it; the page is drawn at the shown size for the preview area, and then at 300 dpi
// over that picture into data\sample_n.png on a worker thread, which the shown picture does not
// wait for. The picture is laid under the page while drawing instead of being embedded in the
// PDF: decoding a 300-dpi raster from the PDF at every key press cost four times as much, and
// the picture is the same.
//
// Everything that can fail runs before the shown picture and the title are touched: a builder
// that stops (its box shown, or a field without a number) or a page that cannot be drawn
// leaves both as they were, and the console says why. No picture is made larger than it is
// written or shown (doc::bounded_size for huge sheets, and only the part of the template that
// falls on the shown page is scaled).
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cifron/preview_output/preview_output.hpp"
#include "cifron/preview_output/run_window.hpp"
#include "toolkit/doc/image.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/preview_size.hpp"
#include "toolkit/sheet.hpp"
#include "toolkit/ui/loading_and_hints.hpp"
#include "toolkit/ui/widget_helpers.hpp"

namespace cifron::preview_output {

// The part of the picture under the page that the shown picture holds, cut once for the place
// and size it is shown at.
struct PreviewCache {
  std::weak_ptr<const doc::Image> cut_from;  // the picture it was cut from (not kept alive here)
  toolkit::ShownPart shown;
};

namespace {

namespace fs = std::filesystem;

constexpr double kRasterDpi = 300;

// The two pictures of one refresh: the 300-dpi composite written to data\sample_n.png and the
// picture shown.
doc::Image draw_pictures(State& state, const std::optional<composition::UnderPicture>& under, double shape_width,
                         double shape_height) {
  const doc::Image* picture = under && under->picture ? under->picture.get() : nullptr;
  toolkit::ShownPart* cut = nullptr;
  if (picture != nullptr) {
    if (!state.preview_cache) state.preview_cache = std::make_shared<PreviewCache>();
    PreviewCache& cache = *state.preview_cache;
    // The part cut from another picture (a new raster, the sheet of copies) is of no use.
    const bool same_picture = !cache.cut_from.expired() && !cache.cut_from.owner_before(under->picture) &&
                              !under->picture.owner_before(cache.cut_from);
    if (!same_picture) {
      cache.shown.clear();
      cache.cut_from = under->picture;
    }
    cut = &cache.shown;
  }
  try {
    return toolkit::draw_preview_pictures(
        platform::resolve(composition::kSampleFile).string(), kRasterDpi, picture != nullptr ? under->picture : nullptr,
        under ? under->placement() : doc::PicturePlacement{}, shape_width, shape_height,
        platform::resolve("data\\sample_n.png").string(), cut, state.working_picture);
  } catch (const doc::PdfError& error) {
    throw toolkit::UserError(std::string("не удалось нарисовать превью: ") + error.what());
  }
}

// Whether the picture and the title were replaced.
bool draw_preview(State& state, const std::string& font_name, const std::string& font_path) {
  check_orientation_paper(state);

  const bool template_only =
      state.mode_preview.get() == kModeTemplateOnly && state.maketXmm != 0 && state.maketYmm != 0;
  std::optional<composition::UnderPicture> under;
  std::string title;
  double shape_width = 0, shape_height = 0;
  if (template_only) {
    const PreviewBuild build = print_preview_pdf(state, "sample");
    if (!build.written) return false;  // its box has told why
    under = build.under;
    title = "Превью макета (" + std::to_string(state.maketXmm) + " x " + std::to_string(state.maketYmm) + " мм)";
    shape_width = state.maketXmm;
    shape_height = state.maketYmm;
  } else {
    // The shown size follows the entries; without two whole numbers there is no sheet to show,
    // and the user is still typing it.
    const std::optional<toolkit::SheetMm> sheet =
        toolkit::read_sheet(toolkit::entry_text(state.page_sizeX_tf), toolkit::entry_text(state.page_sizeY_tf));
    if (!sheet) {
      state.console << "Превью не обновлено: ширина и высота листа не указаны целыми числами" << std::endl;
      return false;
    }
    const composition::RunResult run = print_pdf(state, "sample", font_name, font_path);
    if (!run.finished) return false;  // the run has told why
    under = run.under;
    title = toolkit::preview_title(toolkit::entry_text(state.page_size_combobox));
    shape_width = sheet->width;
    shape_height = sheet->height;
  }

  const doc::Image shown = draw_pictures(state, under, shape_width, shape_height);
  const std::vector<std::uint8_t> pixels = shown.rgb();
  tk::Photo picture =
      tk::Photo::from_pixels(state.interp, shown.width(), shown.height(), pixels.data(), 3, shown.width() * 3);

  // Everything that can fail is done: the new picture and its title replace the old ones.
  state.title_sample_lb.configure({{"-text", title}});
  if (state.img_paper.exists()) state.img_paper.destroy();
  state.img_paper = tk::make("label", state.img_blank_frame, "img_paper", {{"-image", picture.name()}});
  state.img_paper.grid({{"-row", "2"}, {"-column", "0"}, {"-rowspan", "1"}, {"-sticky", "nw"}});
  // The label held the old picture until now; nothing else shows it.
  if (state.sample_picture.valid()) state.sample_picture.release();
  state.sample_picture = picture;
  if (state.filename_maket != kNotChosen) toolkit::bind_hint(state.shared, state.img_paper, kPreviewTemplateHint);
  state.interp.update_idletasks();
  return true;
}

}  // namespace

bool refresh_sample(State& state) {
  // Boxes of the builders run event loops of their own: hot-key moves wait until the refresh
  // has ended.
  const toolkit::BusyGuard guard(state.busy);
  // The refresh follows every key press and pick: a box each time would help nobody. What it
  // could not draw is said on the console, and the picture and title shown stay; a refresh
  // that fails at start-up leaves the blank sheet and the program runs on.
  try {
    return draw_preview(state, state.font_name, state.font_path);
  } catch (const std::exception& error) {
    state.console << "Превью не обновлено: " << error.what() << std::endl;
    return false;
  }
}

}  // namespace cifron::preview_output
