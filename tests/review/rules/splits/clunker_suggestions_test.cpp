/*
 * Feeds sample sentences to the clunker rules and compares the suggested titles and rewrites with
 * exact strings, and the ids with an expected shape. One group calls clunker::commaBridgeSplit
 * directly to pin where a sentence is cut in strict and naturalistic mode. The others go through
 * makeClunkerSuggestions, which gathers what the rules find in a whole text. A change in wording,
 * spacing or rule order therefore shows up as a failure. The tests share no changing state and can
 * run in any order.
 */
#include "review/rules/splits/clunker_suggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft {
namespace {

// Keeps order and duplicates, so comparing the result with a list checks how many suggestions came
// back and in what sequence.
std::vector<std::u16string> titlesOf(const std::vector<ClunkerSuggestion>& suggestions) {
  std::vector<std::u16string> titles;
  for (const auto& suggestion : suggestions) titles.push_back(suggestion.title);
  return titles;
}

// 7 words, ", maybe", then 12 words: 20 words in all.
const std::u16string kBridge =
    u"The old gate swung open in the wind, maybe someone had forgotten to latch it before the storm came through.";

TEST(ClunkerSuggestions, CommaBridgeSplitsByModeThresholds) {
  struct Case {
    const char* name;
    std::u16string text;
    WritingReviewMode mode;
    // Holds nullopt when the text must stay whole; an empty string here would mean something else,
    // a split that produced no text.
    std::optional<std::u16string> split;
  };
  // The naturalistic rows fail for different reasons. kBridge has 20 words against the 24 needed,
  // while the longer "then" sentence has 27 but only eight words before its comma, one short of
  // nine.
  const std::vector<Case> cases{
      {"strict splits 7 + 12 words", kBridge, WritingReviewMode::strict,
       u"The old gate swung open in the wind. Maybe someone had forgotten to latch it before the storm came "
       u"through."},
      {"naturalistic needs 24 words", kBridge, WritingReviewMode::naturalistic, std::nullopt},
      {"naturalistic needs 9 words before the comma",
       u"The old gate swung open in the wind, then someone had forgotten to latch it before the long storm "
       u"came rolling through the quiet valley that night.",
       WritingReviewMode::naturalistic, std::nullopt},
      {"then becomes Then",
       u"The old gate swung open in the wind, then someone had forgotten to latch it before the storm came through.",
       WritingReviewMode::strict,
       u"The old gate swung open in the wind. Then someone had forgotten to latch it before the storm came "
       u"through."},
      {"a capital connector stays", u"The old gate swung open in the wind, Perhaps someone had forgotten to latch it "
                                    u"before the storm came through.",
       WritingReviewMode::strict,
       u"The old gate swung open in the wind. Perhaps someone had forgotten to latch it before the storm came "
       u"through."},
      {"only the first connector splits",
       u"The old gate swung open in the wind, maybe someone had forgotten it, perhaps before the storm came through.",
       WritingReviewMode::strict,
       u"The old gate swung open in the wind. Maybe someone had forgotten it, perhaps before the storm came "
       u"through."},
      {"dialogue is never split", u"\u201CThe old gate swung open in the wind, maybe someone had forgotten to latch "
                                  u"it before the storm came through.\u201D",
       WritingReviewMode::strict, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(clunker::commaBridgeSplit(c.text, c.mode), c.split) << c.name;
}

TEST(ClunkerSuggestions, RulesByModeInTableOrder) {
  // One sentence that sets off four rules at once. The descriptive phrase comes first in the text
  // and the repeated action late, yet their titles come out the other way round, so the order
  // follows the rules and not the positions.
  const std::u16string text =
      u"Everyone exhausted from the trip sat down while the dog barked growled and ran, maybe searching looking "
      u"for the cat that had slipped out of the yard earlier.";
  EXPECT_EQ(titlesOf(makeClunkerSuggestions(text, WritingReviewMode::strict)),
            (std::vector<std::u16string>{u"Split sentence", u"Collapse repeated action", u"Add list commas",
                                         u"Add phrase commas"}));
  // Voice preservation loses the sentence split and keeps the other three in the same relative
  // order.
  EXPECT_EQ(titlesOf(makeClunkerSuggestions(text, WritingReviewMode::voicePreservation)),
            (std::vector<std::u16string>{u"Collapse repeated action", u"Add list commas", u"Add phrase commas"}));
}

TEST(ClunkerSuggestions, FixedPhrasingsRewriteWordForWord) {
  struct Case {
    std::u16string text;
    std::u16string replacement;
  };
  // The rewrites must leave alone what they don't target: the capitals in the first row and the
  // two leading blanks in the second. In the third, tidying also closes the double blank and the
  // blank before the full stop.
  const std::vector<Case> cases{
      {u"THE DOG BARKED growled AND RAN off.", u"THE DOG BARKED, growled, and RAN off."},
      {u"  Everyone exhausted from the trip sat down.", u"  Everyone, exhausted from the trip, sat down."},
      {u"She was searching looking for  the key .", u"She was searching for the key."},
  };
  for (const Case& c : cases) {
    const auto found = makeClunkerSuggestions(c.text, WritingReviewMode::voicePreservation);
    // Stops here on a wrong count, since the next line reads found[0]. The narrowing copy for the
    // message is fine because these texts are plain ASCII.
    ASSERT_EQ(found.size(), 1u) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(found[0].replacement, c.replacement);
  }
  // The descriptive phrase must open the text.
  EXPECT_TRUE(makeClunkerSuggestions(u"Then Everyone exhausted from the trip sat down.", WritingReviewMode::strict).empty());
  // Without the repeated action the tidy step alone never makes a suggestion.
  EXPECT_TRUE(makeClunkerSuggestions(u"She was looking for  the key .", WritingReviewMode::strict).empty());
}

TEST(ClunkerSuggestions, EmptyAndOverLongTargets) {
  EXPECT_TRUE(makeClunkerSuggestions(u" \n\t ", WritingReviewMode::strict).empty());
  std::u16string padded = u"The dog barked growled and ran.";
  // The sentence has 31 units, so this adds 11,969 blanks. The padding counts towards the limit:
  // 12,000 units still give a suggestion and one more blank gives none.
  padded.resize(12000, u' ');
  EXPECT_EQ(makeClunkerSuggestions(padded, WritingReviewMode::strict).size(), 1u);
  padded.push_back(u' ');
  EXPECT_TRUE(makeClunkerSuggestions(padded, WritingReviewMode::strict).empty());
}

TEST(ClunkerSuggestions, IdsNameTitleAndHash) {
  const auto found = makeClunkerSuggestions(u"The dog barked growled and ran.", WritingReviewMode::strict);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].id.starts_with(u"Add list commas-"));
  // 16 is the length of "Add list commas-", so what remains is the number after the title.
  const std::u16string number = found[0].id.substr(16);
  ASSERT_FALSE(number.empty());
  // A minus sign is allowed because the number may be negative.
  EXPECT_TRUE(number.find_first_not_of(u"-0123456789") == std::u16string::npos);
  // A second call on the same text must give an equal suggestion, so the id can't depend on a
  // counter or the time.
  EXPECT_EQ(makeClunkerSuggestions(u"The dog barked growled and ran.", WritingReviewMode::strict), found);
}

}  // namespace
}  // namespace wrenloft
