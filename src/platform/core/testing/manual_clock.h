#pragma once

#include <atomic>

#include "platform/core/clock.h"

namespace wrenloft::platform {

// A clock that moves only when told to. Tests share one with a ManualQueue (which advances it)
// and with any code that reads the media clock.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Seconds start = 0) : now_(start) {}

  // Atomic: worker threads may read the time while the test moves it.
  Seconds now() const override { return now_.load(); }
  void set(Seconds time) { now_.store(time); }
  void advance(Seconds delta) { now_.fetch_add(delta); }

 private:
  std::atomic<Seconds> now_;
};

// A wall clock fixed at a chosen instant.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTime start = WallTime{}) : now_(start) {}

  WallTime now() const override { return now_; }
  void set(WallTime time) { now_ = time; }
  void advance(std::chrono::system_clock::duration delta) { now_ += delta; }

 private:
  WallTime now_;
};

}  // namespace wrenloft::platform
