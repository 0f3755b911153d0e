#pragma once

#include <chrono>

namespace wrenloft::platform {

// Seconds on a monotonic clock; only differences mean anything.
using Seconds = double;

// A monotonic seconds clock (the media clock). Injected so tests control time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Seconds now() const = 0;
};

// Wall-clock time for timestamps written to files.
using WallTime = std::chrono::system_clock::time_point;

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTime now() const = 0;
};

// The process's steady clock (CLOCK_MONOTONIC).
class SteadyClock final : public Clock {
 public:
  Seconds now() const override;
};

// The system's wall clock.
class SystemWallClock final : public WallClock {
 public:
  WallTime now() const override;
};

}  // namespace wrenloft::platform
