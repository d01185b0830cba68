// Cifron's template from choice to print: the input taken as the template PDF through what the
// choice does (page 1 rendered into data\maket_n.png, its size and bleed read), then, when the
// choice took it, a preview of one copy and of a sheet of copies and a print of 2 x 2 copies
// with the gluing. What a user relies on: a template that the choice took either prints, or the
// print's box names the template; no failure is blamed on the writing; and a result written
// earlier under the same name is still there, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "cifron/composition/production.hpp"
#include "cifron/preview_output/assembly.hpp"
#include "cifron/preview_output/preview_output.hpp"
#include "fuzz/scratch.hpp"
#include "fuzz/working_folder.hpp"
#include "toolkit/platform/opener.hpp"
#include "toolkit/platform/paths.hpp"
#include "toolkit/print_run.hpp"
#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace cc = cifron::composition;
namespace po = cifron::preview_output;
namespace fs = std::filesystem;

constexpr const char* kTemplate = "smples\\maket.pdf";
constexpr const char* kEarlier = "an earlier result\n";

[[noreturn]] void broken(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "cifron template: %s\n%s\n", what, detail.c_str());
  std::abort();
}

using fuzzing::bytes_of;

// The program's own services, without a window: the raster, the correction and the gluing as
// the print uses them; the settings are not saved.
struct Services : cc::RunServices {
  std::ostringstream& console;
  explicit Services(std::ostringstream& out) : console(out) {}
  cc::TemplateSize refresh_template_raster() override {
    const po::TemplateRaster raster = po::make_template_raster(
        platform::resolve(kTemplate).string(), cc::kDpi, platform::resolve(cc::kTemplateRasterFile).string(), console);
    return {raster.maketXmm, raster.width_mm, raster.height_mm};
  }
  cc::PointMm correction(const std::string&, long long font_size, const std::string& text) override {
    const po::Correction c =
        po::correction_coordinate(platform::resolve(po::kMeasuringFont).string(), static_cast<int>(font_size), text);
    return {c.x_mm, c.y_mm};
  }
  void glue(const cc::GluingInput& input) override { po::skleyka_pdf(input, console); }
  void save_settings(long long) override {}
};

struct Ui : cc::RunUi {
  tk::ScriptedDialogs boxes;
  tk::Dialogs& dialogs() override { return boxes; }
  std::unique_ptr<cc::LoadingShown> show_loading(const std::string&) override {
    return std::make_unique<cc::LoadingShown>();
  }
  void redraw() override {}
};

cc::RunInput run_input(const cc::TemplateSize& maket, const char* mode, bool sheet) {
  cc::RunInput in;
  in.mode = mode;
  in.first_number = "1";
  in.end_number = "4";
  in.total_digits = "6";
  in.font_size = "16";
  in.number_posX = "10";
  in.number_posY = "20";
  in.duplicat_vopros = sheet ? "да" : "нет";
  in.total_duplicat_onX = in.total_duplicat_onY = sheet ? "2" : "1";
  in.number_copy_vopros = "нет";
  in.number_copy = "1";
  in.seriya_vopros = "да";
  in.seriya_name = "АБ";
  in.seriya_posX = "10";
  in.seriya_posY = "30";
  in.page_sizeX = "210";
  in.page_sizeY = "297";
  in.group_vopros = "нет";
  in.crop_vopros = "нет";
  in.maket_vopros = "да";
  in.filename_maket = kTemplate;
  in.maket = maket;
  return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    const fs::path folder = fuzzing::working_folder();
    // The measuring font as stored, found whatever its case.
    fs::copy_file(folder / "data" / "arial.ttf", folder / "data" / "Arial.ttf", fs::copy_options::skip_existing);
    platform::set_opener(std::make_shared<platform::RecordingOpener>());
    return true;
  }();
  (void)ready;
  const fs::path folder = fuzzing::working_folder();
  fuzzing::scratch().write((folder / "smples" / "maket.pdf").string(), {reinterpret_cast<const char*>(data), size});
  std::error_code ignored;
  fs::remove(folder / "data" / "maket_n.png", ignored);
  fs::remove(folder / "data" / "makets.png", ignored);

  // The choice: a template it refuses is never printed.
  std::ostringstream console;
  cc::TemplateSize maket;
  try {
    Services services(console);
    maket = services.refresh_template_raster();
  } catch (const toolkit::UserError&) {
    return 0;
  }

  const fs::path result = folder / "pdf" / "Numbers-1-4.pdf";
  fuzzing::scratch().write(result.string(), kEarlier);
  for (const bool sheet : {false, true}) {
    for (const char* mode : {"sample", "print"}) {
      Services services(console);
      Ui ui;
      toolkit::Busy busy;
      cc::RunMemory memory;
      cc::RunContext context{services, ui, busy, memory, console};
      const cc::RunResult run = cc::print_pdf(run_input(maket, mode, sheet), context);
      for (const auto& box : ui.boxes.shown) {
        if (box.message.find("при записи PDF") != std::string::npos) broken("the writing is blamed", box.message);
      }
      if (std::string(mode) == "sample") continue;
      if (run.finished) {
        if (bytes_of(result) == kEarlier) broken("a finished print left the earlier result");
        fuzzing::scratch().write(result.string(), kEarlier);
        continue;
      }
      bool named = false;
      for (const auto& box : ui.boxes.shown) named = named || box.message.find("maket.pdf") != std::string::npos;
      if (!named)
        broken("a failed print does not name the template",
               ui.boxes.shown.empty() ? "" : ui.boxes.shown.back().message);
      if (bytes_of(result) != kEarlier) broken("a failed print changed the earlier result");
    }
  }
  return 0;
}
