/*
 * Runs jobs on threads that share one FIFO under one mutex. execute() appends a job and wakes one
 * thread; run() takes jobs, runs them unlocked and signals when the pool falls idle. The
 * destructor sets the stop flag, wakes all threads and joins them once the queue is drained.
 */
#include "platform/core/worker_pool.h"

#include <pthread.h>

#include <algorithm>

namespace wrenloft::platform {

void runLoggingFailures(const std::function<void()>& job) {
  try {
    job();
  } catch (const std::exception& error) {
    log::failure("Wrenloft background task failed: ", error);
  } catch (...) {
    log::failure("Wrenloft background task failed: ", "unknown error");
  }
}

WorkerPool::WorkerPool(std::size_t threadCount, std::string name) {
  if (threadCount == 0) threadCount = std::max(2u, std::thread::hardware_concurrency());
  threads_.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) {
    // A thread may start at once, so threads_ is declared last: the mutex, conditions and queue
    // already exist.
    threads_.emplace_back([this, name] { run(name); });
  }
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, or a thread about to sleep could miss the wake-up.
    stopping_ = true;
  }
  workAvailable_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::execute(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  workAvailable_.notify_one();
}

void WorkerPool::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void WorkerPool::run(const std::string& name) {
  // Thread names are limited to 15 bytes.
  ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    workAvailable_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and everything queued is done
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Raised before unlocking, or waitUntilIdle() could return while this job runs.
    ++running_;
    lock.unlock();
    runLoggingFailures(job);
    job = nullptr;  // release captures outside the lock
    lock.lock();
    --running_;
    if (jobs_.empty() && running_ == 0) idle_.notify_all();
  }
}

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(0, "wl-utility");
  return pool;
}

}  // namespace wrenloft::platform
