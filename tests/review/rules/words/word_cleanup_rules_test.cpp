/*
 * Runs the two entry points that gather word cards from several rules and checks what each lets
 * through: how many cards, in which order and from which rules. Both take a text and the offset at
 * which it begins in a larger document, and the cards come back with ranges in document offsets.
 * The last test goes past these entry points and calls seven rules directly on awkward texts,
 * holding each card against the text it points into.
 */
#include "review/rules/words/word_cleanup_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/words/apostrophe_rules.h"
#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/misspelling_rule.h"
#include "review/rules/words/regex_word_rules.h"

namespace wrenloft {
namespace {

using ProofreadEngine::wordChecksForPunctuationPass;
using ProofreadEngine::wordCleanupSuggestions;

std::u16string repeated(std::u16string_view piece, int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

std::vector<std::u16string> originals(const std::vector<WritingReviewSuggestion>& cards) {
  std::vector<std::u16string> result;
  for (const WritingReviewSuggestion& card : cards) result.push_back(card.originalText);
  return result;
}

TEST(WordCleanupSuggestions, ModeCapsKeepRuleOrderOverLocation) {
  // The pattern-rule hits come first in the text, the apostrophe hits later; the apostrophe rules
  // run first, so they fill the cap.
  const std::u16string text = repeated(u"It could of gone. ", 10) + repeated(u"I dont know. ", 10);
  struct Case {
    WritingReviewMode mode;
    std::size_t apostrophes;
    std::size_t patterns;
  };
  // Twenty hits are on offer, ten of each kind, so the totals here are the caps: 12 in strict, 8
  // in naturalistic and 4 in voicePreservation. Only strict has room left after the ten apostrophe
  // cards, which lets two pattern cards in.
  for (const Case& c : {Case{WritingReviewMode::strict, 10, 2}, Case{WritingReviewMode::naturalistic, 8, 0},
                        Case{WritingReviewMode::voicePreservation, 4, 0}}) {
    const auto cards = wordCleanupSuggestions(text, 0, c.mode);
    ASSERT_EQ(cards.size(), c.apostrophes + c.patterns) << toRaw(c.mode);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i].originalText, i < c.apostrophes ? u"dont" : u"could of") << i;
    }
  }
}

TEST(WordCleanupSuggestions, EachEntryRunsItsOwnRules) {
  // The expected lists follow rule order: "dont" stands last in the text but comes first in both.
  // It is also the one slip both entries report; " bye" and "beginning to " come from the cleanup
  // entry alone, "teh" and " to" from the punctuation pass alone.
  const std::u16string text =
      u"teh cat sat, bye bye. She started beginning to laugh. Go to to bed. I dont know.";
  EXPECT_EQ(originals(wordCleanupSuggestions(text, 0, WritingReviewMode::strict)),
            (std::vector<std::u16string>{u"dont", u" bye", u"beginning to "}));
  EXPECT_EQ(originals(wordChecksForPunctuationPass(text, 0)),
            (std::vector<std::u16string>{u"dont", u"teh", u" to"}));
}

TEST(WordCleanupSuggestions, DropsProtectedMarkdownAndBlankTargets) {
  const std::u16string text = u"Use `dont` and *dont* but dont.\n```\nteh could of\n```\n";
  const auto cleanup = wordCleanupSuggestions(text, 40, WritingReviewMode::strict);
  ASSERT_EQ(cleanup.size(), 1u);
  // The code span and the emphasis hide the first two "dont", so the third is left, 26 units into
  // the text. With the base of 40 its document offset is 66.
  EXPECT_EQ(cleanup[0].targetRange, (platform::Range16{40 + 26, 4}));
  EXPECT_EQ(originals(wordChecksForPunctuationPass(text, 40)), std::vector<std::u16string>{u"dont"});
  EXPECT_TRUE(wordCleanupSuggestions(u" \n\t\r\n ", 0, WritingReviewMode::strict).empty());
  EXPECT_TRUE(wordChecksForPunctuationPass(u"", 0).empty());
}

TEST(WordCleanupSuggestions, SameTextGivesSameIdsWithinARun) {
  const std::u16string text = u"I dont know, teh cat could of gone.";
  // Two separate calls must give equal cards, so nothing the comparison covers may depend on a
  // counter or on random state.
  EXPECT_EQ(wordCleanupSuggestions(text, 7, WritingReviewMode::strict),
            wordCleanupSuggestions(text, 7, WritingReviewMode::strict));
  EXPECT_EQ(wordChecksForPunctuationPass(text, 7), wordChecksForPunctuationPass(text, 7));
}

// Every card of every rule lies inside its text, quotes the text it covers, and changes it.
TEST(WordCleanupSuggestions, CardsStayInsideTheTextAndAlwaysChangeIt) {
  using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t);
  const Rule rules[] = {ProofreadEngine::apostropheSuggestions, ProofreadEngine::missingToSuggestions,
                        WordCleanupRules::suggestions, WordCleanupRules::misspellingSuggestions,
                        WordCleanupRules::doubledFunctionWordSuggestions,
                        WordCleanupRules::doubledWordSuggestions,
                        WordCleanupRules::collapsedRepeatSuggestions};
  // U+0130 grows from one UTF-16 unit to two when lower-cased, and the emoji takes two units, so
  // offsets taken from a lower-cased copy or counted in characters would miss the original text.
  const std::vector<std::u16string> texts = {
      u"twenty\tone and twenty  one and twenty\r\none",
      u"\u0130stanbul: I dont know; \u0130 could of gone.\r\n",
      u"\U0001F600 teh e\u0301 dont \U0001F600 the the\n\nthe the",
      u"Way to close to the edge, way to CLOSE. Your right. your not.",
      u"\u201CThe the\u201D she said. \u2018the the\u2019 is is to to To To",
      u"expected the door physically open; expected\nthe lid\nopen",
      u"EVERYONES BADGE, everyones\tbadge, Users account",
      u"stood up to get up; searching looking for; tried to x, tried to y",
      u"dont", u"a", u"", u"\"", u"\u201D the the",
  };
  for (const std::u16string& text : texts) {
    for (Rule rule : rules) {
      for (const WritingReviewSuggestion& card : rule(text, 5)) {
        const platform::Range16 local{card.targetRange.location - 5, card.targetRange.length};
        // These two checks end the test before substr, which throws when its start lies past the
        // end of the text.
        ASSERT_GE(local.location, 0);
        ASSERT_LE(local.end(), static_cast<std::int64_t>(text.size()));
        EXPECT_EQ(card.originalText, text.substr(local.location, local.length));
        ASSERT_EQ(card.options.size(), 1u);
        EXPECT_NE(card.options[0].replacement, card.originalText)
            << std::string(card.originalText.begin(), card.originalText.end());
      }
    }
  }
}

}  // namespace
}  // namespace wrenloft
