/*
 * Checks the scanners that find runs of ASCII letters around a location and the one that visits
 * name words, which may also hold apostrophes. The neighbour lookups clamp a location outside the
 * text instead of failing, and give nullopt when no letter lies on that side. The name-word
 * scanner is compared with a regular expression on fixed and generated texts, because it must give
 * exactly the same ranges.
 */
#include "review/rules/text/ascii_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/regex.h"

namespace wrenloft {
namespace {

// One row shape serves both directions. The location is signed, so that rows can go below zero as
// well as past the end.
struct WordCase {
  const char* behaviour;
  std::u16string text;
  int64_t location;
  std::optional<std::u16string> expected;
};

TEST(ASCIIWords, NextWordSkipsEveryNonLetter) {
  // Reading starts at the unit at the location itself: unit 7 of "the end." is the full stop,
  // after which no letter follows.
  const std::vector<WordCase> cases = {
      {"after a line ending in a period comes the next line's first word", u"the end.\nNext line",
       8, u"Next"},
      {"after the last word there is nothing", u"the end.", 7, std::nullopt},
      {"an apostrophe ends the run", u"don't", 0, u"don"},
      {"an accented letter ends the run", u"caf\u00e9 au lait", 0, u"caf"},
      {"digits are skipped", u"  42 apples", 0, u"apples"},
      {"a location past the end gives nothing", u"word", 9, std::nullopt},
      {"a negative location reads from the start", u"word", -3, u"word"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(nextASCIIWord(c.location, c.text), c.expected) << c.behaviour;
  }
}

TEST(ASCIIWords, PreviousWordWalksBackAcrossSentencesAndLines) {
  // Reading goes back from the unit before the location, which is itself left out: location 3 in
  // "words" sees units 0 to 2 and gives "wor".
  const std::vector<WordCase> cases = {
      {"at a sentence's first word comes the last word before it", u"One two. Three", 9, u"two"},
      {"across a line break and a quote", u"said\n\u201CGo", 6, u"said"},
      {"at the start there is nothing", u"word", 0, std::nullopt},
      {"only non-letters before", u"12, \u00e9", 5, std::nullopt},
      {"inside a word the part before the location counts", u"words", 3, u"wor"},
      {"a location past the end reads from the end", u"last word", 50, u"word"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(previousASCIIWord(c.location, c.text), c.expected) << c.behaviour;
  }
  // Spans hold a start and an exclusive end, so {4, 6} is "cd". The platform ranges further down
  // hold a location and a length.
  EXPECT_EQ(nextASCIIWordSpan(3, u"ab  cd"), (ASCIIWordSpan{4, 6}));
  EXPECT_EQ(previousASCIIWordSpan(4, u"ab  cd"), (ASCIIWordSpan{0, 2}));
}

// The scanner stands in for the pattern [A-Za-z][A-Za-z'’]*: it must find the same words, in the
// same order, and stop where the visitor asks.
std::vector<platform::Range16> patternNameWords(std::u16string_view text) {
  std::vector<platform::Range16> words;
  for (const platform::RegexMatch& match : platform::Regex::tryCompile(uR"([A-Za-z][A-Za-z'’]*)")->matches(text)) {
    words.push_back(match.range());
  }
  return words;
}

std::vector<platform::Range16> scannedNameWords(std::u16string_view text) {
  std::vector<platform::Range16> words;
  forEachNameWord(text, [&](platform::Range16 word) {
    words.push_back(word);
    // Returning true asks the scanner to go on, so that the whole text is collected.
    return true;
  });
  return words;
}

TEST(ASCIIWords, NameWordsAreThePatternsMatches) {
  // The long s and the Kelvin sign fold to ASCII letters but lie outside A to Z, so a scanner that
  // folded case first would give longer words than the pattern.
  std::vector<std::u16string> texts = {
      u"",
      u"Mara",
      u"'tis O\u2019Neil's rock-n-roll",
      u"\u2019quoted\u2019 and 'single' words",
      u"caf\u00e9 na\u00efve \u017Fign \u212Aelvin \uFB01ne",
      u"x2y 42abc abc42 _under_score",
      u"\u201CWe\u2019re late,\u201D she said.\nDon't!",
      u"trailing apostrophes''' \u2019\u2019 a'",
  };
  // Random runs of the units the scanner tells apart.
  const std::u16string alphabet = u"aZq'\u2019 -.\u00e9\u017F1\n\u201C";
  // The fixed seed yields the same 300 texts on each run, so a failure can be repeated. Lengths
  // run from 0 to 39 units.
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    std::u16string text;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  for (const std::u16string& text : texts) EXPECT_EQ(scannedNameWords(text), patternNameWords(text));

  std::vector<platform::Range16> firstTwo;
  forEachNameWord(u"one two three", [&](platform::Range16 word) {
    firstTwo.push_back(word);
    // Gives false once the second word is stored, so "three" must not be visited.
    return firstTwo.size() < 2;
  });
  EXPECT_EQ(firstTwo, (std::vector<platform::Range16>{{0, 3}, {4, 3}}));
}

}  // namespace
}  // namespace wrenloft
