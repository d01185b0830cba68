// The one error type the user sees: every failure that ends in a message box is a UserError,
// thrown by the cores and shown by the handler boundary (the Tk command trampoline hands an
// escaped one to the program's handler, which shows the box). The document, file, settings and
// text errors derive from it, so a catch of UserError takes them all, while a catch of one of
// them still takes only its own kind.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace toolkit {

// What the box shows: `title` over the message, what().
struct UserError : std::runtime_error {
  UserError(std::string box_title, const std::string& message)
      : std::runtime_error(message), title(std::move(box_title)) {}
  explicit UserError(const std::string& message) : UserError(kErrorTitle, message) {}
  std::string title;

  // The title of an error box that names no other.
  static constexpr const char* kErrorTitle = "Ошибка";
};

}  // namespace toolkit
