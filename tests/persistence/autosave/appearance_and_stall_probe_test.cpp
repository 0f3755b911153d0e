/*
 * Drives the appearance toggle and the main thread stall probe against a store from the test
 * harness. The toggle is checked through the store's mode, its status message and the saved
 * setting. The probe is queued, the manual clock is moved and one turn is run, so the delay is
 * exact.
 */
#include <gtest/gtest.h>

#include "persistence/appearance_toggle.h"
#include "persistence/autosave/store_persistence_harness.h"
#include "persistence/stall_probe.h"

namespace wrenloft {
namespace {

TEST(AppearanceToggleTest, SwitchesToTheSchemeNotShownAndSaysSo) {
  testing::PersistenceHarness harness;
  std::vector<AppAppearanceMode> applied;
  StoreEnvironment environment = harness.environment();
  environment.applyAppearance = [&](AppAppearanceMode mode) { applied.push_back(mode); };
  auto store = WrenloftStore::create(environment, harness.sessionID);
  // Drops any modes applied while the store was being created, leaving those from the toggles.
  applied.clear();

  toggleAppearance(*store, true);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::light);
  EXPECT_EQ(store->statusMessage.peek(), u"Light mode on.");

  // The system appearance resolving to light shows the light scheme.
  store->appearanceMode.set(AppAppearanceMode::system);
  // The mode is system here, so only the false argument tells that light is showing and dark is
  // next.
  toggleAppearance(*store, false);
  EXPECT_EQ(store->appearanceMode.peek(), AppAppearanceMode::dark);
  EXPECT_EQ(store->statusMessage.peek(), u"Dark mode on.");
  EXPECT_EQ(harness.defaults.string("settings.appearanceMode"), "dark");
  EXPECT_EQ(applied.back(), AppAppearanceMode::dark);
}

TEST(StallProbeTest, OnlyAnAnswerAtLeastThirtyMillisecondsLateIsAStall) {
  testing::PersistenceHarness harness;
  auto store = harness.make();
  harness.queue.manualClock().set(1000);

  sendMainThreadStallProbe(store->weakReference(), harness.queue);
  harness.queue.manualClock().advance(0.029);
  harness.queue.runOneTurn();
  EXPECT_TRUE(store->recentMainThreadStalls.empty());

  sendMainThreadStallProbe(store->weakReference(), harness.queue);
  harness.queue.manualClock().advance(0.030);
  harness.queue.runOneTurn();
  ASSERT_EQ(store->recentMainThreadStalls.size(), 1u);
  // The start is when the second probe was sent, 29 ms after the clock was set to 1000.
  EXPECT_EQ(store->recentMainThreadStalls[0].startedAt, 1000.029);
  EXPECT_NEAR(store->recentMainThreadStalls[0].durationMS, 30, 1e-6);

  // A probe for a closed session answers nothing; the list keeps the newest 120 stalls.
  for (int i = 0; i < 130; ++i) recordMainThreadStall(*store, i, i + 1, 1000);
  // The loop adds 130 to the one stall above; keeping 120 of 131 drops that one and starts 0 to 9,
  // so 10 comes first.
  EXPECT_EQ(store->recentMainThreadStalls.size(), 120u);
  EXPECT_EQ(store->recentMainThreadStalls.front().startedAt, 10);
  const WeakStoreReference closed = store->weakReference();
  store.reset();
  sendMainThreadStallProbe(closed, harness.queue);
  EXPECT_EQ(harness.queue.runUntilIdle(), 0);
}

}  // namespace
}  // namespace wrenloft
