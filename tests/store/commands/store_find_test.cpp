// Find and replace in the store: the query's matches found off the main thread, the active
// match, and the commands handed to the editor.

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "platform/core/testing/change_recorder.h"
#include "platform/core/worker_pool.h"
#include "store/search_matches.h"

namespace wrenloft {
namespace {

using platform::Range16;
using testing::CommandsHarness;

// Follows a query from the store's search text through a background search to the match list, the
// active index and the editor's pending selection or text command. The main queue starts the
// search on an executor, and its result comes back through the queue, so a test must settle before
// reading matches. Replacing only hands a command over; the tests play the editor's part by
// committing the new text themselves. The last test swaps the hand-driven executor for real
// threads.
class StoreFindTest : public testing::CommandsTest {
 protected:
  // Settles after the commit, so a search caused by the new text has finished and its matches can
  // be read at once.
  void setText(std::u16string text) {
    store->commitEditorBody(std::move(text), false, false);
    harness.settle();
  }
  // Returns only when the results of the query have been applied, including the first match they
  // may select.
  void search(std::u16string query) {
    store->searchText.set(std::move(query));
    harness.settle();
  }
};

TEST_F(StoreFindTest, TheQueryIsMatchedOffTheMainThreadAndTheFirstMatchBecomesActive) {
  setText(u"One fish, two fish, red fish.");
  store->searchText.set(u"  fish\n");
  // Runs the main queue alone. The search is handed to the executor but has not run, so there is
  // one job waiting and no match yet.
  harness.queue().runUntilIdle();
  EXPECT_TRUE(store->searchMatchRanges.peek().empty()) << "nothing before the background search ran";
  EXPECT_EQ(harness.executor.pendingCount(), 1u);

  harness.settle();
  // The spaces and the line break around the query are ignored; otherwise no range could be
  // exactly 4 units long.
  EXPECT_EQ(store->searchMatchRanges.peek(), (std::vector<Range16>{{4, 4}, {14, 4}, {24, 4}}));
  EXPECT_EQ(store->searchMatchCount(), 3);
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 0);
  EXPECT_EQ(store->activeSearchMatchRange(), (Range16{4, 4}));
}

TEST_F(StoreFindTest, ATypedQueryShowsTheFirstMatchAtOrAfterTheCaretAndReturnGoesOnFromIt) {
  setText(u"cat dog cat dog cat");
  struct Case {
    const char* where;
    std::int64_t caret;
    std::int64_t shown;  // index of the match selected as the results come
  };
  // The matches start at 0, 8 and 16. A caret at 1 is already past the first start, so the one at
  // 8 is shown; from 17 no start is left and the choice wraps to the first.
  for (const Case& c : {Case{"at the start", 0, 0}, Case{"inside the first match", 1, 1},
                        Case{"on a match", 8, 1}, Case{"past the last match", 17, 0}}) {
    SCOPED_TRACE(c.where);
    // Hiding with true forgets the query, so "cat" counts as newly typed in each round. It comes
    // before the caret is placed because it can move the selection itself.
    store->hideFind(true);
    store->editorSelection.set(Range16{c.caret, 0});
    store->showFind();
    search(u"cat");
    const std::vector<Range16>& matches = store->searchMatchRanges.peek();
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(store->activeSearchMatchIndex.peek(), c.shown);
    EXPECT_EQ(store->pendingEditorSelection.peek(), matches[std::size_t(c.shown)]) << "selected in the editor";
    EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek()) << "and scrolled to";
    store->selectNextSearchMatch();
    EXPECT_EQ(store->activeSearchMatchIndex.peek(), (c.shown + 1) % 3) << "Return goes to the next one";
  }

