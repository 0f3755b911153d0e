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
#include "review/rules/patterns/proofread_rule_scan.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_frame.h"

// Small pieces the quote, dialogue and question rules share on top of the rule frame.
namespace wrenloft::QuoteRuleSupport {

using review_text::textLength;

// The range of capture group n (0 = the whole match); an empty range at 0 when it took no part.
inline platform::Range16 groupRange(const platform::RegexMatch& match, std::size_t n) {
  return match.group(n).value_or(platform::Range16{});
}

// The text of capture group n; empty when it took no part.
inline std::u16string_view groupText(const platform::RegexMatch& match, std::size_t n,
                                     std::u16string_view text) {
  const std::optional<platform::Range16> range = match.group(n);
  if (!range) return {};
  const platform::Range16 clamped = platform::clampRange(*range, textLength(text));
  return text.substr(clamped.location, clamped.length);
}

// The text of a local range, clamped to the text.
inline std::u16string_view rangeText(platform::Range16 range, std::u16string_view text) {
  const platform::Range16 clamped = platform::clampRange(range, textLength(text));
  return text.substr(clamped.location, clamped.length);
}

// The range from `start` to `end` (never negative).
inline platform::Range16 spanning(std::int64_t start, std::int64_t end) {
  return {start, end > start ? end - start : 0};
}

// The text without '“', '”' and straight double quotes at either end.
inline std::u16string_view trimmedDoubleQuotes(std::u16string_view text) {
  while (!text.empty() && review_text::isDoubleQuote(text.front())) text.remove_prefix(1);
  while (!text.empty() && review_text::isDoubleQuote(text.back())) text.remove_suffix(1);
  return text;
}

// The text trimmed of blanks, then of double quotes, at both ends.
inline std::u16string_view trimmedBlanksAndQuotes(std::u16string_view text) {
  return trimmedDoubleQuotes(review_text::trimmedBlanks(text));
}

// A question as the question tests read it: trimmed of blanks and then of double quotes at both
// ends, and lower-cased.
inline std::u16string normalizedQuestion(std::u16string_view text) {
  return review_text::lowercased(trimmedBlanksAndQuotes(text));
}

// The rule loop over the matches of a pattern (a row of the pattern table, searched over the
// whole text by runRowRule): every match with at least `minimumRanges`
// ranges (whole match plus groups), in order; `hitFor(match)` applies the rule's guards and
// gives its hit, or none to skip. Hits on protected Markdown (tested over `protectedTest` when
// given) are dropped unless the rule leaves that to the punctuation pass.
enum class ProtectedMarkdown { dropHits, leaveToPass };

template <typename HitFor>
std::vector<WritingReviewSuggestion> runMatchRule(
    const std::vector<platform::RegexMatch>& matches, const ProofreadRuleScan& scan,
    const ReviewRuleText& rule, std::size_t minimumRanges, HitFor hitFor,
    ProtectedMarkdown protectedMarkdown = ProtectedMarkdown::dropHits) {
  std::vector<WritingReviewSuggestion> suggestions;
  for (const platform::RegexMatch& match : matches) {
    if (match.groups.size() < minimumRanges) continue;
    std::optional<RuleHit> hit = hitFor(match);
    if (!hit) continue;
    if (protectedMarkdown == ProtectedMarkdown::dropHits &&
        scan.target().isProtected(hit->protectedTest.value_or(hit->range))) {
      continue;
    }
    suggestions.push_back(scan.suggestion(rule, hit->range, hit->replacement));
  }
  return suggestions;
}

template <typename HitFor>
std::vector<WritingReviewSuggestion> runRowRule(
    const ProofreadPatternRow& row, const ProofreadRuleScan& scan, const ReviewRuleText& rule,
    std::size_t minimumRanges, HitFor hitFor,
    ProtectedMarkdown protectedMarkdown = ProtectedMarkdown::dropHits) {
  return runMatchRule(scan.matches(row), scan, rule, minimumRanges, hitFor, protectedMarkdown);
}

}  // namespace wrenloft::QuoteRuleSupport
