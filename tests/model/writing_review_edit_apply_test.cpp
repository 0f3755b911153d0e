/*
 * Runs WritingReviewEditCommand::apply over tables of cases and checks both outcomes. An edit goes
 * through only if the expected text, and the prefix and suffix when given, still stand at the
 * recorded range; the result then holds the new text and a selection. Otherwise the result holds
 * just the refusal message. Ranges are a location and a length in UTF-16 units, and each table row
 * builds its command through edit().
 */
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "model/editor_commands.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Used as a length, this makes location plus length overflow, so a range check has to avoid that
// plain sum.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// One message serves each refusal below, whether the text differs or the range itself is
// impossible.
const std::u16string kRefused = u"Text changed; choose the suggestion again.";
const std::u16string kApplied = u"Writing review suggestion applied.";

// "The cat sat on the mat." — "cat" is (4, 3).
const std::u16string kSentence = u"The cat sat on the mat.";

// An empty prefix or suffix puts no condition on the text around the target. Without a preserved
// range, the selection after the edit is a caret behind the replacement.
WritingReviewEditCommand edit(Range16 target, std::u16string expected, std::u16string replacement,
                              std::u16string prefix = {}, std::u16string suffix = {},
                              std::optional<Range16> preserved = std::nullopt) {
  WritingReviewEditCommand command;
  command.targetRange = target;
  command.expectedText = std::move(expected);
  command.replacement = std::move(replacement);
  command.expectedPrefix = std::move(prefix);
  command.expectedSuffix = std::move(suffix);
  command.preservedSelectionRange = preserved;
  return command;
}

// The selection is the caret expected in the new text: target location plus replacement length,
// with no width. For "cat" at 4 replaced by "kitten" that is 4 + 6 = 10; for a deletion at 3 it is
// 3 + 0 = 3.
struct AppliedCase {
  const char* name;
  std::u16string text;
  WritingReviewEditCommand command;
  std::u16string updated;
  Range16 selection;
};

TEST(WritingReviewEditApply, ReplacesTheTargetWhenEverythingItExpectsStillStands) {
  // Expected text and target may differ in unit count and still match: the target {2, 5} covers
  // "cafe" plus a combining accent, five units, while the expected text with the precomposed
  // letter has four. Comparing lengths first would refuse this edit.
  const AppliedCase cases[] = {
      {"word with context", kSentence, edit({4, 3}, u"cat", u"dog", u"The ", u" sat"), u"The dog sat on the mat.", {7, 0}},
      {"no context checks expected text alone", kSentence, edit({4, 3}, u"cat", u"kitten"),
       u"The kitten sat on the mat.", {10, 0}},
      {"deletion leaves the caret at the cut", kSentence, edit({3, 4}, u" cat", u"", u"The", u" sat"),
       u"The sat on the mat.", {3, 0}},
      {"insertion not yet made", kSentence, edit({4, 0}, u"", u"big ", u"The ", u"cat"), u"The big cat sat on the mat.",
       {8, 0}},
      {"insertion into an empty text", u"", edit({0, 0}, u"", u"Hi"), u"Hi", {2, 0}},
      {"whole text up to its end", kSentence, edit({0, 23}, kSentence, u"New."), u"New.", {4, 0}},
      {"context reaching both ends of the text", kSentence,
       edit({4, 3}, u"cat", u"dog", u"The ", u" sat on the mat."), u"The dog sat on the mat.", {7, 0}},
      // Texts compare by canonical equivalence: the decomposed "é" matches the precomposed one.
      {"canonically equal expected text", u"A cafe\u0301 here.", edit({2, 5}, u"caf\u00e9", u"bar", u"A ", u" here"),
       u"A bar here.", {5, 0}},
      // Surrogate pairs count as two units, in the target and in the context alike.
      {"emoji around the target", u"a\U0001F600b\U0001F600c", edit({3, 1}, u"b", u"B", u"a\U0001F600", u"\U0001F600c"),
       u"a\U0001F600B\U0001F600c", {4, 0}},
      {"emoji as the target", u"a\U0001F600b", edit({1, 2}, u"\U0001F600", u"\U0001F642\U0001F642", u"a", u"b"),
       u"a\U0001F642\U0001F642b", {5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = c.command.apply(c.text);
    EXPECT_TRUE(result.didApply);
    EXPECT_EQ(result.message, kApplied);
    // Wrapping the expected value in an optional lets a missing text show up as a mismatch, with
    // no need to dereference the result.
    EXPECT_EQ(result.updatedText, std::optional<std::u16string>(c.updated));
    EXPECT_EQ(result.selectedRange, std::optional<Range16>(c.selection));
  }
}

// The selection is the one expected after the edit, while the range kept by the command is given
// in its last argument.
struct PreservedCase {
  const char* name;
  WritingReviewEditCommand command;
  Range16 selection;
};

// The preserved length changes by replacement length minus target length, and the start stays
// where it is. With "cat" deleted, {0, 11} becomes {0, 11 - 3}. With "kitten" put in, {20, 50}
// would become 53 long but is cut to 26 - 20 = 6. A start below 0 is raised to 0 first, so {-5, 2}
// gives {0, 5}. If no width is left, or the start is at or past the new end, the caret behind the
// replacement is used.
TEST(WritingReviewEditApply, PreservedSelectionMovesWithTheChangeInLengthOrGivesWayToTheCaret) {
  // New texts: "cat" → "kitten" gives 26 units, "cat" → "" gives 20.
  const PreservedCase cases[] = {
      {"grows by the change in length", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{4, 3}), {4, 6}},
      {"shrinks by the change in length", edit({4, 3}, u"cat", u"", {}, {}, Range16{0, 11}), {0, 8}},
      {"cut to what follows its start", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{20, 50}), {20, 6}},
      {"negative location starts at 0", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{-5, 2}), {0, 5}},
      {"huge length saturates", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{1, kMax}), {1, 25}},
      {"width down to 0 gives the caret", edit({4, 3}, u"cat", u"", {}, {}, Range16{4, 3}), {4, 0}},
      {"negative width gives the caret", edit({4, 3}, u"cat", u"", {}, {}, Range16{4, 1}), {4, 0}},
      {"start at the new end gives the caret", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{26, 4}), {10, 0}},
      {"start past the new end gives the caret", edit({4, 3}, u"cat", u"kitten", {}, {}, Range16{100, 4}), {10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = c.command.apply(kSentence);
    ASSERT_TRUE(result.didApply);
    EXPECT_EQ(result.selectedRange, std::optional<Range16>(c.selection));
  }
}

