// The dictionary's answers, kept per word, follow what the writer adds.
#include <gtest/gtest.h>

#include "editor/spell_checker.h"

namespace wrenloft {
namespace {

TEST(SpellCheckerTest, AWordTheWriterAddsIsNoLongerMisspelled) {
  SpellChecker checker;
  if (!checker.isAvailable()) GTEST_SKIP() << "no dictionary installed";
  const std::u16string text = u"The zorbleflick and the blimquade sat by the sea.";
  ASSERT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{4, 11}, {24, 9}}));
  EXPECT_TRUE(checker.isCorrect(u"sea"));

  checker.ignoreWord(u"zorbleflick");
  EXPECT_EQ(checker.misspelledRanges(text, {0, 50}), (std::vector<platform::Range16>{{24, 9}}));
  checker.learnWord(u"blimquade");
  EXPECT_TRUE(checker.misspelledRanges(text, {0, 50}).empty());
}

}  // namespace
}  // namespace wrenloft
