/*
 * Recognises video page addresses and extracts the clip id, then turns an id back into the embed
 * request for the floating player or the watch address for the default browser. Text is parsed
 * first and passed to the URL check, which looks at the website rules, the host, the path shape
 * and finally the form of the id. Failing any of these steps gives no clip. The building side does
 * not check the id again, so a clip made directly must already hold a valid one.
 */
#include "web/browser/video_clip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/app_info.h"
#include "web/browser/website_address.h"

namespace wrenloft {
namespace {

bool isClipId(std::string_view text) {
  return text.size() == 11 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
           return std::isalnum(c) || c == '-' || c == '_';
         });
}

template <std::size_t N>
bool contains(const std::string_view (&hosts)[N], std::string_view host) {
  return std::find(std::begin(hosts), std::end(hosts), host) != std::end(hosts);
}

// Non-empty path segments, percent-decoded; none when an escape is malformed.
std::optional<std::vector<std::string>> pathSegments(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  // For "/embed/abc" the empty piece before the first slash is skipped, then "embed" and "abc" are
  // stored, and start reaches 11, past the size of 10.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) {
      // Decoding follows the split, so an escaped slash stays inside its segment.
      std::optional<std::string> decoded = platform::percentDecoded(path.substr(start, end - start));
      if (!decoded) return std::nullopt;
      segments.push_back(std::move(*decoded));
    }
    start = end + 1;
  }
  return segments;
}

}  // namespace

std::optional<WebCompanionVideoClip> WebCompanionVideoClip::fromUrl(const platform::Url& url) {
  if (!normalizedWebsiteAddress(url.text())) return std::nullopt;
  std::string host(url.host().value_or(""));
  // The host lists are compared exactly, so the case is levelled first.
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::optional<std::vector<std::string>> segments = pathSegments(url.path());
  if (!segments) return std::nullopt;

  std::optional<std::string> candidate;
  if (contains(kVideoShortLinkHosts, host) && segments->size() == 1) {
    candidate = segments->front();
  } else if (!contains(kVideoWatchHosts, host)) {
    return std::nullopt;
  } else if (url.path() == "/watch") {
    std::vector<std::string> values;
    bool valueless = false;
    for (const platform::UrlQueryItem& item : url.queryItems()) {
      if (item.name != "v") continue;
      if (item.value) values.push_back(*item.value); else valueless = true;
    }
    // Exactly one v with a value is accepted; "?v=A&v=B" and "?v=A&v" are both ambiguous and give
    // no clip.
    if (valueless || values.size() != 1) return std::nullopt;
    candidate = values.front();
  } else if (segments->size() == 2 &&
             ((*segments)[0] == "embed" || (*segments)[0] == "shorts" || (*segments)[0] == "live")) {
    candidate = (*segments)[1];
  }
  // Also catches watch hosts whose path matched none of the shapes above and left no candidate.
  if (!candidate || !isClipId(*candidate)) return std::nullopt;
  return WebCompanionVideoClip{*candidate};
}

std::optional<WebCompanionVideoClip> WebCompanionVideoClip::fromAddress(std::string_view address) {
  std::optional<platform::Url> url = platform::Url::parse(address);
  if (!url) return std::nullopt;
  return fromUrl(*url);
}

platform::WebRequest WebCompanionVideoClip::embedRequest(double startTime, std::string_view bundleIdentifier) const {
  std::uint64_t second = 0;
  // The range is checked before the cast, which is undefined for a double that does not fit. A
  // start of 83.9 becomes 83, while NaN, negative and too large values become 0.
  if (std::isfinite(startTime) && startTime > 0 && startTime < 9223372036854775808.0) {
    second = static_cast<std::uint64_t>(std::trunc(startTime));
  }
  platform::WebRequest request;
  request.url = "https://" + std::string(kVideoEmbedHost) + "/embed/" + id + "?start=" + std::to_string(second) +
                "&autoplay=1&playsinline=1";
  request.timeoutSeconds = 60;
  // The app's identifier serves as the host of the Referer address.
  request.headers.emplace_back("Referer", "https://" + std::string(bundleIdentifier) + "/");
  return request;
}

std::string WebCompanionVideoClip::watchAddress() const {
  return "https://" + std::string(kVideoSiteHost) + "/watch?v=" + id;
}

// A missing and an empty identifier both use the fallback, so the Referer host is not left blank.
std::string videoRefererIdentifier(const platform::AppInfo& info) {
  std::optional<std::string> identifier = info.string("bundleIdentifier");
  if (!identifier || identifier->empty()) return std::string(kFallbackRefererIdentifier);
  return *identifier;
}

}  // namespace wrenloft
