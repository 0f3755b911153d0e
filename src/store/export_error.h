#pragma once

#include <stdexcept>
#include <string>

namespace wrenloft {

// A failure of an export that the writer sees: description() is the alert's informative text.
class ExportError : public std::runtime_error {
 public:
  explicit ExportError(const std::string& description) : std::runtime_error(description) {}
  std::string description() const { return what(); }
};

}  // namespace wrenloft
