#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/regex.h"

namespace wrenloft::WordRuleMatching {
class WordTarget;
}  // namespace wrenloft::WordRuleMatching

namespace wrenloft::WordCleanupRules {

// A fixed set of common draft-speed typos ("teh", "recieve", "untill", …), each with its
// corrected word as the fix, in text order. Words in capitals are left alone.
std::vector<WritingReviewSuggestion> misspellingSuggestions(std::u16string_view text, std::int64_t base);
// The same over a target whose shared look-ups several rules reuse.
std::vector<WritingReviewSuggestion> misspellingSuggestions(const WordRuleMatching::WordTarget& target);

// The card for one match of the typo pattern (group 1 the typo), or none.
std::optional<WritingReviewSuggestion> misspellingSuggestion(const platform::RegexMatch& match,
                                                             std::u16string_view text,
                                                             std::int64_t base);

}  // namespace wrenloft::WordCleanupRules
