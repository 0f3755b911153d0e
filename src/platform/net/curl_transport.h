#pragma once

#include <string>
#include <vector>

#include "platform/net/http_transport.h"

namespace wrenloft::platform {

struct CurlTransportOptions {
  // CURLOPT_CONNECT_TO entries ("host:port:connect-host:connect-port"), so tests reach a loopback
  // server under real host names. When set, proxies are bypassed.
  std::vector<std::string> connectTo;
  // PEM certificates trusted beside the system's (a test's own authority).
  std::string extraCaFile;
};

// libcurl, one easy handle per exchange: TLS peer and host verified, HTTPS only (redirect targets
// included), no cookie engine, no netrc, no authentication, no connection reuse, redirects returned
// rather than followed. The announced length is checked before the body arrives and the body stops
// at the limit; cancellation is read while bytes arrive and at least once a second while they do not.
class CurlHttpTransport final : public HttpTransport {
 public:
  explicit CurlHttpTransport(CurlTransportOptions options = {});

  HttpsResponse exchange(const HttpsRequest& request, const CancelToken& cancel) override;

 private:
  CurlTransportOptions options_;
};

}  // namespace wrenloft::platform
