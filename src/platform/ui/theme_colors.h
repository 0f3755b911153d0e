#pragma once

#include <optional>

#include "platform/text/color.h"

namespace wrenloft::platform {

// The window's one small palette: paper and ink that follow the light or dark look, a cooler
// surface for reading panes, a hairline, the accent and the review tools' muted accents.
// Colours carry both values and are resolved when drawn. Calibrated values are used as sRGB
// with the same numbers.
namespace ThemeColors {

inline Rgba grey(double white, double alpha = 1) { return {white, white, white, alpha}; }

inline constexpr Rgba kPaperLight{0.988, 0.984, 0.972, 1};
inline constexpr Rgba kPaperDark{24 / 255.0, 24 / 255.0, 24 / 255.0, 1};

// The ink of editor text for an appearance (none counts as light).
inline Rgba inkColorForAppearance(std::optional<bool> isDark) {
  if (isDark.value_or(false)) return grey(223 / 255.0);
  return {11 / 255.0, 13 / 255.0, 11 / 255.0, 1};
}

// The editor's text colour, both values in one.
inline Color editorInk() { return Color::dynamic(inkColorForAppearance(false), inkColorForAppearance(true)); }
inline Color paper() { return Color::dynamic(kPaperLight, kPaperDark); }
inline Color paneSurface() { return Color::dynamic({0.935, 0.942, 0.942, 1}, kPaperDark); }
inline Color hairline() { return Color::dynamic({0, 0, 0, 0.09}, grey(1, 0.1)); }
inline Color accent() { return Color::rgb(0.32, 0.54, 0.88); }
inline Color reviewSlate() { return Color::rgb(0.45, 0.54, 0.68); }
inline Color reviewTeal() { return Color::rgb(0.35, 0.56, 0.62); }
inline Color reviewGreen() { return Color::rgb(0.38, 0.58, 0.50); }
inline Color reviewPurple() { return Color::rgb(0.56, 0.47, 0.66); }
inline Color reviewLavender() { return Color::rgb(0.54, 0.50, 0.68); }
inline Color reviewAmber() { return Color::rgb(0.62, 0.52, 0.34); }

}  // namespace ThemeColors

// The editor's paper for an appearance (none counts as light), as one fixed colour.
inline Color editorPaperColor(std::optional<bool> isDark = std::nullopt) {
  return Color{isDark.value_or(false) ? ThemeColors::kPaperDark : ThemeColors::kPaperLight, std::nullopt};
}

// The foreground of the editor's base typing attributes.
inline Color editorTextColor() { return ThemeColors::editorInk(); }

}  // namespace wrenloft::platform
