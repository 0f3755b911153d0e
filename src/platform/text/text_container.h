#pragma once

#include <functional>

#include "platform/text/geometry.h"

namespace wrenloft::platform {

// The area text is laid out in: a width, a height that is usually unbounded, and padding at the
// start and end of every line fragment.
class TextContainer {
 public:
  TextContainer() = default;
  explicit TextContainer(Size size) : size_(size) {}

  Size size() const { return size_; }
  void setSize(Size size);
  double lineFragmentPadding() const { return lineFragmentPadding_; }
  void setLineFragmentPadding(double padding);
  bool widthTracksTextView() const { return widthTracksTextView_; }
  void setWidthTracksTextView(bool on) { widthTracksTextView_ = on; }
  bool heightTracksTextView() const { return heightTracksTextView_; }
  void setHeightTracksTextView(bool on) { heightTracksTextView_ = on; }

  // The width lines may fill: the container width less the padding on both sides.
  double lineWidth() const;

  // The layout manager listens here to relayout when the geometry changes.
  void setGeometryChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 private:
  Size size_{1, kGreatestFiniteMagnitude};
  double lineFragmentPadding_ = 5;
  bool widthTracksTextView_ = false;
  bool heightTracksTextView_ = false;
  std::function<void()> changed_;
};

}  // namespace wrenloft::platform
