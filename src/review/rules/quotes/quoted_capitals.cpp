/*
 * Suggests capitals for sentences that start in lower case inside quoted speech. The scan rule
 * walks the text unit by unit and keeps a stack of open quotes, so it can tell whether a sentence
 * end lies inside a quotation. The other two rules take the matches of a pattern row through
 * runRowRule and rebuild the matched text from its capture groups, with one letter group raised.
 * The overloads that take a text and a base wrap both in a ProofreadRuleScan and forward to the
 * scan overloads. Nothing is kept between calls.
 */
#include "review/rules/quotes/quoted_capitals.h"

#include <optional>
#include <string>
#include <vector>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_context_guards.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::textLength;


// Changes only a to z and copies every other unit unchanged, so the result has as many units as
// the input.
std::u16string asciiUppercased(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& unit : upper) {
    if (isASCIILower(unit)) unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return upper;
}

// The sentence at the location starts with a contraction written without its apostrophe.
bool startsWithUnapostrophedContraction(std::int64_t location, std::u16string_view text) {
  const std::optional<std::u16string> word = nextASCIIWord(location, text);
  return word && ProofreadPatterns::unapostrophedContractions.contains(asciiLowercased(*word));
}

// Shared by the walk and the pattern rule, so both give cards with the same title and explanation.
const ReviewRuleText kCapitalizeRule{
    .title = u"Capitalize quoted sentence",
    .explanation = u"The quoted sentence starts after terminal punctuation."};

// The period closes a capital initial ("D.") or a letter of a dotted abbreviation ("p.m.",
// "e.g."), which ends no sentence.
bool endsInitialOrAbbreviation(std::int64_t period, std::u16string_view text) {
  // The caller must pass an index inside the text, since it is read before any bounds test. In
  // "p.m." the period at 1 passes by dottedAfter (a letter at 2, a period at 3) and the one at 3
  // by dottedBefore (a period at 1).
  const std::int64_t size = textLength(text);
  if (text[period] != u'.' || period < 1 || !isASCIILetter(text[period - 1])) return false;
  // Two letters in a row before the period mean an ordinary word such as "go.", which can end a
  // sentence.
  if (period >= 2 && isASCIILetter(text[period - 2])) return false;
  const bool initial = !isASCIILower(text[period - 1]);
  const bool dottedBefore = period >= 2 && text[period - 2] == u'.';
  const bool dottedAfter = period + 2 < size && isASCIILetter(text[period + 1]) && text[period + 2] == u'.';
  return initial || dottedBefore || dottedAfter;
}

}  // namespace

std::vector<WritingReviewSuggestion> quotedSentenceCapitalScanSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  std::vector<WritingReviewSuggestion> suggestions;
  if (text.empty()) return suggestions;
  const std::int64_t size = textLength(text);
  std::vector<char16_t> stack;
  for (std::int64_t i = 0; i < size; ++i) {
    const char16_t unit = text[i];
    if (QuoteScanning::stepQuoteNesting(stack, unit)) continue;
    if (stack.empty() || !review_text::isSentenceMark(unit)) continue;
    // A period with another period on either side belongs to an ellipsis, so none of the three in
    // "..." counts as a sentence end.
    if (unit == u'.' && ((i > 0 && text[i - 1] == u'.') || (i + 1 < size && text[i + 1] == u'.') ||
                         endsInitialOrAbbreviation(i, text))) {
      continue;
    }
    std::int64_t j = i + 1;
    while (j < size && review_text::isBlank(text[j])) ++j;
    // Only blanks remain after this mark, so no later unit could give a card either.
    if (j >= size) break;
    // In “Stop.” she said, the unit after the period is the closing quote, not a lower-case
    // letter, so the narration is left alone. In a run of marks only the last one can reach a
    // letter, which keeps it to one card.
    if (!isASCIILower(text[j]) || startsWithUnapostrophedContraction(j, text) ||
        isCodeLikeContext(j, text) || scan.target().isProtected({j, 1})) {
      continue;
    }
    // Replaces a single unit: in “Stop. you, the period is at 5 and the letter at 7, so the range
    // is {7, 1} and the text "Y".
    suggestions.push_back(
        scan.suggestion(kCapitalizeRule, {j, 1}, asciiUppercased(text.substr(j, 1))));
  }
  return suggestions;
}

std::vector<WritingReviewSuggestion> quoteContinuationSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{.title = u"Fix quote continuation",
                            .explanation = u"The next quoted fragment starts as its own sentence.",
                            .importance = ReviewImportance::worthALook,
                            .confidence = SentenceStructureConfidence::medium};
  // Five ranges are the whole match plus the four groups read below; a match with fewer is
  // skipped.
  return runRowRule(ProofreadPatterns::continuedQuoteLowercaseRegex, scan, rule, 5,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      std::u16string replacement(groupText(match, 1, text));
                      replacement += groupText(match, 2, text);
                      replacement += u' ';
                      replacement += groupText(match, 3, text);
                      replacement += asciiUppercased(groupText(match, 4, text));
                      // The hit sets no protectedTest, so the loop tests the whole match against
                      // protected Markdown, not just the raised letter.
                      return RuleHit{.range = match.range(), .replacement = replacement};
                    });
}

std::vector<WritingReviewSuggestion> quotedSentenceCapitalSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  return runRowRule(
      ProofreadPatterns::quotedSentenceLowercaseRegex, scan, kCapitalizeRule, 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // Both guards look at the letter itself, not at the start of the match, which also takes
        // in the text of group 1.
        const std::int64_t letter = groupRange(match, 2).location;
        if (startsWithUnapostrophedContraction(letter, text) || isCodeLikeContext(letter, text)) {
          return std::nullopt;
        }
        // The range covers the whole match, so group 1 has to be written back unchanged before the
        // raised letter.
        std::u16string replacement(groupText(match, 1, text));
        replacement += asciiUppercased(groupText(match, 2, text));
        return RuleHit{.range = match.range(), .replacement = replacement};
      });
}

std::vector<WritingReviewSuggestion> quotedSentenceCapitalScanSuggestions(std::u16string_view text,
                                                                          std::int64_t base) {
  return quotedSentenceCapitalScanSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> quoteContinuationSuggestions(std::u16string_view text,
                                                                  std::int64_t base) {
  return quoteContinuationSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> quotedSentenceCapitalSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return quotedSentenceCapitalSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
