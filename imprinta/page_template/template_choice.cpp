// The template state after a choice or a removal, and its copy in settings section 2.
#include <stdexcept>

#include "imprinta/page_template/page_template.hpp"
#include "toolkit/text/pytext.hpp"

namespace imprinta::page_template {

// Builds the template state as a plain value and writes it into copies of the settings document,
// so the caller's document stays unchanged. Both writers go through section_2, which checks and
// completes the list first, so the fixed indexes they assign exist.
TemplateState chosen_template(std::string_view path, int maketXmm, int maketYmm) {
  auto [folder, file] = text::split_path(path);
  // The second field gets the folder alone: "jobs/card.pdf" is stored as "jobs/card.pdf", "jobs"
  // and "card.pdf".
  return {std::string(path), std::move(folder), std::move(file), maketXmm, maketYmm};
}

TemplateState no_template() { return {}; }

std::string template_label(const TemplateState& state) {
  if (state.filename_maket == kNotChosen) return "Макет: " + std::string(kNotChosen);
  return "Выбран макет: " + state.filename_maket_cut;
}

namespace {

// Section 2 of a copy of settings_all, completed to its seven items if a document held fewer.
nlohmann::json& section_2(nlohmann::json& settings_all) {
  // The size test has to come before the index: on a non-const array, operator[] past the end adds
  // null items instead of failing.
  if (!settings_all.is_array() || settings_all.size() < 3 || !settings_all[2].is_array())
    throw std::invalid_argument("settings document without a template section");
  nlohmann::json& section = settings_all[2];
  const nlohmann::json defaults = {"Настройки 2-го раздела", 0, kNotChosen, kNotChosen, kNotChosen, 0, 0};
  // Adds only the missing tail: a section of three items keeps them and gets defaults 3 to 6.
  for (std::size_t i = section.size(); i < defaults.size(); ++i) section.push_back(defaults[i]);
  return section;
}

}  // namespace

nlohmann::json with_template_chosen(const nlohmann::json& settings_all, const TemplateState& state) {
  nlohmann::json result = settings_all;
  // Refers into result, so the assignments below change the copy that is returned.
  nlohmann::json& section = section_2(result);
  section[2] = state.filename_maket;
  section[3] = state.filename_maket_path;
  section[4] = state.filename_maket_cut;
  section[5] = state.maketXmm;
  section[6] = state.maketYmm;
  return result;
}

nlohmann::json with_template_removed(const nlohmann::json& settings_all) {
  nlohmann::json result = settings_all;
  nlohmann::json& section = section_2(result);
  section[1] = 0;
  section[2] = kNotChosen;
  section[3] = kNotChosen;
  section[4] = kNotChosen;
  section[5] = 0;
  section[6] = 0;
  return result;
}

}  // namespace imprinta::page_template
