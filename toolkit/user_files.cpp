/*
 * Builds a dialog request whose one filter holds the extension as given and upper-cased.
 */
#include "toolkit/user_files.hpp"

#include <cctype>

namespace toolkit {

tk::FileDialogRequest user_file_request(const std::string& title, const std::string& folder,
                                        std::string_view extension) {
  // Grows to "*.isf *.ISF" for ".isf".
  std::string patterns = "*";
  patterns.append(extension).append(" *");
  // Negative char values are undefined for toupper, hence the cast.
  for (const char c : extension) patterns.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return {title, folder, {{"Файл настроек", patterns}}, "", ""};
}

}  // namespace toolkit
