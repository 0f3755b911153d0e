/*
 * Checks the rule that adds a lost apostrophe when a name stands before something owned, as in
 * "Petras phone". The rule acts on evidence: the bare name must occur elsewhere in the same text,
 * with the same capitals. The tables cover the spelling of the fix and the silent cases, and a
 * direct call pins the card's category, ranking and id.
 */
#include "review/rules/dialogue/missing_possessive_rule.h"

#include <gtest/gtest.h>

#include <string>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// "Petras" becomes "Petra's" because "Petra" stands elsewhere, while "Lucas" keeps its s and gains
// another because the full form recurs. The following noun matters too: "phone" is accepted and
// "coat" is not. In the row with two hits, from = 10 skips the first "Petras" at 0, so the second
// card is matched to the one at 19.
TEST(MissingPossessive, NeedsTheNameElsewhereInTheText) {
  expectRuleCards(
      missingPossessiveSuggestions, u"Fix possessive",
      {
          {"the bare name occurs elsewhere",
           u"Petras phone buzzed. Petra ignored it.",
           {{.original = u"Petras", .replacement = u"Petra's"}}},
          {"a name that ends in s",
           u"Lucas laptop was open. Lucas shut it.",
           {{.original = u"Lucas", .replacement = u"Lucas's"}}},
          {"one card per hit",
           u"Petras phone rang. Petras bag fell. Petra sighed.",
           {{.original = u"Petras", .replacement = u"Petra's"},
            {.original = u"Petras", .replacement = u"Petra's", .from = 10}}},
          {"the name alone", u"Petras phone buzzed.", {}},
          {"another noun", u"Petras coat was wet. Petra shrugged.", {}},
          {"capitals only", u"PETRAS phone. Petra.", {}},
          {"lower case", u"petras phone. Petra.", {}},
          {"the name elsewhere in another case", u"Petras phone buzzed. petra ignored it.", {}},
          {"a name with pattern characters elsewhere",
           u"Petras notes. (Petra) left.",
           {{.original = u"Petras", .replacement = u"Petra's"}}},
      });
}

TEST(MissingPossessive, IsAnImportantWordCleanupCard) {
  const auto cards = missingPossessiveSuggestions(u"Petras phone buzzed. Petra ignored it.", 30);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].category, WritingReviewSuggestionCategory::wordCleanup);
  EXPECT_EQ(cards[0].importance, ReviewImportance::important);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::high);
  // The id starts with the place in the whole document, base 30 plus 0, and the length 6 of
  // "Petras". Those first 15 units are compared and the rest is left open.
  EXPECT_EQ(cards[0].id.substr(0, 15), u"proofread-30-6-");
}

}  // namespace
}  // namespace wrenloft
