// The one error type of the document services.
#pragma once

#include <stdexcept>

namespace doc {

// A font that cannot be loaded, an image or PDF that cannot be read, an output that cannot
// be written. what() is a Russian message for the user.
struct PdfError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace doc
