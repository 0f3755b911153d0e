/*
 * Tests the coordinator's own decisions without a view: whether text from the binding may replace
 * the editor's, how style requests gather until a pass takes them, and when launch owns the
 * scroll. The tests set the coordinator's fields directly and then call its methods, with time
 * coming from a manual queue. Style ranges are first merged into pending state, then handed to the
 * style handler and cleared by the pass.
 */
#include <gtest/gtest.h>

#include "editor/editor_coordinator.h"
#include "platform/core/testing/manual_queue.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// The coordinator alone, headless, on a manual clock.
struct Headless {
  // The queue is declared first because creating the coordinator uses it; members are built in
  // order and destroyed in reverse, so it also outlives the coordinator.
  platform::ManualQueue queue;
  std::shared_ptr<Coordinator> coordinator = Coordinator::create({}, {}, queue, nullptr, nullptr);
};

TEST(CoordinatorSupportTest, BindingTextIsAcceptedOnlyWhenTypingIsNotInTheWay) {
  struct Case {
    const char* name;
    double secondsSinceKey;  // negative: never typed
    bool publishPending;
    int64_t revision;        // the coordinator has seen revision 4
    size_t length;
    bool accepted;
  };
  // A new revision is refused one second after a key but accepted after two. With an unchanged
  // revision, a pending publish refuses the text, and so does a length of 250,000, while 150,000
  // still passes.
  const std::vector<Case> cases = {
      {"a second after a key, new revision", 1, false, 5, 10, false},
      {"two seconds after a key, new revision", 2, false, 5, 10, true},
      {"publish pending, new revision", 2, true, 5, 10, true},
      {"publish pending, same revision", 2, true, 4, 10, false},
      {"no typing, same revision, 150,000 units", -1, false, 4, 150'000, true},
      {"no typing, same revision, 250,000 units", -1, false, 4, 250'000, false},
      {"no typing, new revision, 250,000 units", -1, false, 5, 250'000, true},
  };
  for (const Case& c : cases) {
    Headless h;
    h.queue.advance(10);
    Coordinator& co = *h.coordinator;
    co.lastEditorTextRevision = 4;
    // Zero stands for never typed. With the clock at 10, the real key times become 9 and 8 and
    // can't be mistaken for it.
    co.lastTypingActivityAt = c.secondsSinceKey < 0 ? 0 : 10 - c.secondsSinceKey;
    co.hasPendingTextValue = c.publishPending;
    // The two texts have equal length but differ in every unit, so a match in length can't decide
    // the answer.
    const std::u16string binding(c.length, u'b');
    const std::u16string view(c.length, u'v');
    EXPECT_EQ(co.shouldAcceptBindingText(binding, view, c.revision), c.accepted) << c.name;
    // Text equal to the view's is accepted in every case, even one second after a key.
    EXPECT_TRUE(co.shouldAcceptBindingText(view, view, c.revision)) << c.name;
  }
}

TEST(CoordinatorSupportTest, StyleRequestsMergeIntoThePendingRanges) {
  Headless h;
  Coordinator& co = *h.coordinator;
  co.mergePendingStyleRange(Range16{30, 10}, LatencyStylePassScope::local, true);
  co.mergePendingStyleRange(Range16{10, 5}, LatencyStylePassScope::local, false);
  // The ranges 30 to 40 and 10 to 15 join into 10 to 40, gap included. The base reset asked for
  // first survives the later request without one.
  EXPECT_EQ(co.pendingLocalStyleRange, (Range16{10, 30}));
  EXPECT_TRUE(co.pendingLocalStyleRequiresBaseReset);
  co.mergePendingStyleRange(Range16{0, 4}, LatencyStylePassScope::visible, false);
  co.mergePendingStyleRange(Range16{100, 4}, LatencyStylePassScope::full, false);
  // Visible and full requests share one pending range: 0 to 4 and 100 to 104 give {0, 104}.
  EXPECT_EQ(co.pendingFullStyleRange, (Range16{0, 104}));
  // A request without a range and one with the skipped scope must both leave the pending range
  // alone.
  co.mergePendingStyleRange(std::nullopt, LatencyStylePassScope::local, true);
  co.mergePendingStyleRange(Range16{500, 1}, LatencyStylePassScope::skipped, true);
  EXPECT_EQ(co.pendingLocalStyleRange, (Range16{10, 30}));

  // The work items hand the taken range to the style handler, flagged edit-local meanwhile.
  std::vector<std::pair<std::optional<Range16>, bool>> passes;
  co.styleHandler = [&](std::optional<Range16> range, LatencyStylePassScope) {
    passes.emplace_back(range, co.isExecutingEditLocalPersistentStylePass);
  };
  Coordinator::runLocalStylePass(h.coordinator, true);
  Coordinator::runScheduledStylePass(h.coordinator, LatencyStylePassScope::full, false);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0], (std::pair<std::optional<Range16>, bool>{Range16{10, 30}, true}));
  EXPECT_EQ(passes[1], (std::pair<std::optional<Range16>, bool>{Range16{0, 104}, false}));
  // Each pass takes its range and lowers the flag again, so a later pass can't style the same
  // range twice.
  EXPECT_FALSE(co.pendingLocalStyleRange || co.pendingFullStyleRange || co.isExecutingEditLocalPersistentStylePass);

  // A coordinator that is gone turns the bodies into nothing.
  std::weak_ptr<Coordinator> weak = h.coordinator;
  // From here on co refers to a destroyed object, so only passes may be read.
  h.coordinator.reset();
  Coordinator::runLocalStylePass(weak, true);
  EXPECT_EQ(passes.size(), 2u);
}

TEST(CoordinatorSupportTest, LaunchOwnsTheScrollWhileLockedOrClaimed) {
  Headless h;
  Coordinator& co = *h.coordinator;
  EXPECT_FALSE(co.launchOwnsScroll(5));
  // The end of the lock is exclusive: a lock until 6 holds at 5 and is over at 6. Ownership
  // claimed by launch has no such end and still holds at 7.
  co.launchRestoreLockUntil = 6;
  EXPECT_TRUE(co.launchOwnsScroll(5));
  EXPECT_FALSE(co.launchOwnsScroll(6));
  co.explicitScrollOwner = Coordinator::ScrollOwner::launch;
  EXPECT_TRUE(co.launchOwnsScroll(7));
}

}  // namespace
}  // namespace wrenloft
