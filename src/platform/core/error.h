#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace wrenloft::platform {

// Every subsystem whose failures are reported as an Error, in one list: code that tells failures
// apart compares the domain and the code, never a description.
enum class ErrorDomain {
  posix,        // a failed system call; the code is its errno
  json,         // JSON that cannot be encoded (code 1) or does not decode (code 2)
  date,         // a moment outside the years its text form can hold
  crypto,       // the system's cryptography library failed
  text,         // bytes that are not the text they should be
  print,        // printing or making a PDF
  exports,      // an export that cannot be made
  projectSave,  // saving a project file (409: it changed on disk since it was read)
  savedCopy,    // restoring a saved copy of a project
  cancelled,    // work whose task was cancelled (code 1)
  network,      // an HTTPS request that failed; the code is a NetFailure
  archive,      // a ZIP archive that cannot be opened or read
  blocking,     // a content-blocking package, feed or rule list that is refused
};

// A failure the user or the log may see: which subsystem failed (`domain`), a code within it
// and the exact sentence an alert shows (`description`, UTF-8).
class Error : public std::runtime_error {
 public:
  Error(ErrorDomain domain, std::int64_t code, std::string description)
      : std::runtime_error(description), domain_(domain), code_(code), description_(std::move(description)) {}

  ErrorDomain domain() const { return domain_; }
  std::int64_t code() const { return code_; }
  const std::string& description() const { return description_; }

  friend bool operator==(const Error& a, const Error& b) {
    return a.domain_ == b.domain_ && a.code_ == b.code_ && a.description_ == b.description_;
  }

 private:
  ErrorDomain domain_;
  std::int64_t code_;
  std::string description_;
};

// An Error for a failed system call: "<what>: <strerror(code)>".
Error posixError(int code, const std::string& what);

}  // namespace wrenloft::platform
