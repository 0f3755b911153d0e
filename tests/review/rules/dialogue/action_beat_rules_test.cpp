/*
 * Tests how words beside a quotation are told apart as an action or a speech tag. One test passes
 * actionBeatSplitSuggestions to expectRuleCards with the replacements expected for each text; the
 * other asks isActionBeatBeforeComma about one comma at a time. In both, a speech verb such as
 * "said" gives no beat, while an action verb such as "shrugged" does.
 */
#include "review/rules/dialogue/action_beat_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::at;
using rule_tables::expectRuleCards;

TEST(ActionBeatSplit, TheBeatAfterAQuoteBecomesItsOwnSentence) {
  // An empty list means that no card may appear. The comma inside the quote becomes a period, and
  // a lower-case pronoun gains a capital because it now opens a sentence.
  expectRuleCards(
      actionBeatSplitSuggestions, u"Split action beat",
      {
          {"a pronoun and an action verb",
           u"\u201CI'm fine,\u201D she shrugged.",
           {{.original = u",\u201D she shrugged", .replacement = u".\u201D She shrugged"}}},
          {"a name",
           u"\u201CI'm fine,\u201D Petra nodded.",
           {{.original = u",\u201D Petra nodded", .replacement = u".\u201D Petra nodded"}}},
          {"a capital pronoun keeps its capital",
           u"\u201CI'm fine,\u201D She shrugged.",
           {{.original = u",\u201D She shrugged", .replacement = u".\u201D She shrugged"}}},
          {"blanks after the quote stay, those before the verb become one",
           u"\u201CI'm fine,\u201D   she   shrugged.",
           {{.original = u",\u201D   she   shrugged", .replacement = u".\u201D   She shrugged"}}},
          {"a speech verb is a tag", u"\u201CI'm fine,\u201D she said.", {}},
          {"the pattern is case-sensitive", u"\u201CI'm fine,\u201D SHE shrugged.", {}},
      });
}

TEST(ActionBeatBeforeComma, AnActionVerbBeforeTheCommaButNeverASpeechVerb) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string comma;  // the comma is the first occurrence of this text
    bool expected;
  };
  const std::vector<Case> cases = {
      {"the word before is a speech verb", u"\u201CWait,\u201D he said, \u201Ccome back.\u201D",
       u"said,", false},
      {"right after a closing quote", u"\u201CWait\u201D, he said.", u",", false},
      {"the word before is an action verb", u"She shrugged, \u201CFine.\u201D", u",", true},
      {"an action verb within 90 units",
       u"He looked at the door for a long moment, \u201CNo.\u201D", u",", true},
      {"no action verb near", u"The door was open, \u201CNo.\u201D", u",", false},
      {"the verb must stand as a word", u"He overlooked it, \u201CNo.\u201D", u",", false},
  };
  for (const Case& c : cases) {
    std::int64_t comma = at(c.text, c.comma);
    // A longer search text picks out a later comma, which is its last unit: for "said," the
    // position moves on by 4.
    if (c.comma.size() > 1) comma += static_cast<std::int64_t>(c.comma.size()) - 1;
    EXPECT_EQ(isActionBeatBeforeComma(comma, c.text), c.expected) << c.behaviour;
  }
  // Nothing stands before a comma at 0, and the verb after it must not count.
  EXPECT_FALSE(isActionBeatBeforeComma(0, u", nodded"));
  // A negative position is answered with false, although the text does contain an action verb.
  EXPECT_FALSE(isActionBeatBeforeComma(-4, u"nodded,"));
}

}  // namespace
}  // namespace wrenloft
