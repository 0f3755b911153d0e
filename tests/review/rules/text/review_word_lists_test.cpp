#include "review/rules/text/review_word_lists.h"

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

TEST(ReviewWordLists, HoldTheirFullListsAndAnswerExactLowerCaseMembership) {
  EXPECT_EQ(reviewCommonWords().size(), 65u);
  EXPECT_EQ(reviewFunctionWords().size(), 35u);
  EXPECT_EQ(reviewSpeechVerbs().size(), 13u);
  EXPECT_EQ(reviewFixedPhrases().size(), 5u);
  EXPECT_EQ(reviewActionVerbs().size(), 71u);

  // Capitalised "Okay" and "Maybe" lower-case to common words: not names.
  EXPECT_TRUE(reviewCommonWords().contains(u"okay"));
  EXPECT_TRUE(reviewCommonWords().contains(u"maybe"));
  EXPECT_FALSE(reviewCommonWords().contains(u"Okay"));
  // The straight apostrophe is the listed one; callers fold ’ first.
  EXPECT_TRUE(reviewCommonWords().contains(u"it's"));
  EXPECT_FALSE(reviewCommonWords().contains(u"it\u2019s"));
  EXPECT_TRUE(reviewFixedPhrases().contains(u"taco bell"));
  EXPECT_TRUE(&commonCapitalizedWords() == &reviewCommonWords());
  EXPECT_TRUE(&sentenceOpenerWords() == &reviewFunctionWords());
}

}  // namespace
}  // namespace wrenloft
