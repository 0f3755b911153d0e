#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/background_executor.h"
#include "platform/core/task.h"
#include "platform/net/https_client.h"

namespace wrenloft {

// The only hosts the package updater talks to. They are constants, never settings: a settings file
// must not be able to redirect where code for the browser comes from.
inline constexpr std::string_view kUpdateApiHost = "api.github.com";
inline constexpr std::string_view kUpdateRawHost = "raw.githubusercontent.com";
inline constexpr std::string_view kUpdateReleaseDownloadHost = "github.com";
inline constexpr std::string_view kUpdateAssetHost = "objects.githubusercontent.com";
inline constexpr std::string_view kUpdateReleaseAssetHost = "release-assets.githubusercontent.com";

inline constexpr std::string_view kReleasePath = "/repos/uBlockOrigin/uBOL-home/releases/latest";
inline constexpr std::string_view kFeedPath = "/kestrine/dns-blocklists/main/adblock/light.txt";

// The release metadata and the domain feed, the two fixed addresses of the update check.
std::string releaseURL();
std::string feedURL();

// The download path of the Safari archive of release `tag`.
std::string releaseDownloadPath(std::string_view tag);

// Whether the updater may request `url` at all: https on the default port, no user information or
// fragment, and a host and path of one of the four sources (release metadata, feed, release
// download, asset storage).
bool isApprovedUpdateURL(std::string_view url);

// The updater's redirect rule: the release metadata and the feed never move; a release download
// may move to another release download or to asset storage, always to an approved address.
bool allowsUpdateRedirect(const platform::RedirectStep& step);

// The request headers every updater download sends.
platform::HttpsRequest updateRequest(std::string url, std::size_t limit);

// Downloads an approved address on `worker` with the updater's headers, time-outs and redirect
// rule, holding at most `limit` bytes. Throws WebBlockingPackageError "unapproved transport URL"
// before any connection, "HTTP status/source/size" for a status other than 200 (a refused redirect
// included), an unapproved final address or an announced length above the limit, "stream size
// limit" for a longer body; network errors and cancellation pass through.
platform::Task<std::string> downloadApproved(platform::HttpsClient client, platform::BackgroundExecutor& worker,
                                             std::string url, std::size_t limit);

}  // namespace wrenloft
