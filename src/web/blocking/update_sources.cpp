/*
 * Decides which addresses the blocking updater may contact and downloads from them. Each URL
 * passes isApprovedUpdateURL before the request, at each redirect the client asks about, and once
 * more as the final address of the response. The redirect rule is narrower than the approval,
 * since it also looks at where the request began. Failures of the HTTP client are translated into
 * the updater's own package errors.
 */
#include "web/blocking/update_sources.h"

#include <optional>
#include <vector>

#include "platform/format/url.h"
#include "web/blocking/archive_validation.h"
#include "web/blocking/blocking_errors.h"

namespace wrenloft {
namespace {

// Splits at slashes and drops empty pieces: "/a//b" gives "a" and "b". The pieces are views into
// the given path, which must outlive them.
std::vector<std::string_view> pathPieces(std::string_view path) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) pieces.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// Accepts the shape that releaseDownloadPath builds. The tag appears twice and both must agree:
// under tag T the last piece has to be uBOLite_T.safari.zip, so an archive named for another
// release is refused.
bool isReleaseDownloadPath(std::string_view path) {
  const std::vector<std::string_view> pieces = pathPieces(path);
  if (pieces.size() != 6 || pieces[0] != "uBlockOrigin" || pieces[1] != "uBOL-home" || pieces[2] != "releases" ||
      pieces[3] != "download" || !isValidReleaseTag(pieces[4])) {
    return false;
  }
  return pieces[5] == "uBOLite_" + std::string(pieces[4]) + ".safari.zip";
}

// Gives an empty string for text that does not parse or has no host, which matches none of the
// host constants.
std::string hostOf(std::string_view url) {
  const std::optional<platform::Url> parsed = platform::Url::parse(url);
  if (!parsed || !parsed->host()) return {};
  return std::string(*parsed->host());
}

// Maps the client's failures onto the updater's reasons; other network errors keep their own.
[[noreturn]] void rethrowAsUpdateError(const platform::NetError& error) {
  switch (error.failure()) {
    case platform::NetFailure::refusedUrl:
      throw WebBlockingPackageError::invalid("unapproved transport URL");
    case platform::NetFailure::badStatus:
    case platform::NetFailure::announcedSize:
      throw WebBlockingPackageError::invalid("HTTP status/source/size");
    case platform::NetFailure::streamSize:
      throw WebBlockingPackageError::invalid("stream size limit");
    default:
      throw error;
  }
}

}  // namespace

std::string releaseURL() { return "https://" + std::string(kUpdateApiHost) + std::string(kReleasePath); }
std::string feedURL() { return "https://" + std::string(kUpdateRawHost) + std::string(kFeedPath); }

std::string releaseDownloadPath(std::string_view tag) {
  return "/uBlockOrigin/uBOL-home/releases/download/" + std::string(tag) + "/uBOLite_" + std::string(tag) +
         ".safari.zip";
}

bool isApprovedUpdateURL(std::string_view text) {
  const std::optional<platform::Url> url = platform::Url::parse(text);
  if (!url || url->scheme() != "https") return false;
  if (url->userInfo() || url->fragment()) return false;
  // An explicit port is accepted only if it is 443, the https default.
  if (url->port() && *url->port() != "443") return false;
  if (!url->host() || url->host()->empty()) return false;
  const std::string_view host = *url->host();
  const std::string_view path = url->path();
  const bool hasQuery = url->query().has_value();
  if (host == kUpdateApiHost) return path == kReleasePath && !hasQuery;
  if (host == kUpdateRawHost) return path == kFeedPath && !hasQuery;
  if (host == kUpdateReleaseDownloadHost) return isReleaseDownloadPath(path) && !hasQuery;
  // Asset storage is the one case where the path is free and a query is allowed; the other hosts
  // have their paths checked and refuse a query.
  if (host == kUpdateAssetHost || host == kUpdateReleaseAssetHost) return !path.empty();
  return false;
}

// Approval of the target comes first, then the origin decides. A release download pointed at the
// metadata address is refused although that address is approved, because its host is not among the
// three download and asset hosts.
bool allowsUpdateRedirect(const platform::RedirectStep& step) {
  if (step.originalUrl.empty() || step.location.empty() || !isApprovedUpdateURL(step.location)) return false;
  const std::string originalHost = hostOf(step.originalUrl);
  // For the two fixed addresses only a redirect to the identical URL passes.
  if (originalHost == kUpdateApiHost || originalHost == kUpdateRawHost) return step.location == step.originalUrl;
  const std::string targetHost = hostOf(step.location);
  return targetHost == kUpdateReleaseDownloadHost || targetHost == kUpdateAssetHost ||
         targetHost == kUpdateReleaseAssetHost;
}

platform::HttpsRequest updateRequest(std::string url, std::size_t limit) {
  return platform::HttpsRequest{.url = std::move(url),
                                .headers = {{"Accept", "application/vnd.github+json"},
                                            {"User-Agent", "Wrenloft-Blocking-Updater"}},
                                .maxBodyBytes = limit,
                                .idleTimeout = 60,
                                .totalTimeout = 90};
}

// The URL, client and limit are taken by value, so they live in the coroutine while it is
// suspended; the worker is a reference and must outlive the download.
platform::Task<std::string> downloadApproved(platform::HttpsClient client, platform::BackgroundExecutor& worker,
                                             std::string url, std::size_t limit) {
  if (!isApprovedUpdateURL(url)) throw WebBlockingPackageError::invalid("unapproved transport URL");
  platform::HttpsRequest request = updateRequest(std::move(url), limit);
  platform::RedirectPolicy policy = allowsUpdateRedirect;
  platform::HttpsResponse response;
  try {
    response = co_await client.fetchOn(worker, std::move(request), std::move(policy));
  } catch (const platform::NetError& error) {
    rethrowAsUpdateError(error);
  }
  // Looks at the address the body really came from, so the body is handed on only if the end of
  // the redirect chain is approved too.
  if (!isApprovedUpdateURL(response.url)) throw WebBlockingPackageError::invalid("HTTP status/source/size");
  co_return std::move(response.body);
}

}  // namespace wrenloft
