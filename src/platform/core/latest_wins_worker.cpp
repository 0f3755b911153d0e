/*
 * Runs jobs on one owned thread that sleeps on a condition variable shared with submitters and
 * idle waiters. The mutex guards the slot and both flags, but is released while a job runs, so a
 * job may submit its successor.
 */
#include "platform/core/latest_wins_worker.h"

#include <pthread.h>

#include "platform/core/worker_pool.h"

namespace wrenloft::platform {

// The thread is the last member, so everything run() uses is built before it starts.
LatestWinsWorker::LatestWinsWorker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

LatestWinsWorker::~LatestWinsWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void LatestWinsWorker::execute(std::function<void()> job) {
  std::optional<std::function<void()>> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(pending_, std::move(job));
  }
  changed_.notify_all();
  // The replaced job's captures are released here, outside the lock.
}

bool LatestWinsWorker::cancelPending() {
  std::optional<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped = std::exchange(pending_, std::nullopt);
  }
  changed_.notify_all();
  return dropped.has_value();
}

void LatestWinsWorker::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !pending_ && !running_; });
}

void LatestWinsWorker::run() {
  ::pthread_setname_np(::pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_; });
    // An empty slot here means stopping; a filled one still runs first, even during destruction.
    if (!pending_) return;
    std::function<void()> job = std::move(*pending_);
    pending_.reset();
    running_ = true;
    lock.unlock();
    runLoggingFailures(job);
    // Captures are released unlocked and before `running_` falls, so waitUntilIdle() returns only
    // after they are gone.
    job = nullptr;
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace wrenloft::platform