  // The results of an edit keep the active match and select nothing.
  store->hideFind(true);
  // The caret is inside the first "dog", which starts at 4, so the second one at 12 becomes active
  // with index 1.
  store->editorSelection.set(Range16{5, 0});
  store->showFind();
  search(u"dog");
  EXPECT_EQ(store->activeSearchMatchRange(), (Range16{12, 3}));
  // Moves the selection off the active match, so that results which selected a match again would
  // be noticed.
  store->editorSelection.set(Range16{0, 0});
  // Adds a third "dog" at 20. The index stays 1 because it is still in range, and the caret at 0
  // does not pull it back to the first match.
  setText(u"cat dog cat dog cat dog");
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 1);
  EXPECT_EQ(store->editorSelection.peek(), (Range16{0, 0}));
}

TEST_F(StoreFindTest, AQueryOfSpacesFindsNothing) {
  setText(u"a b c");
  search(u"   ");
  EXPECT_EQ(store->searchMatchCount(), 0);
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), -1);
  // The query is empty once its spaces are removed, so no background job is started for it.
  EXPECT_EQ(harness.executor.pendingCount(), 0u);
}

TEST_F(StoreFindTest, NavigationWrapsAndSelectsTheMatchInTheEditor) {
  setText(u"cat cat cat");
  struct Step {
    const char* behaviour;
    std::int64_t from;
    bool next;
    std::int64_t expected;
  };
  const std::vector<Step> steps = {
      {"next from the last wraps to the first", 2, true, 0},
      {"previous from the first wraps to the last", 0, false, 2},
      {"next without an active match selects the first", -1, true, 0},
      {"previous without an active match selects the last", -1, false, 2},
      {"next moves on by one", 0, true, 1},
  };
  search(u"cat");
  for (const Step& step : steps) {
    // Forces the starting index, including -1 for no active match, so that each step stands alone.
    store->activeSearchMatchIndex.set(step.from);
    // Closes the find bar so that the check below shows navigation opening it again.
    store->isShowingFind.set(false);
    if (step.next) {
      store->selectNextSearchMatch();
    } else {
      store->selectPreviousSearchMatch();
    }
    EXPECT_EQ(store->activeSearchMatchIndex.peek(), step.expected) << step.behaviour;
    const Range16 match = store->searchMatchRanges.peek()[static_cast<std::size_t>(step.expected)];
    EXPECT_EQ(store->editorSelection.peek(), match) << step.behaviour;
    EXPECT_EQ(store->pendingEditorSelection.peek(), match) << step.behaviour;
    EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek()) << step.behaviour;
    EXPECT_TRUE(store->isShowingFind.peek()) << step.behaviour;
  }

  search(u"dog");
  // The search for "dog" found nothing, so this index points at no match. Navigation must reset it
  // to -1 instead of reading from an empty list.
  store->activeSearchMatchIndex.set(1);
  store->selectNextSearchMatch();
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), -1);
}

TEST_F(StoreFindTest, AnEditKeepsAValidActiveIndexAndRepairsOneOutOfRange) {
  setText(u"cat cat cat");
  search(u"cat");
  store->activeSearchMatchIndex.set(1);
  // The matches now start at 4, 8 and 12. Index 1 is still valid and is kept, so the active range
  // follows the list to {8, 3}.
  setText(u"dog cat cat cat");
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 1) << "a valid index stays, now on another occurrence";
  EXPECT_EQ(store->activeSearchMatchRange(), (Range16{8, 3}));

  // Index 2 is the last of three matches. With a single match left it falls back to 0, and with
  // none it becomes -1.
  store->activeSearchMatchIndex.set(2);
  setText(u"cat");
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 0);
  setText(u"dog");
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), -1);
}

TEST_F(StoreFindTest, AMatchBeyondAShortenedTextIsClampedWhenSelected) {
  setText(u"short");
  // The text has 5 units. A start of 3 leaves room for 2, so {3, 10} becomes {3, 2}; a start of 40
  // moves to the end and leaves an empty caret at 5.
  store->selectSearchMatch({3, 10});
  EXPECT_EQ(store->editorSelection.peek(), (Range16{3, 2}));
  store->selectSearchMatch({40, 3});
  EXPECT_EQ(store->editorSelection.peek(), (Range16{5, 0}));
}

