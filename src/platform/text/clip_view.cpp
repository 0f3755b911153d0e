/*
 * Tracks which part of a document is visible and tells observers when the bounds change. Setters
 * refuse non-finite input and ignore values equal to the current ones; resizing the viewport or
 * the document also pulls the origin back into range. scrollToPoint() clamps first and then relies
 * on setBoundsOrigin(), which by itself can place the origin outside the document.
 */
#include "platform/text/clip_view.h"

#include <algorithm>
#include <cmath>

namespace wrenloft::platform {

void ClipView::setBoundsOrigin(Point origin) {
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
  if (origin == bounds_.origin) return;
  bounds_.origin = origin;
  changed();
}

void ClipView::scrollToPoint(Point origin) {
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return;
  setBoundsOrigin(constrainBoundsRect(Rect(origin, bounds_.size)).origin);
}

Rect ClipView::constrainBoundsRect(Rect proposed) const {
  auto clampAxis = [](double v, double visible, double document) {
    if (!std::isfinite(v)) return 0.0;
    // With a document of 1000 and 300 visible the largest origin is 700, so 850 becomes 700 and
    // -20 becomes 0. A document of 200 allows only 0.
    double maxOrigin = std::max(0.0, document - visible);
    return std::clamp(v, 0.0, maxOrigin);
  };
  proposed.origin.x = clampAxis(proposed.origin.x, proposed.size.width, documentSize_.width);
  proposed.origin.y = clampAxis(proposed.origin.y, proposed.size.height, documentSize_.height);
  return proposed;
}

void ClipView::setBoundsSize(Size size) {
  if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
  size.width = std::max(0.0, size.width);
  size.height = std::max(0.0, size.height);
  if (size == bounds_.size) return;
  bounds_.size = size;
  // A taller viewport may show past the end; keep the origin where a scroll could reach.
  Rect c = constrainBoundsRect(bounds_);
  bounds_.origin = c.origin;
  changed();
}

void ClipView::setDocumentSize(Size size) {
  if (!std::isfinite(size.width) || !std::isfinite(size.height)) return;
  if (size == documentSize_) return;
  documentSize_ = size;
  Rect c = constrainBoundsRect(bounds_);
  // Observers hear of bounds, not of document size: growth that leaves the origin alone is silent.
  if (c.origin != bounds_.origin) {
    bounds_.origin = c.origin;
    changed();
  }
}

Rect ClipView::documentVisibleRect() const {
  double x0 = std::max(0.0, bounds_.minX());
  double y0 = std::max(0.0, bounds_.minY());
  double x1 = std::min(documentSize_.width, bounds_.maxX());
  double y1 = std::min(documentSize_.height, bounds_.maxY());
  // A window wholly outside the document would give negative extents; they become 0.
  return {x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0)};
}

int ClipView::addBoundsObserver(BoundsObserver observer) {
  // Ids count up and are not handed out again, so removing an old id cannot hit a newer observer.
  int id = nextId_++;
  observers_.emplace_back(id, std::move(observer));
  return id;
}

void ClipView::removeBoundsObserver(int id) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [&](auto& p) { return p.first == id; }),
                   observers_.end());
}

void ClipView::changed() {
  // Observers may add or remove observers while being called, which would invalidate iteration
  // over the live list. The check against that list skips the ones removed meanwhile; added ones
  // wait for the next change.
  auto observers = observers_;
  for (auto& [id, fn] : observers) {
    bool stillThere = std::any_of(observers_.begin(), observers_.end(), [&](auto& p) { return p.first == id; });
    if (stillThere) fn(*this);
  }
}

}  // namespace wrenloft::platform
