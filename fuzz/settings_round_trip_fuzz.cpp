// Both programs' settings documents saved, loaded and saved again: the input taken as the
// working file of Imprinta and of Cifron. A working file that cannot be used is kept aside,
// and the copy kept holds exactly the input's bytes; the document used (the file's or the
// defaults) is saved, that file loaded as a user file, and saved again: the second save
// writes the bytes the first wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cifron/settings/settings.hpp"
#include "fuzz/scratch.hpp"
#include "imprinta/settings/settings.hpp"
#include "toolkit/base/errors.hpp"
#include "toolkit/settings_file.hpp"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void broken(const char* program, const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "settings round trip (%s): %s\n%s\n", program, what, detail.c_str());
  std::abort();
}

using fuzzing::bytes_of;

// The copies a working file was kept aside under ("name.bad" and any numbered one after it).
std::vector<fs::path> kept_aside(const fs::path& working) {
  std::vector<fs::path> out;
  const std::string prefix = working.filename().string() + ".bad";
  for (const auto& entry : fs::directory_iterator(working.parent_path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  return out;
}

void remove_kept(const fs::path& working) {
  std::error_code ignored;
  for (const fs::path& file : kept_aside(working)) fs::remove(file, ignored);
}

// The working file read as the start reads it; the kept copy checked; then save, load, save.
template <typename ReadWorking, typename ReadUser>
void round_trip(const char* program, const std::string& name, std::string_view bytes, ReadWorking read_working,
                ReadUser read_user) {
  const auto& scratch = fuzzing::scratch();
  const fs::path working = scratch.write(name, bytes);
  remove_kept(working);
  const toolkit::WorkingDocument started = read_working(working.string());
  const std::vector<fs::path> kept = kept_aside(working);
  if (!started.problem.empty() && fs::is_regular_file(working)) {
    if (kept.size() != 1) broken(program, "a refused working file is not kept aside once", started.problem);
    if (bytes_of(kept[0]) != bytes) broken(program, "the kept copy differs from the refused file");
  } else if (!kept.empty()) {
    broken(program, "a working file taken was kept aside");
  }

  const std::string first = scratch.path(name + ".first");
  const std::string second = scratch.path(name + ".second");
  try {
    toolkit::write_settings_file(first, started.document);
  } catch (const toolkit::UserError& error) {
    broken(program, "the document used cannot be saved", error.what());
  }
  nlohmann::json loaded;
  try {
    loaded = read_user(first);
  } catch (const toolkit::UserError& error) {
    broken(program, "a saved document does not load", error.what());
  }
  toolkit::write_settings_file(second, loaded);
  if (bytes_of(first) != bytes_of(second)) broken(program, "the second save differs from the first", bytes_of(second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ostringstream console;
  round_trip(
      "Imprinta", "settings-i.isf", bytes,
      [&](const std::string& path) {
        return imprinta::settings::read_working_settings_file(path, "1.7", "light", console);
      },
      [&](const std::string& path) { return imprinta::settings::read_settings_file(path, console); });
  round_trip(
      "Cifron", "settings-c.csf", bytes,
      [&](const std::string& path) {
        return cifron::settings::read_working_settings_file(path, "1.7", "full", console);
      },
      [&](const std::string& path) { return cifron::settings::read_settings_file(path); });
  return 0;
}
