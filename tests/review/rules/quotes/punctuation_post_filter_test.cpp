/*
 * Tests what happens to punctuation cards after the rules have produced them. Cards are mostly
 * built by hand through a RuleTarget, which adds a document base to text offsets, then passed to
 * the label test, the filter, the deduplication or the finishing step. The results are compared by
 * title and location, so a lost card, an extra card or a changed order all fail. The last test
 * joins the stages by running real rules and finishing their output.
 */
#include "review/rules/quotes/punctuation_post_filter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/utf.h"
#include "review/rules/quotes/rule_card_tables.h"
#include "review/rules/quotes/stray_quote_rules.h"
#include "review/rules/text/rule_frame.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using platform::Range16;
using rule_tables::at;

// Importance defaults to the higher level, so in the sorting test only the card that names another
// level is ordered by it.
ReviewRuleText ruleText(std::u16string_view title,
                        ReviewImportance importance = ReviewImportance::important) {
  return {.title = title, .explanation = u"Because.", .importance = importance};
}

// Title and document location of each card, in order.
std::vector<std::pair<std::u16string, std::int64_t>> titlesAndLocations(
    const std::vector<WritingReviewSuggestion>& cards) {
  // Collecting pairs lets a test check count, content and order in a single vector comparison.
  std::vector<std::pair<std::u16string, std::int64_t>> out;
  for (const WritingReviewSuggestion& card : cards)
    out.emplace_back(card.title, card.targetRange.location);
  return out;
}

// Each hit is the first comma of its text, with length 1. Digits may stand between the capitals
// and the hit, as in "ERROR 404,", but another word may not, as in "STOP now,". The object word
// must share the sentence with the hit.
TEST(AllCapsLabelContext, ACapitalRunBesideTheHitInASentenceAboutAnObject) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"the comma after a screen's error code", u"The screen said ERROR 404, try again.", true},
      {"no object word in the sentence", u"He yelled STOP, then ran.", false},
      {"two capitals are not a label", u"The sign said OK, go.", false},
      {"the label is further away than one unit", u"The sign said STOP now, go.", false},
      {"the object sits in another sentence", u"A sign. He yelled STOP, then ran.", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAllCapsLabelContext(at(c.text, u","), 1, c.text), c.expected) << c.behaviour;
  }
  // A hit at the start of its sentence reads its window from the sentence start.
  const std::u16string text = u"MENU ERROR, and the file.";
  EXPECT_TRUE(isAllCapsLabelContext(0, 1, text));
}

// The word search behind the test above runs only where one of its words occurs: generated
// lower-cased sentences of object words, longer words holding them and other letters give the same
// answer either way.
TEST(AllCapsLabelContext, ScreenedObjectWordTestAnswersAsTheSearch) {
  // Pieces are joined without separators, so words can run together and word boundaries get tested
  // as well. Words such as "profile" and "catalog" contain "file" and "log" without being object
  // words themselves. The blank is listed twice to be drawn twice as often as any other piece.
  const std::u16string_view pieces[] = {
      u"display", u"screen", u"sign", u"status", u"label", u"menu", u"folder", u"file", u"button", u"error",
      u"header", u"tooltip", u"terminal", u"log", u"sticker", u"plaque", u"box", u"message", u"warning",
      u"signs", u"logbook", u"xbox", u"profile", u"catalog", u"the", u"said", u"é", u"ß", u"_", u"1", u" ", u" ",
      u", ", u".", u"-", u"’"};
  // A fixed seed gives the same sentences on every run, so a failure can be reproduced.
  std::mt19937 random(11u);
  int named = 0;
  for (int round = 0; round < 4000; ++round) {
    std::u16string text;
    for (int i = 1 + static_cast<int>(random() % 6); i > 0; --i) text += pieces[random() % std::size(pieces)];
    // The call with false supplies the reference answer, and the default call on the next line
    // must agree with it.
    const bool searched = namesLabelObject(text, false);
    EXPECT_EQ(namesLabelObject(text), searched) << platform::utf16ToUtf8(text);
    named += searched ? 1 : 0;
  }
  // Guards against an empty comparison. If nearly all sentences gave the same answer, two broken
  // versions could agree by chance, so each answer must turn up in at least 400 of the 4000
  // rounds.
  EXPECT_GT(named, 400);
  EXPECT_LT(named, 3600);
}

