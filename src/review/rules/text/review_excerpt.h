#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wrenloft {

// Longest excerpt a review card shows, in user-perceived characters, before it is cut.
inline constexpr std::int64_t kReviewExcerptCharacterLimit = 150;

// The one-line excerpt a review card shows: line feeds and tabs become spaces (carriage returns
// stay), the ends are trimmed, and text over 150 characters is cut to its first 150, trimmed
// again and ended with "...".
std::u16string reviewExcerpt(std::u16string_view passage);

}  // namespace wrenloft
