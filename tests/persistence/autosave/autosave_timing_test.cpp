/*
 * Checks which key sequence an autosave run is credited to and how its phase times, in seconds,
 * become millisecond fields of a latency sample.
 */
#include "persistence/autosave_timing.h"

#include <gtest/gtest.h>

namespace wrenloft {
namespace {

TEST(AutosaveTimingTest, TheRunTakesTheScheduledSequenceOnce) {
  std::optional<std::int64_t> pending = 4;
  const std::map<std::int64_t, double> queued = {{4, 10.5}};
  // The pending sequence 4 wins over 9 and brings its queued time 10.5. It is then cleared, so the
  // next call falls back to 9, which has no queued time and takes the current time 12.
  EXPECT_EQ(takeAutosaveSequence(pending, 9, queued, 12), (AutosaveSequence{4, 10.5}));
  EXPECT_FALSE(pending.has_value());
  EXPECT_EQ(takeAutosaveSequence(pending, 9, queued, 12), (AutosaveSequence{9, 12})) << "else the key being measured";
  EXPECT_EQ(takeAutosaveSequence(pending, std::nullopt, queued, 13), (AutosaveSequence{std::nullopt, 13}));
}

TEST(AutosaveTimingTest, SampleFieldsAreMillisecondsNeverNegative) {
  LatencySample sample;
  sample.keyDownStartedAt = 100;
  sample.autosaveQueuedMS = 900;  // noted when the autosave was queued; never shrinks
  // Queued would be 100.5 - 100, or 500 ms, but the 900 already noted is larger and stays. The
  // delay runs from the key to the last time: 102.512 - 100 gives 2512 ms.
  applyAutosaveTimes(sample, AutosavePhaseTimes{100.5, 102.5, 102.502, 102.5, 102.51, 102.512});
  EXPECT_EQ(sample.autosaveQueuedMS, 900);
  EXPECT_NEAR(*sample.autosaveSnapshotMS, 2, 1e-6);
  EXPECT_EQ(sample.autosaveEncodingMS, 0) << "a phase that seems to end before it began counts as 0";
  EXPECT_NEAR(*sample.autosaveDiskStartMS, 2000, 1e-6);
  EXPECT_NEAR(*sample.autosaveDiskMS, 10, 1e-6);
  EXPECT_NEAR(*sample.autosaveCallbackMS, 2, 1e-6);
  EXPECT_NEAR(*sample.autosaveDelayMS, 2512, 1e-6);

  LatencySample fresh;
  fresh.keyDownStartedAt = 100;
  applyAutosaveTimes(fresh, AutosavePhaseTimes{100.25, 101, 101, 101, 101, 101});
  EXPECT_NEAR(*fresh.autosaveQueuedMS, 250, 1e-6);
}

}  // namespace
}  // namespace wrenloft
