#pragma once

#include "platform/core/cancel_token.h"
#include "platform/net/https_request.h"

namespace wrenloft::platform {

// Carries one HTTPS exchange: the real one is CurlHttpTransport, tests use FakeHttpTransport.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  // Sends `request` (already checked to be HTTPS) and returns the response as it came, a redirect
  // included, with a body of at most `request.maxBodyBytes`. Blocks: call it off the main thread.
  // Throws NetError, or CancellationError once `cancel` is cancelled during the transfer.
  virtual HttpsResponse exchange(const HttpsRequest& request, const CancelToken& cancel) = 0;
};

}  // namespace wrenloft::platform
