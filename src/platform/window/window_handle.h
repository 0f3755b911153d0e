#pragma once

#include <memory>
#include <optional>

namespace wrenloft::platform {

// A window's frame in screen coordinates (device-independent pixels, top-left origin). Where the
// windowing system never tells a client its position (Wayland), `hasPosition` is false and only
// the size means anything.
struct WindowFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool hasPosition = true;
  bool operator==(const WindowFrame&) const = default;
};

// What the store and the workspace may ask of a document window without knowing the toolkit.
// They hold it weakly (`std::weak_ptr`): a closed window simply stops answering. The Qt side
// wraps a top-level widget; tests use `FakeWindow`.
class WindowHandle {
 public:
  virtual ~WindowHandle() = default;

  virtual bool isFullScreen() const = 0;
  // Enters full screen, or leaves it when already there.
  virtual void toggleFullScreen() = 0;

  // Maximized by the window manager (the frame then is not the writer's own).
  virtual bool isZoomed() const = 0;
  // The outer frame as the window manager reports it.
  virtual WindowFrame frame() const = 0;

  // Brings the window in front of the application's other windows, then gives it the keyboard.
  virtual void raise() = 0;
  virtual void activate() = 0;
};

using WeakWindowHandle = std::weak_ptr<WindowHandle>;

}  // namespace wrenloft::platform
