#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/format/url.h"
#include "platform/web/web_request.h"

namespace wrenloft {

namespace platform {
class AppInfo;
}

// The video site's hosts; the clip parser, the player's navigation policy and the return script
// must agree on them, so they live here alone. Compared in lower case.
inline constexpr std::string_view kVideoShortLinkHosts[] = {"youtu.be", "www.youtu.be"};
inline constexpr std::string_view kVideoWatchHosts[] = {"youtube.com", "www.youtube.com", "m.youtube.com",
                                                        "www.youtube-nocookie.com"};
inline constexpr std::string_view kVideoEmbedHost = "www.youtube-nocookie.com";
inline constexpr std::string_view kVideoPlayerHosts[] = {"www.youtube-nocookie.com", "www.youtube.com"};
inline constexpr std::string_view kVideoSiteHost = "www.youtube.com";

// The referer identifier when the application carries no bundle identifier.
inline constexpr std::string_view kFallbackRefererIdentifier = "org.sablecrest.wrenloft";

// One video of the video site: its 11-character identifier, read from a page address.
struct WebCompanionVideoClip {
  std::string id;

  bool operator==(const WebCompanionVideoClip&) const = default;

  // The clip a page address names, none for any other address.
  static std::optional<WebCompanionVideoClip> fromUrl(const platform::Url& url);
  static std::optional<WebCompanionVideoClip> fromAddress(std::string_view address);

  // The privacy-enhanced embed page starting at the whole second of `startTime` (0 for a
  // negative, non-finite or too large time), playing at once and inline.
  platform::WebRequest embedRequest(double startTime, std::string_view bundleIdentifier) const;

  // "https://<site>/watch?v=<id>", without a start time.
  std::string watchAddress() const;
};

// The bundle identifier the build carries ("bundleIdentifier"), else the fallback above.
std::string videoRefererIdentifier(const platform::AppInfo& info);

}  // namespace wrenloft
