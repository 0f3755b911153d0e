/*
 * Exercises timers that tick on a dedicated thread, and a hand-stepped counterpart. The first two
 * tests run in real time: one waits on latches rather than sleeping for a guessed span, the other
 * checks that teardown is prompt. The last moves a manual clock and asks for the due ticks, so its
 * counts are exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "platform/core/periodic_thread.h"
#include "platform/core/testing/manual_clock.h"
#include "platform/core/testing/manual_periodic_thread.h"

namespace wrenloft::platform {
namespace {

TEST(SteadyPeriodicThread, TicksOnItsOwnThreadUntilCancelled) {
  SteadyPeriodicThread thread("wl-test-tick");
  std::atomic<int> first{0};
  std::thread::id tickedOn;
  std::latch thirdTick(1);
  WorkItemHandle handle;
  std::mutex handleMutex;
  {
    // Held until the result of startTimer is stored in handle: an early third tick blocks on the
    // same mutex instead of using an empty handle.
    std::lock_guard lock(handleMutex);
    handle = thread.startTimer(0.001, [&] {
      // A plain variable suffices, because count_down and wait order the last write before the
      // test's read.
      tickedOn = std::this_thread::get_id();
      if (++first == 3) {
        // Cancelled from its own tick, so no tick of it can be under way afterwards.
        std::lock_guard inner(handleMutex);
        handle->cancel();
        thirdTick.count_down();
      }
    });
  }
  thirdTick.wait();
  EXPECT_NE(tickedOn, std::this_thread::get_id());

  // A second timer on the same thread ticks twice; the cancelled one never ticks again.
  std::latch twoTicks(2);
  std::atomic<int> second{0};
  WorkItemHandle other = thread.startTimer(0.001, [&] {
    if (++second <= 2) twoTicks.count_down();
  });
  twoTicks.wait();
  EXPECT_EQ(first.load(), 3);
}

TEST(SteadyPeriodicThread, DestructionDoesNotWaitForAFarDeadline) {
  std::atomic<int> ticks{0};
  {
    SteadyPeriodicThread thread;
    WorkItemHandle handle = thread.startTimer(3600, [&] { ++ticks; });
  }
  EXPECT_EQ(ticks.load(), 0);
}

TEST(ManualPeriodicThread, TicksOnlyWhenTheTestRunsDueTicks) {
  ManualClock clock(10);
  ManualPeriodicThread thread(clock);
  int ticks = 0;
  WorkItemHandle handle = thread.startTimer(0.2, [&] { ++ticks; });
  EXPECT_EQ(thread.runDueTicks(), 0);
  clock.advance(0.2);
  EXPECT_EQ(thread.runDueTicks(), 1);
  clock.advance(0.5);
  // From 10.2 to 10.7 the deadlines 10.4 and 10.6 pass, hence two ticks.
  EXPECT_EQ(thread.runDueTicks(), 2) << "one tick per interval fallen behind";
  handle->cancel();
  clock.advance(1);
  EXPECT_EQ(thread.runDueTicks(), 0);
  EXPECT_EQ(thread.activeTimerCount(), 0u);
  // Cancelling lowers the active count but not the started one.
  EXPECT_EQ(thread.startedTimerCount(), 1u);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace wrenloft::platform
