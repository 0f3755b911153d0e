#pragma once

#include <stdexcept>
#include <string>

namespace wrenloft::platform {

// A value that cannot be written as JSON: a non-finite number, a date beyond the four-digit
// years, or nesting deeper than any file of ours holds.
class JsonEncodingError : public std::runtime_error {
 public:
  explicit JsonEncodingError(const std::string& description) : std::runtime_error(description) {}
  std::string description() const { return what(); }
};

// A JSON text that does not hold what the reader asked for. `path` names the offending value
// ("document.title", "sessions[2].id"); it is empty for the text as a whole.
class JsonDecodeError : public std::runtime_error {
 public:
  JsonDecodeError(std::string path, std::string reason);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // The readable text shown or logged: the reason, preceded by the path when there is one.
  std::string description() const { return what(); }

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace wrenloft::platform
