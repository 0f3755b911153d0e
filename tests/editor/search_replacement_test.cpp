/*
 * Drives text replacement through a running editor: a command is posted to the store, the queue is
 * run until idle, and only then are the view, the store and the recorded reports compared. Search
 * replacements clamp or drop ranges that do not fit the text, while proofreading and review edits
 * compare the text at the target first and answer with a message. The last test calls the range
 * filter directly.
 */
#include <gtest/gtest.h>

#include "editor/command_text.h"
#include "editor_command_test_support.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

TEST(SearchReplacementTest, ReplaceAllIsOneUndoStepAndMapsTheSelection) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<Range16> ranges;
    std::u16string replacement;
    Range16 selection;
    std::u16string expectedText;
    Range16 expectedSelection;
  };
  // Each replacement shifts what follows by its change in length. In "caret after two matches" two
  // words grow by 2, so caret 8 becomes 12; a caret inside a match goes to the end of the
  // replacement, from 1 to 4. In the overlap row {4, 7} is dropped, 7 units become 1 and the caret
  // moves from 11 to 5. The stale range {2, 9} is cut to the one unit left.
  const std::vector<Case> cases = {
      {"three matches", u"cat cat cat", {{0, 3}, {4, 3}, {8, 3}}, u"dog!", {0, 0}, u"dog! dog! dog!", {0, 0}},
      {"caret after two matches", u"ab ab xx ab", {{0, 2}, {3, 2}, {9, 2}}, u"abcd", {8, 0}, u"abcd abcd xx abcd", {12, 0}},
      {"caret inside a match", u"ab ab", {{3, 2}, {0, 2}}, u"abcd", {1, 0}, u"abcd abcd", {4, 0}},
      {"selection over a match", u"a xx b", {{2, 2}}, u"y", {0, 6}, u"a y b", {0, 5}},
      // Overlapping finds ("the the" twice in "the the the"): the first one kept wins.
      {"overlapping ranges", u"the the the", {{0, 7}, {4, 7}}, u"X", {11, 0}, u"X the", {5, 0}},
      {"stale ranges are clamped", u"abc", {{2, 9}}, u"Z", {0, 0}, u"abZ", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture e(c.text);
    e.view().setSelectedRange(c.selection);
    // Drops what was requested during setup, so that only the replacement's own requests are
    // counted.
    e.styling->requests.clear();
    postEditorText(*e.store, EditorTextCommand::replaceSearchMatches(c.ranges, c.replacement));
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.view().string(), c.expectedText);
    EXPECT_EQ(e.view().selectedRange(), c.expectedSelection);
    EXPECT_EQ(e.store->editorSelection.peek(), c.expectedSelection);
    // The selection reaches the store with the text it was made in (its word count is read there).
    EXPECT_EQ(e.store->currentEditorBody(), c.expectedText);
    const int fullRequests = static_cast<int>(std::count_if(e.styling->requests.begin(), e.styling->requests.end(),
        [](const StyleRequest& r) { return r.scope == LatencyStylePassScope::full && !r.isEditLocal; }));
    // Three replaced matches still cost one full styling request, not one each.
    EXPECT_EQ(fullRequests, 1);
    e.view().undo();
    EXPECT_EQ(e.view().string(), c.text);
  }
}

TEST(SearchReplacementTest, NothingToReplaceChangesNothing) {
  // {1, 0} is empty and {9, 2} starts past the three units of the text, so no range is left to
  // replace and no styling may be asked for.
  for (const std::vector<Range16>& ranges : {std::vector<Range16>{}, std::vector<Range16>{{1, 0}, {9, 2}}}) {
    EditorFixture e(u"abc");
    e.styling->requests.clear();
    postEditorText(*e.store, EditorTextCommand::replaceSearchMatches(ranges, u"x"));
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.view().string(), u"abc");
    EXPECT_TRUE(e.styling->requests.empty());
  }
}

