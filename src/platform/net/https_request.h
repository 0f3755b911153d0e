#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/error.h"

namespace wrenloft::platform {

// Bodies larger than this are refused unless the request allows more.
inline constexpr std::size_t kDefaultMaxBodyBytes = 1024 * 1024;

struct HttpHeader {
  std::string name;
  std::string value;
  bool operator==(const HttpHeader&) const = default;
};

// One HTTPS GET. Headers are sent exactly as given; nothing else identifies the caller (no cookies,
// no stored or netrc credentials).
struct HttpsRequest {
  std::string url;
  std::vector<HttpHeader> headers;
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // The transfer fails when no byte arrives for `idleTimeout` seconds (or the connection takes that
  // long), or when it takes longer than `totalTimeout` seconds altogether.
  Seconds idleTimeout = 60;
  Seconds totalTimeout = 90;
  bool operator==(const HttpsRequest&) const = default;
};

// What one exchange produced. Redirects are never followed by the transport: a redirect comes back
// as its status with `location`, and the caller decides.
struct HttpsResponse {
  std::string url;  // the address that answered (the last accepted redirect's target, after fetch)
  int status = 0;
  std::vector<HttpHeader> headers;  // names in lower case, in the order received
  std::optional<std::string> location;  // the redirect target made absolute, when the server sent one
  std::optional<std::uint64_t> announcedLength;
  std::string body;
  bool operator==(const HttpsResponse&) const = default;
};

// Why a request failed (the code of a network Error).
enum class NetFailure {
  refusedUrl = 1,         // not https, unreadable, or carrying a user name or password: never sent
  badStatus = 2,          // the final response was not 200 (a refused redirect ends here too)
  announcedSize = 3,      // the server announced more than the byte limit; the body was not read
  streamSize = 4,         // the body went past the byte limit; what was read is dropped
  tooManyRedirects = 5,   // more accepted redirects than one request may follow
  timedOut = 6,
  transport = 7,          // connection, TLS or protocol failure
};

// A failed request. `httpStatus` is the final status for badStatus (0 otherwise).
class NetError : public Error {
 public:
  NetError(NetFailure failure, std::string description, int httpStatus = 0)
      : Error(ErrorDomain::network, static_cast<std::int64_t>(failure), std::move(description)),
        failure_(failure),
        httpStatus_(httpStatus) {}

  NetFailure failure() const { return failure_; }
  int httpStatus() const { return httpStatus_; }

 private:
  NetFailure failure_;
  int httpStatus_;
};

// The errors whose text callers show or map as they are.
NetError refusedUrlError();
NetError badStatusError(int status);
NetError announcedSizeError();
NetError streamSizeError();

// Collects a response body without ever holding more than the limit.
class LimitedBody {
 public:
  explicit LimitedBody(std::size_t limit) : limit_(limit) {}

  // The length the server announced: above the limit it throws announcedSize; otherwise room for it
  // is reserved once.
  void announce(std::uint64_t length);
  // Throws streamSize when the chunk would take the body past the limit (the chunk is not kept).
  void append(const char* data, std::size_t size);

  std::size_t size() const { return bytes_.size(); }
  std::string take() { return std::move(bytes_); }

 private:
  std::size_t limit_;
  std::string bytes_;
};

}  // namespace wrenloft::platform
