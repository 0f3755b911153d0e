#pragma once

#include <string_view>

// The bottom bar's light/dark control.
namespace wrenloft {

class WrenloftStore;

inline constexpr std::u16string_view kDarkModeOnStatus = u"Dark mode on.";
inline constexpr std::u16string_view kLightModeOnStatus = u"Light mode on.";

// Switches to the scheme the window is not showing: light when it shows dark, dark otherwise
// (a system appearance that resolves to light included). The store's setter persists and
// applies the mode; the status line says which mode is on.
void toggleAppearance(WrenloftStore& store, bool showsDarkScheme);

}  // namespace wrenloft
