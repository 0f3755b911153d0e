/*
 * Checks the frame that turns regex matches into review suggestions. A RuleTarget pairs a text
 * with its base offset, and runPatternRule passes each usable match to a callback whose hit
 * becomes a suggestion. Ranges in a hit are local to the text, while ranges in a suggestion have
 * the base added. The other tests cover the ids and labels of the records, the protection of
 * Markdown code, the word cleanup records and the removal of duplicates.
 */
#include "review/rules/text/rule_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/text/review_excerpt.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Group 1 is the second stop of a pair, the one to be removed. The lookahead accepts only a pair
// that ends its run of stops.
const platform::BuiltinRegex kDoubledStop{u"\\.(\\.)(?!\\.)"};

const ReviewRuleText kRemoveStop{.title = u"Remove stop", .explanation = u"One stop is enough."};

// A small rule that the tests below run. The 2 passed to runPatternRule is the number of ranges a
// match must have, the whole match and group 1, which is what lets the callback dereference group
// 1 without testing it.
std::vector<WritingReviewSuggestion> doubledStopRule(std::u16string_view text, int64_t base) {
  const RuleTarget target(text, base);
  return runPatternRule(*kDoubledStop, target, kRemoveStop, 2,
                        [](const platform::RegexMatch& match) -> std::optional<RuleHit> {
                          return RuleHit{.range = *match.group(1), .replacement = u""};
                        });
}

TEST(ProofreadSuggestionRecord, FillsEveryFieldFromTheHit) {
  const std::u16string text = u"Wait.. then";
  const RuleTarget target(text, 100);
  // The local range {4, 2} covers the two stops. With the base of 100 it becomes 104 in both the
  // target range and the id.
  const WritingReviewSuggestion s = target.suggestion(
      {.title = u"T", .explanation = u"E", .importance = ReviewImportance::minor,
       .confidence = SentenceStructureConfidence::low},
      {4, 2}, u".");
  // The option's id is a six-unit prefix followed by the hash, and the same hash must end the
  // suggestion's id. at(0) throws if there are no options, so such a record fails here instead of
  // being read out of bounds.
  const std::u16string hash = std::u16string(s.options.at(0).id).substr(6);
  EXPECT_EQ(s.id, u"proofread-104-2-" + hash);
  EXPECT_EQ(s.title, u"T");
  EXPECT_EQ(s.category, WritingReviewSuggestionCategory::punctuation);
  EXPECT_EQ(s.targetRange, (Range16{104, 2}));
  EXPECT_EQ(s.originalText, u"..");
  EXPECT_EQ(s.excerpt, text);
  EXPECT_EQ(s.explanation, u"E");
  EXPECT_EQ(s.importance, ReviewImportance::minor);
  EXPECT_FALSE(s.isReviewOnly);
  ASSERT_EQ(s.options.size(), 1u);
  EXPECT_EQ(s.options[0].label, u"Apply");
  EXPECT_EQ(s.options[0].replacement, u".");
  EXPECT_EQ(s.options[0].preview, u".");
  EXPECT_EQ(s.options[0].confidence, SentenceStructureConfidence::low);
  // The hash is a signed decimal, so a minus sign may follow the hyphen.
  EXPECT_FALSE(hash.empty());
  EXPECT_EQ(hash.find_first_not_of(u"-0123456789"), std::u16string::npos);
}

TEST(ProofreadSuggestionRecord, EmptyReplacementIsRemoveAndEqualHitsShareIds) {
  const RuleTarget target(u"a..b", 0);
  const auto removal = target.suggestion(kRemoveStop, {1, 1}, u"");
  EXPECT_EQ(removal.options[0].label, u"Remove");
  EXPECT_EQ(removal.options[0].preview, u"");

  // Two rules that hit the same range with the same replacement make the same ids.
  const auto other = target.suggestion({.title = u"Other rule", .explanation = u"x"}, {1, 1}, u"");
  EXPECT_EQ(removal.id, other.id);
  EXPECT_EQ(removal.options[0].id, other.options[0].id);
  // A changed replacement changes the id, whereas the changed title above did not.
  EXPECT_NE(removal.id, target.suggestion(kRemoveStop, {1, 1}, u",").id);
  EXPECT_EQ(reviewTextHash(u"same"), reviewTextHash(std::u16string(u"same")));
}

