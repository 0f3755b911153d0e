/*
 * Corrects questions that are reported inside a statement, either by rewriting one fixed phrase or
 * by turning a question mark into a period. Both rules pass their own pattern row, card wording
 * and replacement to one helper, which replaces the first capture group of each hit it keeps. The
 * overloads taking text and an offset build a scan and call the scan versions, so the two forms
 * give the same cards.
 */
#include "review/rules/dialogue/reported_question_rules.h"

#include <optional>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/quotes/quote_rule_support.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupRange;

// Group 1 becomes the replacement, unless it lies in a label that a display or sign reads out.
std::vector<WritingReviewSuggestion> replaceGroupOne(const ProofreadPatternRow& row,
                                                     const ProofreadRuleScan& scan,
                                                     const ReviewRuleText& rule,
                                                     std::u16string_view replacement) {
  return QuoteRuleSupport::runRowRule(
      row, scan, rule, 2, [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const platform::Range16 hit = groupRange(match, 1);
        // The test looks at where group 1 starts, not where the whole match starts, and an empty
        // result drops the hit without a card.
        if (isDisplayReadoutContext(hit.location, scan.text())) return std::nullopt;
        return RuleHit{.range = hit, .replacement = std::u16string(replacement)};
      });
}

}  // namespace

std::vector<WritingReviewSuggestion> fixedIndirectQuestionSuggestions(
    const ProofreadRuleScan& scan) {
  const ReviewRuleText rule{
      .title = u"Fix indirect question",
      .explanation = u"Inside a statement, this uses normal statement word order and a period."};
  // The replacement is a fixed phrase with its own period, so group 1 has to run from "why"
  // through the question mark. A pattern widened to other verbs would still put these same words
  // in.
  return replaceGroupOne(ProofreadPatterns::doNotKnowWhyDidITrustItRegex, scan, rule,
                         u"why I trusted it.");
}

std::vector<WritingReviewSuggestion> reportedQuestionPeriodSuggestions(
    const ProofreadRuleScan& scan) {
  const ReviewRuleText rule{
      .title = u"Use period",
      .explanation =
          u"This is a reported or embedded question inside a statement, so it takes a period."};
  // A single period replaces the whole of group 1, so the group must hold the question mark and
  // nothing else.
  return replaceGroupOne(ProofreadPatterns::reportedQuestionMarkRegex, scan, rule, u".");
}

std::vector<WritingReviewSuggestion> fixedIndirectQuestionSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return fixedIndirectQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> reportedQuestionPeriodSuggestions(std::u16string_view text,
                                                                       std::int64_t base) {
  return reportedQuestionPeriodSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
