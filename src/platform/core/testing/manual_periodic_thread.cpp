/*
 * Keeps every started timer in a vector and, when asked, picks the one with the earliest deadline
 * again and again until none is due. It has no lock, so one thread must do all the calls.
 */
#include "platform/core/testing/manual_periodic_thread.h"

#include <algorithm>

namespace wrenloft::platform {

WorkItemHandle ManualPeriodicThread::startTimer(Seconds interval, std::function<void()> tick) {
  auto item = std::make_shared<ScheduledWorkItem>(true);
  timers_.push_back(Timer{item, std::move(tick), interval, clock_.now() + interval});
  return item;
}

int ManualPeriodicThread::runDueTicks() {
  int ran = 0;
  const Seconds now = clock_.now();
  for (;;) {
    Timer* next = nullptr;
    for (Timer& timer : timers_) {
      if (timer.item->isCancelled() || timer.deadline > now || timer.interval <= 0) continue;
      if (!next || timer.deadline < next->deadline) next = &timer;
    }
    if (!next) return ran;
    // Counted from the old deadline, not from now: an interval of 2 started at 0 and run at 5
    // ticks for 2 and 4, then waits for 6.
    next->deadline += next->interval;
    if (!next->item->begin()) continue;
    // A tick may start a timer, which would move the vector under `next`.
    const std::function<void()> tick = next->tick;
    tick();
    ++ran;
  }
}

std::size_t ManualPeriodicThread::activeTimerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const Timer& timer) { return !timer.item->isCancelled(); }));
}

}  // namespace wrenloft::platform
