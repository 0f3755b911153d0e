/*
 * Sends stall probes through a manual queue and moves its clock before letting it answer, which
 * sets the delay to the millisecond. The same store then shows the limit on the list of stalls,
 * and its weak reference the case of a closed session.
 */
#include <gtest/gtest.h>

#include "store/stall_probe.h"
#include "store_test_support.h"

namespace wrenloft {
namespace {

TEST(StallProbeTest, OnlyAnAnswerAtLeastThirtyMillisecondsLateIsAStall) {
  testing::StoreHarness harness;
  auto store = harness.make();
  harness.queue.manualClock().set(1000);

  sendMainThreadStallProbe(store->weakReference(), harness.queue);
  harness.queue.manualClock().advance(0.029);
  harness.queue.runOneTurn();
  EXPECT_TRUE(store->latency().recentMainThreadStalls.empty());

  sendMainThreadStallProbe(store->weakReference(), harness.queue);
  harness.queue.manualClock().advance(0.030);
  harness.queue.runOneTurn();
  ASSERT_EQ(store->latency().recentMainThreadStalls.size(), 1u);
  EXPECT_EQ(store->latency().recentMainThreadStalls[0].startedAt, 1000.029);
  EXPECT_NEAR(store->latency().recentMainThreadStalls[0].durationMS, 30, 1e-6);

  // A probe for a closed session answers nothing; the list keeps the newest 120 stalls.
  for (int i = 0; i < 130; ++i) store->recordMainThreadStall(i, i + 1, 1000);
  EXPECT_EQ(store->latency().recentMainThreadStalls.size(), 120u);
  // The loop adds starts 0 to 129 after the stall at 1000.029. Of these 131 the oldest 11 are
  // dropped, which leaves 10 to 129.
  EXPECT_EQ(store->latency().recentMainThreadStalls.front().startedAt, 10);
  const WeakStoreReference closed = store->weakReference();
  store.reset();
  sendMainThreadStallProbe(closed, harness.queue);
  EXPECT_EQ(harness.queue.runUntilIdle(), 0);
}

}  // namespace
}  // namespace wrenloft
