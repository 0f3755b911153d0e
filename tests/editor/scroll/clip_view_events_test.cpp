/*
 * Moves and resizes the clip view by hand and checks how the observing coordinator responds.
 * Launch and restore state can silence a change; a scroll that is heard publishes a fraction and
 * can also report telemetry and ask for style work, while a change of size can reach the resize
 * handler. A long text holds its fraction back until scrolling pauses. Delayed effects run on the
 * fixture's queue, so its clock must be advanced before they can be seen.
 */
#include <gtest/gtest.h>

#include "editor/scroll/clip_view_events.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/resize_test_support.h"
#include "editor/scroll/scroll_fraction.h"
#include "editor/scroll/scroll_ownership.h"

namespace wrenloft {
namespace {

using testing::ResizeFixture;

// The coordinator observing its clip view, as every make and update pass leaves it.
struct EventsFixture : ResizeFixture {
  explicit EventsFixture(size_t length = 20'000) : ResizeFixture(length) {
    observeClipViewBounds(c(), surface);
    queue.advance(1);  // the clock well past the last visible-area refresh
  }
  // A document 1,200 points tall in the 400-point viewport: 800 points of scroll range.
  void makeDocument1200High() { surface.clip.setDocumentSize({400, 1'200}); }
  std::vector<double> publishedValues() const {
    std::vector<double> values;
    for (const auto& entry : published) values.push_back(entry.second);
    return values;
  }
};

TEST(ClipViewEventsTest, TheFractionReadsZeroNearTheTopAndTheShareOfTheRangeBelowIt) {
  EventsFixture f;
  f.makeDocument1200High();
  // With 800 points of range, 79.9 is a share just under 0.1 and is published as 0, while 80 gives
  // 80 / 800 = 0.1 and 400 gives 0.5.
  f.surface.clip.setBoundsOrigin({0, 79.9});
  f.surface.clip.setBoundsOrigin({0, 80});
  f.surface.clip.setBoundsOrigin({0, 400});
  EXPECT_EQ(f.publishedValues(), (std::vector<double>{0, 0.1, 0.5}));
  EXPECT_EQ(f.progress, (std::vector<double>{0, 0.1, 0.5}));
  ASSERT_EQ(f.telemetry.size(), 3u);  // a small text reports every step
  EXPECT_TRUE(f.c().lastKnownScrollAnchor);
  EXPECT_EQ(f.c().lastKnownScrollAnchor->viewportRatio, kScrollTopAnchorRatio);
  EXPECT_EQ(f.styling->ambientRefreshes, 3);
}

TEST(ClipViewEventsTest, ATextShorterThanTheViewPublishesZeroAndNothingElse) {
  EventsFixture f;
  f.surface.clip.setDocumentSize({400, 300});
  f.surface.clip.setBoundsOrigin({0, 40});
  EXPECT_EQ(f.publishedValues(), (std::vector<double>{0}));
  EXPECT_TRUE(f.telemetry.empty());
  EXPECT_TRUE(f.progress.empty());
}

TEST(ClipViewEventsTest, ScrollsBeforeTheStoredPositionIsRestoredOrCausedByItAreNotHeard) {
  EventsFixture f;
  f.c().hasRestoredScrollPosition = false;
  f.surface.clip.setBoundsSize({500, 400});  // not even taken as a resize
  f.surface.clip.setBoundsOrigin({0, 1'000});
  EXPECT_EQ(f.c().lastObservedViewportSize, (platform::Size{400, 400}));

  f.c().hasRestoredScrollPosition = true;
  applyStoredScrollFraction(f.c(), f.surface, ScrollOwner::idle, u"test", 0.5);
  EXPECT_TRUE(f.published.empty());
  EXPECT_TRUE(f.telemetry.empty());
  // The restore's own scroll stays muted until this turn has run; without it the next origin
  // change could still be taken as part of the restore.
  f.queue.runOneTurn();
  f.surface.clip.setBoundsOrigin({0, 2'000});
  EXPECT_EQ(f.published.size(), 1u);
}

TEST(ClipViewEventsTest, TheFirstScrollAfterTheLaunchPublishesNothingAndAsksALongTextForFeedback) {
  for (const size_t length : {20'000u, 300'000u}) {
    SCOPED_TRACE(length);
    EventsFixture f(length);
    f.c().launchRestoreCompleted = true;
    // Together the two flags describe a launch that has completed but still awaits sane geometry.
    // The first scroll clears this one and is swallowed, so only the second reaches telemetry.
    f.c().postLaunchRequiresSaneGeometryPass = true;
    f.surface.clip.setBoundsOrigin({0, 1'000});
    EXPECT_FALSE(f.c().postLaunchRequiresSaneGeometryPass);
    EXPECT_TRUE(f.published.empty());
    EXPECT_TRUE(f.telemetry.empty());
    EXPECT_EQ(f.styling->feedback, length >= 200'000 ? std::vector<std::u16string>{u"postLaunchScroll"}
                                                     : std::vector<std::u16string>{});
    f.surface.clip.setBoundsOrigin({0, 2'000});
    EXPECT_EQ(f.telemetry.size(), 1u);  // the next one is heard
  }
}

TEST(ClipViewEventsTest, ALongTextPublishesItsFractionOnce0_22SecondsAfterTheLastScroll) {
  EventsFixture f(300'000);
  const platform::Seconds start = f.now();
  // The scrolls land at start + 0, 0.05, 0.1, 0.15 and 0.2, closer together than the publish
  // delay, so each one postpones the publish. Telemetry and feedback are not held back and count
  // all five.
  for (int i = 1; i <= 5; ++i) {
    f.surface.clip.setBoundsOrigin({0, 1'000.0 * i});
    f.queue.advance(0.05);
  }
  EXPECT_TRUE(f.published.empty());
  EXPECT_EQ(f.telemetry.size(), 5u);
  EXPECT_EQ(f.styling->feedback.size(), 5u);
  f.queue.advance(1);
  ASSERT_EQ(f.published.size(), 1u);
  EXPECT_NEAR(f.published[0].first, start + 0.2 + kScrollFractionPublishDelay, 1e-9);
}

TEST(ClipViewEventsTest, TheImmediateVisibleRefreshRunsAtMostEvery0_12Seconds) {
  EventsFixture f;
  int handlerRuns = 0;
  f.c().styleHandler = [&](std::optional<platform::Range16> range, LatencyStylePassScope scope) {
    EXPECT_FALSE(range);
    EXPECT_EQ(scope, LatencyStylePassScope::visible);
    ++handlerRuns;
  };
  scheduleVisibleViewportStyleRefresh(f.c(), f.surface, true, 0.12);
  EXPECT_EQ(handlerRuns, 0);  // on the next turn
  f.queue.runOneTurn();
  EXPECT_EQ(handlerRuns, 1);
  f.queue.advance(0.05);
  // Only 0.05 s have passed since the handler ran, less than the 0.12 s interval, so it is not
  // called again. The one recorded pass carries the full 0.12 s, not the 0.07 s that remain.
  scheduleVisibleViewportStyleRefresh(f.c(), f.surface, true, 0.12);
  f.queue.runUntilIdle();
  EXPECT_EQ(handlerRuns, 1);
  ASSERT_EQ(f.styling->passes.size(), 1u);
  EXPECT_EQ(f.styling->passes[0].scope, LatencyStylePassScope::visible);
  EXPECT_EQ(f.styling->passes[0].delay, 0.12);
}

TEST(ClipViewEventsTest, AClosedEditorsClipViewScrollsUnheard) {
  EventsFixture f;
  f.c().attach(nullptr);
  f.surface.clip.setBoundsOrigin({0, 1'000});
  EXPECT_EQ(f.c().trackedClipView, nullptr);
  // The clip view outlives the coordinator here, so a scroll after the reset must not reach the
  // destroyed object.
  f.coordinator.reset();
  f.surface.clip.setBoundsOrigin({0, 2'000});
  EXPECT_TRUE(f.published.empty());
  EXPECT_TRUE(f.telemetry.empty());
}

TEST(ClipViewEventsTest, AScrollViewShownAfterItWasObservedTakesItsFirstSizeAsNoResize) {
  // The plain fixture is used because the view has to be hidden before observation starts. With no
  // earlier shown size to compare, 900 by 700 becomes the baseline and only the step to 600 by 700
  // is a resize.
  ResizeFixture f;
  f.surface.scrollViewShown = false;
  int handlerCalls = 0;
  f.c().viewportResizeRestoreHandler = [&](std::u16string) { ++handlerCalls; };
  observeClipViewBounds(f.c(), f.surface);
  f.surface.scrollViewShown = true;
  f.surface.clip.setBoundsSize({900, 700});
  f.queue.advance(1);
  EXPECT_EQ(handlerCalls, 0);
  f.surface.clip.setBoundsSize({600, 700});
  f.queue.advance(1);
  EXPECT_EQ(handlerCalls, 1);
}

}  // namespace
}  // namespace wrenloft
