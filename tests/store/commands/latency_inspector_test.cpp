// The latency inspector's state: which samples the panel shows, and the stall monitor that runs
// exactly while the panel is shown and recording.

#include <gtest/gtest.h>

#include <limits>

#include "commands_test_support.h"

namespace wrenloft {
namespace {

using testing::CommandsHarness;

class LatencyInspectorTest : public testing::CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    harness.queue().manualClock().set(100);
  }

  void record(int count) {
    std::vector<LatencySample> samples;
    for (int i = 0; i < count; ++i) {
      LatencySample sample;
      sample.sequence = i;
      samples.push_back(sample);
    }
    store->latencySamples.set(std::move(samples));
  }
  // Moves the clock by `seconds` and lets the monitor's thread tick and the main queue answer.
  void run(double seconds) {
    harness.queue().advance(seconds);
    harness.stallThread->runDueTicks();
    harness.queue().runUntilIdle();
  }
};

TEST_F(LatencyInspectorTest, ShowingTheInspectorRecordsAndProbesTheMainThreadEveryFifthOfASecond) {
  store->isShowingLatencyInspector.set(true);
  EXPECT_TRUE(store->isLatencyRecordingEnabled.peek());
  EXPECT_TRUE(store->isStallMonitorRunning());
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 1u);

  run(0.19);
  EXPECT_EQ(harness.stallThread->runDueTicks(), 0);
  // A probe that waits on a busy main thread: the queue answers it 30 ms late.
  harness.queue().advance(0.01);
  EXPECT_EQ(harness.stallThread->runDueTicks(), 1);
  harness.queue().manualClock().advance(0.03);
  harness.queue().runUntilIdle();
  ASSERT_EQ(store->latency().recentMainThreadStalls.size(), 1u);
  EXPECT_NEAR(store->latency().recentMainThreadStalls[0].durationMS, 30, 1e-6);

  // Answered at once, the next probes record nothing.
  harness.queue().advance(0.17);
  for (int i = 0; i < 3; ++i) run(0.2);
  EXPECT_EQ(store->latency().recentMainThreadStalls.size(), 1u);

  // Showing it again restarts the monitor with a fresh period.
  store->isShowingLatencyInspector.set(true);
  EXPECT_EQ(harness.stallThread->startedTimerCount(), 2u);
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 1u);
}

TEST_F(LatencyInspectorTest, PausingOrHidingStopsTheMonitorAndResumingRestartsIt) {
  store->isShowingLatencyInspector.set(true);
  store->isLatencyRecordingEnabled.set(false);
  EXPECT_FALSE(store->isStallMonitorRunning());
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 0u);
  EXPECT_TRUE(store->isShowingLatencyInspector.peek());

  store->isLatencyRecordingEnabled.set(true);
  EXPECT_TRUE(store->isStallMonitorRunning());
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 1u);

  store->isShowingLatencyInspector.set(false);
  EXPECT_FALSE(store->isLatencyRecordingEnabled.peek());
  EXPECT_FALSE(store->isStallMonitorRunning());
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 0u);

  // Recording alone, without the panel, starts no monitor.
  store->isLatencyRecordingEnabled.set(true);
  EXPECT_FALSE(store->isStallMonitorRunning());
}

TEST_F(LatencyInspectorTest, TheSnapshotShowsTheNewestSamplesAtMostFourTimesASecond) {
  record(1000);
  store->refreshLatencyInspectorSnapshot(true, 100);
  EXPECT_TRUE(store->latencyInspectorSamples.peek().empty()) << "nothing while the panel is hidden";

  store->isShowingLatencyInspector.set(true);
  const std::vector<LatencySample>& shown = store->latencyInspectorSamples.peek();
  ASSERT_EQ(shown.size(), 220u);
  EXPECT_EQ(shown.front().sequence, 999) << "latest first";
  EXPECT_EQ(shown.back().sequence, 780);
  EXPECT_EQ(store->latencyInspectorSummary.peek().totalSamples, 1000) << "summed over every sample";

  record(5);
  store->refreshLatencyInspectorSnapshot(false, 100.1);
  EXPECT_EQ(store->latencyInspectorSamples.peek().size(), 220u) << "too soon after the last one";
  store->refreshLatencyInspectorSnapshot(false, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(store->latencyInspectorSamples.peek().size(), 220u) << "a time that is no number waits too";
  store->refreshLatencyInspectorSnapshot(true, 100.1);
  EXPECT_EQ(store->latencyInspectorSamples.peek().size(), 5u);
  record(7);
  store->refreshLatencyInspectorSnapshot(false, 100.4);
  EXPECT_EQ(store->latencyInspectorSamples.peek().size(), 7u);
}

TEST_F(LatencyInspectorTest, AClosedSessionStopsItsMonitor) {
  store->isShowingLatencyInspector.set(true);
  store.reset();
  EXPECT_EQ(harness.stallThread->activeTimerCount(), 0u);
  harness.queue().advance(1);
  EXPECT_EQ(harness.stallThread->runDueTicks(), 0);
}

}  // namespace
}  // namespace wrenloft
