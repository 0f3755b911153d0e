#pragma once

#include <optional>

namespace wrenloft::platform {

// An sRGB colour with components in 0...1.
struct Rgba {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  bool operator==(const Rgba&) const = default;
};

// A colour that may carry a second value for the dark appearance; resolved when drawn.
struct Color {
  Rgba light;
  std::optional<Rgba> dark;

  static Color rgb(double r, double g, double b, double a = 1) { return {{r, g, b, a}, std::nullopt}; }
  static Color white(double w, double a = 1) { return rgb(w, w, w, a); }
  static Color dynamic(Rgba lightValue, Rgba darkValue) { return {lightValue, darkValue}; }
  static Color clear() { return rgb(0, 0, 0, 0); }

  Rgba resolved(bool isDark) const { return isDark && dark ? *dark : light; }
  Color withAlpha(double a) const {
    Color c = *this;
    c.light.alpha = a;
    if (c.dark) c.dark->alpha = a;
    return c;
  }

  bool operator==(const Color&) const = default;
};

}  // namespace wrenloft::platform
