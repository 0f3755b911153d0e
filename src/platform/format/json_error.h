#pragma once

#include <string>

#include "platform/core/error.h"

namespace wrenloft::platform {

// A value that cannot be written as JSON: a non-finite number, a date beyond the four-digit
// years, or nesting deeper than any file of ours holds.
class JsonEncodingError : public Error {
 public:
  explicit JsonEncodingError(std::string description) : Error(ErrorDomain::json, 1, std::move(description)) {}
};

// A JSON text that does not hold what the reader asked for. `path` names the offending value
// ("document.title", "sessions[2].id"); it is empty for the text as a whole. The description is
// the reason, preceded by the quoted path when there is one.
class JsonDecodeError : public Error {
 public:
  JsonDecodeError(std::string path, std::string reason);

  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// A JSON text refused for holding more values than its reader allows (JsonReadLimits). It may
// well be valid, so a reader treats it like a file too large to read, not a damaged one.
class JsonTooLargeError : public JsonDecodeError {
 public:
  explicit JsonTooLargeError(std::string reason) : JsonDecodeError({}, std::move(reason)) {}
};

}  // namespace wrenloft::platform
