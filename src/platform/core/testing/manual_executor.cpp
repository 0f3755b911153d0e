/*
 * Holds background jobs in a FIFO until a test runs them, with the same failure logging as
 * WorkerPool, so one throwing job does not stop runAll().
 */
#include "platform/core/testing/manual_executor.h"

#include "platform/core/worker_pool.h"

namespace wrenloft::platform {

void ManualExecutor::execute(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

bool ManualExecutor::runNext() {
  std::function<void()> job;
  {
    std::lock_guard lock(mutex_);
    if (jobs_.empty()) return false;
    job = std::move(jobs_.front());
    jobs_.pop_front();
  }
  // The lock is released by now, so the job may call execute() itself.
  runLoggingFailures(job);
  return true;
}

int ManualExecutor::runAll() {
  int ran = 0;
  while (runNext()) ++ran;
  return ran;
}

std::size_t ManualExecutor::pendingCount() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

}  // namespace wrenloft::platform
