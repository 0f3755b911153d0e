/*
 * Folds and unfolds the controls by adding each counted wheel to a running distance, which starts
 * again after a pause, a turn or a flip of the state, while the setters can unfold but never fold.
 */
#include "web/browser/web_browser_chrome_controller.h"

#include <cmath>

namespace wrenloft {

void WebBrowserChromeController::setEnabled(bool enabled) {
  isEnabled_.set(enabled);
  if (!enabled) showControls();
}

void WebBrowserChromeController::setEditingControls(bool editing) {
  isEditingControls_.set(editing);
  if (editing) showControls();
}

void WebBrowserChromeController::showControls() {
  isCollapsed_.set(false);
  accumulated_ = 0;
  direction_ = 0;
}

void WebBrowserChromeController::applyScroll(double dy, double dx, double time) {
  if (!isEnabled_.peek()) return;
  if (!std::isfinite(dy) || !std::isfinite(dx) || isEditingControls_.peek()) return;
  // Mostly sideways scrolling, or none, changes nothing, not even the sum.
  if (!(std::abs(dy) > std::abs(dx)) || dy == 0) return;
  const double direction = dy < 0 ? -1 : 1;
  // Downward wheels of 10, 10 and 5 points in quick succession sum to 25 and collapse at the
  // third; a full second of waiting before it would leave the sum at 5.
  const double base = direction == direction_ && time - lastTimestamp_ <= kRestartGap ? accumulated_ : 0;
  direction_ = direction;
  lastTimestamp_ = time;
  accumulated_ = base + std::abs(dy);
  if (dy < 0 && !isCollapsed_.peek() && accumulated_ >= kCollapseDistance) {
    isCollapsed_.set(true);
    accumulated_ = 0;
  } else if (dy > 0 && isCollapsed_.peek() && accumulated_ >= kShowDistance) {
    isCollapsed_.set(false);
    accumulated_ = 0;
    direction_ = 0;
  }
}

}  // namespace wrenloft
