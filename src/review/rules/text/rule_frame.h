#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"
#include "platform/unicode/regex.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_suggestion.h"

namespace wrenloft {

// One review target as a rule sees it: the text, its offset in the document, and what every hit
// of one call shares (the excerpt of the whole text and its protected Markdown), each worked
// out once, on first use. Local ranges are offsets into the text.
class RuleTarget {
 public:
  RuleTarget(std::u16string_view text, std::int64_t base) : text_(text), base_(base) {}

  std::u16string_view text() const { return text_; }
  std::int64_t base() const { return base_; }
  std::int64_t length() const { return static_cast<std::int64_t>(text_.size()); }

  // The review excerpt of the whole text.
  const std::u16string& excerpt() const;
  // The protected Markdown ranges of the text, in the order found.
  const std::vector<platform::Range16>& protectedRanges() const;
  // True when the local range overlaps protected Markdown by at least one unit.
  bool isProtected(platform::Range16 localRange) const;
  // The text at a local range (clamped to the text).
  std::u16string_view textAt(platform::Range16 localRange) const;
  // A local range moved into document units.
  platform::Range16 documentRange(platform::Range16 localRange) const {
    return {localRange.location + base_, localRange.length};
  }

  // The punctuation card ("proofread-" id) for a hit at a local range.
  WritingReviewSuggestion suggestion(const ReviewRuleText& rule, platform::Range16 localRange,
                                     std::u16string_view replacement) const;
  // The word card ("word-" id) for a hit at a local range.
  WritingReviewSuggestion wordSuggestion(const ReviewRuleText& rule, platform::Range16 localRange,
                                         std::u16string_view replacement) const;

 private:
  std::u16string_view text_;
  std::int64_t base_;
  mutable std::optional<std::u16string> excerpt_;
  mutable std::optional<std::vector<platform::Range16>> protectedRanges_;
  mutable std::optional<ProtectedRangeIndex> protectedIndex_;
};

// What a rule makes of one match: the local range it rewrites and the replacement. The
// protected-Markdown test uses `protectedTest` when a rule checks a wider range than its hit.
struct RuleHit {
  platform::Range16 range;
  std::u16string replacement;
  std::optional<platform::Range16> protectedTest = std::nullopt;
};

// The rule loop: every match of the pattern over the whole text, in order; matches with fewer
// than `minimumRanges` ranges (whole match plus groups) are skipped; `hitFor(match)` applies the
// rule's guards and gives its hit, or none to skip; hits on protected Markdown are dropped.
template <typename HitFor>
std::vector<WritingReviewSuggestion> runPatternRule(const platform::Regex& pattern,
                                                    const RuleTarget& target,
                                                    const ReviewRuleText& rule,
                                                    std::size_t minimumRanges, HitFor hitFor) {
  std::vector<WritingReviewSuggestion> suggestions;
  for (const platform::RegexMatch& match : pattern.matches(target.text())) {
    if (match.groups.size() < minimumRanges) continue;
    std::optional<RuleHit> hit = hitFor(match);
    if (!hit) continue;
    if (target.isProtected(hit->protectedTest.value_or(hit->range))) continue;
    suggestions.push_back(target.suggestion(rule, hit->range, hit->replacement));
  }
  return suggestions;
}

}  // namespace wrenloft
