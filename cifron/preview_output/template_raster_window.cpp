// The template raster for the window: made afresh into data\maket_n.png, then its size and
// bleed written into the State and the print button enabled.
#include <ostream>
#include <stdexcept>

#include "cifron/preview_output/assembly.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::preview_output {

void refresh_maket_img(State& state, int dpi) {
  try {
    platform::ensure_dirs();
  } catch (const std::runtime_error& error) {
    throw toolkit::UserError(error.what());
  }
  const TemplateRaster raster =
      make_template_raster(platform::resolve(state.filename_maket).string(), dpi,
                           platform::resolve(composition::kTemplateRasterFile).string(), state.console);
  // Everything is measured and the picture is in place: only now does the window learn of it.
  state.crop_size_pt = raster.bleed.pt;
  state.crop_size_px = raster.bleed.px;
  state.crop_size_mm = raster.bleed.mm;
  state.maketXmm = raster.maketXmm;
  state.maketYmm = raster.maketYmm;
  state.maket_width_mm = raster.width_mm;
  state.maket_height_mm = raster.height_mm;
  state.maket_trim = raster.trim;
  if (state.print_btn.valid() && state.print_btn.exists()) state.print_btn.configure({{"-state", "normal"}});
}

}  // namespace cifron::preview_output
