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

// Repetition that fast drafting leaves behind: doubled words ("the the") and five kinds of
// repeated action phrasing ("started beginning to"). Ranges in document units.
namespace wrenloft::WordCleanupRules {

// Doubled short function words ("the the", "to to") for the punctuation pass; a doubling that
// opens a quoted line or is part of a tripled word is left alone. Cards remove the blanks and the
// second copy.
std::vector<WritingReviewSuggestion> doubledFunctionWordSuggestions(std::u16string_view text,
                                                                    std::int64_t base);
std::vector<WritingReviewSuggestion> doubledFunctionWordSuggestions(
    const WordRuleMatching::WordTarget& target);

// Doubled words of three or more letters for the word-cleanup pass ("bye bye", "the the"), except
// "no", "very" and "really".
std::vector<WritingReviewSuggestion> doubledWordSuggestions(std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> doubledWordSuggestions(const WordRuleMatching::WordTarget& target);

// Each rule also runs over a target whose shared look-ups several rules reuse.

// Repeated action phrasing collapsed ("searching looking for", "started to …, then started to"):
// at most one card per kind, at its first match, in kind order.
std::vector<WritingReviewSuggestion> collapsedRepeatSuggestions(std::u16string_view text,
                                                                std::int64_t base);
std::vector<WritingReviewSuggestion> collapsedRepeatSuggestions(const WordRuleMatching::WordTarget& target);

// True when a doubling of the lower-cased word at the match is correct English or mentions the
// word rather than using it ("that that", "had had enough", "the word the the").
bool isAllowedDoubling(std::u16string_view word, platform::Range16 match, std::u16string_view text);

// True when the match sits in a quotation introduced, within 80 units before it, by a label word
// ("line", "sign", "button", …).
bool isInsideLabelledQuote(platform::Range16 match, std::u16string_view text);

// True when the sentence of the match talks about the word ("the word the", "called “had”").
bool isWordMentionSentence(std::u16string_view word, platform::Range16 match, std::u16string_view text);

// The text from just after the nearest line feed, "!", "." or "?" before the range (or the text
// start) through the first one at or after the range's end, included (or the text end).
std::u16string_view sentenceTextAroundRange(platform::Range16 range, std::u16string_view text);

// The nearest unit before the location that is not a space, tab, line feed or carriage return.
std::optional<char16_t> previousNonSpaceUnit(std::int64_t location, std::u16string_view text);

}  // namespace wrenloft::WordCleanupRules
