#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace wrenloft::platform {

// A failure the user or the log may see: which subsystem failed (`domain`), a code within it
// and the exact sentence an alert shows (`description`, UTF-8).
class Error : public std::runtime_error {
 public:
  Error(std::string domain, std::int64_t code, std::string description)
      : std::runtime_error(description), domain_(std::move(domain)), code_(code),
        description_(std::move(description)) {}

  const std::string& domain() const { return domain_; }
  std::int64_t code() const { return code_; }
  const std::string& description() const { return description_; }

  friend bool operator==(const Error& a, const Error& b) {
    return a.domain_ == b.domain_ && a.code_ == b.code_ && a.description_ == b.description_;
  }

 private:
  std::string domain_;
  std::int64_t code_;
  std::string description_;
};

// The domain of errors that carry an errno value as their code.
inline constexpr const char* kPosixErrorDomain = "posix";

// An Error for a failed system call: "<what>: <strerror(code)>".
Error posixError(int code, const std::string& what);

}  // namespace wrenloft::platform
