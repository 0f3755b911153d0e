/*
 * Checks how a selection waiting in the editor value reaches the text surface during and after
 * launch. PendingPair plays the store: applyPendingSelectionIfNeeded reads its two bindings, acts
 * on the surface and the coordinator, and leaves clearing the bindings to the next queue turn.
 * Where a launch is involved, configureLaunchRestore runs first, because it sets the caret that a
 * pending selection is compared with. The other tests cover search highlights, the scheduling
 * itself and the limits of the ranges to style.
 */
#include <gtest/gtest.h>

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_test_support.h"
#include "editor/search_highlights.h"
#include "editor/styling/markdown_styling_service.h"
#include "platform/text/attributes.h"
#include "platform/ui/theme_colors.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Range = platform::Range16;

// The store's end of the pending-selection pair.
struct PendingPair {
  std::optional<Range> selection;
  bool shouldScroll = false;
  // Both bindings capture this, so the pair has to stay at the same address while the editor value
  // may use them, including the later turn that clears them.
  void bind(WrenloftTextEditor& value) {
    value.pendingSelection = {[this] { return selection; }, [this](std::optional<Range> r) { selection = r; }};
    value.pendingSelectionShouldScroll = {[this] { return shouldScroll; }, [this](bool b) { shouldScroll = b; }};
  }
};

