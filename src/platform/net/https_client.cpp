/*
 * Checks addresses, sends requests through the shared transport and walks redirect chains under
 * the caller's policy. send does one exchange after the address check; fetch repeats send until a
 * response is no redirect to follow, then insists on status 200. fetchOn wraps fetch in a job for
 * a background worker.
 */
#include "platform/net/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace wrenloft::platform {
namespace {

bool isRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool equalsIgnoringCase(const std::string& a, const char* b) {
  const std::string_view other(b);
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Present when curl finds the part in the URL (an empty user name counts).
bool hasPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  const CURLUcode result = curl_url_get(url, part, &value, 0);
  // The string curl returns is the caller's to free; it stays null when the part is absent, which
  // curl_free accepts.
  curl_free(value);
  return result == CURLUE_OK;
}

// The job holds copies of everything it needs, so the caller's client and request may go away.
Task<HttpsResponse> fetchTask(BackgroundExecutor& worker, std::function<HttpsResponse(const CancelToken&)> job) {
  HttpsResponse response = co_await onBackground(worker, std::move(job));
  co_return response;
}

}  // namespace

bool isSendableUrl(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
  // With no flags set, curl does not guess a missing scheme, so a relative address such as "/a" is
  // refused.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
  const bool https = std::string_view(scheme) == "https";
  curl_free(scheme);
  return https && hasPart(parsed.get(), CURLUPART_HOST) && !hasPart(parsed.get(), CURLUPART_USER) &&
         !hasPart(parsed.get(), CURLUPART_PASSWORD) && !hasPart(parsed.get(), CURLUPART_OPTIONS);
}

bool refuseRedirects(const RedirectStep&) { return false; }

HttpsResponse HttpsClient::send(const HttpsRequest& request, const CancelToken& cancel) const {
  if (!isSendableUrl(request.url)) throw refusedUrlError();
  cancel.throwIfCancelled();
  HttpsResponse response = transport_->exchange(request, cancel);
  response.url = request.url;
  return response;
}

HttpsResponse HttpsClient::fetch(const HttpsRequest& request, const RedirectPolicy& policy,
                                 const CancelToken& cancel) const {
  HttpsRequest current = request;
  // Counts redirects already followed. With a limit of 16, up to 17 requests go out, and a
  // redirect in answer to the last one fails before the policy is asked.
  for (int redirects = 0;; ++redirects) {
    HttpsResponse response = send(current, cancel);
    // Catches a cancellation that came after the last byte, when the transport no longer looks at
    // the token.
    cancel.throwIfCancelled();
    // A redirect status without a target cannot be followed, so it ends as a bad status like other
    // statuses that are not 200.
    if (!isRedirectStatus(response.status) || !response.location) {
      if (response.status != 200) throw badStatusError(response.status);
      return response;
    }
    if (redirects == kMaxRedirects) throw NetError(NetFailure::tooManyRedirects, "too many redirects");
    const RedirectStep step{request.url, current.url, response.status, *response.location, redirects + 1};
    // A target that could never be requested is refused like one the policy refuses: the redirect
    // itself is the answer.
    if (!isSendableUrl(step.location) || !policy || !policy(step)) throw badStatusError(response.status);
    // Only the current request changes: the next step's originalUrl still names the caller's
    // address, while fromUrl names this target.
    current.url = step.location;
    // The headers are removed from the working copy, so they stay gone for the rest of the chain,
    // even when it returns to the first host.
    std::erase_if(current.headers, [](const HttpHeader& header) {
      return equalsIgnoringCase(header.name, "Cookie") || equalsIgnoringCase(header.name, "Authorization");
    });
  }
}

Task<HttpsResponse> HttpsClient::fetchOn(BackgroundExecutor& worker, HttpsRequest request,
                                         RedirectPolicy policy) const {
  // Copying the client also shares ownership of the transport, which keeps it alive until the job
  // is done.
  return fetchTask(worker, [client = *this, request = std::move(request),
                           policy = std::move(policy)](const CancelToken& cancel) {
    return client.fetch(request, policy, cancel);
  });
}

}  // namespace wrenloft::platform
