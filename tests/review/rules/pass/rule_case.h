#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/utf.h"

namespace wrenloft::testing {

// What a test expects of one card: where it lies in the reviewed text and what it puts there.
struct ExpectedCard {
  std::int64_t location = 0;
  std::int64_t length = 0;
  std::u16string replacement;

  bool operator==(const ExpectedCard&) const = default;
};

inline void PrintTo(const ExpectedCard& card, std::ostream* out) {
  *out << "{" << card.location << ", " << card.length << ", \""
       << platform::utf16ToUtf8(card.replacement) << "\"}";
}

using RuleFunction =
    std::function<std::vector<WritingReviewSuggestion>(std::u16string_view, std::int64_t)>;

// The cards of a rule's suggestions, located in the text (base taken off).
inline std::vector<ExpectedCard> cardsOf(const std::vector<WritingReviewSuggestion>& suggestions,
                                         std::int64_t base) {
  std::vector<ExpectedCard> cards;
  for (const WritingReviewSuggestion& s : suggestions) {
    cards.push_back({s.targetRange.location - base, s.targetRange.length,
                     s.options.empty() ? std::u16string() : s.options.front().replacement});
  }
  return cards;
}

// One row of a rule table: the rule, the text and the cards it must give.
struct RuleCase {
  const char* name;
  RuleFunction rule;
  std::u16string text;
  std::vector<ExpectedCard> expected;
};

}  // namespace wrenloft::testing