// A true result means the pending selection was consumed, not that it was set: the row two away
// from the launch caret returns true while the surface stays at (7, 0).
TEST(LaunchSelectionTest, PendingSelectionsAreSetDeferredOrDroppedByPhase) {
  testing::stylingTestApplication();
  enum class Launch { none, configured, scheduled };
  struct Case {
    const char* name;
    size_t textLength;
    Launch launch;
    std::optional<Range> pending;
    bool shouldScroll;
    bool result;
    Range selectionAfter;  // the surface starts at (7, 0)
    bool scheduledAfter;
    bool caretParagraphStyled;
  };
  const Range start{7, 0};
  // A configured launch has its caret at 120. With the scroll flag, a bare caret may be one unit
  // off, so 121 is set and 122 dropped, but a range has to reach it: 100 + 20 = 120 does, 100 + 19
  // = 119 does not. Without the flag even 300 is set. At 100,000 units the caret paragraph is no
  // longer styled. A range past the end is cut, here to 5,000 - 4,990 = 10 units.
  const Case cases[] = {
      {"none", 5'000, Launch::configured, std::nullopt, true, false, start, false, false},
      {"without the flag during launch: set, unscheduled", 5'000, Launch::configured, Range{300, 0}, false, true,
       Range{300, 0}, false, false},
      {"next to the launch caret", 5'000, Launch::configured, Range{121, 0}, true, true, Range{121, 0}, true, true},
      {"two away from the launch caret", 5'000, Launch::configured, Range{122, 0}, true, true, start, false, false},
      {"a range touching the launch caret", 5'000, Launch::configured, Range{100, 20}, true, true, Range{100, 20},
       true, true},
      {"a range ending one short of it", 5'000, Launch::configured, Range{100, 19}, true, true, start, false, false},
      {"a repeat while scheduled", 5'000, Launch::scheduled, Range{120, 0}, true, true, Range{120, 0}, true, false},
      {"100,000 units: set by the scheduling only", 100'000, Launch::configured, Range{120, 0}, true, true,
       Range{120, 0}, true, false},
      {"99,999 units: set, scheduled and styled", 99'999, Launch::configured, Range{120, 0}, true, true,
       Range{120, 0}, true, true},
      {"past the end: clamped", 5'000, Launch::none, Range{4'990, 50}, false, true, Range{4'990, 10}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f(testing::linesOfProse(c.textLength), std::make_shared<MarkdownStylingService>());
    f.showWindow();
    f.surface.select(start);
    if (c.launch != Launch::none) configureLaunchRestore(f.c(), u"selection", Range{120, 0}, 0.5);
    if (c.launch == Launch::scheduled) {
      // The caret is then put at 120 by hand, so the pending selection repeats what the surface
      // already has and no styling is expected.
      scheduleLaunchSelectionRestore(f.c(), f.surface, std::nullopt);
      f.surface.select(Range{120, 0});
    }
    const bool restoredBefore = f.c().hasRestoredScrollPosition;
    PendingPair pair{c.pending, c.shouldScroll};
    pair.bind(f.value);
    // Read after the setup, so that only text processing caused by the call under test is counted.
    const int stylingBefore = f.surface.willProcessCount;

    EXPECT_EQ(applyPendingSelectionIfNeeded(f.c(), f.surface, f.value), c.result);
    EXPECT_EQ(f.surface.selectedRange(), c.selectionAfter);
    EXPECT_EQ(f.c().launchRestoreFinalScheduled, c.scheduledAfter);
    EXPECT_EQ(f.surface.willProcessCount > stylingBefore, c.caretParagraphStyled);
    if (!c.result) {
      EXPECT_EQ(f.c().hasRestoredScrollPosition, restoredBefore);
      continue;
    }
    EXPECT_TRUE(f.c().hasRestoredScrollPosition);
    // The bindings are cleared on the next turn, not inside the update that read them.
    EXPECT_TRUE(pair.selection.has_value());
    f.queue.runOneTurn();
    EXPECT_FALSE(pair.selection.has_value());
    EXPECT_FALSE(pair.shouldScroll);
  }
}

TEST(LaunchSelectionTest, OutsideTheLaunchAVisibleCaretIsNotScrolledButItsParagraphIsStyled) {
  testing::stylingTestApplication();
  ScrollFixture f(testing::linesOfProse(20'000), std::make_shared<MarkdownStylingService>());
  f.showWindow();
  f.surface.clip.scrollToPoint({0, 800});
  PendingPair pair{Range{23 * 48, 0}, true};  // the line ending 16 points above the visible area
  pair.bind(f.value);
  ASSERT_TRUE(applyPendingSelectionIfNeeded(f.c(), f.surface, f.value));
  EXPECT_EQ(f.surface.clip.bounds().minY(), 800);
  EXPECT_EQ(f.surface.selectedRange(), (Range{23 * 48, 0}));
  EXPECT_GT(f.surface.willProcessCount, 0);
  EXPECT_EQ(f.reveals, 0);
}

// Both matches, 2,302 to 2,306 and 2,310 to 2,315, lie in the caret's paragraph, so the pass that
// styles it covers both. The service gets the painter so that their backgrounds survive.
TEST(LaunchSelectionTest, AFindMatchBroughtIntoViewKeepsItsHighlightsThroughTheCaretParagraphPass) {
  testing::stylingTestApplication();
  SearchHighlightPainter highlights;
  highlights.clear = [](platform::TextStorage& storage, Range range) {
    clearSearchHighlightAttributes(storage, range.location, range.length);
  };
  highlights.apply = applySearchHighlights;
  ScrollFixture f(testing::linesOfProse(20'000), std::make_shared<MarkdownStylingService>(highlights));
  f.showWindow();
  // Two matches in the paragraph at 2,300; the second is the one find next selects.
  const Range other{2'302, 4};
  const Range active{2'310, 5};
  f.value.searchRanges = {other, active};
  f.value.activeSearchRange = active;
  f.c().adoptEditorValue(f.value);
  applySearchHighlights(f.surface.textStorage(), f.value.searchRanges, active, {0, f.surface.length()},
                        platform::editorTextColor());
  PendingPair pair{active, true};
  pair.bind(f.value);
  ASSERT_TRUE(applyPendingSelectionIfNeeded(f.c(), f.surface, f.value));
  ASSERT_EQ(f.surface.selectedRange(), active);
  const platform::TextStorage& storage = f.surface.textStorage();
  const platform::Color* otherBackground =
      storage.attributesAt(other.location).get<platform::Color>(platform::attr::kBackgroundColor);
  const platform::Color* activeBackground =
      storage.attributesAt(active.location).get<platform::Color>(platform::attr::kBackgroundColor);
  ASSERT_NE(otherBackground, nullptr);
  EXPECT_EQ(*otherBackground, searchMatchBackground());
  ASSERT_NE(activeBackground, nullptr);
  EXPECT_EQ(*activeBackground, activeSearchMatchBackground());
}

TEST(LaunchSelectionTest, TheSchedulingRevealsOnceWithTheSelectionSetAndRunsOncePerLaunch) {
  ScrollFixture f(testing::linesOfProse(5'000));
  configureLaunchRestore(f.c(), u"selection", Range{120, 0}, 0.5);
  ASSERT_EQ(f.reveals, 0);
  scheduleLaunchSelectionRestore(f.c(), f.surface, Range{130, 4});
  EXPECT_EQ(f.reveals, 1);
  EXPECT_EQ(f.surface.selectedRange(), (Range{130, 4}));
  EXPECT_EQ(f.c().launchRestoreSelection, (Range{130, 4}));
  EXPECT_TRUE(f.c().didRevealApproximateLaunchRestore);
  // A second scheduling in the same launch is ignored, so the generation stays 1 and the range
  // (10, 0) is not taken over.
  scheduleLaunchSelectionRestore(f.c(), f.surface, Range{10, 0});
  EXPECT_EQ(f.c().launchRestoreFinalGeneration, 1);
  EXPECT_EQ(f.c().launchRestoreSelection, (Range{130, 4}));
  EXPECT_EQ(f.reveals, 1);
}

TEST(LaunchSelectionTest, TheCaretWindowAndTheCaretParagraphStayInsideTheText) {
  struct WindowCase {
    size_t length;
    int64_t caret;
    Range window;
  };
  // The window is at most 6,000 units and shifts to stay within the text: for the caret at 9,990
  // it starts at 10,000 - 6,000 = 4,000. A text of 3,000 units is covered whole.
  for (const WindowCase& w : {WindowCase{1, 0, {0, 1}}, WindowCase{10'000, 100, {0, 6'000}},
                              WindowCase{10'000, 9'990, {4'000, 6'000}}, WindowCase{3'000, 0, {0, 3'000}}}) {
    SCOPED_TRACE(w.caret);
    ScrollFixture f(testing::linesOfProse(w.length));
    f.surface.select({w.caret, 0});
    EXPECT_EQ(launchCaretStyleWindow(f.c(), f.surface), w.window);
  }
  ScrollFixture empty;
  EXPECT_EQ(launchCaretStyleWindow(empty.c(), empty.surface), std::nullopt);

  // Two paragraphs of 10,000 units, the first counting its line break. Both exceed the cap of
  // 3,000, so a caret gets only a piece of its paragraph; the piece for 19,999 ends at 20,000.
  const std::u16string longParagraphs = std::u16string(9'999, u'a') + u"\n" + std::u16string(10'000, u'b');
  EXPECT_EQ(launchCaretParagraphRange(longParagraphs, 500), (Range{0, 3'000}));
  EXPECT_EQ(launchCaretParagraphRange(longParagraphs, 19'999), (Range{17'000, 3'000}));
  // The second paragraph starts at 6,001 and has 2,999 letters and a line break, exactly 3,000
  // units, so it is returned whole.
  const std::u16string shortParagraph = std::u16string(6'000, u'a') + u"\n" + std::u16string(2'999, u'b') + u"\n";
  EXPECT_EQ(launchCaretParagraphRange(shortParagraph, 7'000), (Range{6'001, 3'000}));
  EXPECT_EQ(launchCaretParagraphRange(u"", 0), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