TEST(SearchReplacementTest, ReplaceAllKeepsTheFirstVisibleLine) {
  EditorFixture e(proseOfLength(20'000));
  platform::ClipView* clip = e.view().clipView();
  ASSERT_NE(clip, nullptr);
  clip->scrollToPoint({0, 900});
  const double top = clip->bounds().origin.y;
  ASSERT_GT(top, 0);
  // The caret stays at the start, above the visible part, so a scroll to reveal it would show up
  // as a changed top.
  e.view().setSelectedRange({0, 0});
  std::vector<Range16> ranges;
  // Lines are 23 units long and the word starts at unit 2 of each. The loop's limit keeps the last
  // range whole: it covers 19,989 to 19,992.
  for (int64_t at = 2; at < 20'000 - 5; at += 23) ranges.push_back({at, 4});  // "line" of every line
  postEditorText(*e.store, EditorTextCommand::replaceSearchMatches(ranges, u"row"));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(clip->bounds().origin.y, top);
  // The top is compared again after some time has passed, to catch a scroll that was put off
  // rather than done at once.
  e.harness.advance(0.06);
  EXPECT_EQ(clip->bounds().origin.y, top);
}

TEST(SearchReplacementTest, ReplaceOneMatchPutsTheCaretAfterIt) {
  EditorFixture e(u"one two three");
  postEditorText(*e.store, EditorTextCommand::replaceSearchMatch({4, 3}, u"2"));
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"one 2 three");
  EXPECT_EQ(e.view().selectedRange(), (Range16{5, 0}));
  EXPECT_EQ(e.store->currentEditorBody(), u"one 2 three");
  // The text now has 11 units. A single match past the end is ignored, not turned into an
  // insertion at the end.
  postEditorText(*e.store, EditorTextCommand::replaceSearchMatch({40, 3}, u"x"));  // past the end
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"one 2 three");
}

TEST(SearchReplacementTest, ProofreadReplacementChecksTheTargetBeforeReplacing) {
  struct Case {
    const char* name;
    ClunkerReplacementCommand command;
    Range16 selection;
    bool editable;
    std::u16string message;
    bool applied;
  };
  // The last value of each command ties it to the selection: with true a moved caret refuses it,
  // with false it applies although the selection is at 0. One differing unit, as in "tw0", is
  // enough to refuse.
  const std::vector<Case> cases = {
      {"applied", {{4, 3}, u"two", u"2", true}, {4, 3}, true, u"Clunker suggestion applied.", true},
      {"applied without a selection", {{4, 3}, u"two", u"2", false}, {0, 0}, true, u"Clunker suggestion applied.", true},
      {"empty target", {{4, 0}, u"", u"2", false}, {4, 3}, true, u"Select a sentence or paragraph to check.", false},
      {"caret moved", {{4, 3}, u"two", u"2", true}, {5, 0}, true, u"Selection changed; choose the suggestion again.", false},
      {"target edited", {{4, 3}, u"tw0", u"2", true}, {4, 3}, true, u"Selected text changed; choose the suggestion again.",
       false},
      {"view refuses", {{4, 3}, u"two", u"2", true}, {4, 3}, false, u"Selected text changed; choose the suggestion again.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the fixture, so it outlives the recorder the fixture is given.
    std::vector<GuardedReport> reports;
    EditorFixture e(u"one two three", recordingGuardedReports(reports));
    e.view().setSelectedRange(c.selection);
    e.view().setEditable(c.editable);
    postClunker(*e.store, c.command);
    e.harness.queue.runUntilIdle();
    // A refusal is reported too, and just once. The check is fatal because the lines below index
    // the first report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, c.message);
    EXPECT_EQ(reports[0].updatedText.has_value(), c.applied);
    EXPECT_EQ(reports[0].selectedRange.has_value(), c.applied);
    EXPECT_EQ(e.view().string(), c.applied ? u"one 2 three" : u"one two three");
    if (c.applied) {
      EXPECT_EQ(reports[0].updatedText, u"one 2 three");
      // The replacement is left selected, one unit at 4, whereas replacing a search match leaves a
      // caret behind it.
      EXPECT_EQ(e.view().selectedRange(), (Range16{4, 1}));
    } else {
      EXPECT_EQ(e.view().selectedRange(), c.selection);
    }
  }
}

TEST(SearchReplacementTest, ReviewEditAppliesOnlyWhereItsTextStillStands) {
  struct Case {
    const char* name;
    WritingReviewEditCommand command;
    bool editable;
    std::u16string expectedText;  // empty: refused, text unchanged
  };
  auto edit = [](Range16 target, std::u16string expected, std::u16string replacement, std::u16string prefix) {
    WritingReviewEditCommand c;
    c.targetRange = target;
    c.expectedText = std::move(expected);
    c.replacement = std::move(replacement);
    c.expectedPrefix = std::move(prefix);
    return c;
  };
  const std::u16string text = u"Yes, said she";
  // The prefix is the text just before the target: "Yes, " fills units 0 to 4 and the target
  // starts at 5. The comma row is an insertion, so there is no old text to compare; it is refused
  // because unit 3 already is a comma.
  const std::vector<Case> cases = {
      {"applied", edit({5, 4}, u"said", u"cried", u"Yes, "), true, u"Yes, cried she"},
      {"prefix edited", edit({5, 4}, u"said", u"cried", u"No, "), true, u""},
      {"comma already there", edit({3, 0}, u"", u",", u""), true, u""},
      {"view refuses", edit({5, 4}, u"said", u"cried", u""), false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GuardedReport> reports;
    EditorFixture e(text, recordingGuardedReports(reports));
    e.view().setEditable(c.editable);
    postReviewEdit(*e.store, c.command);
    e.harness.queue.runUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    if (c.expectedText.empty()) {
      EXPECT_EQ(reports[0].message, u"Text changed; choose the suggestion again.");
      EXPECT_FALSE(reports[0].updatedText.has_value());
      EXPECT_FALSE(reports[0].selectedRange.has_value());
      EXPECT_EQ(e.view().string(), text);
    } else {
      EXPECT_EQ(reports[0].message, u"Writing review suggestion applied.");
      EXPECT_EQ(reports[0].updatedText, c.expectedText);
      EXPECT_EQ(e.view().string(), c.expectedText);
      e.harness.queue.runUntilIdle();
      e.view().undo();
      EXPECT_EQ(e.view().string(), text);
    }
  }
}

TEST(SearchReplacementTest, ReplaceableRangesDropEmptyAndOverlappingRanges) {
  using editor::replaceableRanges;
  EXPECT_TRUE(replaceableRanges({}, 10).empty());
  // Ranges are taken in order of location, and one is kept only if it starts at or after the end
  // of the last one kept: {4, 7} starts before 7 and falls out.
  EXPECT_EQ(replaceableRanges({{4, 7}, {0, 7}}, 11), (std::vector<Range16>{{0, 7}}));
  // Touching ranges do not overlap, so {3, 3} stays after {0, 3}; {12, 1} lies past the text
  // length of 10.
  EXPECT_EQ(replaceableRanges({{6, 2}, {0, 3}, {3, 3}, {12, 1}}, 10), (std::vector<Range16>{{0, 3}, {3, 3}, {6, 2}}));
  EXPECT_EQ(replaceableRanges({{2, 4}, {3, 1}, {5, 2}}, 10), (std::vector<Range16>{{2, 4}}));
}

}  // namespace
}  // namespace wrenloft::testing
