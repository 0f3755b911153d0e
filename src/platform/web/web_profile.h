#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wrenloft::platform {

// A persistent website data store shared by every page of the browser: cookies, caches and site
// storage, and the user agent its pages send.
class WebProfile {
 public:
  virtual ~WebProfile() = default;

  // None restores the engine's own user agent (read when the profile was made).
  virtual void setCustomUserAgent(std::optional<std::string> userAgent) = 0;
  virtual std::optional<std::string> customUserAgent() const = 0;

  // Removes every kind of website data. Pages using the profile should be gone first. The
  // completion runs on the main thread, true only when all of it was removed.
  virtual void clearAll(std::function<void(bool succeeded)> completion) = 0;
};

}  // namespace wrenloft::platform
