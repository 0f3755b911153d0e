/*
 * Corrects closing punctuation around quoted speech and tag questions: one rule turns a question
 * mark into a period, and two supply a missing question mark. Each rule runs its pattern row over
 * the scan and lets its callback reject a hit by returning nothing, after asking the shared
 * question-mark suppression. The two rules that add a mark accept a plain yes or no from it, while
 * the which-clause rule needs the named reason. Overloads taking text and an offset wrap them in a
 * scan first.
 */
#include "review/rules/dialogue/tag_question_rules.h"

#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/quotes/quote_rule_support.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::ProtectedMarkdown;
using QuoteRuleSupport::rangeText;
using QuoteRuleSupport::runRowRule;

}  // namespace

std::vector<WritingReviewSuggestion> whichClauseQuestionMarkSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Use period",
      .explanation = u"The question mark is attached to narration, not the quoted speech."};
  return runRowRule(
      ProofreadPatterns::tagWhichClauseQuestionRegex, scan, rule, 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const Range16 whole = match.range();
        // Both tests take the start of the whole match, so a hit that begins in a file-name-like
        // word or a read-out label is dropped before the sentence around it is worked out.
        if (isFileNameLikeWord(whole.location, whole.length, text) ||
            isDisplayReadoutContext(whole.location, text)) {
          return std::nullopt;
        }
        // The suppression sees both the matched words and the full sentence around them. An empty
        // result means that it has no objection.
        const std::optional<std::u16string_view> reason = questionMarkSuppressionReason(
            rangeText(whole, text),
            rangeText(sentenceSpanAround(whole.location, whole.length, text), text));
        // This very shape is the tag-and-which-clause reason; only other reasons keep it away.
        if (reason && *reason != u"quotedSpeechTagWhichClause") return std::nullopt;
        // Only group 2 is replaced, but the protected test is given the whole match, so the
        // quotation and its tag count there as well as the mark.
        return RuleHit{.range = groupRange(match, 2), .replacement = u".", .protectedTest = whole};
      });
}

std::vector<WritingReviewSuggestion> fixedQuotedQuestionSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{.title = u"Use question mark",
                            .explanation = u"This quoted line reads like a direct question."};
  return runRowRule(
      ProofreadPatterns::knownQuotedQuestionRegex, scan, rule, 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::u16string_view question = groupText(match, 2, text);
        if (isSuppressedQuestionMarkHit(match.range(), question, text)) return std::nullopt;
        std::u16string replacement(question);
        replacement += u'?';
        // The card replaces the whole question, not just its end: “What are you doing” becomes
        // “What are you doing?” inside its quotes. The words are copied from the text, so the
        // writer's capitals stay.
        return RuleHit{.range = groupRange(match, 2), .replacement = replacement};
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> tagQuestionSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{.title = u"Use question mark",
                            .explanation = u"This reads like a tag question."};
  return runRowRule(
      ProofreadPatterns::tagQuestionPeriodRegex, scan, rule, 1,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const Range16 whole = match.range();
        if (isSuppressedQuestionMarkHit(whole, rangeText(whole, text), text)) return std::nullopt;
        // The last unit of the match is replaced, so the pattern must end exactly on the period. A
        // match at 10 with length 14 ends at 24 and gives the range {23, 1}; anything matched
        // after the period would be overwritten in its place.
        return RuleHit{.range = {whole.end() - 1, 1}, .replacement = u"?"};
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> whichClauseQuestionMarkSuggestions(std::u16string_view text,
                                                                        std::int64_t base) {
  return whichClauseQuestionMarkSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> fixedQuotedQuestionSuggestions(std::u16string_view text,
                                                                    std::int64_t base) {
  return fixedQuotedQuestionSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> tagQuestionSuggestions(std::u16string_view text,
                                                            std::int64_t base) {
  return tagQuestionSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
