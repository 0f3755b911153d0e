#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/background_executor.h"
#include "platform/core/cancel_token.h"
#include "platform/core/task.h"
#include "platform/net/http_transport.h"
#include "platform/net/https_request.h"

namespace wrenloft::platform {

// A redirect the server asked for, put to the caller's policy.
struct RedirectStep {
  std::string originalUrl;  // what the caller requested
  std::string fromUrl;      // the address that answered with the redirect
  int status = 0;
  std::string location;     // where it points, absolute
  int number = 0;           // 1 for the first redirect of the request
};

// Decides each redirect: true follows it. Runs on the thread of the request.
using RedirectPolicy = std::function<bool(const RedirectStep&)>;

// How many accepted redirects one request may follow; the next one fails the request.
inline constexpr int kMaxRedirects = 16;

// HTTPS GETs over a transport. Addresses that are not https, or that carry a user name or password,
// are refused before anything is sent. Redirects are the caller's: each one to a sendable address
// is put to its policy; an accepted one is requested with the same headers less "Cookie" and
// "Authorization", a refused one ends the request as a bad status. Copies share the transport.
class HttpsClient {
 public:
  explicit HttpsClient(std::shared_ptr<HttpTransport> transport) : transport_(std::move(transport)) {}

  // One exchange, whatever its status (a redirect comes back with its `location`). Blocks.
  HttpsResponse send(const HttpsRequest& request, const CancelToken& cancel = CancelToken()) const;

  // Follows the redirects `policy` accepts and returns the final response, which must have status
  // 200 (otherwise NetError badStatus). Throws CancellationError when cancelled, even after the last
  // byte arrived. Blocks.
  HttpsResponse fetch(const HttpsRequest& request, const RedirectPolicy& policy,
                      const CancelToken& cancel = CancelToken()) const;

  // fetch() on `worker` for a task; it continues on the task's executor and the task's cancellation
  // reaches the transfer. The policy runs on the worker.
  Task<HttpsResponse> fetchOn(BackgroundExecutor& worker, HttpsRequest request, RedirectPolicy policy) const;

 private:
  std::shared_ptr<HttpTransport> transport_;
};

// A policy that follows no redirect.
bool refuseRedirects(const RedirectStep& step);

// Whether `url` may be requested at all: https, a host, no user name or password.
bool isSendableUrl(const std::string& url);

}  // namespace wrenloft::platform
