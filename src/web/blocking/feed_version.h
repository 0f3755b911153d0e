#pragma once

#include <array>
#include <string_view>

namespace wrenloft {

// A feed's "! Version:" stamp: year, month and day, hour and minute, build. Arrays compare element
// by element from the first, which orders feeds by date, then time, then build.
using WebBlockingFeedVersion = std::array<int, 4>;

// Accepts a feed only when it is at most 8 MiB, converts cleanly into content rules and carries
// exactly one well-formed version line. Throws WebBlockingPackageError::invalid or the content-rule
// builder's WebBlockingLegacy::Failure unchanged.
void validateFeed(std::string_view feed);

// The version of the one line that begins "! Version:" once trimmed. Throws
// WebBlockingPackageError::invalid.
WebBlockingFeedVersion feedVersion(std::string_view feed);

}  // namespace wrenloft
