/*
 * Keeps at most one drain step outstanding on the underlying executor, which makes the jobs run
 * singly and in order. A step runs one job and resubmits itself while others wait.
 */
#include "platform/core/executor.h"

#include "platform/core/worker_pool.h"

namespace wrenloft::platform {

SerialExecutor::SerialExecutor(BackgroundExecutor& underlying) : underlying_(underlying) {}

void SerialExecutor::enqueue(std::function<void()> job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
    if (state_->scheduled) return;
    state_->scheduled = true;
  }
  // The step shares ownership of the state, so queued jobs outlive this object; `underlying` is
  // only referenced and must outlive them.
  underlying_.execute([state = state_, &underlying = underlying_] { drainOne(state, underlying); });
}

void SerialExecutor::drainOne(const std::shared_ptr<State>& state, BackgroundExecutor& underlying) {
  std::function<void()> job;
  {
    std::lock_guard lock(state->mutex);
    job = std::move(state->jobs.front());
    state->jobs.pop_front();
  }
  runLoggingFailures(job);
  {
    std::lock_guard lock(state->mutex);
    // Clearing the flag under the lock that found the queue empty means a concurrent enqueue()
    // schedules a new step.
    if (state->jobs.empty()) {
      state->scheduled = false;
      return;
    }
  }
  underlying.execute([state, &underlying] { drainOne(state, underlying); });
}

}  // namespace wrenloft::platform
