/*
 * Drives ManualQueue by hand to pin down its turns, deadlines, cancellation and repeating timers.
 * The tests move simulated time with advance() and runUntil() instead of waiting, so the results
 * are exact. The fixture's record() notes which item ran and at what queue time.
 */
#include "platform/core/testing/manual_queue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace wrenloft::platform {
namespace {

class ManualQueueTest : public ::testing::Test {
 protected:
  std::function<void()> record(std::string name) {
    return [this, name] { order.push_back(name + "@" + std::to_string(queue.clock().now())); };
  }
  ManualQueue queue;
  std::vector<std::string> order;
};

TEST_F(ManualQueueTest, PostRunsOnNextTurnNotInsideTheCaller) {
  queue.post(record("a"));
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(queue.runOneTurn(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"a@0.000000"}));
}

TEST_F(ManualQueueTest, WorkPostedDuringATurnWaitsForTheNextTurn) {
  queue.post([this] {
    order.push_back("outer");
    queue.post([this] { order.push_back("inner"); });
  });
  // The count of 1 shows that the inner item was left out, so work that keeps reposting itself
  // cannot stretch a turn without end.
  EXPECT_EQ(queue.runOneTurn(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"outer"}));
  EXPECT_EQ(queue.runOneTurn(), 1);
  EXPECT_EQ(order.back(), "inner");
}

TEST_F(ManualQueueTest, AdvanceRunsDueItemsInDeadlineOrderFifoAtEqualDeadlines) {
  queue.postAfter(2, record("late"));
  queue.postAfter(1, record("first-at-1"));
  queue.post(record("now"));
  queue.postAfter(1, record("second-at-1"));
  queue.postAfter(5, record("beyond"));

  // Four of the five items fall due by 3. Each sees the clock at its own deadline, and afterwards
  // the clock stands at 3, not at the last deadline of 2.
  EXPECT_EQ(queue.advance(3), 4);
  EXPECT_EQ(order, (std::vector<std::string>{"now@0.000000", "first-at-1@1.000000", "second-at-1@1.000000",
                                             "late@2.000000"}));
  EXPECT_DOUBLE_EQ(queue.clock().now(), 3);
  EXPECT_EQ(queue.pendingCount(), 1u);
  EXPECT_EQ(queue.nextDeadline(), 5);
}

TEST_F(ManualQueueTest, ItemsScheduledDuringAdvanceRunWhenTheyFallDueInsideTheWindow) {
  queue.postAfter(1, [this] {
    order.push_back("a");
    // The delay counts from the running item's time: 1 + 0.5 = 1.5 lies inside the window, while 1
    // + 5 = 6 does not.
    queue.postAfter(0.5, record("b"));
    queue.postAfter(5, record("c"));
  });
  queue.runUntil(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b@1.500000"}));
}

TEST_F(ManualQueueTest, CancelledItemNeverRuns) {
  auto item = queue.postAfter(1, record("cancelled"));
  queue.postAfter(1, record("kept"));
  item->cancel();
  EXPECT_TRUE(item->isCancelled());
  EXPECT_TRUE(item->isFinished());
  queue.advance(2);
  EXPECT_EQ(order, (std::vector<std::string>{"kept@1.000000"}));
}

TEST_F(ManualQueueTest, AnEarlierItemCanCancelALaterOneDueAtTheSameTime) {
  WorkItemHandle later;
  // Captured by reference because the handle is only assigned on the next line, before time
  // advances.
  queue.postAfter(1, [&] { later->cancel(); });
  later = queue.postAfter(1, record("later"));
  queue.advance(1);
  EXPECT_TRUE(order.empty());
}

TEST_F(ManualQueueTest, FinishedOneShotItemIgnoresCancel) {
  auto item = queue.postAfter(0.1, record("x"));
  queue.advance(1);
  EXPECT_TRUE(item->isFinished());
  item->cancel();
  // Cancelling after the run changes nothing, so isCancelled() means the item was really stopped.
  EXPECT_FALSE(item->isCancelled());
}

TEST_F(ManualQueueTest, RepeatingRunsOncePerIntervalUntilCancelledEvenFromItsOwnBody) {
  int ticks = 0;
  WorkItemHandle timer;
  timer = queue.repeating(1, [&] {
    if (++ticks == 3) timer->cancel();
  });
  // Ticks fall at 1 and 2. The next advance reaches 12.5, but the tick at 3 cancels the timer.
  queue.advance(2.5);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(timer->isFinished());
  queue.advance(10);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(timer->isFinished());
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(ManualQueueTest, NonPositiveOrNaNDelayMeansNextTurn) {
  queue.postAfter(-1, record("negative"));
  // NaN compares false with every number, so it could not be ordered as a deadline.
  queue.postAfter(std::nan(""), record("nan"));
  EXPECT_EQ(queue.runOneTurn(), 2);
}

TEST_F(ManualQueueTest, SharesAnOutsideClock) {
  ManualClock clock(100);
  ManualQueue shared(clock);
  bool ran = false;
  shared.postAfter(1, [&] { ran = true; });
  shared.advance(1);
  EXPECT_TRUE(ran);
  EXPECT_DOUBLE_EQ(clock.now(), 101);
}

TEST_F(ManualQueueTest, PostsFromAnotherThreadArriveOnTheNextTurn) {
  std::thread worker([this] { queue.post(record("from-worker")); });
  // Joining first guarantees that the post has arrived before the turn runs.
  worker.join();
  EXPECT_EQ(queue.runOneTurn(), 1);
  EXPECT_EQ(order.size(), 1u);
}

}  // namespace
}  // namespace wrenloft::platform
