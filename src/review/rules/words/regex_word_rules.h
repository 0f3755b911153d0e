#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"

namespace wrenloft::WordRuleMatching {
class WordTarget;
}  // namespace wrenloft::WordRuleMatching

// Sixteen narrow pattern rules for word-level slips: wrong contractions and homophones, one word
// written for two, a missing small word, a phrase in the wrong form.
namespace wrenloft::WordCleanupRules {

// The cards of all sixteen rules: the first rule's cards in text order, then the second's, and so
// on. Ranges in document units (base plus location in the text).
std::vector<WritingReviewSuggestion> suggestions(std::u16string_view text, std::int64_t base);
// The same over a target whose shared look-ups several rules reuse.
std::vector<WritingReviewSuggestion> suggestions(const WordRuleMatching::WordTarget& target);

// True when the adjective after "way to" is "close" and the word after the match is an object
// ("the", "his", "them", …): "way to close the door" is the verb, not a degree.
bool isCloseFollowedByObject(std::u16string_view adjective, platform::Range16 match,
                             std::u16string_view text);

// The fix of a lose/breathe/a part/every day match ("could loose" gives "could lose"); none when
// the match holds none of the swapped words in the expected form.
std::optional<std::u16string> homophoneSwapReplacement(std::u16string_view matchText);

// The text with every whole-word, case-insensitive occurrence of the word replaced by the
// replacement, which takes a capital first letter when the first occurrence starts with one.
std::u16string replaceWholeWordKeepingCase(std::u16string_view word, std::u16string_view replacement,
                                           std::u16string_view text);

}  // namespace wrenloft::WordCleanupRules
