// The window's cover, opacity and background follow readiness, zen mode, full screen,
// transparency and opacity; window events reapply the rules on a fixed schedule.

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/testing/manual_queue.h"
#include "platform/ui/testing/fake_window_facade.h"
#include "platform/ui/theme_colors.h"
#include "ui/window_title_hider.h"

namespace wrenloft {
namespace {

using platform::FakeWindowFacade;
using platform::WindowEvents;

// Checks the window's appearance rules at two levels: first as a plain calculation from inputs to
// a look, then through a hider that drives a fake window. The hider is given inputs and a window,
// and reapplies the look when inputs change or the window reports an event. Time passes only when
// a test advances the manual queue, so each delayed run can be pinned to its moment. Applications
// of the look are counted through the opacity, which is set once per application.
TEST(WindowLookTest, CoverOpacityOpaqueAndBackgroundFollowTheInputs) {
  const platform::Color paper = platform::editorPaperColor(false);
  // The two opaque looks differ only in the cover. Translucent cases expect no background at all,
  // which is why their last field is nullopt rather than a clear colour.
  const WindowLook covered{true, 1.0, true, paper};
  const WindowLook solid{false, 1.0, true, paper};
  struct Case {
    const char* name;
    bool ready, zen, fullScreen, transparency;
    double opacity;
    WindowLook expected;
  };
  const Case cases[] = {
      {"not ready, translucent settings: covered and opaque", false, false, false, true, 0.88, covered},
      {"not ready even when solid: covered", false, true, true, false, 1.0, covered},
      {"ready and translucent", true, false, false, true, 0.88, {false, 0.88, false, std::nullopt}},
      {"opacity 0.998 is still translucent", true, false, false, true, 0.998, {false, 0.998, false, std::nullopt}},
      {"opacity 0.999 is solid", true, false, false, true, 0.999, solid},
      {"zen mode makes it solid", true, true, false, true, 0.88, solid},
      {"full screen makes it solid", true, false, true, true, 0.88, solid},
      {"transparency off makes it solid", true, false, false, false, 0.88, solid},
  };
  for (const auto& c : cases) {
    WindowTitleInputs inputs{u"Doc", c.transparency, c.opacity, c.zen, c.ready};
    EXPECT_EQ(windowLook(inputs, c.fullScreen, false), c.expected) << c.name;
  }
  EXPECT_EQ(windowLook({u"", false, 1, false, true}, false, true).background, platform::editorPaperColor(true))
      << "the dark paper in the dark appearance";
}

// Counts how often the look was applied (each application sets the opacity once).
class CountingWindow : public FakeWindowFacade {
 public:
  void setWindowOpacity(double value) override {
    ++applications;
    FakeWindowFacade::setWindowOpacity(value);
  }
  int applications = 0;
};

struct HiderFixture {
  HiderFixture() {
    // The inputs arrive before the window does, so attaching already has a title and a not-ready
    // state to apply.
    hider->update({u"Chapter One", true, 0.9, false, false});
    hider->observeWindow(window);
  }
  // Declared ahead of the hider, which is constructed from it; members are built in this order and
  // destroyed in reverse, so the queue outlives its user.
  platform::ManualQueue queue;
  std::shared_ptr<CountingWindow> window = std::make_shared<CountingWindow>();
  std::shared_ptr<WindowTitleHider> hider = std::make_shared<WindowTitleHider>(queue);
};

TEST(WindowTitleHiderTest, AppliesTitleAndCoverOnAttachAndLiftsTheCoverWhenReady) {
  HiderFixture f;
  EXPECT_EQ(f.window->title(), u"Chapter One");
  EXPECT_TRUE(f.window->coverShown);
  EXPECT_EQ(f.window->opacity, 1.0) << "a covered window is not translucent";

  f.hider->update({u"Chapter One", true, 0.9, false, true});
  EXPECT_FALSE(f.window->coverShown);
  EXPECT_EQ(f.window->opacity, 0.9);
  EXPECT_FALSE(f.window->opaque);
  EXPECT_TRUE(f.window->contentOpaque);

  // The sixth input, left out elsewhere, is the one that makes the content stop being opaque.
  f.hider->update({u"Chapter One", true, 0.9, false, true, true});
  EXPECT_FALSE(f.window->contentOpaque) << "a background image may let the desktop through";
}

TEST(WindowTitleHiderTest, AResizeReappliesAtOnceNextTurnAndAfterThreeDelaysAnInputChangeOnce) {
  HiderFixture f;
  f.hider->update({u"Chapter One", true, 0.9, false, true});
  f.queue.runUntilIdle();

  // Reset after the queue has drained, so runs left over from attaching and updating are not
  // counted as the resize's.
  f.window->applications = 0;
  f.window->send(&WindowEvents::resized);
  EXPECT_EQ(f.window->applications, 1) << "at once";
  f.queue.runOneTurn();
  EXPECT_EQ(f.window->applications, 2) << "next turn";
  // Each delay is bracketed by a time before it and a time at it: the total goes from 2 to 3 at
  // 0.15 s, to 4 by 0.6 s and to 5 at 1.2 s, then stays.
  const struct {
    double at;
    int total;
  } steps[] = {{0.1, 2}, {0.15, 3}, {0.6, 4}, {1.19, 4}, {1.2, 5}, {5.0, 5}};
  double now = 0;
  for (const auto& step : steps) {
    // The queue moves by a difference, not to a time: from 0.15 to 0.6 it advances 0.45.
    f.queue.advance(step.at - now);
    now = step.at;
    EXPECT_EQ(f.window->applications, step.total) << "at " << step.at << " s";
  }
  EXPECT_EQ(f.window->opacity, 0.9) << "the same result every time while the inputs stay";

  f.window->applications = 0;
  f.hider->update({u"Chapter One", true, 0.8, false, true});
  f.queue.advance(5.0);
  EXPECT_EQ(f.window->applications, 1) << "an input change applies once, without delayed runs";
}

TEST(WindowTitleHiderTest, TheFailSafeLiftsTheCoverAfterNineSecondsAndAGoneHiderDoesNothing) {
  HiderFixture f;
  // 8.9 and then 0.2 more make 9.1 seconds, one reading on each side of the limit. The fixture's
  // inputs stay not ready throughout, so only the time can lift the cover.
  f.queue.advance(8.9);
  EXPECT_TRUE(f.window->coverShown);
  f.queue.advance(0.2);
  EXPECT_FALSE(f.window->coverShown) << "never left covered";

  HiderFixture gone;
  gone.window->send(&WindowEvents::resized);
  // Drops the fixture's reference while the resize's later runs are still queued. Ten seconds then
  // pass both those delays and the nine-second limit.
  gone.hider.reset();
  gone.window->applications = 0;
  gone.queue.advance(10);
  EXPECT_EQ(gone.window->applications, 0);
}

TEST(WindowTitleHiderTest, EnteringFullScreenMakesATranslucentWindowSolid) {
  HiderFixture f;
  f.hider->update({u"Chapter One", true, 0.9, false, true});
  // The flag is set before the event because the look is worked out while the event is being sent;
  // the checks follow with no turn of the queue.
  f.window->fullScreen = true;
  f.window->send(&WindowEvents::enteredFullScreen);
  EXPECT_EQ(f.window->opacity, 1.0);
  EXPECT_TRUE(f.window->opaque);
  f.window->fullScreen = false;
  f.window->send(&WindowEvents::exitedFullScreen);
  EXPECT_EQ(f.window->opacity, 0.9);
}

}  // namespace
}  // namespace wrenloft
