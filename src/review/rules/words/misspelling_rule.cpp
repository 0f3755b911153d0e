/*
 * Recognises a fixed list of typos and offers the corrected spelling, keeping a leading capital.
 * correctionFor decides on each matched word; one entry point turns a single match supplied by the
 * caller into a card, while the other searches a whole target. The pattern, the correction table
 * and the list of lead words describe the same typos and have to change together.
 */
#include "review/rules/words/misspelling_rule.h"

#include <array>
#include <string>
#include <utility>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_string_routines.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/rule_frame.h"
#include "review/rules/words/word_rule_cards.h"
#include "review/rules/words/word_rule_guards.h"
#include "review/rules/words/word_rule_matching.h"

namespace wrenloft::WordCleanupRules {
namespace {

const platform::BuiltinRegex kTypo{
    u"(?i)\\b(teh|taht|adn|thier|recieve|seperate|occured|untill|dosen[\u2019']?t|realtime|"
    u"accomodation)\\b"};

// Keys are lower case with a straight apostrophe, the form that correctionFor gives a word before
// comparing. A typo that is in the pattern but not here gets no card.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 12> kCorrections = {{
    {u"teh", u"the"},
    {u"taht", u"that"},
    {u"adn", u"and"},
    {u"thier", u"their"},
    {u"recieve", u"receive"},
    {u"seperate", u"separate"},
    {u"occured", u"occurred"},
    {u"untill", u"until"},
    {u"dosent", u"doesn't"},
    {u"dosen't", u"doesn't"},
    {u"realtime", u"real-time"},
    {u"accomodation", u"accommodation"},
}};

constexpr WordRuleCards::WordRuleText kTypoText{u"Fix typo", u"This looks like a small draft-speed typo."};

std::optional<std::u16string> correctionFor(std::u16string_view word) {
  // Words in capitals are left alone, so "TEH" gets no correction, while "Teh" goes on and becomes
  // "The".
  if (isAllCapsWord(word)) return std::nullopt;
  std::u16string key = review_text::lowercased(word);
  // Folds the curly apostrophe into the straight one, so both spellings of "dosen't" meet the same
  // entry.
  for (char16_t& unit : key) {
    if (unit == u'\u2019') unit = u'\'';
  }
  for (const auto& [typo, correction] : kCorrections) {
    if (typo != key) continue;
    return startsWithUppercaseLetter(word) ? capitalizedFirstLetter(correction)
                                           : std::u16string(correction);
  }
  return std::nullopt;
}

}  // namespace

// The match must have been found in this same text, since its ranges are used as offsets into it.
std::optional<WritingReviewSuggestion> misspellingSuggestion(const platform::RegexMatch& match,
                                                             std::u16string_view text,
                                                             std::int64_t base) {
  const std::optional<platform::Range16> typo = match.group(1);
  if (!typo) return std::nullopt;
  const std::optional<std::u16string> correction =
      correctionFor(text.substr(typo->location, typo->length));
  if (!correction) return std::nullopt;
  std::vector<WritingReviewSuggestion> card;
  WordRuleCards::append(card, RuleTarget(text, base), kTypoText, *typo, *correction);
  // Guards front(), which is undefined on an empty vector, for the case that append adds no card.
  if (card.empty()) return std::nullopt;
  return std::move(card.front());
}

std::vector<WritingReviewSuggestion> misspellingSuggestions(std::u16string_view text, std::int64_t base) {
  return misspellingSuggestions(WordRuleMatching::WordTarget(text, base));
}

std::vector<WritingReviewSuggestion> misspellingSuggestions(const WordRuleMatching::WordTarget& words) {
  const RuleTarget& target = words.cards();
  const std::u16string_view text = words.text();
  const WordRuleMatching::LeadWords& index = words.leads();
  std::vector<WritingReviewSuggestion> cards;
  // "dosen't" begins with the run "dosen".
  const std::vector<std::int64_t> leads =
      index.starts({u"teh", u"taht", u"adn", u"thier", u"recieve", u"seperate", u"occured", u"untill",
                    u"dosen", u"dosent", u"realtime", u"accomodation"});
  // Matching is tried only at the leads, so a typo missing from that list is not found even if the
  // pattern has it.
  for (const platform::RegexMatch& match : WordRuleMatching::matchesAt(*kTypo, index, leads)) {
    const std::optional<platform::Range16> typo = match.group(1);
    if (!typo) continue;
    if (const std::optional<std::u16string> correction =
            correctionFor(text.substr(typo->location, typo->length))) {
      WordRuleCards::append(cards, target, kTypoText, *typo, *correction);
    }
  }
  return cards;
}

}  // namespace wrenloft::WordCleanupRules
