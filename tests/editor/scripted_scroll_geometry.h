#pragma once

#include "editor/scroll_geometry.h"

namespace wrenloft::testing {

// Scroll geometry as a test scripts it, broken geometry included.
struct ScriptedScrollGeometry final : ScrollGeometrySource {
  bool documentView = true;
  platform::Rect clip{0, 0, 400, 1000};
  platform::Rect documentVisible{0, 0, 400, 1000};
  double height = 100'000;
  bool hasDocumentView() const override { return documentView; }
  platform::Rect clipBounds() const override { return clip; }
  platform::Rect documentVisibleRect() const override { return documentVisible; }
  double documentHeight() const override { return height; }
  // Both rectangles at `y` with a viewport `h` high.
  void scrollTo(double y, double h = 1000) {
    clip = {0, y, 400, h};
    documentVisible = clip;
  }
};

}  // namespace wrenloft::testing
