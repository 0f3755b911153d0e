/*
 * Checks the helpers that run work away from the caller: runInBackground, SerialQueue, WorkerPool
 * and LatestWinsWorker. Tests with real threads fix the order of events with latches,
 * waitUntilIdle() or destruction instead of sleeps. ManualQueue and ManualExecutor run their work
 * when the test tells them to, which lets it look at the state in between.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/background_executor.h"
#include "platform/core/latest_wins_worker.h"
#include "platform/core/testing/log_capture.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/core/worker_pool.h"

namespace wrenloft::platform {
namespace {

TEST(RunInBackground, ResultComesBackOnTheMainQueueTurn) {
  ManualQueue queue;
  WorkerPool pool(2);
  std::thread::id workedOn;
  std::optional<std::string> result;
  runInBackground(
      pool, queue,
      [&] {
        workedOn = std::this_thread::get_id();
        return std::string("counted");
      },
      [&](std::string value) { result = std::move(value); });
  // Waiting here makes workedOn readable and leaves the completion queued for the next turn.
  pool.waitUntilIdle();
  EXPECT_NE(workedOn, std::this_thread::get_id());
  EXPECT_FALSE(result);  // not before the main queue turns
  queue.runOneTurn();
  EXPECT_EQ(result, "counted");
}

TEST(RunInBackground, FailedWorkIsLoggedAndSkipsTheCompletion) {
  ManualQueue queue;
  ManualExecutor executor;
  LogCapture log;
  bool completed = false;
  runInBackground(
      executor, queue, []() -> int { throw std::runtime_error("disk full"); }, [&](int) { completed = true; },
      "Wrenloft local autosave failed: ");
  executor.runAll();
  queue.runUntilIdle();
  EXPECT_FALSE(completed);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Wrenloft local autosave failed: disk full"});
}

TEST(SerialQueue, RunsJobsOneAtATimeInOrderAndFinishesThemOnDestruction) {
  std::vector<int> order;
  {
    SerialQueue serial;
    // The vector has no lock; it relies on the jobs never overlapping and is read only after the
    // destructor has finished them.
    for (int i = 0; i < 100; ++i) serial.execute([&order, i] { order.push_back(i); });
  }
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(WorkerPool, RunsJobsConcurrently) {
  WorkerPool pool(2);
  std::latch bothStarted(2);
  std::atomic<int> finished{0};
  // Each job waits for the other, so this only completes when two run at once.
  for (int i = 0; i < 2; ++i) {
    pool.execute([&] {
      // With a single running job this would block forever, so a regression shows up as a hang
      // rather than a failed check.
      bothStarted.arrive_and_wait();
      ++finished;
    });
  }
  pool.waitUntilIdle();
  EXPECT_EQ(finished, 2);
}

TEST(LatestWinsWorker, OnlyTheLatestPendingJobRuns) {
  std::vector<int> ran;
  std::latch firstStarted(1);
  std::latch releaseFirst(1);
  LatestWinsWorker worker;
  worker.execute([&] {
    firstStarted.count_down();
    releaseFirst.wait();
    ran.push_back(1);
  });
  // Without this wait the first job could still be pending when the next one arrives, and be
  // replaced by it.
  firstStarted.wait();
  // The first job is running; these compete for the one pending slot.
  worker.execute([&] { ran.push_back(2); });
  worker.execute([&] { ran.push_back(3); });
  releaseFirst.count_down();
  worker.waitUntilIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(LatestWinsWorker, PendingJobRunsOnDestructionUnlessCancelled) {
  std::vector<int> ran;
  std::latch releaseFirst(1);
  {
    LatestWinsWorker worker;
    std::latch firstStarted(1);
    worker.execute([&] {
      firstStarted.count_down();
      releaseFirst.wait();
    });
    firstStarted.wait();
    worker.execute([&] { ran.push_back(1); });
    // Cancelling empties the pending slot and reports that a job was there; the running job is
    // untouched.
    EXPECT_TRUE(worker.cancelPending());
    worker.execute([&] { ran.push_back(2); });
    // Must happen before the scope ends, or the destructor would wait forever for the blocked
    // first job.
    releaseFirst.count_down();
  }
  EXPECT_EQ(ran, (std::vector<int>{2}));
}

}  // namespace
}  // namespace wrenloft::platform
