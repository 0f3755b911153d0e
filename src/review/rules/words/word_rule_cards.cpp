/*
 * Builds the cards of the word rules and fits a fix to the letter case that was typed. A hit
 * arrives with a range local to the target's text, is checked against that text, and is moved to
 * document units for its card.
 */
#include "review/rules/words/word_rule_cards.h"

#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/words/word_rule_guards.h"

namespace wrenloft::WordRuleCards {

void append(std::vector<WritingReviewSuggestion>& cards, const RuleTarget& target,
            const WordRuleText& rule, platform::Range16 localRange, std::u16string_view replacement) {
  // Must come before substr, where a negative location would turn into a huge unsigned one and
  // throw. A range may end exactly at the text's end.
  if (localRange.location < 0 || localRange.length < 0 || localRange.end() > target.length()) return;
  const std::u16string_view original = target.text().substr(localRange.location, localRange.length);
  if (original == replacement) return;
  const platform::Range16 documentRange = target.documentRange(localRange);
  cards.push_back(makeWordCleanupSuggestion(rule.title, documentRange.location, documentRange.length,
                                            original, replacement, target.excerpt(),
                                            rule.explanation, rule.confidence));
}

std::u16string carryingTypedCase(std::u16string_view typed, std::u16string_view fix) {
  if (fix.empty() || typed.empty()) return std::u16string(fix);
  // Tested before the first letter, since a word in capitals also starts with one: "TEH" with
  // "the" gives "THE", "Teh" gives "The".
  if (isAllCapsWord(typed)) return review_text::uppercased(fix);
  if (startsWithUppercaseLetter(typed)) return capitalizedFirstLetter(fix);
  if (!startsWithUppercaseLetter(fix)) return std::u16string(fix);
  // A small first letter: lower-case the fix's first character, keep the rest.
  std::int64_t firstEnd = 0;
  // Returning false ends the walk after one character, whose end is needed because it may take
  // more than one UTF-16 unit.
  review_text::forEachCharacter(fix, [&](std::int64_t, std::int64_t end, char32_t) {
    firstEnd = end;
    return false;
  });
  return review_text::lowercased(fix.substr(0, firstEnd)) + std::u16string(fix.substr(firstEnd));
}

}  // namespace wrenloft::WordRuleCards
