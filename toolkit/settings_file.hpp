// The settings documents of both programs on disk: the one writer every settings writer goes
// through (temporary file and rename), the reading of a document with its shape check, and
// the fallback for a working file that cannot be used.
#pragma once

#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/base/errors.hpp"

namespace toolkit {

// The working file set aside when it cannot be used.
inline constexpr std::string_view kDamagedSuffix = ".bad";
// How many damaged copies of one file are kept at most ("….bad" to "….bad-1000").
inline constexpr int kMaxDamagedCopies = 1000;

// The name of the number-th damaged copy of path: path + ".bad", then path + ".bad-2", ….
std::string damaged_name(const std::string& path, int number);

// Renames the file at path to the first damaged_name that is free, never replacing an earlier
// copy; `aside` is set to the name tried last. Returns 0, or the errno value of the failure
// (EEXIST when all kMaxDamagedCopies names are taken); the file stays where it was then.
int move_to_free_damaged_name(const std::string& path, std::string& aside);

// Writes the document's text form (text::to_json_text) to a temporary file in the same folder,
// flushed to the disk, and renames it into place keeping the old file's permissions, so a
// failed write leaves the old file as it was. Throws toolkit::UserError naming the file.
void write_settings_file(const std::string& path, const nlohmann::json& document);

// create_settings_file of both programs: `defaults` becomes settings_all, is written to
// file_settings, and "Запись настроек по-умолчанию прошла успешно!" is printed. Throws
// toolkit::UserError when the write fails (settings_all already holds the defaults then).
void create_settings_file(nlohmann::json& settings_all, nlohmann::json defaults, const std::string& file_settings,
                          std::ostream& console = std::cout);

// A settings file that cannot be used: `what()` is a Russian sentence naming the file.
class SettingsReadError : public UserError {
 public:
  SettingsReadError(const std::string& message, int error_code) : UserError(message), code(error_code) {}
  // The errno value when the file could not be read at all, else 0.
  int code;
  // The path names something other than a file (a folder, a pipe, a device): it is left where
  // it is, and nothing can be read from it or written in its place.
  bool not_a_file() const;
};

// Checks a parsed document in place: "" when it is usable, else a Russian description of the
// first fault. It may complete the document when it is usable.
using DocumentCheck = std::function<std::string(nlohmann::json&)>;

// Reads a settings file as windows-1251 text, parses it with the depth limit and checks it.
// Throws SettingsReadError when it cannot be read, is not JSON or fails the check; the file is
// not changed.
nlohmann::json read_settings_document(const std::string& path, const DocumentCheck& check);

struct WorkingDocument {
  nlohmann::json document;  // the file's document, or the defaults
  std::string problem;      // "" or the text of an "Ошибка" box naming the file
};

// The fallback for a damaged working file: renamed to its first free damaged_name, `defaults`
// written in its place with the console line "Запись настроек по-умолчанию прошла успешно!";
// `problem` (the fault found) is completed with what was done, naming the copy. The defaults
// are used even when a step fails.
WorkingDocument set_working_file_aside(const std::string& path, std::string problem, const nlohmann::json& defaults,
                                       std::ostream& console = std::cout);

// Reads and checks the working file; when it cannot be used it is set aside as above. A file
// that is missing is taken as damaged too. A folder, a pipe or a device of that name is left
// where it is: the defaults are used and `problem` says why the file can be neither read nor
// written.
WorkingDocument read_working_settings_file(const std::string& path, const DocumentCheck& check,
                                           const nlohmann::json& defaults, std::ostream& console = std::cout);

// The path a user settings file is saved under: `chosen` when it ends in `extension` (".isf"),
// else `chosen` with it appended (second: true). The case counts: "set.ISF" becomes "set.ISF.isf".
std::pair<std::string, bool> user_file_path(const std::string& chosen, std::string_view extension);

// Whether a loaded document's version differs from the program's, so that the notice is shown.
bool shows_version_notice(std::string_view settings_version, std::string_view version);

}  // namespace toolkit
