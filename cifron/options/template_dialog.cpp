// The template's file dialog, one request for the template choice and the settings load.
#include <string>

#include "cifron/options/rules.hpp"
#include "cifron/program_values.hpp"
#include "toolkit/base/dialogs.hpp"
#include "toolkit/platform/paths.hpp"

namespace cifron::options {

tk::FileDialogRequest template_dialog_request() {
  // Tk's X11 dialog matches each space-separated pattern; "*.pdf;" would match nothing.
  return {"Открыть файл",
          platform::resolve(std::string(kSamplesFolder)).string(),
          {{"Файлы макетов", "*.pdf *.PDF"}},
          "",
          ""};
}

}  // namespace cifron::options
