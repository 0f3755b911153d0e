#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wrenloft::platform {

// The program whose window is active: that window, its process and the executable it runs.
struct RunningApplication {
  std::uint64_t window = 0;
  std::optional<std::int64_t> processID;
  std::optional<std::string> executablePath;

  bool operator==(const RunningApplication&) const = default;
};

// Which program is in front, and bringing one back to the front. Main thread only.
class FrontmostApplications {
 public:
  virtual ~FrontmostApplications() = default;

  // The program with the active window; none when the desktop cannot tell (Wayland) or no
  // window is active.
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  // This process and the executable it runs.
  virtual RunningApplication currentApplication() = 0;
  // Asks the desktop to activate the program's window again, if it still exists.
  virtual void activate(const RunningApplication& application) = 0;
};

}  // namespace wrenloft::platform
