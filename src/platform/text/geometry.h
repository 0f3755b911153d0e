/*
 * Value types for points, sizes and rectangles, with the arithmetic that layout and scrolling
 * share. Nothing is normalised on construction: negative sizes and NaN are stored as given, and
 * the rectangle tests decide how to treat them. A rectangle without positive width and height
 * counts as empty when intersecting or uniting.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace wrenloft::platform {

// Geometry in device-independent pixels, top-left origin, y growing downwards.
struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

// The largest height a container may have and still do finite arithmetic with.
inline constexpr double kGreatestFiniteMagnitude = std::numeric_limits<float>::max();

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }

  // Written as negated comparisons so that a NaN size counts as empty too.
  bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
  bool isFinite() const {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(size.width) &&
           std::isfinite(size.height);
  }

  Rect translated(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // Insetting 0, 0, 100, 50 by 10 and 5 gives 10, 5, 80, 40. More than half the size gives a
  // negative extent, which isEmpty() reports; negative insets enlarge.
  Rect insetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
  }

  // True when the two rectangles share an area of positive size.
  bool intersects(const Rect& other) const {
    // Strict comparisons: spans 0 to 10 and 10 to 20 only touch and do not intersect.
    return !isEmpty() && !other.isEmpty() && minX() < other.maxX() && other.minX() < maxX() &&
           minY() < other.maxY() && other.minY() < maxY();
  }

  // The right and bottom edges are excluded, so a point on the border between two adjacent
  // rectangles belongs to just one of them.
  bool containsPoint(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

  // The smallest rectangle covering both; an empty rectangle contributes nothing.
  Rect united(const Rect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    // For 0, 0, 10, 10 and 20, 5, 10, 10 the result is 0, 0, 30, 15, gap included.
    double x0 = std::min(minX(), other.minX());
    double y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace wrenloft::platform
