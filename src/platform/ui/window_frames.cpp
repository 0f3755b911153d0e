/*
 * Pulls a window back into reach when its top edge can be seen on no screen: the frame is shrunk
 * and shifted onto one target screen, and otherwise returned unchanged.
 */
#include <algorithm>

#include "platform/ui/window_facade.h"

namespace wrenloft::platform {
namespace {

bool topEdgeOn(const WindowFrame& frame, const WindowFrame& screen) {
  const double left = std::max(frame.x, screen.x);
  const double right = std::min(frame.x + frame.width, screen.x + screen.width);
  // The bottom bound is exclusive, and sides that merely touch do not overlap.
  return frame.y >= screen.y && frame.y < screen.y + screen.height && right > left;
}

}  // namespace

WindowFrame constrainFrameToScreen(const WindowFrame& frame, const std::vector<WindowFrame>& screens,
                                   const std::optional<WindowFrame>& windowScreen) {
  if (!frame.hasPosition || screens.empty()) return frame;
  for (const auto& screen : screens) {
    if (topEdgeOn(frame, screen)) return frame;
  }
  const WindowFrame target = windowScreen.value_or(screens.front());
  WindowFrame moved = frame;
  moved.width = std::min(frame.width, target.width);
  moved.height = std::min(frame.height, target.height);
  // The size was cut first because std::clamp needs its upper bound at or above the lower: 800
  // wide at x 3000 on a 1920 wide screen at 0 moves to 1120.
  moved.x = std::clamp(frame.x, target.x, target.x + target.width - moved.width);
  moved.y = std::clamp(frame.y, target.y, target.y + target.height - moved.height);
  return moved;
}

}  // namespace wrenloft::platform
