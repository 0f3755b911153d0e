/*
 * Pins the word lists and text measurements behind the clarity checks by building Metrics from
 * short UTF-16 passages and comparing its fields. The first test guards the sizes of the word
 * sets; later ones use words that depend on those sets, so an edited list can break a measurement
 * test too. Many passages sit on either side of a limit, so a failure shows which way the limit
 * moved. The tests share no state, since each Metrics is built from its own text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/clarity/clarity_lexicons.h"
#include "review/rules/clarity/clarity_metrics.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

std::vector<std::u16string> wordsOf(std::u16string_view text) { return Metrics(text).words; }

// A duplicate or a typo in a lexicon shrinks it; every lexicon has the size its list names.
TEST(ClarityLexicons, EveryLexiconHasItsListedSize) {
  const struct {
    const char* name;
    const ReviewWordSet& set;
    size_t size;
  } cases[] = {
      {"physicalActionWords", physicalActionWords(), 57}, {"actionWords", actionWords(), 97},
      {"connectorWords", connectorWords(), 19},           {"pressureWords", pressureWords(), 18},
      {"bodyWords", bodyWords(), 30},                     {"spatialWords", spatialWords(), 17},
      {"modifierWords", modifierWords(), 16},             {"softenerWords", softenerWords(), 15},
      {"pronounWords", pronounWords(), 9},                {"conceptStopWords", conceptStopWords(), 27},
      {"objectWords", objectWords(), 50},                 {"objectDeterminers", objectDeterminers(), 8},
      {"actorStopWords", actorStopWords(), 31},           {"lateTurnWords", lateTurnWords(), 13},
      {"participleExceptions", participleExceptions(), 6},
  };
  for (const auto& c : cases) EXPECT_EQ(c.set.size(), c.size) << c.name;
  // A size check would still pass if one word were swapped for another, so two inflected forms are
  // looked up by name.
  EXPECT_TRUE(actionWords().contains(u"ducking"));
  EXPECT_TRUE(actionWords().contains(u"waited"));
}

TEST(ClarityMetrics, WordsAreRunsOfLatin1LettersAndApostrophes) {
  EXPECT_EQ(wordsOf(u"twenty-one"), (std::vector<std::u16string>{u"twenty", u"one"}));
  EXPECT_TRUE(wordsOf(u"6:11").empty());
  // Curly and straight apostrophes are both kept as written, so the two spellings remain different
  // words.
  EXPECT_EQ(wordsOf(u"Don\u2019t don't"), (std::vector<std::u16string>{u"don\u2019t", u"don't"}));
  EXPECT_EQ(wordsOf(u"NAÏVE Café"), (std::vector<std::u16string>{u"naïve", u"café"}));
  EXPECT_TRUE(wordsOf(u"Καλημέρα привет").empty());
  // originalWords keeps the capital that words loses; blanks and the full stop belong to neither.
  const Metrics metrics(u"  Rose ran.  ");
  EXPECT_EQ(metrics.originalWords, (std::vector<std::u16string>{u"Rose", u"ran"}));
  EXPECT_EQ(metrics.wordCount, 2);
}

TEST(ClarityMetrics, ActorNamesDependOnCaseStopWordsAndPosition) {
  const struct {
    std::u16string_view word;
    size_t index;
    bool isName;
  } cases[] = {
      {u"Red", 0, false},   // short first word: a sentence opener, not a name
      {u"Red", 3, true},    // the same word later in the passage
      {u"Rose", 0, true},   {u"THE", 2, false}, {u"NASA", 2, false}, {u"I", 4, false},
      {u"O'Neil", 2, true},  // an apostrophe is not upper case, so the word is not all capitals
      {u"Then", 5, false},  {u"lowercase", 2, false}, {u"", 1, false},
      {u"Suddenly", 9, true},
  };
  // The message narrows each UTF-16 unit to a char, which stays readable because the table holds
  // ASCII words.
  for (const auto& c : cases) EXPECT_EQ(isActorName(c.word, c.index), c.isName) << std::string(c.word.begin(), c.word.end());
}

TEST(ClarityMetrics, PronounsAndActorsShareOneSetAndSwitchesCountGroupChanges) {
  // "he" and "his" are two pronouns of one group, so the count rises without a switch.
  const Metrics said(u"he said his");
  EXPECT_EQ(said.pronounCount, 2);
  EXPECT_EQ(said.pronounSwitches, 0);
  // Four pronouns form three neighbouring pairs, and 3 means each pair is a change, "they" to
  // "them" included.
  EXPECT_EQ(Metrics(u"he waved, she ran, they left and them too").pronounSwitches, 3);
  // Actors are told apart by word, not by person: "he", "his" and "him" make three.
  EXPECT_EQ(Metrics(u"he laughed, his hat fell, and him again").distinctActorCount, 3);
  // A name and its pronoun-free lower-case spelling count once.
  EXPECT_EQ(Metrics(u"Then Marlow saw marlow and She saw she").distinctActorCount, 2);
}

TEST(ClarityMetrics, CountsObjectsParticiplesAndRepeatedConcepts) {
  const Metrics objects(u"the coffee and the umbrella");
  // Two noun phrases give 4, so the figure is a load and not a tally of things.
  EXPECT_EQ(objects.objectCount, 4);
  EXPECT_EQ(objects.andCount, 1);
  // A determiner before a short word, a connector, an action word or a pronoun adds nothing.
  EXPECT_EQ(Metrics(u"the cat the then the grabbed the them").objectCount, 0);

  // All four words end in "ing" and one counts, so the ending alone does not make a participle.
  EXPECT_EQ(Metrics(u"nothing morning going holding").participleCount, 1);
  EXPECT_EQ(Metrics(u"cat cat").repeatedConceptCount, 0);
  EXPECT_EQ(Metrics(u"door door").repeatedConceptCount, 1);
  EXPECT_EQ(Metrics(u"because because").repeatedConceptCount, 0);
  // Counts the words that repeat, not the repetitions: three doors and two lamps give 2.
  EXPECT_EQ(Metrics(u"door door door lamp lamp").repeatedConceptCount, 2);
}

TEST(ClarityMetrics, LateDirectionTurnNeedsThirtyWordsAnEarlyActionAndALateTurn) {
  // Builds exactly `count` words with the action and the turn at zero-based positions; where both
  // positions are equal, the action wins.
  const auto passage = [](size_t count, size_t actionAt, size_t turnAt) {
    std::u16string text;
    for (size_t i = 0; i < count; ++i) {
      text += i == actionAt ? u"grabbed" : i == turnAt ? u"because" : u"word";
      text += u' ';
    }
    return text;
  };
  EXPECT_TRUE(Metrics(passage(30, 3, 15)).hasLateDirectionTurn);
  // In 30 words a turn at index 15 is late and one at 14 is not; below, an action at 11 is early
  // and one at 12 is not.
  EXPECT_FALSE(Metrics(passage(30, 3, 14)).hasLateDirectionTurn);
  EXPECT_FALSE(Metrics(passage(29, 3, 20)).hasLateDirectionTurn);
  EXPECT_FALSE(Metrics(passage(30, 12, 20)).hasLateDirectionTurn);
  EXPECT_TRUE(Metrics(passage(30, 11, 20)).hasLateDirectionTurn);
}

// Text with digits and dashes but no word must equal a default-constructed value, so such
// characters may leave no trace in the fields.
TEST(ClarityMetrics, EmptyTextMeasuresNothing) { EXPECT_EQ(Metrics(u" 12, 34 -- "), Metrics()); }

}  // namespace
}  // namespace wrenloft::ClaritySignalEngine
