/*
 * Checks how a scroll position is captured as an anchor, a character location with an offset and a
 * viewport ratio, and how the view is scrolled later to bring that character back to its ratio.
 * The first tests call restoreScrollAnchor and captureScrollAnchor directly; the later ones run
 * the resize steps, which carry a generation number, and the plain ratio scroll. Each test puts
 * the clip view or the coordinator in a starting state, then reads the clip's origin, the returned
 * result or the coordinator's stored anchors. A target top is the line's top minus the ratio times
 * the viewport height, held within the scroll range.
 */
#include <gtest/gtest.h>

#include "editor/scroll/resize_test_support.h"
#include "editor/scroll/scroll_anchors.h"
#include "editor/scroll/scroll_ownership.h"

namespace wrenloft {
namespace {

using testing::ResizeFixture;
using Outcome = AnchorRestoreOutcome;

using AnchorFixture = testing::LaidOutResizeFixture;

// Line 300 starts at y 4,800; at 0.45 of the 400-point viewport the view's top is 4,620.
constexpr int64_t kLine300 = 300 * 23;
constexpr double kLine300Top = 4'620;

// Runs one restore from each starting state. Apart from the case without an anchor, the anchor is
// the same, so only the state decides the outcome. A refused or undone restore has to leave the
// view exactly where it was.
TEST(ScrollAnchorsTest, TheRestoreScrollsOnlyWhenItMayAndKeepsOnlyAWriteThatLanded) {
  enum class Setup { none, noAnchor, emptyText, typingOwnsView, atTarget, nearTarget, snappingScrollView,
                     clipBelowRange, clipFarBelowRange };
  struct Case {
    const char* name;
    Setup setup;
    bool restored;
    Outcome outcome;
    double topAfter;  // negative: the top it had before
  };
  const Case cases[] = {
      {"a plain restore", Setup::none, true, Outcome::acceptedScroll, kLine300Top},
      {"no anchor", Setup::noAnchor, false, Outcome::missingAnchorOrLayout, -1},
      {"an empty text", Setup::emptyText, false, Outcome::missingAnchorOrLayout, -1},
      {"another owner holds the view", Setup::typingOwnsView, false, Outcome::scrollOwnershipDenied, -1},
      {"already there", Setup::atTarget, true, Outcome::alreadyAtTarget, kLine300Top},
      {"0.4 points from the target", Setup::nearTarget, true, Outcome::alreadyAtTarget, -1},
      {"a write that lands 3 points off is undone", Setup::snappingScrollView, false, Outcome::postScrollRejected,
       -1},
      // The document-visible rectangle is then only 370 points high: its height places the line.
      {"a clip below its range, the document-visible rectangle sane", Setup::clipBelowRange, true,
       Outcome::poisonedClipDocumentScroll, 4'800 - 0.45 * 370},
      {"neither rectangle sane", Setup::clipFarBelowRange, false, Outcome::invalidScrollAuthority, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnchorFixture f(c.setup == Setup::emptyText ? 0 : 20'000);
    std::optional<ScrollAnchor> anchor = ScrollAnchor{kLine300, 0, 0.45};
    // Far from the target of 4,620, so a permitted restore has to move the view. Some setups below
    // replace this start with one of their own.
    f.surface.clip.setBoundsOrigin({0, 1'000});
    int writes = 0;
    bool snapped = false;
    switch (c.setup) {
      case Setup::none: break;
      case Setup::noAnchor: anchor.reset(); break;
      // The text is empty but the document stays 1,000 points high, so the refusal comes from the
      // missing text and not from a document without height.
      case Setup::emptyText: f.surface.clip.setDocumentSize({400, 1'000}); break;
      case Setup::typingOwnsView: beginScrollOwnership(f.c(), ScrollOwner::typing, u"test"); break;
      case Setup::atTarget: f.surface.clip.setBoundsOrigin({0, kLine300Top}); break;
      case Setup::nearTarget: f.surface.clip.setBoundsOrigin({0, kLine300Top + 0.4}); break;
      case Setup::snappingScrollView:
        // A scroll view that moves the clip 3 points past where the restore scrolled it.
        f.surface.clip.addBoundsObserver([&](const platform::ClipView& clip) {
          // Only the first write is shifted. The shift moves the clip again from inside its own
          // observer, and the write that undoes the restore must land unshifted for the view to
          // get back to its old origin.
          if (snapped) return;
          snapped = true;
          f.surface.clip.setBoundsOrigin({0, clip.bounds().minY() + 3});
        });
        break;
      // 30 points past the range leaves 400 - 30 = 370 points of document in view. The 500 points
      // of the next setup are more than a whole viewport and leave none, so there the
      // document-visible rectangle is no help either.
      case Setup::clipBelowRange: f.surface.clip.setBoundsOrigin({0, f.maxY() + 30}); break;
      case Setup::clipFarBelowRange: f.surface.clip.setBoundsOrigin({0, f.maxY() + 500}); break;
    }
    // Read after the setup, so a refused restore is compared with the position the setup chose.
    // The counter is added after it too and counts only what the restore writes.
    const platform::Point before = f.surface.clip.bounds().origin;
    const int id = f.surface.clip.addBoundsObserver([&](const platform::ClipView&) { ++writes; });
    const AnchorRestoreResult result = restoreScrollAnchor(f.c(), f.surface, anchor);
    f.surface.clip.removeBoundsObserver(id);
    EXPECT_EQ(result.restored, c.restored);
    EXPECT_EQ(anchorRestoreOutcomeRaw(result.outcome), anchorRestoreOutcomeRaw(c.outcome));
    if (c.topAfter < 0) {
      EXPECT_EQ(f.surface.clip.bounds().origin, before);
    } else {
      EXPECT_DOUBLE_EQ(f.top(), c.topAfter);
    }
    // An unchanged origin would also fit a write followed by its undoing. The count shows that a
    // view 0.4 points off is left alone.
    if (c.setup == Setup::nearTarget) {
      EXPECT_EQ(writes, 0);
    }
  }
}

// Character -5 counts as 0: its line's top 0 less 0.45 * 400 gives -180, which the scroll range
// raises to 0. The far location ends at the other limit of the range.
TEST(ScrollAnchorsTest, AnAnchorOutsideTheTextIsClampedToItsNearestCharacter) {
  AnchorFixture below;
  below.surface.clip.setBoundsOrigin({0, 1'000});
  EXPECT_TRUE(restoreScrollAnchor(below.c(), below.surface, ScrollAnchor{-5, 0, 0.45}).restored);
  EXPECT_EQ(below.top(), 0);
  AnchorFixture f;
  EXPECT_TRUE(restoreScrollAnchor(f.c(), f.surface, ScrollAnchor{1'000'000, 0, 0.45}).restored);
  EXPECT_DOUBLE_EQ(f.top(), f.maxY());  // the last line, clamped to the scroll range
}

// The two lengths lie on either side of the limit, and the ratio tells which way was taken.
// Measured, the first line is at the visible top, and its ratio of 0 is raised to the lower bound
// 0.05; the estimate answers 0.1.
TEST(ScrollAnchorsTest, ATopAnchorIsEstimatedFrom500000UnitsAndMeasuredBelow) {
  for (const size_t length : {499'999u, 500'000u}) {
    SCOPED_TRACE(length);
    ResizeFixture f(length);
    f.surface.layoutManager().ensureLayout(f.surface.clip.documentVisibleRect());
    // Read after the visible part is laid out, so a higher count later can only come from the
    // capture.
    const uint64_t layouts = f.surface.layoutManager().paragraphLayoutCount();
    const std::optional<ScrollAnchor> anchor = captureScrollAnchor(f.c(), f.surface, false, true);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->characterLocation, 0);
    EXPECT_EQ(anchor->viewportRatio, length >= 500'000 ? 0.1 : 0.05);
    if (length >= 500'000) {
      EXPECT_EQ(f.surface.layoutManager().paragraphLayoutCount(), layouts);  // no layout consulted
    }
  }
  ResizeFixture f(500'000);
  f.surface.layoutManager().ensureLayout(f.surface.clip.documentVisibleRect());
  // The last argument permits the estimate. With false, even 500,000 units are measured.
  EXPECT_EQ(captureScrollAnchor(f.c(), f.surface, false, false)->viewportRatio, 0.05);  // measured
}

TEST(ScrollAnchorsTest, ACapturedRatioStaysWithin0_05And0_9AndAViewportOfAtMostOnePointIsNotScaled) {
  struct Case {
    const char* name;
    double offset;  // the caret line's top below the visible top
    double viewport;
    double ratio;
  };
  const Case cases[] = {
      {"half way down", 200, 400, 0.5},
      {"above the visible top", -20, 400, 0.05},
      {"at the bottom", 396, 400, 0.9},
      {"a half-point viewport", 0.3, 0.5, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnchorFixture f;
    f.surface.clip.setBoundsSize({400, c.viewport});
    f.scrollLineTo(300, c.offset);
    // The caret is 4 units into the line. The anchor keeps that location, while its offset is that
    // of the line's top.
    f.surface.select({kLine300 + 4, 0});
    const std::optional<ScrollAnchor> anchor = captureScrollAnchor(f.c(), f.surface, true, true);
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->characterLocation, kLine300 + 4);
    // The offset keeps its measured value, even -20 or 396; only the ratio is bounded.
    EXPECT_NEAR(anchor->offsetFromVisibleTop, c.offset, 1e-9);
    EXPECT_NEAR(anchor->viewportRatio, c.ratio, 1e-9);
  }
  AnchorFixture empty(0);
  EXPECT_FALSE(captureScrollAnchor(empty.c(), empty.surface, true, true));
}

// Both steps replace the two stored anchors and open the hold on the stored scroll restore when
// they succeed. They differ on failure: the layout step still replaces the anchors, the resize
// step leaves them as they were.
TEST(ScrollAnchorsTest, TheLayoutRestoreRefreshesBothAnchorsEvenWhenItFailsTheResizeRestoreOnlyOnSuccess) {
  const ScrollAnchor stale{7, 0, 0.3};
  struct Case {
    bool layoutStep;
    bool fails;
    bool anchorsMove;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, true}, Case{false, true, false},
                        Case{false, false, true}}) {
    SCOPED_TRACE(::testing::Message() << "layout step " << c.layoutStep << ", fails " << c.fails);
    AnchorFixture f;
    f.c().lastKnownCaretAnchor = stale;
    f.c().lastKnownScrollAnchor = stale;
    // As far past the range as the case above in which neither rectangle is sane, so the restore
    // fails.
    if (c.fails) f.surface.clip.setBoundsOrigin({0, f.maxY() + 500});
    // The step runs only if its generation equals the coordinator's, so the number is raised first
    // and the new value passed on.
    const int64_t generation = ++f.c().resizeRestoreGeneration;
    const ScrollAnchor anchor{kLine300, 0, 0.45};
    if (c.layoutStep) {
      performLayoutResizeAnchorRestore(f.c(), f.surface, generation, anchor, u"test", true, 0);
    } else {
      performResizeAnchorRestore(f.c(), f.surface, generation, anchor, u"test", 0);
    }
    EXPECT_EQ(f.c().lastKnownCaretAnchor != stale, c.anchorsMove);
    EXPECT_EQ(f.c().lastKnownScrollAnchor != stale, c.anchorsMove);
    EXPECT_EQ(f.c().suppressStoredScrollRestoreUntil > f.now(), !c.fails);
    EXPECT_EQ(f.c().explicitScrollOwner, ScrollOwner::none);  // claimed for the step only
  }
}

// The second increment makes the saved generation an old one, as a newer resize would. Both steps
// must then return before they scroll, store an anchor or report an event.
TEST(ScrollAnchorsTest, AStaleRestoreStepDoesNothing) {
  AnchorFixture f;
  f.surface.clip.setBoundsOrigin({0, 1'000});
  const int64_t generation = ++f.c().resizeRestoreGeneration;
  ++f.c().resizeRestoreGeneration;
  performResizeAnchorRestore(f.c(), f.surface, generation, ScrollAnchor{kLine300, 0, 0.45}, u"test", 0);
  performLayoutResizeAnchorRestore(f.c(), f.surface, generation, ScrollAnchor{kLine300, 0, 0.45}, u"test", true, 0);
  EXPECT_EQ(f.top(), 1'000);
  EXPECT_FALSE(f.c().lastKnownCaretAnchor);
  EXPECT_TRUE(f.resizeEvents.empty());
}

// The ratio is bounded before the top is worked out: 0.95 becomes 0.9 and gives 4,800 - 360 =
// 4,440, 0 becomes 0.05 and gives 4,780, and 0.45 passes unchanged to 4,620.
TEST(ScrollAnchorsTest, TheRatioScrollKeepsTheRatioWithin0_05And0_9) {
  for (const auto& [ratio, expected] : {std::pair{0.95, 0.9}, std::pair{0.0, 0.05}, std::pair{0.45, 0.45}}) {
    AnchorFixture f;
    scrollCharacterToViewportRatio(kLine300, f.surface, &f.c(), ScrollOwner::resize, ratio, u"test");
    EXPECT_DOUBLE_EQ(f.top(), 4'800 - 400 * expected);
  }
}

}  // namespace
}  // namespace wrenloft