TEST_F(StoreFindTest, ReplaceAllHandsOverOnlyMatchesThatLeaveEachOtherWhole) {
  setText(u"the the the");
  store->searchReplacementText.set(u"a");
  struct ReplaceCase {
    std::u16string query;
    std::vector<Range16> handedOver;
    std::u16string status;
    std::u16string replaced;
  };
  // The query "the the" matches at 0 and at 4, and both use the middle word. Only {0, 7} is handed
  // over, and the status counts that one replacement, not the two matches.
  const std::vector<ReplaceCase> cases = {
      {u"the the", {{0, 7}}, u"Replacing 1 search match.", u"a the"},
      {u"the", {{0, 3}, {4, 3}, {8, 3}}, u"Replacing 3 search matches.", u"a a a"},
  };
  for (const ReplaceCase& row : cases) {
    search(row.query);
    // The command ID must grow by one per request, since two commands in a row could be equal.
    const std::int64_t previousID = store->pendingEditorTextCommandID.peek();
    store->replaceAllSearchMatches();
    ASSERT_TRUE(store->pendingEditorTextCommand.peek());
    const EditorTextCommand& command = *store->pendingEditorTextCommand.peek();
    EXPECT_EQ(command.kind, EditorTextCommand::Kind::replaceSearchMatches);
    EXPECT_EQ(command.ranges, row.handedOver);
    EXPECT_EQ(command.replacement, u"a");
    EXPECT_EQ(store->pendingEditorTextCommandID.peek(), previousID + 1);
    EXPECT_EQ(store->statusMessage.peek(), row.status);
    // Applies the ranges to the original text, which works only if they do not overlap. Replacing
    // {0, 7} with "a" leaves "a the".
    EXPECT_EQ(testing::replacingRanges(u"the the the", command.ranges, command.replacement), row.replaced);
  }
  // The overlapping matches themselves stay for the highlights.
  search(u"the the");
  EXPECT_EQ(store->searchMatchRanges.peek(), (std::vector<Range16>{{0, 7}, {4, 7}}));
}

TEST_F(StoreFindTest, ReplaceAllCountsTheMatchesInPlainDigits) {
  std::u16string text;
  // 1200 matches are enough for a thousands separator to appear if the number were formatted for a
  // locale.
  for (int i = 0; i < 1200; ++i) text += u"x ";
  setText(std::move(text));
  search(u"x");
  store->replaceAllSearchMatches();
  EXPECT_EQ(store->statusMessage.peek(), u"Replacing 1200 search matches.");
}

TEST_F(StoreFindTest, ReplaceChangesOnlyTheMatchShownSelectedAndThenShowsTheNext) {
  setText(u"one two one two one");
  search(u"one");
  store->searchReplacementText.set(u"1");
  ASSERT_EQ(store->editorSelection.peek(), (Range16{0, 3})) << "the typed query shows its first match";

  // The first match is selected as well as active, so this call replaces it right away.
  store->replaceActiveSearchMatch();
  ASSERT_TRUE(store->pendingEditorTextCommand.peek());
  EXPECT_EQ(*store->pendingEditorTextCommand.peek(), EditorTextCommand::replaceSearchMatch({0, 3}, u"1"));
  EXPECT_EQ(store->statusMessage.peek(), u"Replacing current match.");
  // The editor replaces it and leaves the caret after it; the matches of the new text then
  // select and show the next one, so the next Replace changes what the writer sees.
  store->commitEditorBody(std::u16string(u"1 two one two one"), false, false);
  // The caret is placed before settling, because the results look for a match from there. In the
  // new text the first match at or after 1 starts at 6.
  store->editorSelection.set({1, 0});
  harness.settle();
  EXPECT_EQ(store->searchMatchRanges.peek(), (std::vector<Range16>{{6, 3}, {14, 3}}));
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 0);
  EXPECT_EQ(store->editorSelection.peek(), (Range16{6, 3}));
  EXPECT_EQ(store->pendingEditorSelection.peek(), (Range16{6, 3}));
  EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());

  // The caret moved away: the active match is shown first, and nothing is replaced.
  store->editorSelection.set({0, 0});
  store->pendingEditorSelectionShouldScroll.set(false);
  // An unchanged ID proves that the next call hands over no command; the pending command still
  // holds the earlier one and would prove nothing.
  const auto commands = store->pendingEditorTextCommandID.peek();
  store->replaceActiveSearchMatch();
  EXPECT_EQ(store->pendingEditorTextCommandID.peek(), commands);
  EXPECT_EQ(store->editorSelection.peek(), (Range16{6, 3}));
  EXPECT_TRUE(store->pendingEditorSelectionShouldScroll.peek());
  // The call before selected the active match again, so this second one may replace it.
  store->replaceActiveSearchMatch();
  EXPECT_EQ(*store->pendingEditorTextCommand.peek(), EditorTextCommand::replaceSearchMatch({6, 3}, u"1"));

  search(u"three");
  store->replaceActiveSearchMatch();
  EXPECT_EQ(store->statusMessage.peek(), u"No current search match to replace.");
}

