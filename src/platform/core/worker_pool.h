#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/background_executor.h"

namespace wrenloft::platform {

// A fixed set of threads taking jobs from one FIFO: the stand-in for the global concurrent
// queues. Destruction finishes every queued job before joining, so queued writes are never lost.
class WorkerPool : public BackgroundExecutor {
 public:
  // `threadCount` 0 means one per hardware thread (at least two).
  explicit WorkerPool(std::size_t threadCount = 0, std::string name = "wl-worker");
  ~WorkerPool() override;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void execute(std::function<void()> job) override;

  // Blocks until every queued job has finished (tests and quit; never on a worker thread).
  void waitUntilIdle();

  std::size_t threadCount() const { return threads_.size(); }

  // The process-wide pool for utility work.
  static WorkerPool& shared();

 private:
  void run(const std::string& name);

  std::mutex mutex_;
  std::condition_variable workAvailable_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

// One thread, jobs in submission order: the stand-in for a serial queue.
class SerialQueue final : public WorkerPool {
 public:
  explicit SerialQueue(std::string name = "wl-serial") : WorkerPool(1, std::move(name)) {}
};

// Runs a job and reports its failure in the log; shared by the executors.
void runLoggingFailures(const std::function<void()>& job);

}  // namespace wrenloft::platform
