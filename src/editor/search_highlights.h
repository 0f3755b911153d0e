#pragma once

#include <optional>
#include <vector>

#include "platform/text/color.h"
#include "platform/text/text_storage.h"
#include "platform/unicode/range16.h"

namespace wrenloft {

// The attribute under which a find highlight keeps what it painted over: a dictionary of the
// run's background, foreground and underline from before any highlight (absent ones as nulls).
inline const platform::AttributeKey kSearchHighlightOriginal = "WrenloftSearchHighlightOriginal";

// Colours of the matches: every match yellow, the active one the accent with an underline.
platform::Color searchMatchBackground();
platform::Color activeSearchMatchBackground();

// Paints the find matches inside `limit` in one editing batch, first clearing the earlier ones
// there. A run already painted keeps its first saved values, so one clear always restores the
// text as it was before any highlight.
void applySearchHighlights(platform::TextStorage& storage, const std::vector<platform::Range16>& matches,
                           std::optional<platform::Range16> active, platform::Range16 limit,
                           const platform::Color& foreground);

// Gives every painted run inside (location, length) its saved attributes back.
void clearSearchHighlightAttributes(platform::TextStorage& storage, int64_t location, int64_t length);

}  // namespace wrenloft
