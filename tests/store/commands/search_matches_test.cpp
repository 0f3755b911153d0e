// Word-aware matching: which ranges a query finds, in UTF-16 units of the text.

#include <gtest/gtest.h>

#include "store/search_matches.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Compares the matching functions with ranges worked out by hand, written as start and length.
// Query and text are cut into folded word tokens that are compared in sequence, while queries
// without Latin words are looked up as substrings. The matches found may overlap, and a separate
// function thins them out for callers that need disjoint ranges. The functions take plain values,
// so no store, queue or settling is involved.
struct MatchCase {
  const char* behaviour;
  std::u16string query;
  std::u16string text;
  std::vector<Range16> expected;
};

TEST(SearchMatches, FindsWordsWhateverTheirCaseAccentsPunctuationOrMarkdown) {
  // Lengths count UTF-16 units of the original text, so the decomposed accent makes its match 6
  // units long for a five-letter word. "Hello's" folds to "hellos" and therefore does not match
  // "hello", which leaves only the word at 23.
  const std::vector<MatchCase> cases = {
      {"words match across punctuation", u"hello world", u"Hello, world", {{0, 12}}},
      {"words match across a line break", u"hello world", u"say hello\nworld now", {{4, 11}}},
      {"words match across punctuation and a line break", u"hello world", u"Hello,\nworld", {{0, 12}}},
      {"case and a precomposed accent are ignored", u"hello world", u"HÉLLO World", {{0, 11}}},
      {"a decomposed accent is ignored and kept inside the match", u"hello", u"HE\u0301LLO!", {{0, 6}}},
      {"only whole words match", u"hello", u"hellos othello Hello's hello", {{23, 5}}},
      {"a word only in a link target is not found", u"chapter", u"[notes](chapter-two.md)", {}},
      {"the link text is found", u"notes", u"[notes](chapter-two.md)", {{1, 5}}},
      {"an image's target is left out too", u"cover", u"![cover](cover.png) cover", {{2, 5}, {20, 5}}},
      {"an apostrophe word matches whole words in any case",
       u"don't",
       u"Don't stop. DON'T. dont. don'tcha",
       {{0, 5}, {12, 5}}},
      {"emphasis around the query finds the bare word", u"*hello*", u"say hello there", {{4, 5}}},
      {"strong emphasis around several words", u"**hello world**", u"a hello world", {{2, 11}}},
      {"a punctuated query must start on a word boundary",
       u"hello, world",
       u"Hello, world! xhello, world",
       {{0, 12}}},
      {"an em dash is found as a substring, also between words",
       u"\u2014",
       u"one\u2014two \u2014 three",
       {{3, 1}, {8, 1}}},
      {"a Cyrillic query is found in any case", u"привет", u"Привет, мир! ПРИВЕТ", {{0, 6}, {13, 6}}},
      {"a query without Latin words is found inside words", u"мир", u"мировой мир", {{0, 3}, {8, 3}}},
      {"a Cyrillic word beside a Latin one gives no token", u"hello мир", u"hello world, hello", {{0, 5}, {13, 5}}},
      {"repeated words give overlapping matches", u"the the", u"the the the", {{0, 7}, {4, 7}}},
      {"digits are words", u"chapter 2", u"Chapter 2 and chapter 22", {{0, 9}}},
      {"an empty query finds nothing", u"", u"anything at all", {}},
      {"a text with fewer words than the query finds nothing", u"one two three", u"one two", {}},
  };
  for (const MatchCase& row : cases) {
    EXPECT_EQ(computeSearchMatches(row.query, row.text), row.expected) << row.behaviour;
  }
}

TEST(SearchMatches, TokensAreFoldedToLatinLettersAndDigits) {
  // The dash and the Cyrillic word give no token, and neither does the link target y. The hyphen
  // splits its word in two, while the apostrophe joins its parts.
  const std::vector<SearchWordToken> tokens = searchWordTokens(u"Crème-brûlée, Hello's 42 — мир [x](y)");
  std::vector<std::u16string> texts;
  for (const SearchWordToken& token : tokens) texts.push_back(token.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"creme", u"brulee", u"hellos", u"42", u"x"}));
  // The range covers the source and not the folded text: "Hello's" takes 7 units from 14, although
  // its token has six letters.
  EXPECT_EQ(tokens[2].range, (Range16{14, 7}));
}

TEST(SearchMatches, OverlappingMatchesGiveWayToTheEarlierOne) {
  EXPECT_EQ(nonOverlappingMatches({{0, 7}, {4, 7}}), (std::vector<Range16>{{0, 7}}));
  // Each match is measured against the last one kept. {4, 7} falls to {0, 7}, so {8, 7} stays even
  // though it overlaps the dropped one.
  EXPECT_EQ(nonOverlappingMatches({{0, 7}, {4, 7}, {8, 7}, {16, 3}}), (std::vector<Range16>{{0, 7}, {8, 7}, {16, 3}}));
  // Touching matches leave each other whole.
  EXPECT_EQ(nonOverlappingMatches({{0, 3}, {3, 3}}), (std::vector<Range16>{{0, 3}, {3, 3}}));
  EXPECT_TRUE(nonOverlappingMatches({}).empty());
}

}  // namespace
}  // namespace wrenloft
