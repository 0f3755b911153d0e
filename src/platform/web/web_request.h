#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wrenloft::platform {

// A page request as a view loads it: a GET of `url` with the protocol's default cache policy.
struct WebRequest {
  std::string url;
  double timeoutSeconds = 60;
  // Extra headers in the order they are sent ("Referer" and the like).
  std::vector<std::pair<std::string, std::string>> headers;

  bool operator==(const WebRequest&) const = default;
};

}  // namespace wrenloft::platform
