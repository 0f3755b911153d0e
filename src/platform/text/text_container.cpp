/*
 * Its setters keep the size and padding finite and non-negative, and call the geometry handler
 * when the width or the padding really changes.
 */
#include "platform/text/text_container.h"

#include <algorithm>
#include <cmath>

namespace wrenloft::platform {

namespace {
double sane(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void TextContainer::setSize(Size size) {
  Size next{std::max(0.0, sane(size.width, 0)), std::max(0.0, sane(size.height, kGreatestFiniteMagnitude))};
  // A new height is stored without a call to the handler.
  bool widthChanged = next.width != size_.width;
  size_ = next;
  if (widthChanged && changed_) changed_();
}

void TextContainer::setLineFragmentPadding(double padding) {
  padding = std::max(0.0, sane(padding, 0));
  if (padding == lineFragmentPadding_) return;
  lineFragmentPadding_ = padding;
  if (changed_) changed_();
}

// Width 100 with padding 5 leaves 90; width 8 leaves 0, not -2.
double TextContainer::lineWidth() const { return std::max(0.0, size_.width - 2 * lineFragmentPadding_); }

}  // namespace wrenloft::platform
