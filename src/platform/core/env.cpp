/*
 * Reads environment variables, keeping unset apart from empty. The two named switches are read
 * once and cached, so later changes to the environment do not affect them.
 */
#include "platform/core/env.h"

#include <cstdlib>

namespace wrenloft::platform {

std::optional<std::string> Env::value(std::string_view name) {
  const char* raw = std::getenv(std::string(name).c_str());
  if (raw == nullptr) return std::nullopt;
  return std::string(raw);
}

EnvLookup Env::processLookup() {
  return [](std::string_view name) { return Env::value(name); };
}

bool Env::isSwitchOn(const std::optional<std::string>& value) {
  // "0" and empty are off; other text is on, even "false".
  return value && !value->empty() && *value != "0";
}

bool Env::isUnitTest() {
  static const bool on = isSwitchOn(value("WRENLOFT_UNIT_TEST"));
  return on;
}

bool Env::diagnosticsEnabled() {
  static const bool on = isSwitchOn(value("WRENLOFT_DIAGNOSTICS"));
  return on;
}

}  // namespace wrenloft::platform
