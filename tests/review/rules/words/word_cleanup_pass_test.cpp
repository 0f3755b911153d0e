/*
 * Checks the pass that runs a list of word rules over one text and filters what they find. The
 * rules here report fixed hits, so every difference between hits and results comes from the pass.
 * The cleanup pass drops hits on protected Markdown and repeated keys and caps the count by mode.
 * The variant for the punctuation pass drops only the protected hits. Rules receive the text with
 * its base and return locations that already include the base.
 */
#include "review/rules/words/word_cleanup_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/text/review_suggestion.h"

namespace wrenloft {
namespace {

// A rule that flags fixed local ranges with fixed replacements, so the frame is seen alone.
WordRule fixedRule(std::u16string title, std::vector<std::pair<platform::Range16, std::u16string>> hits) {
  // Captures copies, because the returned rule is called after the parameters are gone.
  return [title, hits](std::u16string_view text, int64_t base) {
    std::vector<WritingReviewSuggestion> found;
    for (const auto& [range, replacement] : hits) {
      // Ranges in hits are local to the text and get the base added here. They have to lie within
      // the text, since substr throws when the location is past the end.
      found.push_back(makeWordCleanupSuggestion(title, range.location + base, range.length,
                                                text.substr(range.location, range.length),
                                                replacement, u"", u"",
                                                SentenceStructureConfidence::high));
    }
    return found;
  };
}

std::vector<std::u16string> titles(const std::vector<WritingReviewSuggestion>& list) {
  std::vector<std::u16string> result;
  for (const auto& s : list) result.push_back(s.title);
  return result;
}

TEST(WordCleanupPass, BlankTargetGivesNothing) {
  const std::vector<WordRule> rules = {fixedRule(u"A", {{{0, 1}, u"x"}})};
  // The rule would report a hit at 0 if it ran on this text, so the empty result comes from the
  // pass itself.
  EXPECT_TRUE(runWordCleanupPass(u" \n\t\r\n ", 0, WritingReviewMode::strict, rules).empty());
}

TEST(WordCleanupPass, EarlierRuleWinsAnEqualKeyAndOtherReplacementsStay) {
  const std::u16string text = u"teh cat sat";
  const std::vector<WordRule> rules = {fixedRule(u"First", {{{0, 3}, u"the"}}),
                                       fixedRule(u"Second", {{{0, 3}, u"the"}, {{0, 3}, u"ten"}})};
  const auto found = runWordCleanupPass(text, 50, WritingReviewMode::strict, rules);
  // Three hits go in. Second's "the" repeats the key of First and is dropped, while its "ten" has
  // a key of its own and stays.
  EXPECT_EQ(titles(found), (std::vector<std::u16string>{u"First", u"Second"}));
  EXPECT_EQ(found[1].options[0].replacement, u"ten");
  EXPECT_EQ(found[0].targetRange, (platform::Range16{50, 3}));
}

TEST(WordCleanupPass, DropsHitsOnProtectedMarkdownButNotHitsThatTouchIt) {
  // "`x y`" spans 4..9; a hit inside it goes, one ending where it begins stays.
  const std::u16string text = u"abc `x y` def\n```\nteh\n```";
  const std::vector<WordRule> rules = {fixedRule(
      u"R", {{{5, 1}, u"1"}, {{0, 4}, u"2"}, {{18, 3}, u"3"}, {{10, 3}, u"4"}})};
  // Protection is judged by local position. With the base of 7 left in, the hit {0, 4} would seem
  // to cover 7 to 11 and would be dropped for overlapping the code span.
  const auto found = runWordCleanupPass(text, 7, WritingReviewMode::strict, rules);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].options[0].replacement, u"2");
  EXPECT_EQ(found[1].options[0].replacement, u"4");
}

TEST(WordCleanupPass, CapsByModeInRuleOrder) {
  std::vector<std::pair<platform::Range16, std::u16string>> hits;
  // 14 hits exceed the largest cap of 12, and their distinct locations keep them from being
  // removed as duplicates.
  for (int64_t i = 0; i < 14; ++i) hits.push_back({{i, 1}, u"x"});
  const std::vector<WordRule> rules = {fixedRule(u"R", hits)};
  const std::u16string text(20, u'a');
  struct Case {
    WritingReviewMode mode;
    size_t expected;
  };
  for (const Case& c : {Case{WritingReviewMode::strict, 12}, Case{WritingReviewMode::naturalistic, 8},
                        Case{WritingReviewMode::voicePreservation, 4}}) {
    const auto found = runWordCleanupPass(text, 0, c.mode, rules);
    // Has to be an ASSERT, because back() on an empty list is undefined.
    ASSERT_EQ(found.size(), c.expected);
    // The hits start at 0 and go up by one, so a last location of cap minus one shows that the
    // first hits were kept.
    EXPECT_EQ(found.back().targetRange.location, static_cast<int64_t>(c.expected) - 1);
  }
}

TEST(WordCleanupPass, LeadingBlankLinesKeepUntrimmedLocations) {
  const std::u16string text = u"\n\n  teh";
  const std::vector<WordRule> rules = {fixedRule(u"R", {{{4, 3}, u"the"}})};
  // The rule must see the text with its leading blanks. On a trimmed "teh" of length 3, its
  // location 4 would be out of range.
  const auto found = runWordCleanupPass(text, 100, WritingReviewMode::strict, rules);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].targetRange, (platform::Range16{104, 3}));
  EXPECT_EQ(found[0].originalText, u"teh");
}

TEST(WordChecksForPunctuationPass, KeepsDuplicatesAndDropsOnlyProtectedHits) {
  const std::u16string text = u"teh `x`";
  const std::vector<WordRule> rules = {fixedRule(u"A", {{{0, 3}, u"the"}, {{5, 1}, u"y"}}),
                                       fixedRule(u"B", {{{0, 3}, u"the"}})};
  // The hit at 5 is the x inside the code span and goes. The equal hits of A and B both stay,
  // unlike in the cleanup pass.
  const auto found = runWordChecksForPunctuationPass(text, 3, rules);
  EXPECT_EQ(titles(found), (std::vector<std::u16string>{u"A", u"B"}));
  // Without backticks nothing is protected, so all three hits come back.
  EXPECT_EQ(runWordChecksForPunctuationPass(u"teh x y", 0, rules).size(), 3u);
}

}  // namespace
}  // namespace wrenloft
