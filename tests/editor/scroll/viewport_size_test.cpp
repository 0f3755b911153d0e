/*
 * Checks how a change of the clip view's size becomes one delayed call of the resize restore
 * handler. Detection compares the new size with the last accepted one, stores it if it differs
 * enough and schedules the call unless launch owns the view. The call comes after a settle delay
 * on the manual queue, where a launch claim or a closed editor still stops it. The last test
 * covers the live progress values, which are held back under the same launch ownership.
 */
#include <gtest/gtest.h>

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/resize_test_support.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/viewport_size.h"

namespace wrenloft {
namespace {

using testing::ResizeFixture;
using Range = platform::Range16;

// Size detection with the handler call times recorded; the last accepted size is 400 x 400.
struct SizeFixture : ResizeFixture {
  SizeFixture() {
    c().viewportResizeRestoreHandler = [this](std::u16string) { handlerCalls.push_back(now()); };
    c().lastObservedViewportSize = {400, 400};
  }
  // Makes one observation: the clip takes the new size first, then detection reads it from there.
  void resizeTo(double width, double height) {
    surface.clip.setBoundsSize({width, height});
    handleViewportSizeChangeIfNeeded(c(), surface.clip);
  }
  std::vector<platform::Seconds> handlerCalls;
};

// The difference must exceed 2 points in width or height. An ignored size must not be stored: in
// the drift case 401 and 402 leave 400 in place, so 403 is 3 points away. Stored each time, the
// steps would stay at 1 point and never count.
TEST(ViewportSizeTest, OnlyAChangeOfMoreThanTwoPointsSinceTheLastAcceptedSizeCounts) {
  struct Case {
    const char* name;
    std::vector<platform::Size> sizes;
    size_t calls;
  };
  const Case cases[] = {
      {"exactly 2.0 points wider", {{402, 400}}, 0},
      {"2.01 points wider", {{402.01, 400}}, 1},
      {"2.5 points lower only", {{400, 397.5}}, 1},
      {"three 1-point drifts: the third is 3 from the stored size", {{401, 400}, {402, 400}, {403, 400}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SizeFixture f;
    for (const platform::Size& size : c.sizes) f.resizeTo(size.width, size.height);
    f.queue.advance(1);
    EXPECT_EQ(f.handlerCalls.size(), c.calls);
  }
}

TEST(ViewportSizeTest, TheFirstObservationOnlyStoresTheSize) {
  SizeFixture f;
  // A size of 0 by 0 stands for no observation yet, so the jump to 900 by 700 is not taken for a
  // resize.
  f.c().lastObservedViewportSize = {0, 0};
  f.resizeTo(900, 700);
  f.queue.advance(1);
  EXPECT_TRUE(f.handlerCalls.empty());
  EXPECT_EQ(f.c().lastObservedViewportSize, (platform::Size{900, 700}));
}

TEST(ViewportSizeTest, ABurstOfChangesCallsTheHandlerOnce0_14SecondsAfterTheLast) {
  SizeFixture f;
  for (int i = 1; i <= 10; ++i) {
    f.resizeTo(400 + 3 * i, 400);
    f.queue.advance(0.01);
  }
  // The loop moves the clock 0.01 s after each change, so the last change lies that much before
  // now. Each step is 3 points wider and counts by itself, yet the ten of them lead to one call.
  const platform::Seconds last = f.now() - 0.01;
  f.queue.advance(1);
  ASSERT_EQ(f.handlerCalls.size(), 1u);
  EXPECT_NEAR(f.handlerCalls[0], last + kViewportResizeSettleDelay, 1e-9);
}

TEST(ViewportSizeTest, AChangeWhileTheLaunchOwnsTheViewSchedulesNothingEvenAfterTheLaunch) {
  SizeFixture f;
  configureLaunchRestore(f.c(), u"selection", Range{100, 0}, 0);
  f.resizeTo(500, 400);
  // The size is stored although nothing is scheduled, so the launch leaves no difference behind
  // that could count as a resize later.
  EXPECT_EQ(f.c().lastObservedViewportSize, (platform::Size{500, 400}));
  f.queue.advance(20);  // the launch restore expires
  const ClipViewScrollGeometry geometry(f.surface.clip);
  releaseLaunchScrollOwnershipOnSaneGeometry(f.c(), &geometry, u"test");
  // Without this check the empty call list could merely mean that launch still holds the view.
  ASSERT_FALSE(f.c().launchOwnsScroll(f.now()));
  f.queue.advance(1);
  EXPECT_TRUE(f.handlerCalls.empty());
}

// The resize was scheduled while nobody held the view, so ownership has to be looked at again when
// the delay ends.
TEST(ViewportSizeTest, TheLaunchClaimingTheViewBeforeTheResizeSettlesStopsTheHandler) {
  SizeFixture f;
  f.resizeTo(500, 400);
  beginScrollOwnership(f.c(), ScrollOwner::launch, u"test");
  f.queue.advance(1);
  EXPECT_TRUE(f.handlerCalls.empty());
}

TEST(ViewportSizeTest, AnEditorClosedBeforeTheResizeSettlesIsNotCalled) {
  SizeFixture f;
  f.resizeTo(500, 400);
  f.c().attach(nullptr);
  f.queue.advance(1);
  EXPECT_TRUE(f.handlerCalls.empty());
}

TEST(ViewportSizeTest, LiveProgressIsClampedAndHeldBackWhileTheLaunchOwnsTheView) {
  ResizeFixture f;
  for (const double p : {-0.2, 1.4, 0.37}) publishLiveViewportProgress(f.c(), u"test", p);
  EXPECT_EQ(f.progress, (std::vector<double>{0, 1, 0.37}));

  f.progress.clear();
  beginScrollOwnership(f.c(), ScrollOwner::launch, u"test");
  publishLiveViewportProgress(f.c(), u"test", 0.5);
  // Releases the explicit claim, so the second attempt is held back by the configured launch
  // restore alone.
  endScrollOwnership(f.c(), ScrollOwner::launch, u"test");
  configureLaunchRestore(f.c(), u"selection", Range{100, 0}, 0);
  publishLiveViewportProgress(f.c(), u"test", 0.5);
  EXPECT_TRUE(f.progress.empty());
}

}  // namespace
}  // namespace wrenloft
