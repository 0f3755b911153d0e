/*
 * Compares the indexed text with slow references that run a regular expression over the whole text
 * for each question. Random texts are built from words and separators that strain the word
 * boundaries, then both sides answer the same questions and must agree exactly. The last test
 * drops the expressions and compares one long-lived index with free functions that are handed the
 * text on every call. Seeds are fixed, so a round named in a failure comes up again on the same
 * build.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/regex.h"
#include "review/rules/notes/name_drift_context.h"
#include "review/rules/notes/name_drift_text.h"
#include "review/rules/text/ascii_words.h"

// The indexed text must answer exactly as the patterns the name-drift tests are defined by,
// run over the whole text for every question; these tests run both over random texts.
namespace wrenloft {
namespace {

using platform::Range16;
using platform::Regex;

std::int64_t referencePhraseCount(std::u16string_view text, std::u16string_view first,
                                  std::u16string_view second) {
  const std::u16string pattern = uR"((?i)(?<![A-Za-z]))" + Regex::escapedPattern(std::u16string(first) + u" " +
                                                                                   std::u16string(second)) +
                                 uR"((?![A-Za-z]))";
  return static_cast<std::int64_t>(Regex::tryCompile(pattern)->matches(text).size());
}

std::vector<std::u16string> referenceNeighbors(std::u16string_view text, std::u16string_view word,
                                               bool wordComesFirst) {
  // Unlike the phrase count, this match respects case and lets any run of white space separate the
  // words. The neighbour needs an ASCII capital and at least two more letters, apostrophes or
  // hyphens, so "Ab" is never returned although it may be the word asked about.
  const std::u16string escaped = Regex::escapedPattern(word);
  const std::u16string pattern =
      wordComesFirst ? uR"((?<![A-Za-z]))" + escaped + uR"(\s+([A-Z][A-Za-z’'-]{2,})(?![A-Za-z]))"
                     : uR"((?<![A-Za-z])([A-Z][A-Za-z’'-]{2,})\s+)" + escaped + uR"((?![A-Za-z]))";
  std::vector<std::u16string> names;
  for (const platform::RegexMatch& match : Regex::tryCompile(pattern)->matches(text)) {
    // Group 1 is the neighbour in both patterns and is not optional, so every match has it.
    const Range16 name = *match.group(1);
    // Names are lowercased but neither sorted nor merged. The indexed side must therefore return
    // them in text order with repeats kept.
    names.push_back(asciiLowercased(text.substr(name.location, name.length)));
  }
  return names;
}

// Words and separators chosen to meet every boundary the patterns draw: glued words, apostrophes
// and hyphens inside names, non-ASCII letters, several kinds of white space, repeats in mixed case.
constexpr std::array<std::u16string_view, 16> kWords{
    u"Tobin", u"tobin", u"TOBIN", u"Tobyn", u"Vale", u"vale",  u"Valle", u"Ann",
    u"O'Brien", u"Mary-Ann", u"x", u"\u00E9", u"Zo\u00EB", u"Tobin\u2019s", u"Vale-Tobin", u"Ab"};
// The plain space is listed three times to make it likelier, 3 draws in 11, so that real two-word
// phrases turn up often. The empty separator glues words together, as in "Tobinx".
constexpr std::array<std::u16string_view, 11> kSeparators{
    u" ", u" ", u" ", u"  ", u"\t", u"\n", u", ", u". ", u"-", u"\u00A0", u""};

std::u16string randomText(std::mt19937& random, int tokens) {
  std::u16string text;
  std::uniform_int_distribution<size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<size_t> separator(0, kSeparators.size() - 1);
  // A separator follows the last word too, so a text may end in white space with no neighbour
  // behind it.
  for (int i = 0; i < tokens; ++i) text += std::u16string(kWords[word(random)]) + std::u16string(kSeparators[separator(random)]);
  return text;
}

TEST(NameDriftText, PhraseCountsMatchThePhrasePattern) {
  std::mt19937 random(20240611);
  constexpr std::array<std::u16string_view, 7> kFirsts{u"Tobin", u"tobin", u"Vale", u"Ann", u"Ab",
                                                        u"O'Brien", u"Zo\u00EB"};
  for (int round = 0; round < 150; ++round) {
    const std::u16string text = randomText(random, 40);
    // One index serves all 112 questions of a round, 7 first words by 16 second words, so an
    // answer disturbed by an earlier question would show.
    const NameDriftText indexed(text);
    for (std::u16string_view first : kFirsts) {
      for (std::u16string_view second : kWords) {
        ASSERT_EQ(indexed.repeatedPhraseCount(first, second), referencePhraseCount(text, first, second))
            << "round " << round;
      }
    }
  }
}

// A text asked about a few phrases scans its spaces for each, one asked about more indexes them:
// both answer as the pattern, whichever phrase comes first.
TEST(NameDriftText, PhraseCountsMatchThePatternBeforeAndAfterIndexing) {
  std::mt19937 random(906);
  for (int round = 0; round < 120; ++round) {
    const std::u16string text = randomText(random, 60);
    // This object lives through the twelve questions, so it can pass from scanning to indexing on
    // the way. The temporary built for each question below is asked just once and stays on the
    // scanning path.
    const NameDriftText shared(text);
    for (int ask = 0; ask < 12; ++ask) {
      const std::u16string_view first = kWords[random() % kWords.size()];
      const std::u16string_view second = kWords[random() % kWords.size()];
      // The reference is computed once and held against both objects, so a failure shows which of
      // the two went astray.
      const std::int64_t expected = referencePhraseCount(text, first, second);
      ASSERT_EQ(NameDriftText(text).repeatedPhraseCount(first, second), expected) << "round " << round;
      ASSERT_EQ(shared.repeatedPhraseCount(first, second), expected) << "round " << round << " ask " << ask;
    }
  }
}

TEST(NameDriftText, NeighbourNamesMatchTheNeighbourPatterns) {
  std::mt19937 random(77);
  // "Ab" and "x" are too short to be returned as neighbours but are valid companions, which keeps
  // the length rule on the neighbour's side only.
  constexpr std::array<std::u16string_view, 6> kCompanions{u"Tobin", u"Vale", u"Ann", u"Ab", u"x", u"TOBIN"};
  for (int round = 0; round < 200; ++round) {
    const std::u16string text = randomText(random, 40);
    const NameDriftText indexed(text);
    for (std::u16string_view companion : kCompanions) {
      for (bool first : {true, false}) {
        // Comparing whole vectors checks order and repeats as well as the names.
        ASSERT_EQ(indexed.neighborNames(companion, first), referenceNeighbors(text, companion, first))
            << "round " << round << (first ? " following" : " preceding");
      }
    }
  }
}

// Asked word by word, the free functions and one indexed text agree.
TEST(NameDriftText, IndexedAnswersEqualFreshOnes) {
  std::mt19937 random(5);
  for (int round = 0; round < 30; ++round) {
    std::u16string text = randomText(random, 30);
    // The random vocabulary has no quote marks, speech verbs or sign words. Without this fixed
    // tail the quotation and signage questions would get little but negative answers.
    text += u" \u201CWait,\u201D said Tobin. The sign read \u201CVale Ann\u201D. EXIT said the sign.";
    const NameDriftText indexed(text);
    for (size_t i = 0; i < text.size(); ++i) {
      if (!isASCIILetter(text[i]) || (i > 0 && isASCIILetter(text[i - 1]))) continue;
      size_t end = i;
      while (end < text.size() && isASCIILetter(text[end])) ++end;
      // Runs are widened before they are used, because the questions expect whole words. In
      // "O'Brien" the runs "O" and "Brien" both widen to the same seven units, so that word is
      // simply asked about twice.
      const Range16 word = wordRangeWithApostrophes({static_cast<std::int64_t>(i), static_cast<std::int64_t>(end - i)}, text);
      // The left side reuses one index for all words of the text, so these five comparisons also
      // show that its answers do not depend on what was asked before.
      ASSERT_EQ(indexed.isRepeatedMultiWordName(word), isRepeatedMultiWordName(word, text));
      ASSERT_EQ(indexed.opensQuotedImperative(word), opensQuotedImperative(word, text));
      ASSERT_EQ(indexed.isInsideQuotedSignText(word), isInsideQuotedSignText(word, text));
      ASSERT_EQ(indexed.isBareNameListSentence(word), isBareNameListSentence(word, text));
      ASSERT_EQ(indexed.isAllCapsSignageWord(word), isAllCapsSignageWord(word, text));
    }
  }
}

}  // namespace
}  // namespace wrenloft
