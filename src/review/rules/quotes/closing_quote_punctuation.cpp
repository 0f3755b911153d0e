/*
 * Proposes moving a stop or comma that follows a closing quote inside it, and adding a comma
 * inside a quoted label before "but". Each rule pairs one row of the pattern table with a lambda
 * that runRowRule applies to the matches; the lambda returns a RuleHit with the new text, or
 * nullopt to leave the passage alone. The two moving rules share a check that the quote closes a
 * quotation of ordinary prose, and each keeps one QuoteParity for its whole run so that the count
 * carries over from match to match. The overloads taking text and base wrap them in a
 * ProofreadRuleScan first.
 */
#include "review/rules/quotes/closing_quote_punctuation.h"

#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_context_guards.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::runRowRule;
using QuoteRuleSupport::textLength;

// Whether a quote closes an open quotation: an odd number of double quotes of any kind stand
// before it. Counted forward as the matches come, so a whole rule costs one pass.
class QuoteParity {
 public:
  // Keeps a view, not a copy, so the text must outlive this object.
  explicit QuoteParity(std::u16string_view text) : text_(text) {}

  // In “A” “B” the quotes stand at 0, 2, 4 and 6. At 2 one quote came before, so it closes; at 4
  // two came before, so it opens. The quote at location itself is not counted, and the count
  // starts at the beginning of the text, not of the line.
  bool closesOpenQuotation(std::int64_t location) {
    // Going backwards would leave quotes in the count that stand after location, so it starts
    // over. Asking in ascending order avoids that extra pass.
    if (location < counted_) {
      counted_ = 0;
      quotes_ = 0;
    }
    for (; counted_ < location && counted_ < textLength(text_); ++counted_) {
      if (review_text::isDoubleQuote(text_[counted_])) ++quotes_;
    }
    return quotes_ % 2 == 1;
  }

 private:
  std::u16string_view text_;
  // The units before counted_ have been examined and quotes_ is the number of double quotes among
  // them, so the two are reset together.
  std::int64_t counted_ = 0;
  std::int64_t quotes_ = 0;
};

constexpr bool isTerminalMark(char16_t unit) {
  return review_text::isSentenceMark(unit) || unit == u'\u2026';
}

// The quote at k is a closing quote of ordinary prose (not code, not sign or title text).
bool isProseClosingQuote(std::int64_t quote, std::u16string_view text, QuoteParity& parity) {
  if (quote == 0 || !parity.closesOpenQuotation(quote)) return false;
  return !isCodeLikeContext(quote, text) && !isInSignOrTitleQuote(quote, text);
}

// Puts the mark first: ”. becomes .” with the quote character kept as it was written.
std::u16string moved(std::u16string_view mark, std::u16string_view quote) {
  std::u16string replacement(mark);
  replacement += quote;
  return replacement;
}

}  // namespace

// Group 1 is the quote and group 2 the mark. The hit replaces the whole match with the two
// swapped, so a pattern that matched anything more would lose that extra text.
std::vector<WritingReviewSuggestion> terminalPunctuationInsideQuoteSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  QuoteParity parity(text);
  const ReviewRuleText rule{
      .title = u"Move punctuation inside quote",
      .explanation = u"Terminal punctuation belongs before the closing quote."};
  return runRowRule(
      ProofreadPatterns::stopAfterCloseQuoteRegex, scan, rule, 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const std::int64_t quote = groupRange(match, 1).location;
        if (!isProseClosingQuote(quote, text, parity)) return std::nullopt;
        if (questionMarkBelongsToNarration(match.range().location, match.range().length, text)) {
          return std::nullopt;
        }
        const std::optional<char16_t> inside =
            QuoteScanning::previousNonBlankCharacter(quote, text);
        // Moving the stop in “Stop!”. would give “Stop!.” with two marks, so a quotation that
        // already has its ending is left alone.
        if (!inside || isTerminalMark(*inside)) return std::nullopt;
        return RuleHit{.range = match.range(),
                       .replacement = moved(groupText(match, 2, text), groupText(match, 1, text))};
      });
}

std::vector<WritingReviewSuggestion> commaInsideQuoteSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  QuoteParity parity(text);
  const ReviewRuleText rule{.title = u"Move punctuation inside quote",
                            .explanation = u"The comma belongs before the closing quote."};
  return runRowRule(ProofreadPatterns::commaAfterCloseQuoteRegex, scan, rule, 3,
                    [&](const RegexMatch& match) -> std::optional<RuleHit> {
                      const std::int64_t quote = groupRange(match, 1).location;
                      if (!isProseClosingQuote(quote, text, parity)) return std::nullopt;
                      // A quotation that already ends with its own mark keeps it; a comma after it
                      // would make "Why?," of "Why?".
                      const std::optional<char16_t> inside =
                          QuoteScanning::previousNonBlankCharacter(quote, text);
                      if (inside && isTerminalMark(*inside)) return std::nullopt;
                      // The comma is written as a literal, so this rule reads only group 1 from
                      // its match.
                      return RuleHit{.range = match.range(),
                                     .replacement = moved(u",", groupText(match, 1, text))};
                    });
}

std::vector<WritingReviewSuggestion> commaAfterQuotedLabelSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{.title = u"Add comma after quote",
                            .explanation = u"A comma belongs after this quoted label before but."};
  return runRowRule(
      ProofreadPatterns::errorSaysQuoteButRegex, scan, rule, 2,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // Group 1 marks where "but" stands. The walk back from it finds the nearest closing quote,
        // so the text between the two is never part of the edit.
        const std::int64_t but = groupRange(match, 1).location;
        for (std::int64_t i = but - 1; i >= 0; --i) {
          const char16_t unit = text[i];
          // A label on an earlier line is not the one that "but" follows.
          if (unit == u'\n' || unit == u'\r') return std::nullopt;
          if (review_text::isClosingDoubleQuote(unit)) {
            // Only the quote's single unit is replaced: “Offline” but becomes “Offline,” but, with
            // the same quote character put back after the comma.
            return RuleHit{.range = {i, 1}, .replacement = moved(u",", text.substr(i, 1))};
          }
        }
        return std::nullopt;
      });
}

// The temporary scan lives until the call has returned, which keeps it valid for the lambda that
// refers to it. A caller with several rules to run on one text can build a single scan and use the
// overloads above.
std::vector<WritingReviewSuggestion> terminalPunctuationInsideQuoteSuggestions(
    std::u16string_view text, std::int64_t base) {
  return terminalPunctuationInsideQuoteSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaInsideQuoteSuggestions(std::u16string_view text,
                                                                 std::int64_t base) {
  return commaInsideQuoteSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> commaAfterQuotedLabelSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return commaAfterQuotedLabelSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
