/*
 * Feeds short dialogue snippets to three comma rules and compares the suggestion cards they return
 * with the expected ones. A table row holds a label, the text and the cards in the order the rule
 * must give them, so an empty list pins that the rule stays silent. One further call reads a
 * returned card directly, for its importance and confidence.
 */
#include "review/rules/dialogue/dialogue_comma_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// The card runs from the opening quote through the mark after the second word, so that mark has to
// reappear in the replacement. Three blanks shrink to one after the new comma, while OKAY keeps
// its capitals.
TEST(DialogueCommaRules, OkaySmallComma) {
  expectRuleCards(okaySmallCommaSuggestions, u"Add small comma",
                  {
                      {"okay and yes in a quote",
                       u"\u201COkay yes, I will.\u201D",
                       {{.original = u"\u201COkay yes,", .replacement = u"\u201COkay, yes,"}}},
                      {"any case, blanks collapse, straight quote",
                       u"\"OKAY   no!\"",
                       {{.original = u"\"OKAY   no!", .replacement = u"\"OKAY, no!"}}},
                      {"no opening quote", u"Okay yes.", {}},
                      // The pass, not the rule, drops hits on protected Markdown.
                      {"inside a code span",
                       u"`\u201COkay yes.`",
                       {{.original = u"\u201COkay yes.", .replacement = u"\u201COkay, yes."}}},
                  });
}

// The word after the comma belongs to the card because it must gain a capital once the comma
// becomes a period: "Truth, what" turns into "Truth. What". An opening quote stays outside the
// card. The emoji takes two UTF-16 units and does not count as a sentence start.
TEST(DialogueCommaRules, PromptBeatSplit) {
  expectRuleCards(promptBeatSplitSuggestions, u"Split prompt beat",
                  {
                      {"at the start of the text",
                       u"Truth, what scares you?",
                       {{.original = u"Truth, what", .replacement = u"Truth. What"}}},
                      {"after a quote at a sentence start",
                       u"He left. \u201CDare, tell me.\u201D",
                       {{.original = u"Dare, tell", .replacement = u"Dare. Tell"}}},
                      {"inside a sentence", u"I said truth, what now?", {}},
                      {"after a surrogate pair", u"\U0001F600 truth, what now?", {}},
                  });
}

// This rule gives two kinds of card with different titles, so the expected cards carry their own.
// In the mixed row the beat stands first in the text, yet its card comes second: order follows the
// kind of card, not the position.
TEST(DialogueCommaRules, OptionalDialogueCommas) {
  expectRuleCards(
      optionalDialogueCommaSuggestions, u"",
      {
          {"no and it didn't",
           u"\u201CNo it didn\u2019t.\u201D",
           {{.original = u"\u201CNo it didn\u2019t.",
             .replacement = u"\u201CNo, it didn\u2019t.",
             .title = u"Optional dialogue comma"}}},
          {"a title, a name and the voice breaking",
           u"Mrs. Hale said with her voice breaking.",
           {{.original = u"Mrs. Hale said with her voice breaking",
             .replacement = u"Mrs. Hale said, her voice breaking",
             .title = u"Optional dialogue beat comma"}}},
          {"the response cards come before the beat cards",
           u"She said with her voice breaking. \"No it didn't!\"",
           {{.original = u"\"No it didn't!",
             .replacement = u"\"No, it didn't!",
             .title = u"Optional dialogue comma"},
            {.original = u"She said with her voice breaking",
             .replacement = u"She said, her voice breaking",
             .title = u"Optional dialogue beat comma"}}},
          {"inside a code span the rule drops its own hit", u"`\u201CNo it didn\u2019t.`", {}},
      });
  // Stopping on a wrong count keeps cards[0] below from indexing an empty result.
  const auto cards = optionalDialogueCommaSuggestions(u"\u201CNo it didn't.\u201D", 0);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].importance, ReviewImportance::minor);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::low);
}

}  // namespace
}  // namespace wrenloft
