#include "review/rules/text/ascii_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wrenloft {
namespace {

struct WordCase {
  const char* behaviour;
  std::u16string text;
  int64_t location;
  std::optional<std::u16string> expected;
};

TEST(ASCIIWords, NextWordSkipsEveryNonLetter) {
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
  EXPECT_EQ(nextASCIIWordSpan(3, u"ab  cd"), (ASCIIWordSpan{4, 6}));
  EXPECT_EQ(previousASCIIWordSpan(4, u"ab  cd"), (ASCIIWordSpan{0, 2}));
}

}  // namespace
}  // namespace wrenloft
