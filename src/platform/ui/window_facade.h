#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/color.h"
#include "platform/window/window_handle.h"

namespace wrenloft::platform {

// What a window reports: key status, frame and full-screen changes, and closing. Every handler
// may be left empty.
struct WindowEvents {
  std::function<void()> becameKey;
  std::function<void()> moved;
  std::function<void()> resized;
  std::function<void()> screenChanged;
  std::function<void()> enteredFullScreen;
  std::function<void()> exitedFullScreen;
  std::function<void()> willClose;
};

// A top-level document window as the window views drive it, without the toolkit: title, frame,
// zoom and full screen, opacity, background and the cover that hides it until it is ready.
class WindowFacade : public WindowHandle {
 public:
  using ListenerId = int;

  virtual void setTitle(const std::u16string& title) = 0;
  virtual std::u16string title() const = 0;

  virtual void setFrame(const WindowFrame& frame) = 0;
  // The smallest size the content accepts (width and height of the frame).
  virtual WindowFrame minimumSize() const = 0;
  // Available geometry of the screen the window is on, none when it is on none.
  virtual std::optional<WindowFrame> screenGeometry() const = 0;
  // Available geometry of every screen, the primary first.
  virtual std::vector<WindowFrame> screens() const = 0;
  virtual void zoom() = 0;

  // 1 is opaque; lower values need a compositor to show.
  virtual void setWindowOpacity(double opacity) = 0;
  // Opaque windows paint their background; others paint nothing behind the content.
  virtual void setOpaque(bool opaque) = 0;
  // Whether the content paints every pixel of the window opaquely (true until told otherwise).
  // A window whose content does needs no alpha in its surface even when it is not opaque: its
  // opacity alone makes it translucent, and nothing is cleared behind the content on each paint.
  virtual void setContentOpaque(bool contentOpaque) = 0;
  // None: clear.
  virtual void setBackground(std::optional<Color> color) = 0;
  // An opaque cover in the paper colour over the whole content.
  virtual void setCoverShown(bool shown) = 0;
  virtual bool isDark() const = 0;

  virtual ListenerId addListener(WindowEvents events) = 0;
  virtual void removeListener(ListenerId id) = 0;
  // Asked before the window closes at the writer's request; none: it closes.
  virtual void setShouldClose(std::function<bool()> shouldClose) = 0;
};

// The frame moved onto a screen when its top edge lies on none: onto `windowScreen`, else the
// first (primary) screen, shrunk to fit. A frame without a position, or with no screens, stays.
WindowFrame constrainFrameToScreen(const WindowFrame& frame, const std::vector<WindowFrame>& screens,
                                   const std::optional<WindowFrame>& windowScreen);

// The listeners of a window, in the order they were added.
class WindowListeners {
 public:
  WindowFacade::ListenerId add(WindowEvents events) {
    listeners_.emplace(nextId_, std::move(events));
    return nextId_++;
  }
  void remove(WindowFacade::ListenerId id) { listeners_.erase(id); }
  // Calls one handler of every listener; a listener removed meanwhile is skipped.
  void notify(std::function<void()> WindowEvents::*handler) {
    std::vector<WindowFacade::ListenerId> ids;
    for (const auto& [id, events] : listeners_) ids.push_back(id);
    for (auto id : ids) {
      auto found = listeners_.find(id);
      if (found == listeners_.end()) continue;
      auto call = found->second.*handler;
      if (call) call();
    }
  }
  bool empty() const { return listeners_.empty(); }

 private:
  std::map<WindowFacade::ListenerId, WindowEvents> listeners_;
  WindowFacade::ListenerId nextId_ = 1;
};

}  // namespace wrenloft::platform
