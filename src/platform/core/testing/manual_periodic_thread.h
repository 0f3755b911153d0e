#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/periodic_thread.h"

namespace wrenloft::platform {

// The periodic thread of tests: nothing ticks until the test asks, and then on the test's thread.
// Deadlines are read on the given clock (usually the ManualQueue's), so a test moves the queue's
// time and then runs the ticks that fell due.
class ManualPeriodicThread final : public PeriodicThread {
 public:
  explicit ManualPeriodicThread(const Clock& clock) : clock_(clock) {}

  WorkItemHandle startTimer(Seconds interval, std::function<void()> tick) override;

  // Runs every tick due by the clock's time, in deadline order (a timer that fell several
  // intervals behind ticks once per interval). Returns how many ticks ran.
  int runDueTicks();

  // Timers started and not cancelled.
  std::size_t activeTimerCount() const;
  // Every timer ever started, cancelled or not.
  std::size_t startedTimerCount() const { return timers_.size(); }

 private:
  struct Timer {
    std::shared_ptr<ScheduledWorkItem> item;
    std::function<void()> tick;
    Seconds interval = 0;
    Seconds deadline = 0;
  };

  const Clock& clock_;
  std::vector<Timer> timers_;
};

}  // namespace wrenloft::platform
