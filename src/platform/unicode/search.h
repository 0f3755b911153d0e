#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"

namespace wrenloft::platform {

// Case-insensitive literal search (full case folding, root locale; accents still count). For a
// search that also ignores accents, use foldedRanges. An empty query finds nothing.

// The first occurrence of `query` inside `range` of `text`.
std::optional<Range16> firstCaseInsensitiveRange(std::u16string_view text, std::u16string_view query,
                                                 Range16 range = kEntireText);

// Every occurrence inside `range`, in order, never overlapping.
std::vector<Range16> caseInsensitiveRanges(std::u16string_view text, std::u16string_view query,
                                           Range16 range = kEntireText);

// Whether `text` contains `query`, ignoring case.
bool containsCaseInsensitive(std::u16string_view text, std::u16string_view query);

}  // namespace wrenloft::platform
