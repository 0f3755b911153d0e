#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wrenloft::testing {

// The WCAG contrast ratio of two opaque colours (1 to 21).
inline double contrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` in `image` has against `background`.
inline double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
  double best = 1;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
  }
  return best;
}

// Keeps a picture the test measured, as `name`.png in the folder WRENLOFT_TEST_PICTURES names (if
// any), for a person to look at.
inline void keepPicture(const QImage& image, const QString& name) {
  if (const char* folder = std::getenv("WRENLOFT_TEST_PICTURES")) image.save(QString::fromUtf8(folder) + "/" + name + ".png");
}

}  // namespace wrenloft::testing
