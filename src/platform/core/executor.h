#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/background_executor.h"
#include "platform/core/main_queue.h"

namespace wrenloft::platform {

// Where a task runs between its awaits. A task resumes on its executor after every await, so code
// between two awaits never runs beside other work of the same serial executor: the executor is the
// task's actor.
class Executor {
 public:
  virtual ~Executor() = default;
  // Runs `job` later, never inside the caller. Every job must run: a task whose next step is
  // dropped never finishes, and its state is never freed.
  virtual void enqueue(std::function<void()> job) = 0;
};

// Tasks of the model's thread: each step is one turn of the main queue.
class MainExecutor final : public Executor {
 public:
  explicit MainExecutor(MainQueue& queue) : queue_(queue) {}
  void enqueue(std::function<void()> job) override { queue_.post(std::move(job)); }

 private:
  MainQueue& queue_;
};

// One job at a time, in submission order, over any background executor: a SerialQueue, a shared
// WorkerPool (whose threads it never occupies twice at once) or a ManualExecutor in tests, where each
// job is one step the test runs. Jobs queued when the executor is destroyed still run.
class SerialExecutor final : public Executor {
 public:
  explicit SerialExecutor(BackgroundExecutor& underlying);
  SerialExecutor(const SerialExecutor&) = delete;
  SerialExecutor& operator=(const SerialExecutor&) = delete;

  void enqueue(std::function<void()> job) override;

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    bool scheduled = false;
  };
  // Runs the oldest job, then hands the next one back to the underlying executor, so other users of a
  // shared pool (or a test's step) get their turn between jobs.
  static void drainOne(const std::shared_ptr<State>& state, BackgroundExecutor& underlying);

  BackgroundExecutor& underlying_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace wrenloft::platform
