/*
 * Checks which passes handleViewportResizeRestore schedules after a resize. In a key window it
 * queues anchor passes wherever the caret is; in an unfocused editor it queues centering passes,
 * and only if the caret is on or close to the screen. Scheduling raises the generation, which
 * makes passes queued under an older one idle. The tests tell the passes apart by the event lines
 * they record, timed from the moment of the call.
 */
#include <gtest/gtest.h>

#include "editor/diagnostic_text.h"
#include "editor/scroll/resize_restore.h"
#include "editor/scroll/resize_test_support.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/visible_characters.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Range = platform::Range16;

// The view on line 300 (location 6,900) of a laid-out text of 20,000 units.
struct HandlerFixture : testing::LaidOutResizeFixture {
  HandlerFixture() {
    scrollLineTo(300, 0);
    surface.focused = false;
    surface.keyWindow = false;
  }
  Range visible() {
    SurfaceVisibleTextView view(surface);
    return *rangeFromDescription(visibleCharacterRange(c(), view, false).rangeDescription);
  }
  // Calls the handler with the caret at `caret` and runs the passes it schedules.
  int64_t resizeWithCaretAt(int64_t caret) {
    surface.select({caret, 0});
    start = now();
    handleViewportResizeRestore(c(), surface, u"test", u"test");
    return c().resizeRestoreGeneration;
  }
  // Runs the queue for a second, past the last pass at 0.65. Recorded events are not cleared, so
  // after two resizes on one fixture the passes of both would be listed.
  std::vector<platform::Seconds> passDelays(std::u16string_view prefix) {
    queue.advance(1);
    std::vector<platform::Seconds> delays;
    for (const platform::Seconds t : eventTimes(prefix)) delays.push_back(t - start);
    return delays;
  }
  platform::Seconds start = 0;
};

const std::vector<platform::Seconds> kFourPasses{0, 0.12, 0.28, 0.65};
constexpr std::u16string_view kAnchorPass = u"[user-resize] performResizeAnchorRestore";
constexpr std::u16string_view kCenteringPass = u"[user-resize] centering";

void expectDelays(const std::vector<platform::Seconds>& delays) {
  // Leaves the helper on a mismatch, so the loop can't index past the expected times.
  ASSERT_EQ(delays.size(), kFourPasses.size());
  for (size_t i = 0; i < delays.size(); ++i) EXPECT_NEAR(delays[i], kFourPasses[i], 1e-9);
}

TEST(ResizeRestoreTest, AKeyWindowGetsFourAnchorPassesUnderOneNewGenerationWhereverTheCaretIs) {
  HandlerFixture f;
  f.surface.keyWindow = true;
  const int64_t before = f.c().resizeRestoreGeneration;
  const int64_t caret = 100 * 23;  // far above the view
  EXPECT_EQ(f.resizeWithCaretAt(caret), before + 1);
  expectDelays(f.passDelays(kAnchorPass));
  EXPECT_EQ(f.eventCount(u"centering"), 0);
  // The view started at 4,800 points, so it has moved up to 1,600 - 180 = 1,420.
  EXPECT_EQ(f.top(), 1'600 - 0.45 * 400);  // the caret's line at 45 %
}

TEST(ResizeRestoreTest, AnUnfocusedEditorWithTheCaretInViewGetsFourCenteringPasses) {
  HandlerFixture f;
  const int64_t before = f.c().resizeRestoreGeneration;
  EXPECT_EQ(f.resizeWithCaretAt(310 * 23), before + 1);
  expectDelays(f.passDelays(kCenteringPass));
  EXPECT_EQ(f.eventCount(u"performResizeAnchorRestore"), 0);
}

TEST(ResizeRestoreTest, TheCaretCountsAsOnScreenUpTo24UnitsOutsideTheVisibleCharacters) {
  struct Case {
    const char* name;
    int64_t fromEnd;
    bool scheduled;
  };
  for (const Case& c : {Case{"24 past the end", 24, true}, Case{"25 past the end", 25, false}}) {
    SCOPED_TRACE(c.name);
    HandlerFixture f;
    const int64_t before = f.c().resizeRestoreGeneration;
    EXPECT_EQ(f.resizeWithCaretAt(f.visible().end() + c.fromEnd), before + (c.scheduled ? 1 : 0));
    EXPECT_EQ(f.passDelays(kCenteringPass).size(), c.scheduled ? 4u : 0u);
  }
  // At the start of the text the allowance of 24 units would reach below location 0; a caret at 0
  // still has to count as on screen.
  HandlerFixture top;
  top.scrollLineTo(0, 0);
  top.surface.select({0, 0});
  EXPECT_EQ(top.resizeWithCaretAt(0), 1);
}

// The first resize's pass at 0 runs before the second resize at 0.1. Its passes at 0.12, 0.28 and
// 0.65 come due under an outdated generation and record nothing, which leaves one pass against
// four.
TEST(ResizeRestoreTest, ALaterResizeLeavesThePendingPassesOfTheEarlierOneIdle) {
  HandlerFixture f;
  f.surface.keyWindow = true;
  const int64_t first = f.resizeWithCaretAt(310 * 23);
  f.queue.advance(0.1);  // the first pass has run
  const int64_t second = f.resizeWithCaretAt(310 * 23);
  EXPECT_EQ(second, first + 1);
  f.queue.advance(1);
  int firstPasses = 0;
  int secondPasses = 0;
  for (const auto& [t, line] : f.resizeEvents) {
    if (!line.starts_with(kAnchorPass)) continue;
    // The trailing space keeps a generation from matching a longer number with the same first
    // digits, such as 1 and 10.
    firstPasses += line.find(u"generation=" + editor::decimalText(first) + u" ") != std::u16string::npos;
    secondPasses += line.find(u"generation=" + editor::decimalText(second) + u" ") != std::u16string::npos;
  }
  EXPECT_EQ(firstPasses, 1);
  EXPECT_EQ(secondPasses, 4);
}

TEST(ResizeRestoreTest, NothingIsScheduledForAnEmptyTextOrWhileAnotherOwnerHoldsTheView) {
  testing::LaidOutResizeFixture empty(0);
  handleViewportResizeRestore(empty.c(), empty.surface, u"test", u"test");
  EXPECT_EQ(empty.c().resizeRestoreGeneration, 0);

  HandlerFixture f;
  // A key window would get its passes wherever the caret is, so a generation still at 0 shows that
  // the typing owner stopped the handler.
  f.surface.keyWindow = true;
  beginScrollOwnership(f.c(), ScrollOwner::typing, u"test");
  EXPECT_EQ(f.resizeWithCaretAt(310 * 23), 0);
  EXPECT_TRUE(f.passDelays(u"[user-resize]").empty());
}

}  // namespace
}  // namespace wrenloft
