/*
 * Checks both directions of the scroll fraction: a stored fraction applied to the view, and the
 * view's fraction published to the editor's callback. A restore request is only queued and takes
 * effect on a later turn of the manual queue, where it can be used up, skipped or left for a later
 * update. Publishing is delayed too, so a burst of moves ends in one value. The tests advance the
 * clock by hand and read the clip's origin, the coordinator's flag and the list of published
 * values.
 */
#include <gtest/gtest.h>

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_fraction.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_test_support.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Owner = WrenloftTextEditor::ScrollOwner;
using Range = platform::Range16;

// A shown window scrolled to 1,000, with each published fraction kept beside its time. 20,000
// units make 870 lines of 16 points, 13,920 in all, so the lowest top is 13,520 in a 400-point
// viewport.
struct FractionFixture : ScrollFixture {
  FractionFixture() : ScrollFixture(testing::linesOfProse(20'000)) {
    value.onScrollFractionChange = [this](double f) { published.push_back({now(), f}); };
    // The base constructor handed the value over before it had this callback, so it is handed over
    // again.
    c().adoptEditorValue(value);
    showWindow();
    surface.clip.scrollToPoint({0, 1'000});
  }
  double maxY() const { return surface.clip.documentSize().height - surface.clip.bounds().height(); }
  std::vector<std::pair<platform::Seconds, double>> published;
};

// One request is made per editor, and its one turn uses it up whether or not the view moved. Only
// the first two cases scroll; in the others something else has placed the view or there is nothing
// to scroll.
TEST(ScrollFractionTest, TheStoredFractionIsAppliedOnceOnTheNextTurnUnlessSomethingPlacedTheView) {
  enum class Before { nothing, launchSelection, pendingSelectionApplied, resizeOwner, shortDocument };
  struct Case {
    const char* name;
    double fraction;
    Before before;
    std::optional<double> top;  // none: the view stays at 1,000
  };
  const Case cases[] = {
      {"a tiny fraction is the top", 0.00005, Before::nothing, 0.0},
      {"beyond 1 is the bottom", 1.7, Before::nothing, -1.0},
      {"a saved selection at launch", 0.5, Before::launchSelection, std::nullopt},
      {"a pending selection applied", 0.5, Before::pendingSelectionApplied, std::nullopt},
      {"a resize owns the view", 0.5, Before::resizeOwner, std::nullopt},
      {"a document no taller than the view", 0.5, Before::shortDocument, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FractionFixture f;
    switch (c.before) {
      case Before::nothing: break;
      case Before::launchSelection: configureLaunchRestore(f.c(), u"selection", Range{5, 0}, c.fraction); break;
      case Before::pendingSelectionApplied: f.c().hasRestoredScrollPosition = true; break;
      case Before::resizeOwner: beginScrollOwnership(f.c(), Owner::resize, u"test"); break;
      case Before::shortDocument: f.surface.clip.setDocumentSize({400, 300}); break;
    }
    const double topBefore = f.surface.clip.bounds().minY();
    restoreScrollPositionIfNeeded(f.c(), f.surface, c.fraction);
    EXPECT_EQ(f.surface.clip.bounds().minY(), topBefore);  // never inside the update
    f.queue.runOneTurn();
    // A top of -1 stands for the bottom. The tiny fraction must give exactly 0, although 0.00005 *
    // 13,520 would be about 0.68.
    const double expected = !c.top ? topBefore : *c.top < 0 ? f.maxY() : *c.top;
    EXPECT_EQ(f.surface.clip.bounds().minY(), expected);
    EXPECT_TRUE(f.c().hasRestoredScrollPosition);
    // Used up: a later request, even with room to scroll, changes nothing.
    f.fitDocumentToLayout();
    // Lifts what blocked two of the cases, the resize owner and the short document, so that the
    // next request could scroll if the first had not been used up. Where resize holds nothing,
    // this release has no effect.
    endScrollOwnership(f.c(), Owner::resize, u"test");
    const double settled = f.surface.clip.bounds().minY();
    restoreScrollPositionIfNeeded(f.c(), f.surface, 0.9);
    f.queue.advance(5);
    EXPECT_EQ(f.surface.clip.bounds().minY(), settled);
    EXPECT_TRUE(f.published.empty());
  }
}

// Unlike the cases above, a hold does not use the request up: the flag stays false, and the same
// request made after 0.6 s scrolls to 0.5 * 13,520 = 6,760.
TEST(ScrollFractionTest, AnOpenHoldLeavesTheRestoreToALaterUpdate) {
  FractionFixture f;
  f.c().suppressStoredScrollRestoreUntil = 0.6;
  restoreScrollPositionIfNeeded(f.c(), f.surface, 0.5);
  f.queue.runOneTurn();
  EXPECT_FALSE(f.c().hasRestoredScrollPosition);
  EXPECT_EQ(f.surface.clip.bounds().minY(), 1'000);
  f.queue.advance(0.7);
  restoreScrollPositionIfNeeded(f.c(), f.surface, 0.5);
  f.queue.runOneTurn();
  EXPECT_DOUBLE_EQ(f.surface.clip.bounds().minY(), 0.5 * f.maxY());
}

TEST(ScrollFractionTest, PublishingWaitsForTheBurstToEndAndFiltersSmallMoves) {
  {
    FractionFixture f;
    f.c().lastPublishedScrollFraction = 0.400;
    scheduleScrollFractionPublish(f.c(), 0.405);
    f.queue.advance(1);
    EXPECT_TRUE(f.published.empty());
    // The distance is taken from the last published 0.400, not from the dropped 0.405: 0.411 is
    // 0.011 away and goes out, while 0.005 was too little.
    scheduleScrollFractionPublish(f.c(), 0.411);
    f.queue.advance(0.2);
    EXPECT_TRUE(f.published.empty());
    f.queue.advance(0.05);
    ASSERT_EQ(f.published.size(), 1u);
    EXPECT_DOUBLE_EQ(f.published[0].second, 0.411);
  }
  {
    // Each burst that reaches the top ends by publishing 0, also when 0 was published last.
    FractionFixture f;
    for (int burst = 0; burst < 2; ++burst) {
      scheduleScrollFractionPublish(f.c(), 0.3);
      scheduleScrollFractionPublish(f.c(), 0.0);
      f.queue.advance(0.5);
    }
    ASSERT_EQ(f.published.size(), 2u);
    EXPECT_EQ(f.published[0].second, 0);
    EXPECT_EQ(f.published[1].second, 0);
  }
  {
    FractionFixture f;
    for (int i = 1; i <= 5; ++i) {
      scheduleScrollFractionPublish(f.c(), 0.1 * i);
      // The calls come at 0, 0.1, 0.2, 0.3 and 0.4 s, closer together than the 0.22 s delay, so
      // each one restarts the wait. Only the last value, 0.5, goes out, at 0.62 s.
      if (i < 5) f.queue.advance(0.1);
    }
    f.queue.advance(1);
    ASSERT_EQ(f.published.size(), 1u);
    EXPECT_NEAR(f.published[0].first, 0.4 + 0.22, 1e-9);
    EXPECT_DOUBLE_EQ(f.published[0].second, 0.5);
  }
  {
    // Nothing reaches the store while the launch holds the view.
    FractionFixture f;
    configureLaunchRestore(f.c(), u"selection", Range{5, 0}, 0.5);
    scheduleScrollFractionPublish(f.c(), 0.7);
    f.queue.advance(1);
    EXPECT_TRUE(f.published.empty());
  }
}

}  // namespace
}  // namespace wrenloft
