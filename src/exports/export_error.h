#pragma once

#include <string>

#include "platform/core/error.h"

namespace wrenloft {

// A failure of an export that the writer sees; description() is the alert's informative text.
class ExportError : public platform::Error {
 public:
  explicit ExportError(std::string description) : platform::Error(platform::ErrorDomain::exports, 1, std::move(description)) {}
};

}  // namespace wrenloft
