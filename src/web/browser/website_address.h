#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format/url.h"

namespace wrenloft {

// The engines a typed search can go to.
enum class WebSearchEngine { google, bing, duckDuckGo, brave };

inline constexpr WebSearchEngine kAllWebSearchEngines[] = {WebSearchEngine::google, WebSearchEngine::bing,
                                                           WebSearchEngine::duckDuckGo, WebSearchEngine::brave};

std::string_view toRaw(WebSearchEngine engine);
// Exact and case-sensitive: "Google" is no engine.
std::optional<WebSearchEngine> webSearchEngineFromRaw(std::string_view raw);
std::string_view displayName(WebSearchEngine engine);

// The engine's results page for `query`, none for a blank query.
std::optional<platform::Url> searchURL(WebSearchEngine engine, std::string_view query);

// The one gate for web addresses in the browser: http and https only, "https://" added when no
// scheme is written, a host required, no user information, no whitespace. The text is kept as
// typed otherwise (no lower-casing, no added path).
std::optional<platform::Url> normalizedWebsiteAddress(std::string_view text);

// Whether a page view may navigate to `url` (its absolute text; none when the request has none).
bool isAllowedNavigationTarget(const std::optional<std::string>& url, bool isMainFrame, bool isPopupView);

// Whether a popup may open on `url`; `requestAccepted` says whether the kind of request may open one.
bool isAllowedPopupTarget(const std::optional<std::string>& url, bool requestAccepted);

// The address field's rule: a web address, a search on `engine`, or none (local paths and other
// schemes are never opened).
std::optional<platform::Url> addressOrSearchURL(std::string_view text, WebSearchEngine engine);

// Whitespace and line breaks trimmed from both ends.
std::string_view trimmedWebText(std::string_view text);

}  // namespace wrenloft
