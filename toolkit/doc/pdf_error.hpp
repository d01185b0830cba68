// The one error type of the document services.
#pragma once

#include "toolkit/base/errors.hpp"

namespace doc {

// A font that cannot be loaded, an image or PDF that cannot be read, an output that cannot
// be written. what() is a Russian message for the user.
struct PdfError : toolkit::UserError {
  explicit PdfError(const std::string& message) : toolkit::UserError(message) {}
};

}  // namespace doc