// The key consists of location, length and replacement, with canonically equivalent replacements
// treated as equal; the title is not part of it. Among equal keys the first collected card stays:
// "Another title" is dropped although it would sort before "Remove stray quote".
TEST(DedupeAndSort, FirstCardOfAKeyWinsThenLocationImportanceTitle) {
  const std::u16string text = u"0123456789";
  const RuleTarget target(text, 50);
  const std::vector<WritingReviewSuggestion> collected = {
      target.suggestion(ruleText(u"Remove stray quote"), {4, 1}, u""),
      target.suggestion(ruleText(u"Minor thing", ReviewImportance::minor), {4, 1}, u"x"),
      target.suggestion(ruleText(u"Zebra"), {2, 1}, u"a"),
      // Same range and replacement as the first card under another title: dropped.
      target.suggestion(ruleText(u"Another title"), {4, 1}, u""),
      target.suggestion(ruleText(u"Add small comma"), {4, 1}, u","),
      // A canonically equivalent replacement gives the same key.
      target.suggestion(ruleText(u"Composed"), {7, 1}, u"\u00E9"),
      target.suggestion(ruleText(u"Decomposed"), {7, 1}, u"e\u0301"),
      // A different length is another key.
      target.suggestion(ruleText(u"Longer"), {7, 2}, u"\u00E9"),
  };
  const auto kept = titlesAndLocations(dedupeAndSortSuggestions(collected));
  // Locations are text offsets plus 50, and six of the eight cards remain. Three share location
  // 54: the two important ones come first, ordered by title, and "Minor thing" follows although M
  // sorts before R.
  const std::vector<std::pair<std::u16string, std::int64_t>> expected = {
      {u"Zebra", 52},       {u"Add small comma", 54}, {u"Remove stray quote", 54},
      {u"Minor thing", 54}, {u"Composed", 57},        {u"Longer", 57},
  };
  EXPECT_EQ(kept, expected);
}

TEST(DedupeAndSort, ACardWithoutOptionsSharesTheKeyOfARemoval) {
  const RuleTarget target(u"abc", 0);
  WritingReviewSuggestion bare = target.suggestion(ruleText(u"First"), {1, 1}, u"");
  // With its options gone the card has no replacement, and the key must then treat it like an
  // empty one. "A second" would win by title, so keeping "First" also shows that collection order
  // decides.
  bare.options.clear();
  const auto kept =
      dedupeAndSortSuggestions({bare, target.suggestion(ruleText(u"A second"), {1, 1}, u"")});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].title, u"First");
}

