/*
 * Proposes small comma and sentence-break changes in short spoken replies, prompts and tags. Each
 * rule hands a pattern row to runRowRule with a callback that joins the captured groups again
 * around new punctuation, so text lying between the groups is lost unless the callback puts it
 * back. Only the prompt rule looks outside its match, to check that it stands at a sentence start.
 * The optional rule runs two rows and returns both lists as one.
 */
#include "review/rules/dialogue/dialogue_comma_rules.h"

#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::ProtectedMarkdown;
using QuoteRuleSupport::runRowRule;

// The groups joined in order, `separator` between the first and the second.
std::u16string joined(const RegexMatch& match, std::u16string_view text,
                      std::u16string_view separator, std::size_t lastGroup) {
  // Groups "A", "B" and "C" with separator ", " and lastGroup 3 give "A, BC". Only the first gap
  // gets the separator, so later groups must carry their own spacing and punctuation.
  std::u16string out(groupText(match, 1, text));
  out += separator;
  for (std::size_t group = 2; group <= lastGroup; ++group) out += groupText(match, group, text);
  return out;
}

// True when the walk back from the match, over blanks and double quotes, reaches the text start
// or a sentence end.
bool beginsSentence(std::int64_t location, std::u16string_view text) {
  // The unit before the match is the first one examined. At location 0 the loop does not run and
  // the answer is true.
  for (std::int64_t i = location - 1; i >= 0; --i) {
    const char16_t unit = text[i];
    // Quotes are skipped along with blanks so that an opening quote does not hide the sentence end
    // before it: in 'Stop. "Truth, what' the walk from "Truth" passes the quote and the space and
    // reaches the period. In "the truth, what" it meets the "e" and the answer is false.
    if (review_text::isBlank(unit) || review_text::isDoubleQuote(unit)) continue;
    return review_text::isSentenceMark(unit);
  }
  return true;
}

}  // namespace

std::vector<WritingReviewSuggestion> okaySmallCommaSuggestions(const ProofreadRuleScan& scan) {
  const ReviewRuleText rule{
      .title = u"Add small comma",
      .explanation = u"This short response reads cleaner with a comma after \u201COkay.\u201D"};
  return runRowRule(
      ProofreadPatterns::okayYesNoRegex, scan, rule, 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // The hit replaces the whole match, so groups 1 to 3 together must hold everything that is
        // to stay. The blank between the first two is replaced by the comma and one space.
        return RuleHit{.range = match.range(), .replacement = joined(match, scan.text(), u", ", 3)};
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> promptBeatSplitSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Split prompt beat",
      .explanation = u"The truth-or-dare choice reads as its own beat before the prompt."};
  return runRowRule(
      ProofreadPatterns::truthOrDarePromptRegex, scan, rule, 3,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        // In the middle of a sentence the same words may be ordinary prose, and splitting there
        // would break that sentence in two.
        if (!beginsSentence(match.range().location, text)) return std::nullopt;
        std::u16string replacement(groupText(match, 1, text));
        replacement += u". ";
        // Group 2 becomes the start of a new sentence once the period is in place, so its first
        // letter has to be raised as well.
        replacement += capitalizedFirstLetter(groupText(match, 2, text));
        return RuleHit{.range = match.range(), .replacement = replacement};
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> optionalDialogueCommaSuggestions(
    const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText responseRule{
      .title = u"Optional dialogue comma",
      .explanation = u"A small comma after \u201CNo\u201D may make the response read cleaner.",
      .importance = ReviewImportance::minor,
      .confidence = SentenceStructureConfidence::low};
  const ReviewRuleText beatRule{
      .title = u"Optional dialogue beat comma",
      .explanation = u"The voice-breaking phrase may read as a follow-on beat.",
      .importance = ReviewImportance::minor,
      .confidence = SentenceStructureConfidence::low};
  // Neither row in this function passes leaveToPass, unlike the two rules above, so both use the
  // default treatment of protected Markdown.
  std::vector<WritingReviewSuggestion> suggestions = runRowRule(
      ProofreadPatterns::noItDidntRegex, scan, responseRule, 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        return RuleHit{.range = match.range(), .replacement = joined(match, text, u", ", 3)};
      });
  std::vector<WritingReviewSuggestion> beats =
      runRowRule(ProofreadPatterns::saidWithVoiceBreakingRegex, scan, beatRule, 4,
                 [&](const RegexMatch& match) -> std::optional<RuleHit> {
                   std::u16string replacement(groupText(match, 1, text));
                   // Group 2 is left out on purpose of the result: with "said" as group 1 and
                   // "her" as group 3 the text becomes "said, her voice breaking". The last two
                   // words are fixed text, so they come out in lower case however they were
                   // written.
                   replacement += u", ";
                   replacement += groupText(match, 3, text);
                   replacement += u" voice breaking";
                   return RuleHit{.range = match.range(), .replacement = replacement};
                 });
  // The beat cards go after all the response cards, so the combined list is in match order within
  // each half but not overall. A beat at 10 follows a response at 50.
  review_text::append(suggestions, std::move(beats));
  return suggestions;
}

std::vector<WritingReviewSuggestion> okaySmallCommaSuggestions(std::u16string_view text,
                                                               std::int64_t base) {
  // Builds a scan for this one call; the rule itself is only in the scan overload.
  return okaySmallCommaSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> promptBeatSplitSuggestions(std::u16string_view text,
                                                                std::int64_t base) {
  return promptBeatSplitSuggestions(ProofreadRuleScan(text, base));
}

std::vector<WritingReviewSuggestion> optionalDialogueCommaSuggestions(std::u16string_view text,
                                                                      std::int64_t base) {
  return optionalDialogueCommaSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
