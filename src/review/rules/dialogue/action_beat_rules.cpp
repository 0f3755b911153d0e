/*
 * Decides whether a comma closes an action beat, and builds cards that split a beat off the quote
 * before it. The comma test works on the verb tables alone: the word just before the comma is
 * judged first, then a window of earlier words. The split rule does not call that test; its
 * pattern row finds the matches and a callback rebuilds each one from its groups. Neither part
 * keeps state between calls.
 */
#include "review/rules/dialogue/action_beat_rules.h"

#include <algorithm>
#include <optional>
#include <string>

#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::RegexMatch;
using QuoteRuleSupport::groupText;
using QuoteRuleSupport::ProtectedMarkdown;
using QuoteRuleSupport::runRowRule;

// True when the lead-in holds " verb " or ends with " verb" for an action verb: the runs between
// a space and the next space (or the end) are the candidates.
bool leadInHoldsActionVerb(std::u16string_view leadIn) {
  for (size_t space = leadIn.find(u' '); space != std::u16string_view::npos;
       space = leadIn.find(u' ', space + 1)) {
    // For "He nodded at her" the candidates are "nodded", "at" and "her". The first run has no
    // space before it and is not tried, so a word cut in half by the window's start cannot match.
    size_t end = space + 1;
    while (end < leadIn.size() && leadIn[end] != u' ') ++end;
    const std::u16string_view word = leadIn.substr(space + 1, end - space - 1);
    if (!word.empty() && ProofreadPatterns::actionBeatVerbs.contains(word)) return true;
  }
  return false;
}

}  // namespace

bool isActionBeatBeforeComma(std::int64_t location, std::u16string_view text) {
  if (location <= 0) return false;
  // Without the clamp, location 200 in a 50-unit text would give a start of 110, and substr throws
  // when its start lies past the end.
  location = std::min(location, QuoteRuleSupport::textLength(text));
  const std::optional<char16_t> previous = QuoteScanning::previousNonBlankCharacter(location, text);
  if (previous && review_text::isClosingDoubleQuote(*previous)) return false;
  const std::optional<std::u16string> word = previousASCIIWord(location, text);
  if (!word) return false;
  const std::u16string lowered = asciiLowercased(*word);
  // The speech table is asked first, so a verb listed in both tables counts as a speech tag.
  if (ProofreadPatterns::speechTagVerbs.contains(lowered)) return false;
  if (ProofreadPatterns::actionBeatVerbs.contains(lowered)) return true;
  const std::int64_t start = std::max<std::int64_t>(0, location - 90);
  return leadInHoldsActionVerb(review_text::lowercased(text.substr(start, location - start)));
}

std::vector<WritingReviewSuggestion> actionBeatSplitSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Split action beat",
      .explanation = u"The action after the quote reads as its own beat, not a dialogue tag."};
  return runRowRule(
      ProofreadPatterns::commaQuoteBeforeBeatRegex, scan, rule, 4,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        std::u16string subject(groupText(match, 2, text));
        // Only ASCII a to z is raised; a subject that starts with another letter keeps its case.
        if (!subject.empty() && subject[0] >= u'a' && subject[0] <= u'z') {
          subject[0] = static_cast<char16_t>(subject[0] - u'a' + u'A');
        }
        // The replacement spans the whole match, so the period takes the comma's place and
        // whatever stood between groups 2 and 3 becomes one space.
        std::u16string replacement = u".";
        replacement += groupText(match, 1, text);
        replacement += subject;
        replacement += u' ';
        replacement += groupText(match, 3, text);
        return RuleHit{.range = match.range(), .replacement = replacement};
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> actionBeatSplitSuggestions(std::u16string_view text,
                                                                std::int64_t base) {
  return actionBeatSplitSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
