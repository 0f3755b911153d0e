#pragma once

#include <optional>
#include <string>

#include "editor/editor_services.h"
#include "platform/text/clip_view.h"
#include "platform/text/geometry.h"

namespace wrenloft {

// The clip view's own geometry, for clamping programmatic scrolls.
struct ScrollAuthorityGeometry {
  platform::Rect clipBounds;
  double maxY = 0;
  double documentHeight = 0;
  double viewportHeight = 0;
  bool operator==(const ScrollAuthorityGeometry&) const = default;
};

// What the geometry records read of a scroll view. The clip view answers it in the editor;
// tests script it, including the broken geometry a window reports while it is being built.
class ScrollGeometrySource {
 public:
  virtual ~ScrollGeometrySource() = default;
  virtual bool hasDocumentView() const = 0;
  virtual platform::Rect clipBounds() const = 0;
  virtual platform::Rect documentVisibleRect() const = 0;
  virtual double documentHeight() const = 0;
};

// A clip view read as a scroll view whose document view is the text view.
class ClipViewScrollGeometry final : public ScrollGeometrySource {
 public:
  explicit ClipViewScrollGeometry(const platform::ClipView& clip) : clip_(clip) {}
  bool hasDocumentView() const override { return true; }
  platform::Rect clipBounds() const override { return clip_.bounds(); }
  platform::Rect documentVisibleRect() const override { return clip_.documentVisibleRect(); }
  double documentHeight() const override { return clip_.documentSize().height; }

 private:
  const platform::ClipView& clip_;
};

// Finite, of positive height, and its top between -1 and maxY + tolerance.
bool isSaneScrollRect(const platform::Rect& rect, double tolerance, double maxY);

// None when there is no document view.
std::optional<ReliableScrollGeometry> makeReliableScrollGeometry(const ScrollGeometrySource& source);
std::optional<ScrollAuthorityGeometry> makeScrollAuthorityGeometry(const ScrollGeometrySource& source);

// One line for the styling report.
std::u16string scrollGeometryDescription(const ReliableScrollGeometry& geometry);

}  // namespace wrenloft
