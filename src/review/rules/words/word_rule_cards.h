#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/text/rule_frame.h"

// What every word rule shares when it turns a hit into a card.
namespace wrenloft::WordRuleCards {

// The title, explanation and confidence of one word rule; importance follows the confidence
// (important for high, worth a look otherwise).
struct WordRuleText {
  std::u16string_view title;
  std::u16string_view explanation;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;
};

// Appends the word card for a hit at a local range of the target. A hit whose range does not lie
// inside the text, or whose fix would leave the text as it is, gives no card.
void append(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
            const WordRuleText& rule, platform::Range16 localRange, std::u16string_view replacement);

// The fix written in the case the writer typed the word in: all upper case when the typed word
// is in capitals, with a capital first letter when it starts with one, with a small first letter
// when it starts with one. `fix` is the fix as the rule spells it.
std::u16string carryingTypedCase(std::u16string_view typed, std::u16string_view fix);

// The first names the name rules know: the name of the fixed "<name> been handling" phrase, and
// (in lower case) the names whose possessive the first-name rule restores.
inline constexpr std::u16string_view kHandlingPhraseName = u"Maya";
inline constexpr std::array<std::u16string_view, 6> kPossessiveFirstNames = {
    u"maya", u"nora", u"jonah", u"elena", u"priya", u"theo"};

}  // namespace wrenloft::WordRuleCards