TEST_F(StoreFindTest, ReplaceAllRecomputesFirstAndReportsWhenNothingMatches) {
  setText(u"alpha beta");
  search(u"gamma");
  // Kept to show that a search without matches only changes the status and issues no command.
  const std::int64_t previousID = store->pendingEditorTextCommandID.peek();
  store->replaceAllSearchMatches();
  EXPECT_EQ(store->statusMessage.peek(), u"No search matches to replace.");
  EXPECT_EQ(store->pendingEditorTextCommandID.peek(), previousID);

  // A text changed since the last background search is searched again before replacing.
  store->liveEditorBody = u"gamma gamma";
  // No settle has run since the text changed, and the last search found nothing. The two ranges
  // can only come from a search made inside this call.
  store->replaceAllSearchMatches();
  ASSERT_TRUE(store->pendingEditorTextCommand.peek());
  EXPECT_EQ(store->pendingEditorTextCommand.peek()->ranges, (std::vector<Range16>{{0, 5}, {6, 5}}));
}

TEST_F(StoreFindTest, PlainEditorModeAndABlankQueryClearTheMatches) {
  setText(u"cat cat");
  search(u"cat");
  ASSERT_EQ(store->searchMatchCount(), 2);
  // The query stays in place, so the matches disappear because of the mode alone.
  store->isPlainEditorMode.set(true);
  harness.settle();
  EXPECT_TRUE(store->searchMatchRanges.peek().empty());
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), -1);
  // An explicit recompute must respect the mode too, or it would bring the matches back.
  store->recomputeSearchMatches();
  EXPECT_TRUE(store->searchMatchRanges.peek().empty());

  // Leaving the mode searches again with the query that was kept, without anything being typed.
  store->isPlainEditorMode.set(false);
  harness.settle();
  EXPECT_EQ(store->searchMatchCount(), 2);
}

TEST_F(StoreFindTest, ShowingFindRestoresAHiddenInterfaceAndAsksForFocus) {
  // The preview is shown before the interface is hidden, so that bringing the interface back has
  // something to restore.
  store->isShowingPreview.set(true);
  store->toggleInterfaceHidden();
  const std::int64_t token = store->findFocusToken.peek();
  store->showFind();
  EXPECT_FALSE(store->isInterfaceHidden.peek());
  EXPECT_TRUE(store->isShowingPreview.peek());
  EXPECT_TRUE(store->isShowingFind.peek());
  EXPECT_EQ(store->findFocusToken.peek(), token + 1);
  store->showFind();
  EXPECT_EQ(store->findFocusToken.peek(), token + 2) << "an already shown bar takes the focus again";
}

