/*
 * Ties each appearance setting to a text through one table, which both conversion directions and
 * the list of cases read, so a new case needs its word added here too.
 */
#pragma once

#include <optional>
#include <string_view>

#include "model/raw_value.h"

namespace wrenloft {

// The application's appearance setting.
enum class AppAppearanceMode { system, light, dark };
inline constexpr RawValueTable<AppAppearanceMode, 3> kAppAppearanceModeRaw{{"system", "light", "dark"}};
constexpr std::string_view toRaw(AppAppearanceMode v) { return kAppAppearanceModeRaw.toRaw(v); }
constexpr std::optional<AppAppearanceMode> appAppearanceModeFromRaw(std::string_view raw) {
  return kAppAppearanceModeRaw.fromRaw(raw);
}
inline constexpr auto kAllAppAppearanceModes = kAppAppearanceModeRaw.allCases();

}  // namespace wrenloft