TEST(PunctuationPassFilter, DropsOutOfRangeProtectedAndLabelCards) {
  const std::u16string text = u"The screen said \u201CWAIT HERE\u201D. Use `code` now.\u201D";
  // A base other than zero exposes any mix-up between offsets in the text and locations in the
  // document.
  constexpr std::int64_t kBase = 200;
  const RuleTarget target(text, kBase);
  const std::int64_t inLabel = at(text, u"HERE");
  const std::int64_t code = at(text, u"code");
  const std::int64_t strayQuote = static_cast<std::int64_t>(text.size()) - 1;
  WritingReviewSuggestion beforeBase = target.suggestion(ruleText(u"Before"), {0, 1}, u"x");
  // The range is overwritten after construction because the target adds the base itself; 199 is
  // one unit before the text.
  beforeBase.targetRange.location = kBase - 1;
  WritingReviewSuggestion pastEnd = target.suggestion(ruleText(u"Past end"), {0, 1}, u"x");
  // Starts on the last unit but has length 2, so it ends at 246 while the text ends at 245.
  pastEnd.targetRange = {kBase + static_cast<std::int64_t>(text.size()) - 1, 2};
  std::vector<WritingReviewSuggestion> collected = {
      beforeBase,
      pastEnd,
      target.suggestion(ruleText(u"In code"), {code, 2}, u"x"),
      target.suggestion(ruleText(u"Insertion at code"), {code, 0}, u"x"),
      target.suggestion(ruleText(u"On a read-out label"), {inLabel, 1}, u"x"),
      target.wordSuggestion({.title = u"Word fix",
                             .explanation = u"Because.",
                             .category = WritingReviewSuggestionCategory::wordCleanup},
                            {inLabel, 1}, u"x"),
      target.suggestion(ruleText(u"Remove stray quote"), {strayQuote, 1}, u""),
      target.suggestion(ruleText(u"Plain"), {at(text, u"Use"), 3}, u"x"),
  };
  const auto kept = titlesAndLocations(filterPunctuationPassSuggestions(collected, text, kBase));
  // The filter keeps the input order, here 234, 222, 244, 229, and leaves sorting to a later step.
  // An insertion at the start of the code word passes while a replacement of its letters does not.
  // The word fix survives on the very spot where the punctuation card is dropped, because its
  // category differs.
  const std::vector<std::pair<std::u16string, std::int64_t>> expected = {
      {u"Insertion at code", kBase + code},
      {u"Word fix", kBase + inLabel},
      {u"Remove stray quote", kBase + strayQuote},
      {u"Plain", kBase + at(text, u"Use")},
  };
  EXPECT_EQ(kept, expected);
}

// The label context alone would drop both cards. What saves the first is that its closing quote
// has no opening partner; the added opening quote in the second text takes that exemption away.
TEST(PunctuationPassFilter, AStrayQuoteRemovalSurvivesOnlyOnAnUnmatchedCurlyQuote) {
  // Both removals sit in a sentence about a screen, next to an all-caps label.
  const std::u16string unmatched = u"The screen said ERROR\u201D now.";
  const std::u16string matched = u"\u201CThe screen said ERROR\u201D now.";
  for (const auto& [text, survives] : {std::pair{unmatched, true}, std::pair{matched, false}}) {
    const RuleTarget target(text, 0);
    const std::int64_t quote = at(text, u"\u201D");
    const auto kept = filterPunctuationPassSuggestions(
        {target.suggestion(ruleText(u"Remove stray quote"), {quote, 1}, u"")}, text, 0);
    EXPECT_EQ(kept.size(), survives ? 1u : 0u) << rule_tables::utf8(text);
  }
}

// Each rule must first report exactly one card, otherwise the test would not show that duplicates
// are merged.
TEST(PunctuationPassFilter, RulesHittingOnePlaceLeaveOneCard) {
  // Three stray-quote rules remove the same final quote; the pass keeps the first collected.
  const std::u16string text = u"\u201CHello,\u201D she said.\u201D";
  std::vector<WritingReviewSuggestion> collected;
  for (const rule_tables::Rule rule : {rule_tables::Rule{unmatchedClosingQuoteSuggestions},
                                       rule_tables::Rule{narrationParagraphStrayQuoteSuggestions},
                                       rule_tables::Rule{completeTagStrayQuoteSuggestions}}) {
    const auto found = rule(text, 10);
    ASSERT_EQ(found.size(), 1u);
    collected.insert(collected.end(), found.begin(), found.end());
  }
  const RuleTarget target(text, 10);
  // Collected last but located at 23, before the shared quote at 28, so it must come out first.
  collected.push_back(
      target.suggestion(ruleText(u"Add small comma"), {at(text, u"said"), 4}, u"x"));
  const auto kept = finishPunctuationPass(collected, text, 10);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].title, u"Add small comma");
  EXPECT_EQ(kept[1].title, u"Remove stray quote");
  // The explanation identifies the survivor as the card of the rule that ran first.
  EXPECT_EQ(kept[1].explanation, u"This closing quote does not have a matching opening quote.");
  EXPECT_EQ(kept[1].targetRange, (Range16{10 + static_cast<std::int64_t>(text.size()) - 1, 1}));
}

}  // namespace
}  // namespace wrenloft
