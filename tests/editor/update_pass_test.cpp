/*
 * Changes what the store holds, or asks the host for an update directly, and checks what the pass
 * does to the view's text, caret, styling and highlights. Store changes take effect when the queue
 * runs, and waiting work when the harness clock is advanced, so the order of those calls decides
 * whether a key still counts as recent. Hooks set while the fixture is built collect what a pass
 * reports, in vectors that outlive the fixture. The last test calls the highlight functions on a
 * bare text storage, with no editor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/search_highlights.h"
#include "editor_test_support.h"

namespace wrenloft::testing {
namespace {

using platform::Range16;

// Skipped style passes the editor reported, by reason.
std::function<void(WrenloftTextEditor&)> recordingSkips(std::vector<std::u16string>& skips) {
  // The hook keeps a reference to the caller's vector, so the vector has to be declared before the
  // fixture.
  return [&skips](WrenloftTextEditor& value) {
    value.markLatencyStylePass = [&skips](LatencyStylePassScope scope, double, std::optional<double>,
                                          std::optional<double>, std::optional<std::u16string> detail) {
      // A skip without a detail is stored as an empty string, so it still counts as an entry.
      if (scope == LatencyStylePassScope::skipped) skips.push_back(detail.value_or(u""));
    };
  };
}

TEST(UpdatePassTest, TheEditorsOwnTextUnderANewRevisionLeavesViewAndCaret) {
  EditorFixture e(u"hello");
  e.view().setSelectedRange({5, 0});
  e.type(u'!');
  e.harness.advance(0.05);
  ASSERT_EQ(e.store->currentEditorBody(), u"hello!");
  // The caret is moved away from the end, where typing left it, so that replacing the text with an
  // equal one would show as a moved caret.
  e.view().setSelectedRange({2, 0});
  e.store->commitEditorBody(u"hello!", false, true);
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"hello!");
  EXPECT_EQ(e.view().selectedRange(), (Range16{2, 0}));
  // The revision is taken over even though there was no text to replace.
  EXPECT_EQ(e.coordinator().lastEditorTextRevision, e.store->editorTextRevision.peek());
}

TEST(UpdatePassTest, ABodyReplacedRightAfterAKeyWaitsUntilTheKeyIsOldThenEntersWithoutAnotherChange) {
  EditorFixture e(u"draft");
  e.harness.advance(10);
  e.view().setSelectedRange({5, 0});
  e.type(u'x');
  e.harness.advance(1.0);
  e.store->commitEditorBody(u"pulled version", false, true);
  // This pass sees the new body, but the key is 1.0 s old and the view keeps its text.
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(e.view().string(), u"draftx");
  // The key is now 1.49 s old, and the next step makes it 1.51 s, so the wait ends 1.5 s after the
  // key. Nothing is changed or updated in between: the held-back pass has to come by itself.
  e.harness.advance(0.49);
  EXPECT_EQ(e.view().string(), u"draftx");
  e.harness.advance(0.02);
  EXPECT_EQ(e.view().string(), u"pulled version");
  EXPECT_EQ(e.coordinator().lastEditorTextRevision, e.store->editorTextRevision.peek());
  // Undo steps of the replaced text must not be replayed on the new one.
  e.view().undo();
  EXPECT_EQ(e.view().string(), u"pulled version");
}

// The update pass reads the store's text lent or copied alike: the editor's own published text
// changes nothing, a body from outside enters once typing is old.
TEST(UpdatePassTest, ALentBindingTextEntersAsACopiedOneDoes) {
  for (bool lent : {true, false}) {
    // With no way to borrow the store's text, the pass has to read it as a copy.
    std::function<void(WrenloftTextEditor&)> copyOnly = [](WrenloftTextEditor& value) { value.borrowText = nullptr; };
    EditorFixture e(u"draft", lent ? nullptr : copyOnly);
    e.harness.advance(10);
    e.view().setSelectedRange({5, 0});
    e.type(u'x');
    // Long enough for a short text's delayed publish, so the store holds the typed letter before
    // the pass below compares the two.
    e.harness.advance(0.05);
    EXPECT_EQ(e.store->currentEditorBody(), u"draftx") << lent;
    e.host->updateNow();
    EXPECT_EQ(e.view().string(), u"draftx") << lent;
    EXPECT_EQ(e.view().selectedRange(), (Range16{6, 0})) << lent;
    // The key is then more than 1.5 s old, so the outside body enters in the first pass and needs
    // no second wait.
    e.harness.advance(2);
    e.store->commitEditorBody(u"pulled version", false, true);
    e.harness.queue.runUntilIdle();
    EXPECT_EQ(e.view().string(), u"pulled version") << lent;
    EXPECT_EQ(e.coordinator().lastEditorTextRevision, e.store->editorTextRevision.peek()) << lent;
  }
}

TEST(UpdatePassTest, ALongTextAtAnUnchangedRevisionIsNeverReplaced) {
  const std::u16string text = proseOfLength(250'000);
  EditorFixture e(text);
  e.view().setString(text + u"!");  // the view ahead of the store without a publish
  // Without this the waiting publish would hand the longer text to the store, and there would be
  // no difference left for the pass to leave alone.
  e.coordinator().cancelPendingTextPublish();
  e.host->updateNow();
  EXPECT_EQ(e.view().length(), 250'001);
  // The second pass runs long after the edit, which shows that the text is kept because the
  // revision is the same and not because of recent typing.
  e.harness.advance(5);
  e.host->updateNow();
  EXPECT_EQ(e.view().length(), 250'001);
}

TEST(UpdatePassTest, AFontSizeChangeClearsTheRecordsRestylesAtTheSelectionThenAsksForAFullPass) {
  EditorFixture e(u"some words to style\nmore");
  e.view().setSelectedRange({5, 5});
  // A planted record, so that clearing the list can be seen.
  e.coordinator().styledRangeRecords.push_back({{0, 4}, 1});
  e.styling->requests.clear();
  e.store->editorFontSize.set(e.store->editorFontSize.peek() + 2);
  e.harness.queue.runUntilIdle();
  EXPECT_TRUE(e.coordinator().styledRangeRecords.empty());
  ASSERT_EQ(e.styling->requests.size(), 2u);
  // The order matters: the selected text is restyled without delay, and the request for the full
  // pass, which carries no range, follows 0.04 s later.
  EXPECT_EQ(e.styling->requests[0].range, (Range16{5, 5}));
  EXPECT_EQ(e.styling->requests[0].scope, LatencyStylePassScope::local);
  EXPECT_EQ(e.styling->requests[0].delay, 0);
  EXPECT_EQ(e.styling->requests[1].range, std::nullopt);
  EXPECT_EQ(e.styling->requests[1].scope, LatencyStylePassScope::full);
  EXPECT_DOUBLE_EQ(e.styling->requests[1].delay, 0.04);
  // Nothing changed since: the next pass restyles nothing.
  e.host->updateNow();
  EXPECT_EQ(e.styling->requests.size(), 2u);
}

TEST(UpdatePassTest, ALineHeightChangeInALongTextRightAfterTypingRecordsOneSkippedPass) {
  std::vector<std::u16string> skips;
  EditorFixture e(proseOfLength(300'000), recordingSkips(skips));
  e.harness.advance(10);
  e.view().setSelectedRange({10, 0});
  e.type(u'x');
  e.harness.advance(0.5);
  // Typing may have reported skips and asked for styling of its own; both lists are emptied so
  // that what follows belongs to the line height change.
  skips.clear();
  e.styling->requests.clear();
  e.store->editorLineHeight.set(e.store->editorLineHeight.peek() + 1);
  e.harness.queue.runUntilIdle();
  EXPECT_EQ(skips, (std::vector<std::u16string>{u"recent-typing-style-signature-visible-denied"}));
  // This rules out a full pass alone; a local request would still be accepted.
  EXPECT_TRUE(std::none_of(e.styling->requests.begin(), e.styling->requests.end(),
                           [](const StyleRequest& r) { return r.scope == LatencyStylePassScope::full; }));
}

TEST(UpdatePassTest, FindHighlightsFollowTheStoresMatchesAndClearWithoutATrace) {
  EditorFixture e(u"one two one");
  platform::TextStorage& storage = e.view().textStorage();
  // Kept as a copy, because the storage's attributes change below. It serves for position 8 as
  // well, since the text starts out styled alike at both places.
  const platform::Attributes before = storage.attributesAt(0);
  e.store->searchMatchRanges.set({{0, 3}, {8, 3}});
  // Index 1 picks the second range, {8, 3}. Ranges and index are both set before the queue runs,
  // so the editor meets them together.
  e.store->activeSearchMatchIndex.set(1);
  e.harness.queue.runUntilIdle();
  const platform::Color* match = storage.attributesAt(0).get<platform::Color>(platform::attr::kBackgroundColor);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(*match, searchMatchBackground());
  const platform::Attributes& active = storage.attributesAt(8);
  ASSERT_NE(active.get<int64_t>(platform::attr::kUnderlineStyle), nullptr);
  EXPECT_EQ(*active.get<int64_t>(platform::attr::kUnderlineStyle), 1);
  // Position 4 is in "two", between the matches, and must not carry the mark under which original
  // values are saved.
  EXPECT_EQ(storage.attributesAt(4).find(kSearchHighlightOriginal), nullptr);

  e.store->searchMatchRanges.set({});
  e.store->activeSearchMatchIndex.set(-1);
  e.harness.queue.runUntilIdle();
  // Comparing the whole attribute set also proves that the saved originals are gone, not just the
  // colour and underline.
  EXPECT_EQ(storage.attributesAt(0), before);
  EXPECT_EQ(storage.attributesAt(8), before);
}

// Each pass tells the diagnostics whether it applied a selection the store asked for, and that
// it restored the stored scroll position only when it did not.
TEST(UpdatePassTest, EachPassReportsItsSelectionAndScrollRestore) {
  std::vector<std::pair<std::u16string, std::u16string>> lines;
  EditorFixture e(u"The lantern swung. The lantern fell.", [&lines](WrenloftTextEditor& value) {
    value.recordStartupTimingDuration = [&lines](std::u16string label, double, std::optional<std::u16string> detail) {
      if (label == u"selection restore" || label == u"scroll restore") lines.emplace_back(label, detail.value_or(u""));
    };
  });
  // Passes left over from building the editor are run first, so their lines are dropped by the
  // clear before the first case.
  e.harness.queue.runUntilIdle();
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::pair<std::u16string, std::u16string>> expected;
  };
  // The second case leaves answersPendingSelection set, so the case without a pending selection
  // has to come first. The lists are compared whole: a scroll line after pending=true would fail.
  const std::vector<Case> cases = {
      {"no selection asked for", [&e] { e.host->updateNow(); },
       {{u"selection restore", u"updateNSView pending=false"}, {u"scroll restore", u"updateNSView"}}},
      {"a selection asked for", [&e] { e.scroll->answersPendingSelection = true; e.host->updateNow(); },
       {{u"selection restore", u"updateNSView pending=true"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    c.change();
    EXPECT_EQ(lines, c.expected);
  }
}

// A selection asked for from outside the editor (a review pane's step) reaches the editor at
// once, with its scroll request, though nothing else the editor reads changed.
TEST(UpdatePassTest, ASelectionTheStoreAsksForWakesTheEditor) {
  EditorFixture e(u"The lantern swung. The lantern fell. The lantern glowed.");
  e.harness.queue.runUntilIdle();
  e.scroll->pendingSelections.clear();
  // The ranges are the second and third "lantern". Asking twice shows that the editor wakes again;
  // had it not, the last entry would still be the range at 23.
  for (const Range16 range : {Range16{23, 7}, Range16{41, 7}}) {
    e.store->selectEditorRange(range.location, range.length);
    e.harness.queue.runUntilIdle();
    ASSERT_FALSE(e.scroll->pendingSelections.empty());
    EXPECT_EQ(e.scroll->pendingSelections.back(), std::make_pair(range, true));
  }
}

TEST(SearchHighlightsTest, SavedValuesRestoreTheTextAsItWasBeforeAnyHighlight) {
  platform::TextStorage storage;
  const platform::Color ink = platform::Color::rgb(0.1, 0.2, 0.3);
  storage.replaceCharacters({0, 0}, u"abcdefghij", platform::makeAttributes({{platform::attr::kForegroundColor, ink}}));
  const platform::Color painted = platform::Color::rgb(0.9, 0, 0);
  // The active match drawn over a match, twice: the first saved values stay.
  for (int i = 0; i < 2; ++i) applySearchHighlights(storage, {{2, 4}}, Range16{3, 2}, {0, 10}, painted);
  EXPECT_NE(storage.attributesAt(3).find(kSearchHighlightOriginal), nullptr);
  clearSearchHighlightAttributes(storage, 0, 10);
  // 0 and 9 were never highlighted, 2 and 5 lie in the match alone, and 3 lies in the active match
  // as well.
  for (int64_t i : {0, 2, 3, 5, 9}) {
    SCOPED_TRACE(i);
    const platform::Attributes& a = storage.attributesAt(i);
    EXPECT_EQ(a.find(platform::attr::kBackgroundColor), nullptr);
    EXPECT_EQ(a.find(platform::attr::kUnderlineStyle), nullptr);
    EXPECT_EQ(a.find(kSearchHighlightOriginal), nullptr);
    ASSERT_NE(a.get<platform::Color>(platform::attr::kForegroundColor), nullptr);
    EXPECT_EQ(*a.get<platform::Color>(platform::attr::kForegroundColor), ink);
  }
  // Only inside the limit, and nothing at all for a limit past the end.
  applySearchHighlights(storage, {{0, 10}}, std::nullopt, {6, 20}, painted);
  // The limit {6, 20} is cut to the ten characters, so 6 to 9 are painted and 5 is not.
  EXPECT_EQ(storage.attributesAt(5).find(platform::attr::kBackgroundColor), nullptr);
  EXPECT_NE(storage.attributesAt(6).find(platform::attr::kBackgroundColor), nullptr);
  applySearchHighlights(storage, {{0, 10}}, std::nullopt, {12, 3}, painted);
  EXPECT_EQ(storage.attributesAt(0).find(platform::attr::kBackgroundColor), nullptr);
  // A start past the end and a negative length both clear nothing, so the highlight painted at 6
  // is still there.
  clearSearchHighlightAttributes(storage, 11, 5);
  clearSearchHighlightAttributes(storage, 0, -3);
  EXPECT_NE(storage.attributesAt(6).find(platform::attr::kBackgroundColor), nullptr);
}

}  // namespace
}  // namespace wrenloft::testing
