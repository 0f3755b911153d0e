#include <gtest/gtest.h>

#include "editor/scripted_scroll_geometry.h"
#include "editor/scroll/geometry_trust.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_test_support.h"
#include "editor/store_editor_value.h"
#include "model/session_state_files.h"
#include "model/wrenloft_json.h"
#include "platform/fs/testing/temporary_folder.h"
#include "store/core/store_test_support.h"

namespace wrenloft {
namespace {

using testing::ScrollFixture;
using Owner = WrenloftTextEditor::ScrollOwner;
using Range = platform::Range16;

TEST(LaunchRestoreTest, WithoutASavedSelectionTheWindowIsRevealedAtOnceAndNothingIsHeld) {
  struct Case {
    const char* name;
    std::u16string source;
    std::optional<Range> selection;
  };
  const Case cases[] = {
      {"scroll fraction", u"scrollFraction", Range{5, 0}},
      {"fallback", u"fallback", std::nullopt},
      {"selection source without a selection", u"selection", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollFixture f;
    f.queue.advance(2);
    configureLaunchRestore(f.c(), c.source, c.selection, 0.4);
    EXPECT_EQ(f.reveals, 1);
    EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
    EXPECT_FALSE(f.c().hasRestoredScrollPosition);
    EXPECT_EQ(f.c().suppressStoredScrollRestoreUntil, 0);
    EXPECT_FALSE(isLaunchRestoreActive(f.c(), f.now()));
    f.queue.advance(10);
    EXPECT_EQ(f.reveals, 1);
  }
}

TEST(LaunchRestoreTest, ASavedSelectionHoldsTheViewAndTheStoredFractionUntilTheTimeOuts) {
  ScrollFixture f;
  f.queue.advance(2);
  const double t0 = f.now();
  configureLaunchRestore(f.c(), u"selection", Range{40, 3}, 0.4);
  // Every later configuration (each update pass makes one) changes nothing.
  configureLaunchRestore(f.c(), u"scrollFraction", std::nullopt, 0.9);
  EXPECT_EQ(f.c().launchRestoreSource, u"selection");
  EXPECT_EQ(f.c().launchRestoreSelection, (Range{40, 3}));
  EXPECT_TRUE(isLaunchRestoreActive(f.c(), f.now()));
  EXPECT_EQ(f.c().effectiveScrollOwner(f.now()), Owner::launch);
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::launch);
  EXPECT_TRUE(f.c().hasRestoredScrollPosition);
  EXPECT_DOUBLE_EQ(f.c().suppressStoredScrollRestoreUntil, t0 + 3);
  EXPECT_EQ(f.reveals, 0);

  // Never scheduled: inactive from exactly 4 s, yet the claim keeps the view.
  EXPECT_TRUE(isLaunchRestoreActive(f.c(), t0 + 3.999));
  EXPECT_FALSE(isLaunchRestoreActive(f.c(), t0 + 4.0));
  f.queue.runUntil(t0 + 4.0);
  EXPECT_FALSE(canWriteScroll(f.c(), Owner::resize, u"test"));
  // The expiry needs more than 8 s.
  f.queue.runUntil(t0 + 8.0);
  EXPECT_FALSE(isLaunchRestoreActive(f.c(), f.now()));
  EXPECT_FALSE(f.c().launchRestoreCompleted);
  EXPECT_EQ(f.reveals, 0);
  f.queue.advance(0.001);
  EXPECT_FALSE(isLaunchRestoreActive(f.c(), f.now()));
  EXPECT_TRUE(f.c().launchRestoreCompleted);
  EXPECT_TRUE(f.c().postLaunchRequiresSaneGeometryPass);
  EXPECT_EQ(f.c().launchRestoreLockUntil, 0);
  EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
  EXPECT_EQ(f.reveals, 1);
  // The fail-safe that follows finds the restore complete.
  f.queue.advance(2);
  EXPECT_EQ(f.reveals, 1);
  // The stored-fraction guards are the restore's own business, not the time-out's.
  EXPECT_TRUE(f.c().hasRestoredScrollPosition);
}

TEST(LaunchRestoreTest, TheDisplayFailSafeRevealsOnceAndOnlyForARestoreNeverScheduled) {
  {
    ScrollFixture f;
    configureLaunchRestore(f.c(), u"selection", Range{1, 0}, 0);
    f.queue.advance(8.999);
    EXPECT_EQ(f.reveals, 0);
    f.queue.advance(0.001);
    EXPECT_EQ(f.reveals, 1);
    EXPECT_TRUE(f.c().launchRestoreCompleted);
    EXPECT_EQ(f.c().explicitScrollOwner, Owner::none);
    EXPECT_TRUE(f.c().postLaunchRequiresSaneGeometryPass);
    f.queue.advance(20);
    EXPECT_FALSE(isLaunchRestoreActive(f.c(), f.now()));
    EXPECT_EQ(f.reveals, 1);
  }
  {
    // Scheduling the selection restore moves the generation on: the fail-safe stays quiet even
    // though completion has not come.
    ScrollFixture f;
    configureLaunchRestore(f.c(), u"selection", Range{1, 0}, 0);
    f.queue.advance(1);
    f.c().launchRestoreFinalScheduled = true;
    ++f.c().launchRestoreFinalGeneration;
    f.queue.advance(9);
    EXPECT_EQ(f.reveals, 0);
    EXPECT_FALSE(f.c().launchRestoreCompleted);
  }
  {
    // A coordinator gone before the fail-safe runs: nothing happens.
    ScrollFixture f;
    configureLaunchRestore(f.c(), u"selection", Range{1, 0}, 0);
    f.coordinator.reset();
    f.queue.advance(10);
    EXPECT_EQ(f.reveals, 0);
  }
}

TEST(LaunchRestoreTest, ACompletedRestoreKeepsTheViewForItsLockAndUntilSaneGeometry) {
  ScrollFixture f;
  testing::ScriptedScrollGeometry geometry;
  configureLaunchRestore(f.c(), u"selection", Range{1, 0}, 0);
  f.queue.advance(1);
  f.c().launchRestoreFinalScheduled = true;
  ++f.c().launchRestoreFinalGeneration;
  f.queue.advance(0.3);
  // What the regular completion leaves behind: a 0.7 s lock, the sane pass pending, no claim.
  f.c().launchRestoreCompleted = true;
  f.c().launchRestoreLockUntil = f.now() + 0.7;
  f.c().postLaunchRequiresSaneGeometryPass = true;
  endScrollOwnership(f.c(), Owner::launch, u"completed");
  EXPECT_FALSE(isLaunchRestoreActive(f.c(), f.now()));
  EXPECT_TRUE(f.c().launchOwnsScroll(f.now()));

  // Sane geometry under the lock releases the pending pass, but the lock still holds.
  f.queue.advance(0.4);
  EXPECT_FALSE(isVisibleGeometryTrusted(f.c(), u"test", &geometry));
  EXPECT_FALSE(f.c().postLaunchRequiresSaneGeometryPass);
  EXPECT_TRUE(f.c().launchOwnsScroll(f.now()));
  f.queue.runUntil(2.0);
  EXPECT_FALSE(f.c().launchOwnsScroll(f.now()));
  EXPECT_TRUE(canPublishScroll(f.c(), u"test"));

  // Past the lock, a restore whose pass is still pending holds the view until sane geometry.
  f.c().postLaunchRequiresSaneGeometryPass = true;
  EXPECT_TRUE(f.c().launchOwnsScroll(f.now()));
  geometry.documentVisible = {0, 0, 400, 0};
  releaseLaunchScrollOwnershipOnSaneGeometry(f.c(), &geometry, u"clip only");
  EXPECT_TRUE(f.c().postLaunchRequiresSaneGeometryPass);
  EXPECT_EQ(f.reveals, 0);
}

TEST(LaunchRestoreTest, AStoreRestoredAtASavedSelectionMakesLaunchTheOwner) {
  platform::TemporaryFolder folder;
  testing::StoreHarness harness;
  testing::writeSavedSession(harness, folder, u"Some restored text to select in.", Range{5, 8}, 0.25);
  const std::shared_ptr<WrenloftStore> store = harness.make();
  const WrenloftTextEditor value = makeStoreEditorValue(*store);
  ASSERT_EQ(value.launchRestoreSource, u"selection");
  ASSERT_EQ(value.launchRestoreSelection, (Range{5, 8}));

  ScrollFixture f;
  f.value.markWindowReadyForDisplay = value.markWindowReadyForDisplay;
  f.c().adoptEditorValue(f.value);
  configureLaunchRestore(f.c(), value.launchRestoreSource, value.launchRestoreSelection,
                         value.launchRestoreScrollFraction);
  EXPECT_EQ(f.c().effectiveScrollOwner(f.now()), Owner::launch);
  EXPECT_FALSE(store->isWindowReadyForDisplay.peek());
  // The fail-safe reveals the store's window through the hook.
  f.queue.advance(9);
  EXPECT_TRUE(store->isWindowReadyForDisplay.peek());
}

}  // namespace
}  // namespace wrenloft
