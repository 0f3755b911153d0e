#pragma once

#include <functional>
#include <vector>

#include "platform/text/geometry.h"

namespace wrenloft::platform {

// The visible window onto a document: bounds whose origin is the scroll offset (in doubles)
// and whose size is the viewport's. Bounds changes are told synchronously to every observer,
// inside the change. No Qt here, so scroll logic can be tested headless.
class ClipView {
 public:
  using BoundsObserver = std::function<void(const ClipView&)>;

  Rect bounds() const { return bounds_; }
  // Moves the origin as given (no constraint); non-finite values are refused.
  void setBoundsOrigin(Point origin);
  // Moves the origin to the constrained position.
  void scrollToPoint(Point origin);
  // The proposed bounds moved so they stay within the document (origin 0 when it is shorter).
  Rect constrainBoundsRect(Rect proposed) const;
  void setBoundsSize(Size size);

  // The document view's frame (origin 0, 0).
  Size documentSize() const { return documentSize_; }
  void setDocumentSize(Size size);
  // The part of the document that is visible, in document coordinates.
  Rect documentVisibleRect() const;

  int addBoundsObserver(BoundsObserver observer);
  void removeBoundsObserver(int id);

 private:
  void changed();

  Rect bounds_{0, 0, 1, 1};
  Size documentSize_{0, 0};
  std::vector<std::pair<int, BoundsObserver>> observers_;
  int nextId_ = 1;
};

}  // namespace wrenloft::platform
