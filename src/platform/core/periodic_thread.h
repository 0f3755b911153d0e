#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/work_item.h"

namespace wrenloft::platform {

// A thread of its own that runs repeating timers: the stand-in for a timer source on a serial
// queue. Ticks run on that thread one at a time, so a tick never overlaps another.
class PeriodicThread {
 public:
  virtual ~PeriodicThread() = default;

  // Runs `tick` on the thread every `interval` seconds, the first time `interval` from now, until
  // the handle is cancelled. After cancel() no new tick begins; one already running finishes.
  virtual WorkItemHandle startTimer(Seconds interval, std::function<void()> tick) = 0;
};

// The real thread: started with the first timer, it sleeps until the next deadline on the
// steady clock. A tick that falls behind is not repeated to catch up; the next one is due an
// interval after it ran. Destruction stops the thread at once and joins it.
class SteadyPeriodicThread final : public PeriodicThread {
 public:
  explicit SteadyPeriodicThread(std::string name = "wl-periodic");
  ~SteadyPeriodicThread() override;
  SteadyPeriodicThread(const SteadyPeriodicThread&) = delete;
  SteadyPeriodicThread& operator=(const SteadyPeriodicThread&) = delete;

  WorkItemHandle startTimer(Seconds interval, std::function<void()> tick) override;

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Timer {
    std::shared_ptr<ScheduledWorkItem> item;
    std::shared_ptr<std::function<void()>> tick;
    std::chrono::steady_clock::duration interval;
    TimePoint deadline;
  };

  void run(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::vector<Timer> timers_;
  std::string name_;
  std::jthread thread_;
};

}  // namespace wrenloft::platform