TEST_F(StoreFindTest, HidingFindKeepsOrForgetsTheSearch) {
  setText(u"cat cat");
  store->searchReplacementText.set(u"dog");
  store->isShowingFindReplaceControls.set(true);
  search(u"cat");
  // Selects the match in the editor, which hiding with true must later turn into a caret.
  store->selectSearchMatch(store->activeSearchMatchRange().value());
  ASSERT_EQ(store->editorSelection.peek(), (Range16{0, 3}));

  // With false only the bar goes away: query, matches and active index remain for the next time it
  // is shown.
  store->hideFind(false);
  EXPECT_FALSE(store->isShowingFind.peek());
  EXPECT_EQ(store->searchText.peek(), u"cat");
  EXPECT_EQ(store->searchMatchCount(), 2);
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), 0);

  store->showFind();
  harness.settle();
  // With true the query, the replacement text and the replace controls are cleared as well.
  // Settling lets the now empty query clear the matches.
  store->hideFind(true);
  harness.settle();
  EXPECT_EQ(store->searchText.peek(), u"");
  EXPECT_EQ(store->searchReplacementText.peek(), u"");
  EXPECT_FALSE(store->isShowingFindReplaceControls.peek());
  EXPECT_TRUE(store->searchMatchRanges.peek().empty());
  EXPECT_EQ(store->activeSearchMatchIndex.peek(), -1);
  EXPECT_EQ(store->editorSelection.peek(), (Range16{0, 0})) << "the match the writer left selected becomes a caret";
  EXPECT_EQ(store->pendingEditorSelection.peek(), std::nullopt);
}

TEST_F(StoreFindTest, AResultOfAnOlderQueryOrTextIsNeverApplied) {
  setText(u"cat dog");
  store->searchText.set(u"cat");
  harness.queue().runUntilIdle();  // the search of "cat" is now running
  store->searchText.set(u"dog");
  // Lets both searches finish. The result for "cat" would be {0, 3}, so finding only {4, 3} shows
  // that the older one was dropped.
  harness.settle();
  EXPECT_EQ(store->searchMatchRanges.peek(), (std::vector<Range16>{{4, 3}}));

  // The result of a closed session never reaches the queue, which may be gone with it.
  store->searchText.set(u"cat");
  // Hands the search for "cat" to the executor, where it is still waiting when the store is
  // destroyed.
  harness.queue().runUntilIdle();
  store.reset();
  harness.queue().runUntilIdle();
  const std::size_t pending = harness.queue().pendingCount();
  // The job outlives its store and does run, but it must post nothing, so the queue length stays
  // the same.
  EXPECT_EQ(harness.executor.runAll(), 1);
  EXPECT_EQ(harness.queue().pendingCount(), pending);
}

TEST(StoreFindThreads, FiftyQueriesAndAnEditApplyOnlyTheLastResult) {
  CommandsHarness harness;
  // Declared before the store, so it is destroyed after it and the store never holds a pool that
  // is gone.
  platform::WorkerPool pool(4);
  auto store = harness.make(&pool);
  std::u16string text;
  // Writes 2000 words that cycle from "worda" to "wordz", each 6 units with its space, so every
  // query has many matches.
  for (int i = 0; i < 2000; ++i) text += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
  store->commitEditorBody(text, false, false);
  harness.queue().runUntilIdle();

  platform::ChangeRecorder recorder(store->registrar());
  for (int i = 0; i < 50; ++i) {
    store->searchText.set(u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
    harness.queue().runOneTurn();  // each search starts on the pool before the next query
  }
  // The last query has i = 49, and 49 % 26 = 23 gives "wordx". The word put in front makes the
  // edited text match at 0, where the old text has its first match at 138, so a result for the old
  // text would be recognised.
  const std::u16string edited = u"wordx " + text;
  store->commitEditorBody(edited, false, false);
  harness.queue().runOneTurn();
  // The pool must be idle before the queue is drained. In the other order a result posted late
  // would stay in the queue, unseen by the checks.
  pool.waitUntilIdle();
  harness.queue().runUntilIdle();

  EXPECT_EQ(store->searchMatchRanges.peek(), computeSearchMatches(u"wordx", edited));
  EXPECT_EQ(store->searchMatchRanges.peek().front(), (Range16{0, 5}));
  // Counts changes since the recorder was created: a single one means that none of the overtaken
  // searches was applied, even for a moment.
  EXPECT_EQ(recorder.count("searchMatchRanges"), 1);
}

}  // namespace
}  // namespace wrenloft
