#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/proofread_report.h"
#include "platform/unicode/range16.h"
#include "platform/unicode/regex.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/rule_frame.h"

namespace wrenloft {

// One review target as the pattern-table rules read it: the rule frame's target (excerpt and
// protected Markdown, each worked out once) and the folded text the table's prefilters test.
// A pass builds one and hands it to every such rule it runs.
class ProofreadRuleScan {
 public:
  ProofreadRuleScan(std::u16string_view text, std::int64_t base)
      : target_(text, base), prefilter_(text) {}
  ProofreadRuleScan(const ProofreadRuleScan&) = delete;
  ProofreadRuleScan& operator=(const ProofreadRuleScan&) = delete;

  std::u16string_view text() const { return target_.text(); }
  std::int64_t base() const { return target_.base(); }
  std::int64_t length() const { return target_.length(); }
  const RuleTarget& target() const { return target_; }
  const PrefilterText& prefilter() const { return prefilter_; }

  // Every match of the row over the text; a row that several rules read is searched once.
  const std::vector<platform::RegexMatch>& matches(const ProofreadPatternRow& row) const {
    auto [it, inserted] = matches_.try_emplace(&row);
    if (inserted) it->second = row.matches(prefilter_);
    return it->second;
  }
  std::optional<platform::RegexMatch> firstMatch(const ProofreadPatternRow& row) const {
    return row.firstMatch(prefilter_);
  }
  // The text of a local range (clamped).
  std::u16string_view textAt(platform::Range16 range) const { return target_.textAt(range); }
  std::u16string_view textAt(const std::optional<platform::Range16>& range) const {
    return range ? target_.textAt(*range) : std::u16string_view{};
  }
  // The card for a hit at a local range.
  WritingReviewSuggestion suggestion(const ReviewRuleText& rule, platform::Range16 range,
                                     std::u16string_view replacement) const {
    return target_.suggestion(rule, range, replacement);
  }

 private:
  RuleTarget target_;
  PrefilterText prefilter_;
  mutable std::unordered_map<const ProofreadPatternRow*, std::vector<platform::RegexMatch>> matches_;
};

// What a rule makes of one match: the local range it rewrites and the replacement.
struct ScanHit {
  platform::Range16 range;
  std::u16string replacement;
};

// Every match of the row over the whole text, in order; `hitFor(match)` applies the rule's
// guards and gives its hit, or none to skip the match.
template <typename HitFor>
std::vector<WritingReviewSuggestion> collectRowHits(const ProofreadPatternRow& row,
                                                    const ProofreadRuleScan& scan,
                                                    const ReviewRuleText& rule, HitFor hitFor) {
  std::vector<WritingReviewSuggestion> suggestions;
  for (const platform::RegexMatch& match : scan.matches(row)) {
    if (std::optional<ScanHit> hit = hitFor(match)) {
      suggestions.push_back(scan.suggestion(rule, hit->range, hit->replacement));
    }
  }
  return suggestions;
}

}  // namespace wrenloft