TEST(ProofreadSuggestionRecord, ExcerptIsThatOfTheWholeTarget) {
  std::u16string paragraph;
  while (paragraph.size() < 400) paragraph += u"Words go on and on. ";
  // The filler is 20 units long, so the loop stops at 400 and the removed stop lies at 404, far
  // behind the part that the excerpt shows.
  paragraph += u"End..";
  const auto found = doubledStopRule(paragraph, 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].excerpt, reviewExcerpt(paragraph));
  // 150 characters plus three dots. The cut falls after the o of an "on", so there is no blank at
  // the end to trim.
  EXPECT_EQ(found[0].excerpt.size(), 153u);
  EXPECT_EQ(found[0].excerpt.substr(150), u"...");
}

TEST(RuleLoop, DropsHitsOnProtectedMarkdownAndShortMatches) {
  // The first doubled stop is inside a code span, the second in prose.
  const std::u16string text = u"Use `a..b` here.. now";
  const auto found = doubledStopRule(text, 10);
  ASSERT_EQ(found.size(), 1u);
  // The stops in prose are at 15 and 16. The second one is the hit, and the base of 10 moves it to
  // 26.
  EXPECT_EQ(found[0].targetRange, (Range16{10 + 16, 1}));

  // An insertion point next to protected Markdown survives.
  const RuleTarget target(text, 0);
  // The code span covers 4 up to but not including 10, backticks included. An empty range at 4
  // covers nothing of it, {4, 1} covers the opening backtick, and {10, 3} begins just behind the
  // closing one.
  EXPECT_FALSE(target.isProtected({4, 0}));
  EXPECT_TRUE(target.isProtected({4, 1}));
  EXPECT_FALSE(target.isProtected({10, 3}));

  // A rule that needs more ranges than the match has skips it.
  const auto skipped = runPatternRule(*kDoubledStop, target, kRemoveStop, 3,
                                      [](const platform::RegexMatch& match) {
                                        return std::optional<RuleHit>(RuleHit{.range = match.range(), .replacement = u""});
                                      });
  // The pattern yields two ranges, so a demand for 3 drops every match, although the callback
  // would return a hit for each.
  EXPECT_TRUE(skipped.empty());
}

TEST(WordSuggestionRecord, ImportanceFollowsConfidence) {
  // This builder takes no base: location 12 goes into the id unchanged, so a rule has to add its
  // base before the call.
  const auto high = makeWordCleanupSuggestion(u"Fix", 12, 3, u"teh", u"the", u"ex", u"why",
                                              SentenceStructureConfidence::high);
  EXPECT_EQ(high.id, u"word-12-3-" + std::u16string(high.options[0].id).substr(6));
  EXPECT_EQ(high.category, WritingReviewSuggestionCategory::wordCleanup);
  EXPECT_EQ(high.importance, ReviewImportance::important);
  EXPECT_EQ(high.originalText, u"teh");
  EXPECT_EQ(high.options[0].label, u"Apply");
  const auto medium = makeWordCleanupSuggestion(u"Fix", 12, 3, u"teh", u"", u"ex", u"why",
                                                SentenceStructureConfidence::medium);
  EXPECT_EQ(medium.importance, ReviewImportance::worthALook);
  EXPECT_EQ(medium.options[0].label, u"Remove");
}

TEST(SuggestionKey, RemovingDuplicatesKeepsTheFirstOfEachKey) {
  const RuleTarget target(u"abcdef", 0);
  const ReviewRuleText first{.title = u"First", .explanation = u""};
  const ReviewRuleText second{.title = u"Second", .explanation = u""};
  std::vector<WritingReviewSuggestion> list = {
      target.suggestion(first, {1, 2}, u"x"), target.suggestion(second, {1, 2}, u"x"),
      target.suggestion(second, {1, 2}, u"y"), target.suggestion(second, {1, 1}, u"x")};
  // The key joins location, length and replacement. The title isn't part of it, so the first two
  // entries are duplicates although their titles differ.
  EXPECT_EQ(reviewSuggestionKey(list[0]), u"1-2-x");
  const auto kept = removingDuplicateSuggestions(list);
  // Only the second entry goes. The third differs in its replacement and the fourth in its length.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].title, u"First");
  EXPECT_EQ(kept[1].options[0].replacement, u"y");
}

}  // namespace
}  // namespace wrenloft
