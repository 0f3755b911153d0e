/*
 * Reads the standard clocks; the steady one is converted to fractional seconds, so 1500 ms becomes
 * 1.5.
 */
#include "platform/core/clock.h"

namespace wrenloft::platform {

Seconds SteadyClock::now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

WallTime SystemWallClock::now() const { return std::chrono::system_clock::now(); }

}  // namespace wrenloft::platform
