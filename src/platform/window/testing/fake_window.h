#pragma once

#include <string>
#include <vector>

#include "platform/window/window_handle.h"

namespace wrenloft::platform {

// A window that only keeps its state and records the requests made of it, for tests.
class FakeWindow final : public WindowHandle {
 public:
  bool isFullScreen() const override { return fullScreen_; }
  void toggleFullScreen() override;
  bool isZoomed() const override { return zoomed_; }
  WindowFrame frame() const override { return frame_; }
  void raise() override;
  void activate() override;

  void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
  void setZoomed(bool zoomed) { zoomed_ = zoomed; }
  void setFrame(const WindowFrame& frame) { frame_ = frame; }

  // "toggleFullScreen", "raise" and "activate", in the order they were asked for.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  bool fullScreen_ = false;
  bool zoomed_ = false;
  WindowFrame frame_{100, 100, 1000, 720, true};
  std::vector<std::string> requests_;
};

}  // namespace wrenloft::platform
