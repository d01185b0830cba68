// The settings reader: a document read as a user file and as the working file. A user file
// is either taken or refused with a message; a working file that cannot be used is kept
// aside and replaced by the defaults, so that the next start reads it cleanly. A document
// the reader takes has a text form again (the next save writes it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/scratch.hpp"
#include "imprinta/settings/settings.hpp"
#include "toolkit/base/errors.hpp"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "settings reader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace settings = imprinta::settings;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto& scratch = fuzzing::scratch();
  std::ostringstream console;

  const std::string user = scratch.write("user.isf", bytes);
  try {
    const nlohmann::json document = settings::read_settings_file(user, console);
    try {
      (void)settings::settings_text(document);
    } catch (const std::exception&) {
      broken("a document it took has no text form");
    }
  } catch (const toolkit::UserError&) {
    // Refused with a box; the file is left as it was.
  }

  const std::string working = scratch.write("settings-i.isf", bytes);
  std::filesystem::remove(working + ".bad");
  const settings::WorkingDocument first = settings::read_working_settings_file(working, "1.7", "light", console);
  (void)first;
  const settings::WorkingDocument next = settings::read_working_settings_file(working, "1.7", "light", console);
  if (!next.problem.empty()) broken("the working file is still refused at the next start");
  return 0;
}
