/*
 * Offers an apostrophe for a name run together with a possessive s, but only when the same text
 * also holds the name by itself. Pattern hits from the scan reach a callback that widens the
 * captured name by one unit and tries two spellings of it; the first one found as a whole word
 * outside the hit decides the replacement. The overload taking text and an offset wraps them in a
 * scan and follows the same path.
 */
#include "review/rules/dialogue/missing_possessive_rule.h"

#include <optional>
#include <string>

#include "platform/unicode/regex.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/quotes/quote_rule_support.h"

namespace wrenloft::ProofreadEngine {
namespace {

using platform::Range16;
using platform::RegexMatch;
using QuoteRuleSupport::groupRange;
using QuoteRuleSupport::ProtectedMarkdown;
using QuoteRuleSupport::runRowRule;

// True when the candidate stands as a whole word somewhere other than the hit.
bool occursElsewhere(std::u16string_view candidate, Range16 hit, std::u16string_view text) {
  const std::optional<platform::Regex> word = platform::Regex::tryCompile(
      u"\\b" + platform::Regex::escapedPattern(candidate) + u"\\b", {}, "a name as a whole word");
  if (!word) return false;
  bool found = false;
  word->forEachMatch(text, platform::kEntireText, [&](const RegexMatch& match) {
    // The hit itself can match when the candidate ends in the glued s, so its own range must not
    // count as evidence. Returning false stops the search at the first other occurrence.
    found = match.range() != hit;
    return !found;
  });
  return found;
}

}  // namespace

std::vector<WritingReviewSuggestion> missingPossessiveSuggestions(const ProofreadRuleScan& scan) {
  const std::u16string_view text = scan.text();
  const ReviewRuleText rule{
      .title = u"Fix possessive",
      .explanation = u"This looks like a missing possessive apostrophe on a nearby name.",
      .category = WritingReviewSuggestionCategory::wordCleanup};
  return runRowRule(
      ProofreadPatterns::missingPossessiveNameRegex, scan, rule, 2,
      [&](const RegexMatch& match) -> std::optional<RuleHit> {
        const Range16 name = groupRange(match, 1);
        const Range16 hit{name.location, name.length + 1};
        const std::u16string bare(text.substr(name.location, name.length));
        // The shorter spelling is tried first. For "Lucas phone" group 1 is "Luca": if "Luca"
        // stands elsewhere the card says "Luca's", otherwise a second "Lucas" gives "Lucas's".
        for (const std::u16string& candidate : {bare, bare + u"s"}) {
          if (occursElsewhere(candidate, hit, text)) {
            return RuleHit{.range = hit, .replacement = candidate + u"'s"};
          }
        }
        return std::nullopt;
      },
      ProtectedMarkdown::leaveToPass);
}

std::vector<WritingReviewSuggestion> missingPossessiveSuggestions(std::u16string_view text,
                                                                  std::int64_t base) {
  return missingPossessiveSuggestions(ProofreadRuleScan(text, base));
}

}  // namespace wrenloft::ProofreadEngine
