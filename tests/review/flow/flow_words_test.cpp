/*
 * Pins the text helpers that split prose into words, cut out and score clauses, and recognise
 * verbs, names and subjects. Each test passes literal text straight to free functions, so the
 * tests share no state and need no order. The early ones fix how words and clause bounds are
 * found, and the middle ones fix the judgements made about a clause. The last two cover the
 * excerpt with its bar and the agreement between the word scan and its regular expression.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/utf.h"
#include "review/flow/flow_words.h"

namespace wrenloft {
namespace {

using Words = std::vector<std::u16string>;

// A curly apostrophe becomes a straight one inside a word, and a leading apostrophe is dropped, so
// 'Tis gives "tis". Hyphens split words, and the number 42 gives no word at all.
TEST(FlowWords, NormaliseApostrophesAndCase) {
  EXPECT_EQ(flowWords(u"Don’t 'Tis rock-n-roll 42 O'Neil's"),
            (Words{u"don't", u"tis", u"rock", u"n", u"roll", u"o'neil's"}));
  EXPECT_EQ(flowWords(u""), Words{});
}

// The position is that of the mark before the clause, and the result is trimmed. The colon in
// 10:30 and the period in "Mr." do not end a clause, whereas the colon after "left" does. A
// position equal to the length gives an empty clause.
TEST(FlowWords, ClauseAfterStopsAtBoundariesButNotAtTimesOrAbbreviations) {
  EXPECT_EQ(clauseAfter(1, u"a; b. c"), u"b");
  EXPECT_EQ(clauseAfter(0, u"; at 10:30 we left: then"), u"at 10:30 we left");
  EXPECT_EQ(clauseAfter(0, u", Mr. Lee came home! Later"), u"Mr. Lee came home");
  EXPECT_EQ(clauseAfter(5, u"short"), u"");
}

// A labelled fragment scores 0 and reports no verb, even where it plainly holds one, as "ran" and
// "she said" do. A clause without a label can still report no verb, so a missing label does not
// imply one.
TEST(FlowWords, ClauseProfileReadsSubjectsVerbsAndFragments) {
  struct Case {
    std::u16string_view text;
    int score;
    bool hasName;
    bool hasVerb;
    std::optional<std::u16string_view> label;
  };
  const std::vector<Case> cases = {
      {u"ran", 0, false, false, u"too short"},
      {u"walking home", 0, false, false, u"introductory -ing phrase"},
      {u"she said", 0, false, false, u"dialogue tail"},
      {u"because it rained", 0, false, false, u"subordinate opener"},
      {u"every time it rained", 0, false, false, u"subordinate opener"},
      {u"the dog in the yard", 0, false, false, u"appositive phrase"},
      {u"“Go home now”", 0, false, false, u"quoted dialogue"},
      // A pronoun, three words and a listed verb.
      {u"she was tired", 4, false, true, std::nullopt},
      // A pronoun and five words, "put" being no listed verb.
      {u"She put the box down", 3, false, false, std::nullopt},
      {u"the street looked clean", 5, false, true, std::nullopt},
      {u"Maria knew the answer", 5, true, true, std::nullopt},
      {u"rain fell on the roof", 1, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const ClauseProfile profile = clauseProfile(c.text);
    SCOPED_TRACE(platform::utf16ToUtf8(c.text));
    EXPECT_EQ(profile.score, c.score);
    EXPECT_EQ(profile.hasName, c.hasName);
    EXPECT_EQ(profile.hasVerb, c.hasVerb);
    // The conditional keeps an unset label apart from an empty one while turning the table's view
    // into an owned string.
    EXPECT_EQ(profile.label, c.label ? std::optional<std::u16string>(*c.label) : std::nullopt);
  }
  // The words are filled in even when the clause is labelled as too short.
  EXPECT_EQ(clauseProfile(u"ran").words, Words{u"ran"});
}

// The flag only opens the -ed route: "jumped" counts after "the" when it is true and not when it
// is false, while "wanted" counts without it. Contractions pass with either a straight or a curly
// apostrophe.
TEST(FlowWords, FiniteVerbsNeedAListedWordAContractionOrAnEdEnding) {
  struct Case {
    Words words;
    bool allowEd;
    bool expected;
  };
  const std::vector<Case> cases = {
      {{u"she", u"wanted"}, false, true},
      {{u"the", u"jumped"}, false, false},
      {{u"the", u"jumped"}, true, true},
      {{u"jumped", u"far"}, true, false},  // never the first word
      {{u"the", u"fled"}, true, false},    // four letters only
      {{u"she'd", u"go"}, false, true},
      {{u"they’ll", u"try"}, false, true},
      {{}, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(hasFiniteVerb(c.words, c.allowEd), c.expected);
}

TEST(FlowWords, NamesSubjectsAndSubordinateOpeners) {
  EXPECT_TRUE(containsProperName(u"then Maria left"));
  EXPECT_TRUE(containsProperName(u"Maria left"));
  EXPECT_TRUE(containsProperName(u"Ava left"));
  EXPECT_FALSE(containsProperName(u"Tom left"));  // a short first word may be any capital
  EXPECT_TRUE(containsProperName(u"he met Tom"));
  EXPECT_FALSE(containsProperName(u"NASA called OK"));
  EXPECT_FALSE(containsProperName(u"When she left"));

  // An article, a pronoun or a name can each open a subject, and empty text has none.
  EXPECT_TRUE(startsWithSubject(u"the dog barked"));
  EXPECT_TRUE(startsWithSubject(u"she ran"));
  EXPECT_TRUE(startsWithSubject(u"Maria ran"));
  EXPECT_FALSE(startsWithSubject(u"not much"));
  EXPECT_FALSE(startsWithSubject(u""));

  // Both halves are needed. The second text has the opener but no clause after it, and the third
  // has two clauses but does not begin with the opener.
  EXPECT_TRUE(subordinateOpenerHasMainClause(u"When the storm passed we went home"));
  EXPECT_FALSE(subordinateOpenerHasMainClause(u"When the storm passed"));
  EXPECT_FALSE(subordinateOpenerHasMainClause(u"She left when we went home"));
}

// Position 0 is stricter because a capital there may only mark the start of a sentence: "Tom"
// fails at 0 and passes at 1. "Ava" passes even at 0, while "The" fails at 2 as well, so some
// words are refused wherever they stand.
TEST(FlowWords, NameLikeWords) {
  struct Case {
    std::u16string_view word;
    std::int64_t position;
    bool expected;
  };
  const std::vector<Case> cases = {
      {u"Maria", 0, true},  {u"Then", 0, false},  {u"When", 0, false}, {u"The", 0, false},
      {u"The", 2, false},   {u"EXIT", 1, false},  {u"CLOSED", 0, false}, {u"Tom", 0, false},
      {u"Ava", 0, true},    {u"Tom", 1, true},    {u"Al", 3, true},      {u"maria", 1, false},
      {u"", 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isNameLikeWord(c.word, c.position), c.expected) << platform::utf16ToUtf8(c.word) << " at " << c.position;
  }
}

// This check accepts "put" as a verb, although clauseProfile reports none for "She put the box
// down", so the two answers cannot stand in for each other. A leading "then" does not block the
// subject after it.
TEST(FlowWords, ClauseHasSubjectAndVerb) {
  struct Case {
    std::u16string_view clause;
    bool expected;
  };
  const std::vector<Case> cases = {
      {u"then", false},          {u"then she ran", true},    {u"the dog", false},
      {u"the lid put aside", true}, {u"the lid rested", true}, {u"Maria laughed", true},
      {u"quickly home", false},  {u"  she opened it  ", true}, {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(clauseHasSubjectAndVerb(c.clause), c.expected) << platform::utf16ToUtf8(c.clause);
}

TEST(FlowWords, ExcerptMarksTheTargetWithABar) {
  const std::u16string text = u"He left. When she came home she cried.";
  // The search includes "cried" because " she" alone would first match the blank before "she
  // came". The earlier sentence "He left." must not appear in the excerpt.
  EXPECT_EQ(flowExcerpt(text, static_cast<std::int64_t>(text.find(u" she cried")), 0), u"When she came home | she cried.");
  EXPECT_EQ(flowExcerpt(u"", 4, 1), u"|");
  EXPECT_EQ(flowExcerpt(u"Hello there.", 0, 0), u"| Hello there.");
  // The target itself never shows, and line feeds and tabs become blanks.
  EXPECT_EQ(flowExcerpt(u"one\ttwo, three", 7, 1), u"one two | three");
  // Positions past the end are clamped.
  EXPECT_EQ(flowExcerpt(u"abc", 10, 1), u"abc |");
}

TEST(FlowWords, TheWordScanMatchesItsPattern) {
  const std::u16string text = u"It’s 'quoted' rock-n-roll x2y ’tis Ünïcode é'a end'";
  std::vector<std::u16string_view> scanned;
  // The views are read after the loop has ended, so they must point into the text and not into the
  // list of raw words, which is gone by then.
  for (const auto& raw : flowRawWords(text)) scanned.push_back(raw.text);
  std::vector<std::u16string_view> matched;
  for (const auto& m : flowWordPattern->matches(text)) {
    matched.push_back(std::u16string_view(text).substr(m.range().location, m.range().length));
  }
  EXPECT_EQ(scanned, matched);
}

}  // namespace
}  // namespace wrenloft
