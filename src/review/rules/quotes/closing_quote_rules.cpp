/*
 * Proposes the closing quote missing at the end of a text or after an ellipsis, and repairs an
 * ellipsis that runs into a comma. The end-of-text rule looks at the text as a whole: it finds the
 * last unclosed quote, gives up at the first sign that the quote is not plain speech or that
 * another rule will handle it, and returns at most one insertion. The two ellipsis rules work
 * match by match through runRowRule, rebuilding the replacement from the pattern's groups. The
 * overloads taking text and base only build the ProofreadRuleScan that the others need.
 */
#include "review/rules/quotes/closing_quote_rules.h"

#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/quotes/stray_quote_rules.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::textLength;
using review_text::closingQuoteFor;
using review_text::isLineFeedOrReturn;

// True when one line break follows another, a CRLF pair counting as one break, so that a
// paragraph break is found whether the text ends its lines with LF, CRLF or CR.
bool hasBlankLine(std::u16string_view text) {
  const std::int64_t size = textLength(text);
  for (std::int64_t i = 0; i < size; ++i) {
    if (!isLineFeedOrReturn(text[i])) continue;
    // In "a\r\n\r\nb" the break at 1 moves next from 2 to 3, where another break starts, so the
    // answer is true. In "a\r\nb" next is also 3 but holds "b". Without the CRLF step the "\n" at
    // 2 would pass for a second break.
    std::int64_t next = i + 1;
    if (text[i] == u'\r' && next < size && text[next] == u'\n') ++next;
    if (next < size && isLineFeedOrReturn(text[next])) return true;
    // The loop's own increment then lands on next, past the whole break.
    i = next - 1;
  }
  return false;
}

// Shapes whose quotes the quoting rules of the pass repair themselves.
bool matchesRepairedQuoteShape(const ProofreadRuleScan& scan) {
  using namespace ProofreadPatterns;
  // The order of the rows does not matter, since one match of one shape anywhere in the scanned
  // text is enough to hold the end-of-text quote back.
  for (const ProofreadPatternRow* row :
       {&unclosedQuoteTagAtLineEndRegex, &unclosedQuoteBeforeBeatRegex,
        &resumedQuoteBeforeBeatRegex, &artifactQuoteBeforeBeatRegex,
        &ellipsisQuoteBeforeNarrationRegex}) {
    if (scan.firstMatch(*row)) return true;
  }
  return false;
}

}  // namespace

std::vector<WritingReviewSuggestion> closingQuoteAtEndSuggestions(const ProofreadRuleScan& scan) {
  using namespace QuoteScanning;
  const std::u16string_view text = scan.text();
  if (text.empty()) return {};
  const std::optional<std::int64_t> quote = lastUnclosedQuoteLocation(text);
  if (!quote || hasBlankLine(text)) return {};
  // Protection is tested on the opening quote, the character that makes the text look unclosed,
  // and not on the place of insertion.
  if (scan.target().isProtected({*quote, 1})) return {};
  if (!isSpeechOpeningQuote(*quote, text) || isQuoteFollowedBySpeechTag(*quote, text) ||
      followsSpeechTagSentence(*quote, text)) {
    return {};
  }
  // These checks and the shapes below concern quotes that other rules already mend. Without them
  // one open quote could draw two competing cards.
  if (hasStrayQuoteBeforeActionBeat(scan) || hasStrayQuoteAfterArtifactText(scan)) return {};
  if (matchesRepairedQuoteShape(scan)) return {};
  const std::int64_t end = trimmedEndLocation(text);
  if (*quote >= end) return {};
  // The speech must have reached the end of a sentence. A text that stops in mid-sentence, or
  // whose last character is the opening quote itself, gets no card.
  const std::optional<char16_t> last = previousNonBlankCharacter(end, text);
  if (!last || !(review_text::isSentenceMark(*last) || *last == u'\u2026')) return {};
  const ReviewRuleText rule{.title = u"Add closing quote",
                            .explanation = u"This quoted line opens but does not close."};
  // A range of length zero inserts without replacing anything, and the closing quote is chosen to
  // match the opening one.
  return {scan.suggestion(rule, {end, 0}, std::u16string(1, closingQuoteFor(text[*quote])))};
}

std::vector<WritingReviewSuggestion> malformedEllipsisSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Fix malformed ellipsis",
      .explanation =
          u"The ellipsis punctuation is malformed; keep the hesitation without the "
          u"comma sludge.",
      .importance = ReviewImportance::worthALook,
      .confidence = SentenceStructureConfidence::medium};
  return runRowRule(ProofreadPatterns::ellipsisCommaBeforeTagRegex, scan, rule, 3,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      // Groups 1 and 2 are copied unchanged, and whatever the match holds between
                      // them gives way to three periods, so both "..," and "…," come out as "...".
                      std::u16string replacement(groupText(match, 1, text));
                      replacement += u"...";
                      replacement += groupText(match, 2, text);
                      return RuleHit{.range = match.range(), .replacement = replacement};
                    });
}

std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Add closing quote",
      .explanation =
          u"The first quoted fragment appears to end at the ellipsis before the action beat.",
      .importance = ReviewImportance::worthALook,
      .confidence = SentenceStructureConfidence::medium};
  return runRowRule(ProofreadPatterns::ellipsisBeatThenLowercaseQuoteRegex, scan, rule, 4,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      // Group 1 is the opening quote, group 2 the fragment, and group 3 marks
                      // where the untouched text resumes. If “Wait... he paused matches with group
                      // 3 at "he", the edit writes “Wait...” and one space in front of "he".
                      const std::u16string_view opening = groupText(match, 1, text);
                      std::u16string replacement(opening);
                      replacement += groupText(match, 2, text);
                      // Calling front() on an empty view is undefined, so an empty group 1 falls
                      // back to the straight quote.
                      replacement += closingQuoteFor(opening.empty() ? u'"' : opening.front());
                      replacement += u' ';
                      // The edit stops where group 3 begins, while protectedTest names the whole
                      // match, including the part that is not rewritten.
                      return RuleHit{.range = QuoteRuleSupport::spanning(
                                         match.range().location, groupRange(match, 3).location),
                                     .replacement = replacement,
                                     .protectedTest = match.range()};
                    });
}

std::vector<WritingReviewSuggestion> closingQuoteAtEndSuggestions(std::u16string_view text,
                                                                  std::int64_t base) {
  return closingQuoteAtEndSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> malformedEllipsisSuggestions(std::u16string_view text,
                                                                  std::int64_t base) {
  return malformedEllipsisSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> ellipsisClosingQuoteSuggestions(std::u16string_view text,
                                                                     std::int64_t base) {
  return ellipsisClosingQuoteSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
