/*
 * Checks the shared pattern helpers of the line edit engine: replacing matches in a trimmed text,
 * counting sentences, finding word tokens and finding pairs of adjacent marks. The patterns are
 * run on short texts whose results can be counted by hand.
 */
#include "review/rules/text/rule_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"

namespace wrenloft {
namespace {

const platform::BuiltinRegex kRuns{u"\\s+"};
const platform::BuiltinRegex kFinalMark{u"[.!?]\\s*$"};

TEST(RulePatterns, TrimmedReplacingMatchesTrimsFirst) {
  // Trimming has to come first: replacing runs alone would leave one blank at each end.
  EXPECT_EQ(LineEditEngine::trimmedReplacingMatches(u"  two   words  ", *kRuns, u" "),
            u"two words");
  EXPECT_EQ(LineEditEngine::trimmedReplacingMatches(u"It ends.  ", *kFinalMark, u""), u"It ends");
  // Comparing addresses shows that the compiled regex is shared, not copied.
  EXPECT_EQ(&makeModelsRegularExpression(kRuns), &kRuns.get());
}

TEST(RulePatterns, SharedTokenAndBoundaryPatterns) {
  struct CountCase {
    std::u16string text;
    int64_t sentences;
  };
  // Text after the last mark counts as a sentence, and so does a text without marks. A closing
  // quote after a mark doesn't add one.
  for (const CountCase& c : std::vector<CountCase>{{u"no marks here", 1},
                                                   {u"One ends here.", 1},
                                                   {u"One. Two! Three? Four", 4},
                                                   {u"\u201CHi.\u201D She left.", 2},
                                                   {u"Hi.\" She left", 2}}) {
    EXPECT_EQ(LineEditEngine::sentenceCount(c.text), c.sentences) << c.sentences;
  }

  std::vector<std::u16string> tokens;
  const std::u16string text = u"don't well-known 42abc caf\u00e9";
  for (const auto& match : LineEditEngine::wordRegex().matches(text)) {
    tokens.push_back(text.substr(match.range().location, match.range().length));
  }
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"don't", u"well-known", u"abc", u"caf"}));

  EXPECT_EQ(LineEditEngine::punctuationPairRegex().matches(u"Really.? No?, fine!, ok?.").size(), 4u);
  const LineEditEngine::Candidate a{u"x", {u"a", u"b"}};
  // The order of the alternatives is part of equality.
  EXPECT_NE(a, (LineEditEngine::Candidate{u"x", {u"b", u"a"}}));
}

}  // namespace
}  // namespace wrenloft
