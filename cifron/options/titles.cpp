// The preview titles that the preview-mode switch writes before its refresh.
#include <string>

#include "cifron/options/rules.hpp"
#include "cifron/program_values.hpp"
#include "toolkit/sheet.hpp"

namespace cifron::options {

std::string template_preview_title(int maketXmm, int maketYmm) {
  return "Превью макета (" + std::to_string(maketXmm) + "x" + std::to_string(maketYmm) + " мм)";
}

std::string mode_switch_title(std::string_view mode_preview, int maketXmm, int maketYmm, std::string_view page_size) {
  if (mode_preview == kModeTemplateOnly) return template_preview_title(maketXmm, maketYmm);
  return toolkit::preview_title(page_size);
}

}  // namespace cifron::options
