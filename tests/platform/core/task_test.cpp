/*
 * Tests coroutine tasks, their handles and cancellation, and the executors that step them. Most
 * tests use hand-stepped executors: spawn queues a task on the actor, onBackground moves work to
 * the second executor, and the task's continuation comes back as a later actor step. By choosing
 * when each executor runs, a test can place a cancel or a check between two exact steps. The tests
 * over a WorkerPool repeat the ordering promises with real threads, and the last one covers cancel
 * callbacks alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/cancel_token.h"
#include "platform/core/executor.h"
#include "platform/core/task.h"
#include "platform/core/testing/manual_executor.h"
#include "platform/core/testing/manual_queue.h"
#include "platform/core/worker_pool.h"

namespace wrenloft::platform {
namespace {

// A serial "actor" executor and a background executor, both stepped by the test.
struct ManualTasks : ::testing::Test {
  ManualExecutor actorSteps;
  ManualExecutor background;
  // Built on actorSteps, so it is declared after it: members are initialized in declaration order.
  SerialExecutor actor{actorSteps};

  // Runs both executors until neither has work, so no coroutine frame is left suspended.
  void TearDown() override {
    // A job on one executor can queue work on the other, so the rounds repeat until a whole round
    // runs nothing. The sum makes both executors run in each round.
    while (actorSteps.runAll() + background.runAll() > 0) {
    }
  }
};

template <class T>
void expectCancelled(const TaskHandle<T>& handle) {
  // A fatal failure here leaves only this helper, not the test that called it.
  ASSERT_TRUE(handle.isDone());
  EXPECT_THROW(handle.result(), CancellationError);
}

Task<int> constant(int value) { co_return value; }

Task<int> failing() {
  throw std::runtime_error("broken");
  // Never reached, but it makes the function a coroutine. Without it the exception would leave the
  // call itself instead of being delivered through the task.
  co_return 0;
}

TEST_F(ManualTasks, SpawnedTaskStartsOnALaterStepAndChildTasksRunInline) {
  std::vector<std::string> trace;
  // The lambda has a name because its coroutine reads the captures from the closure object, which
  // must still exist whenever the coroutine runs.
  auto body = [&]() -> Task<int> {
    trace.push_back("started");
    const int a = co_await constant(20);
    const int b = co_await constant(22);
    trace.push_back("children done");
    co_return a + b;
  };
  TaskHandle<int> handle = spawn(actor, body());
  EXPECT_TRUE(trace.empty());  // never inside the spawner
  EXPECT_FALSE(handle.isDone());
  ASSERT_TRUE(actorSteps.runNext());
  // Awaiting a task that is not suspended anywhere takes no extra step.
  EXPECT_EQ(trace, (std::vector<std::string>{"started", "children done"}));
  ASSERT_TRUE(handle.isDone());
  EXPECT_EQ(handle.result(), 42);
}

TEST_F(ManualTasks, FailuresReachTheAwaiterAndTheHandle) {
  std::string caught;
  auto catching = [&]() -> Task<> {
    try {
      co_await failing();
    } catch (const std::runtime_error& error) {
      caught = error.what();
    }
  };
  TaskHandle<> caughtHandle = spawn(actor, catching());
  TaskHandle<int> failedHandle = spawn(actor, failing());
  actorSteps.runAll();
  EXPECT_EQ(caught, "broken");
  // The exception was handled inside the task, so this handle reports a normal end; the other task
  // let it escape, and result rethrows it.
  EXPECT_NO_THROW(caughtHandle.result());
  EXPECT_THROW(failedHandle.result(), std::runtime_error);
}

TEST_F(ManualTasks, BackgroundWorkResumesOnTheTaskExecutorAndOtherWorkRunsMeanwhile) {
  std::vector<std::string> trace;
  auto update = [&]() -> Task<std::string> {
    trace.push_back("update: before download");
    // Suspends update and queues the lambda on background, which leaves the actor free for other
    // tasks.
    std::string body = co_await onBackground(background, [&] {
      trace.push_back("download");
      return std::string("bytes");
    });
    trace.push_back("update: after download");
    co_return body;
  };
  auto other = [&]() -> Task<> {
    trace.push_back("other operation");
    co_return;
  };
  TaskHandle<std::string> updating = spawn(actor, update());
  // Takes update as far as its await, so that the other task is spawned while the first is
  // suspended.
  actorSteps.runAll();
  TaskHandle<> otherHandle = spawn(actor, other());
  actorSteps.runAll();  // the actor is free while the update waits
  EXPECT_TRUE(otherHandle.isDone());
  // Running the work only queues the continuation; update itself does not move until the actor is
  // stepped.
  ASSERT_TRUE(background.runNext());
  // The download finished but the update continues only on the actor's next step.
  EXPECT_EQ(trace.back(), "download");
  EXPECT_FALSE(updating.isDone());
  ASSERT_TRUE(actorSteps.runNext());
  EXPECT_EQ(trace, (std::vector<std::string>{"update: before download", "other operation", "download",
                                             "update: after download"}));
  EXPECT_EQ(updating.result(), "bytes");
}

TEST_F(ManualTasks, BackgroundFailureIsThrownAtTheAwait) {
  auto work = [&]() -> Task<int> {
    // The return type must be spelled out, since a body that only throws would be deduced as void.
    co_return co_await onBackground(background, []() -> int { throw std::runtime_error("disk"); });
  };
  TaskHandle<int> handle = spawn(actor, work());
  while (actorSteps.runAll() + background.runAll() > 0) {
  }
  EXPECT_THROW(handle.result(), std::runtime_error);
}

// Where the cancellation lands decides what has run: each row cancels at another point.
TEST_F(ManualTasks, CancellationIsTestedAtEveryAwait) {
  enum class When { beforeStart, whileBackgroundRuns, afterBackgroundBeforeResume, afterFinish };
  struct Case {
    const char* name;
    When when;
    std::vector<std::string> expectedTrace;
    bool expectCancelled;
  };
  const std::vector<Case> cases = {
      {"before its first step nothing runs", When::beforeStart, {}, true},
      {"while background work runs, its result is dropped at the await", When::whileBackgroundRuns,
       {"first", "background saw cancel"}, true},
      {"between the work's end and the resume, the result is dropped", When::afterBackgroundBeforeResume,
       {"first", "background"}, true},
      {"after the end, the outcome stands", When::afterFinish, {"first", "background", "second"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> trace;
    // The background work has to cancel the very task that awaits it, but the handle exists only
    // after spawn. The pointer is filled in before any executor is stepped, so it is never null
    // when used.
    TaskHandle<int>* self = nullptr;
    auto body = [&]() -> Task<int> {
      trace.push_back("first");
      // Work that accepts a token receives the one of the awaiting task, so a cancel through the
      // handle is visible while the work is still running.
      const int value = co_await onBackground(background, [&](const CancelToken& token) {
        if (c.when == When::whileBackgroundRuns) self->cancel();
        trace.push_back(token.isCancelled() ? "background saw cancel" : "background");
        return 7;
      });
      trace.push_back("second");
      co_return value;
    };
    TaskHandle<int> handle = spawn(actor, body());
    self = &handle;
    if (c.when == When::beforeStart) handle.cancel();
    // Starts the body and stops it at the await. In the beforeStart row the task is already
    // cancelled, so this step ends it before "first" is traced.
    actorSteps.runAll();
    background.runAll();
    // The work has returned 7 and the continuation is still waiting for an actor step. The await
    // tests for cancellation when it resumes, so the 7 is dropped and "second" is never traced.
    if (c.when == When::afterBackgroundBeforeResume) handle.cancel();
    actorSteps.runAll();
    // The outcome is already stored, so the late cancel changes nothing and result still gives 7.
    if (c.when == When::afterFinish) handle.cancel();
    EXPECT_EQ(trace, c.expectedTrace);
    ASSERT_TRUE(handle.isDone());
    if (c.expectCancelled) {
      EXPECT_THROW(handle.result(), CancellationError);
    } else {
      EXPECT_EQ(handle.result(), 7);
    }
  }
}

TEST_F(ManualTasks, CancellationCanBeCaughtAndTheTaskCleansUp) {
  bool cleanedUp = false;
  auto body = [&]() -> Task<int> {
    try {
      co_await nextTurn();
    } catch (const CancellationError&) {
      cleanedUp = true;
      // Rethrowing is what makes the handle report a cancellation; swallowing the error would let
      // the task go on and finish with 1.
      throw;
    }
    co_return 1;
  };
  TaskHandle<int> handle = spawn(actor, body());
  // One step brings the body to its await inside the try block. Cancelled any earlier, the task
  // would end before its first statement and the handler would not run.
  actorSteps.runNext();
  handle.cancel();
  actorSteps.runAll();
  EXPECT_TRUE(cleanedUp);
  expectCancelled(handle);
}

TEST_F(ManualTasks, SeveralTasksAwaitOneHandle) {
  auto download = [&]() -> Task<std::string> {
    co_return co_await onBackground(background, [] { return std::string("package"); });
  };
  TaskHandle<std::string> shared = spawn(actor, download());
  // The handle is taken by value, so the coroutine frame owns a copy that stays valid while the
  // reader is suspended.
  auto reader = [&](TaskHandle<std::string> from) -> Task<std::string> { co_return co_await from; };
  TaskHandle<std::string> first = spawn(actor, reader(shared));
  TaskHandle<std::string> second = spawn(actor, reader(shared));
  // Leaves the download waiting for background and both readers waiting for the download.
  actorSteps.runAll();
  EXPECT_FALSE(first.isDone());
  background.runAll();
  actorSteps.runAll();
  EXPECT_EQ(first.result(), "package");
  EXPECT_EQ(second.result(), "package");
  // A task that awaits the handle after it finished goes on at once.
  TaskHandle<std::string> late = spawn(actor, reader(shared));
  // A finished handle does not suspend its awaiter, so a single step carries the reader from start
  // to end.
  actorSteps.runNext();
  EXPECT_EQ(late.result(), "package");

  TaskHandle<int> broken = spawn(actor, failing());
  auto failingReader = [&](TaskHandle<int> from) -> Task<int> { co_return co_await from; };
  TaskHandle<int> third = spawn(actor, failingReader(broken));
  TaskHandle<int> fourth = spawn(actor, failingReader(broken));
  actorSteps.runAll();
  // One failure is delivered to both readers, just as one value was above.
  EXPECT_THROW(third.result(), std::runtime_error);
  EXPECT_THROW(fourth.result(), std::runtime_error);
}

TEST_F(ManualTasks, CancellingOneAwaiterWakesItAndLeavesTheAwaitedTaskAndOtherAwaitersAlone) {
  auto download = [&]() -> Task<int> { co_return co_await onBackground(background, [] { return 5; }); };
  TaskHandle<int> shared = spawn(actor, download());
  auto reader = [&](TaskHandle<int> from) -> Task<int> { co_return co_await from; };
  TaskHandle<int> cancelledReader = spawn(actor, reader(shared));
  TaskHandle<int> patientReader = spawn(actor, reader(shared));
  actorSteps.runAll();
  // Cancels the reader's own token. The shared task has a different one, so it keeps running and
  // can still serve the other reader.
  cancelledReader.cancel();
  actorSteps.runAll();  // woken without waiting for the download
  expectCancelled(cancelledReader);
  EXPECT_FALSE(shared.isDone());
  EXPECT_FALSE(shared.isCancelled());
  background.runAll();
  actorSteps.runAll();
  EXPECT_EQ(shared.result(), 5);
  EXPECT_EQ(patientReader.result(), 5);
}

TEST_F(ManualTasks, ChildTasksShareTheCallersCancellationSpawnedTasksDoNot) {
  std::vector<std::string> trace;
  std::optional<TaskHandle<>> spawned;
  auto detachedWork = [&]() -> Task<> {
    co_await nextTurn();
    co_await nextTurn();
    trace.push_back("detached finished");
  };
  auto childWork = [&]() -> Task<> {
    co_await nextTurn();
    trace.push_back("child finished");
  };
  auto parent = [&]() -> Task<> {
    // Spawned without a token, so the new task gets a cancellation of its own, whereas the child
    // awaited on the next line runs under the parent's.
    spawned = spawn(actor, detachedWork());
    co_await childWork();
    trace.push_back("parent finished");
  };
  TaskHandle<> parentHandle = spawn(actor, parent());
  actorSteps.runNext();  // the parent starts, spawns, and its child waits for a turn
  parentHandle.cancel();
  actorSteps.runAll();
  // The child is cancelled at its nextTurn, and the error passes through the parent's await before
  // "parent finished" can be traced. The detached task completes both of its turns.
  EXPECT_EQ(trace, (std::vector<std::string>{"detached finished"}));
  expectCancelled(parentHandle);
  ASSERT_TRUE(spawned.has_value());
  EXPECT_NO_THROW(spawned->result());

  // A token handed to spawn is shared: cancelling it reaches every task started with it.
  CancelToken lifetime;
  TaskHandle<> a = spawn(actor, childWork(), lifetime);
  TaskHandle<> b = spawn(actor, childWork(), lifetime);
  actorSteps.runNext();
  // Neither handle is cancelled directly; both tasks end through the token they were given.
  lifetime.cancel();
  actorSteps.runAll();
  expectCancelled(a);
  expectCancelled(b);
}

TEST(MainExecutorTasks, EachStepIsATurnOfTheMainQueue) {
  ManualQueue queue;
  MainExecutor main(queue);
  int steps = 0;
  auto body = [&]() -> Task<int> {
    // Counts the stretches between awaits, which must match the number of queue turns: one up to
    // nextTurn, a second up to the return.
    ++steps;
    co_await nextTurn();
    ++steps;
    co_return steps;
  };
  TaskHandle<int> handle = spawn(main, body());
  EXPECT_EQ(steps, 0);
  queue.runOneTurn();
  EXPECT_EQ(steps, 1);
  queue.runOneTurn();
  EXPECT_EQ(handle.result(), 2);
}

TEST(SerialExecutorOverAPool, JobsRunOneAtATimeInOrder) {
  // With four workers, jobs handed straight to the pool could overlap or finish out of order; only
  // the serial executor prevents that here.
  WorkerPool pool(4);
  SerialExecutor serial(pool);
  std::vector<int> order;  // unguarded on purpose: the serial executor must never run two jobs at once
  for (int i = 0; i < 500; ++i) serial.enqueue([&order, i] { order.push_back(i); });
  // The jobs write to a local vector, so they must all have finished before it is read or
  // destroyed.
  pool.waitUntilIdle();
  ASSERT_EQ(order.size(), 500u);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(SerialExecutorOverAPool, TasksHoppingBetweenThreadsKeepTheActorSerial) {
  WorkerPool pool(4);
  SerialExecutor actor(pool);
  int counter = 0;  // only touched between awaits, so on the actor
  std::vector<TaskHandle<int>> handles;
  auto body = [&](int i) -> Task<int> {
    ++counter;
    // The doubling goes to the pool directly and may overlap with others, while the code before
    // and after it runs on the actor.
    const int doubled = co_await onBackground(pool, [i] { return i * 2; });
    ++counter;
    co_return doubled;
  };
  for (int i = 0; i < 50; ++i) handles.push_back(spawn(actor, body(i)));
  auto sum = [&]() -> Task<int> {
    int total = 0;
    // The loop holds an iterator into handles across suspensions, so the vector is filled before
    // sum is spawned and left alone afterwards.
    for (const auto& handle : handles) total += co_await handle;
    co_return total;
  };
  TaskHandle<int> total = spawn(actor, sum());
  pool.waitUntilIdle();
  // Fifty tasks add one before and one after their await. Two unguarded increments at the same
  // time could lose one and leave fewer than 100.
  EXPECT_EQ(counter, 100);
  // The numbers 0 to 49 sum to 1225, and doubled they give 2450.
  EXPECT_EQ(total.result(), 2 * (49 * 50 / 2));
}

TEST(CancelTokenCallbacks, RunOnceAtCancelAtOnceWhenAlreadyCancelledAndNeverAfterReset) {
  CancelToken token;
  int first = 0;
  int dropped = 0;
  CancelRegistration kept = token.whenCancelled([&] { ++first; });
  CancelRegistration reset = token.whenCancelled([&] { ++dropped; });
  reset.reset();
  CancelToken copy = token;
  // Copies share one state, so this cancels token too. The second cancel finds it already
  // cancelled and must not call back again.
  copy.cancel();
  token.cancel();
  EXPECT_TRUE(token.isCancelled());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(dropped, 0);
  int late = 0;
  // On a cancelled token the callback runs before whenCancelled returns, so no further cancel is
  // needed.
  CancelRegistration immediate = token.whenCancelled([&] { ++late; });
  EXPECT_EQ(late, 1);
  EXPECT_THROW(token.throwIfCancelled(), CancellationError);
  EXPECT_NE(token, CancelToken());
}

}  // namespace
}  // namespace wrenloft::platform
