#include "review/rules/text/rule_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/quote_guards.h"
#include "review/rules/text/quote_scanning.h"
#include "review/rules/text/sentence_at_location.h"

namespace wrenloft {
namespace {

const platform::BuiltinRegex kRuns{u"\\s+"};
const platform::BuiltinRegex kFinalMark{u"[.!?]\\s*$"};

TEST(RulePatterns, EveryBuiltInPatternCompiles) {
  // Touch each file's patterns so the linker keeps them in this binary's registry.
  (void)markdownProtectedRanges(u"*a* [b](c)");
  (void)isArtifactLabelContext(0, 0, u"x");
  (void)QuoteScanning::isSpeechOpeningQuote(0, u"x");
  (void)sentenceRangeAtLocation(u"a.b", 0);
  (void)LineEditEngine::wordRegex();
  EXPECT_GE(platform::builtinRegexCount(), 12u);
  EXPECT_EQ(platform::compileAllBuiltinRegexes(), std::vector<platform::BuiltinRegexFailure>{});
}

TEST(RulePatterns, TrimmedReplacingMatchesTrimsFirst) {
  EXPECT_EQ(LineEditEngine::trimmedReplacingMatches(u"  two   words  ", *kRuns, u" "),
            u"two words");
  EXPECT_EQ(LineEditEngine::trimmedReplacingMatches(u"It ends.  ", *kFinalMark, u""), u"It ends");
  EXPECT_EQ(&makeModelsRegularExpression(kRuns), &kRuns.get());
}

TEST(RulePatterns, SharedTokenAndBoundaryPatterns) {
  struct CountCase {
    std::u16string text;
    int64_t sentences;
  };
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
  EXPECT_NE(a, (LineEditEngine::Candidate{u"x", {u"b", u"a"}}));
}

}  // namespace
}  // namespace wrenloft
