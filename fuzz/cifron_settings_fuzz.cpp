// Cifron's settings reader and loader: a document read as a user file and, when it is taken,
// planned as a load with scripted answers to a template question and a template raster that
// works or fails (both chosen by the input's length); then read as the working file. What the
// load leaves must hold together and load again; a working file that cannot be used is kept
// aside and replaced by the defaults, so that the next start reads it cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "cifron/settings/settings.hpp"
#include "fuzz/scratch.hpp"
#include "fuzz/working_folder.hpp"
#include "toolkit/tk/tk.hpp"

namespace {

namespace settings = cifron::settings;

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "cifron settings: %s\n", what);
  std::abort();
}

struct Services : settings::LoadServices {
  tk::ScriptedDialogs scripted;
  std::ostringstream out;
  bool raster_fails = false;
  tk::Dialogs& dialogs() override { return scripted; }
  std::ostream& console() override { return out; }
  bool exists(const std::string& path) override { return settings::stored_path_exists(path); }
  std::pair<long long, long long> rasterise_template(const std::string&) override {
    if (raster_fails) throw std::runtime_error("не растрируется");
    return {210, 297};
  }
};

void check_plan(const settings::LoadPlan& plan, const std::string& user) {
  const bool chosen = plan.template_chosen();
  if (plan.crop_normal && !chosen) broken("crop marks available without a template");
  if (!plan.crop_normal && plan.crop_vopros != settings::kNo) broken("crop marks locked but not нет");
  if (plan.cancel_icon != chosen) broken("the cancel icon does not follow the template");
  if (plan.maket_vopros != (chosen ? settings::kYes : settings::kNo))
    broken("maket_vopros does not follow the template");
  if (plan.group_normal && !chosen) broken("grouping available without a template");
  if (!chosen && plan.maketXmm != 0 && plan.settings_all[1][2] != std::string(settings::kNotChosen)) {
    broken("a template left out keeps its size");
  }
  if (!settings::check_document(plan.settings_all).empty()) broken("the loaded document no longer loads");
  try {
    (void)settings::settings_text(plan.settings_all);
  } catch (const std::exception&) {
    broken("the loaded document has no text form");
  }
  if (plan.rewritten && settings::read_settings_file(user) != plan.settings_all) {
    broken("the written-back file differs from the loaded document");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A template that exists, for documents that name it and for the answer that chooses one.
  static const std::string maket = [] {
    return fuzzing::scratch().write((fuzzing::working_folder() / "smples" / "maket.pdf").string(), "%PDF-1.4\n");
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto& scratch = fuzzing::scratch();

  const std::string user = scratch.write("user.csf", bytes);
  try {
    const nlohmann::json document = settings::read_settings_file(user);
    Services services;
    services.raster_fails = size % 2 == 1;
    // A missing template: declined, cancelled, or another template chosen.
    switch (size % 3) {
      case 0:
        services.scripted.answer("no");
        break;
      case 1:
        services.scripted.answer("yes");
        services.scripted.answer("");
        break;
      default:
        services.scripted.answer("yes");
        services.scripted.answer(maket);
    }
    check_plan(settings::plan_load(document, user, services), user);
  } catch (const toolkit::UserError&) {
    // Refused with a box before anything changed.
  }

  const std::string working = scratch.write("settings-c.csf", bytes);
  std::filesystem::remove(working + ".bad");
  std::ostringstream console;
  (void)settings::read_working_settings_file(working, "1.7", "full", console);
  const toolkit::WorkingDocument next = settings::read_working_settings_file(working, "1.7", "full", console);
  if (!next.problem.empty()) broken("the working file is still refused at the next start");
  return 0;
}