// No outcome is stored here because a refused command gives the same result whatever the reason.
struct RefusedCase {
  const char* name;
  std::u16string text;
  WritingReviewEditCommand command;
};

TEST(WritingReviewEditApply, RefusesWhenTheTextNoLongerMatchesAndNeverSearchesElsewhere) {
  // An insertion has no expected text to compare, so it is refused when its replacement already
  // stands at the location: inserting "cat " at 4 in "The cat sat" would double the word. That
  // comparison too goes by canonical equivalence. The text is 23 units long, which makes {20, 5}
  // end at 25 and puts 24 outside even for an empty range.
  const RefusedCase cases[] = {
      {"expected text changed", kSentence, edit({4, 3}, u"cow", u"dog")},
      // "cat" stands in the text, only not at the recorded range.
      {"expected text moved", u"The big cat sat on the mat.", edit({4, 3}, u"cat", u"dog")},
      {"prefix changed", kSentence, edit({4, 3}, u"cat", u"dog", u"A ")},
      {"prefix longer than the text before the target", kSentence, edit({4, 3}, u"cat", u"dog", u"Oh. The ")},
      {"suffix changed", kSentence, edit({4, 3}, u"cat", u"dog", {}, u" ran")},
      {"suffix past the end", kSentence, edit({19, 3}, u"mat", u"rug", {}, u". End")},
      {"insertion already made", kSentence, edit({4, 0}, u"", u"cat ")},
      {"insertion already made, canonically", u"A cafe\u0301.", edit({2, 0}, u"", u"caf\u00e9")},
      {"negative location", kSentence, edit({-1, 3}, u"The", u"A")},
      {"negative length", kSentence, edit({4, -3}, u"", u"x")},
      {"end past the text", kSentence, edit({20, 5}, u"at.", u"x")},
      {"location past the text", kSentence, edit({24, 0}, u"", u"x")},
      {"length that would overflow", kSentence, edit({4, kMax}, u"cat sat on the mat.", u"x")},
      {"empty text with a range", u"", edit({0, 1}, u"", u"x")},
      // A target that starts inside a surrogate pair never holds the whole character.
      {"target splits a surrogate pair", u"a\U0001F600b", edit({2, 2}, u"\U0001F600", u"x")},
      {"prefix cut through a surrogate pair", u"a\U0001F600b", edit({2, 1}, u"\xDE00", u"x", u"\U0001F600")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole results also proves that a refusal carries neither a new text nor a
    // selection that a caller could use by mistake.
    const WritingReviewApplyResult expected{kRefused, std::nullopt, std::nullopt, false};
    EXPECT_EQ(c.command.apply(c.text), expected);
  }
}

}  // namespace
}  // namespace wrenloft
