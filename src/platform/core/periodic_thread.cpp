/*
 * Runs repeating timers on one thread, launched by startTimer along with the first of them.
 * Callers append timers under mutex_ and signal changed_; run holds that lock while it drops
 * cancelled entries and picks the earliest deadline, then releases it for the tick. Cancellation
 * travels through the work item that the caller's handle and the timer list share.
 */
#include "platform/core/periodic_thread.h"

#include <pthread.h>

#include <algorithm>

#include "platform/core/worker_pool.h"

namespace wrenloft::platform {
namespace {

// A zero or negative interval would keep the thread spinning.
constexpr Seconds kShortestInterval = 0.001;

}  // namespace

SteadyPeriodicThread::SteadyPeriodicThread(std::string name) : name_(std::move(name)) {}

SteadyPeriodicThread::~SteadyPeriodicThread() {
  if (thread_.joinable()) {
    thread_.request_stop();
    changed_.notify_all();
    thread_.join();
  }
}

WorkItemHandle SteadyPeriodicThread::startTimer(Seconds interval, std::function<void()> tick) {
  auto item = std::make_shared<ScheduledWorkItem>(true);
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::max(interval, kShortestInterval)));
  {
    std::lock_guard lock(mutex_);
    timers_.push_back(Timer{item, std::make_shared<std::function<void()>>(std::move(tick)), period,
                            std::chrono::steady_clock::now() + period});
    // The thread waits for the first timer rather than sitting idle beside every store.
    if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
  }
  changed_.notify_all();
  return item;
}

void SteadyPeriodicThread::run(std::stop_token stop) {
  ::pthread_setname_np(::pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    std::erase_if(timers_, [](const Timer& timer) { return timer.item->isCancelled(); });
    if (timers_.empty()) {
      changed_.wait(lock, stop, [this] { return !timers_.empty(); });
      continue;
    }
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.deadline < b.deadline; });
    const TimePoint deadline = next->deadline;
    if (std::chrono::steady_clock::now() < deadline) {
      // Wakes early for a new timer (which may be due sooner) or for the stop request.
      const std::size_t count = timers_.size();
      // Only this thread erases entries, so a different count here means startTimer added one.
      changed_.wait_until(lock, stop, deadline, [this, count] { return timers_.size() != count; });
      continue;
    }
    Timer& due = *next;
    // Advancing from the old deadline avoids drift. With a 10 ms interval and a deadline of 100, a
    // pass at 104 gives 110, while one at 125 finds 110 already past and gives 135.
    due.deadline += due.interval;
    const TimePoint now = std::chrono::steady_clock::now();
    if (due.deadline <= now) due.deadline = now + due.interval;
    if (!due.item->begin()) continue;
    // Once unlocked, startTimer may grow the vector and leave `due` dangling, so the tick is kept
    // alive by its own shared pointer.
    const std::shared_ptr<std::function<void()>> tick = due.tick;
    lock.unlock();
    runLoggingFailures(*tick);
    lock.lock();
  }
}

}  // namespace wrenloft::platform
