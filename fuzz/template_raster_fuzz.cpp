// The template raster: page 1 of a template PDF rendered at 300 dpi into the PNG the preview
// lays under the page, its size in millimetres taken from the picture, and the page drawn
// onto a small preview picture over another picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/scratch.hpp"
#include "toolkit/doc/raster.hpp"
#include "toolkit/preview_size.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& scratch = fuzzing::scratch();
  const std::string maket = scratch.write("maket.pdf", {reinterpret_cast<const char*>(data), size});
  try {
    const doc::RasterSize picture = doc::rasterize_page(maket, 300, scratch.path("maket_p.png"), 0);
    (void)toolkit::raster_mm(picture.width, 300);
    (void)toolkit::raster_mm(picture.height, 300);
    const doc::PdfCanvas canvas(maket);
    const doc::Image under = doc::Image::load_png(scratch.path("maket_p.png"));
    (void)canvas.render(60, 80, &under, doc::PicturePlacement{5, 5, 100, 140}, 0);
  } catch (const doc::PdfError&) {
    // Told to the user in a box.
  }
  return 0;
}
