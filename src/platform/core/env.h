#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wrenloft::platform {

// Looks up one environment variable; injected where tests need to vary the environment.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment and the two switches the application reads from it.
class Env {
 public:
  // The process's value of `name`, if set.
  static std::optional<std::string> value(std::string_view name);

  // A lookup over the real process environment.
  static EnvLookup processLookup();

  // WRENLOFT_UNIT_TEST=1 marks an automated test run; read once per process.
  static bool isUnitTest();

  // WRENLOFT_DIAGNOSTICS=1 installs the Debug menu; read once per process.
  static bool diagnosticsEnabled();

  // True when `value` switches a flag on: set, not empty, and not "0".
  static bool isSwitchOn(const std::optional<std::string>& value);
};

}  // namespace wrenloft::platform
