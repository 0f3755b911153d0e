#include "platform/core/error.h"

#include <cstring>

namespace wrenloft::platform {

Error posixError(int code, const std::string& what) {
  char buffer[256];
  // GNU strerror_r returns the message, which may or may not live in `buffer`.
  const char* message = ::strerror_r(code, buffer, sizeof buffer);
  return Error(ErrorDomain::posix, code, what + ": " + message);
}

}  // namespace wrenloft::platform
