/*
 * Stands in for a window using plain public fields: setters store into them, getters return them,
 * and a test may preset or inspect them directly. Some calls are also logged by name in requests,
 * in call order. Listeners hear only from setFrame, requestClose and send; toggling full screen or
 * zooming changes just the flag, so a test that needs the matching event sends it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window_facade.h"

namespace wrenloft::platform {

// A window that keeps what it is told and lets a test send it the window system's events.
class FakeWindowFacade : public WindowFacade {
 public:
  // One 1920 × 1080 screen, the window on it.
  FakeWindowFacade() { allScreens.push_back(*screen); }

  bool isFullScreen() const override { return fullScreen; }
  void toggleFullScreen() override {
    requests.push_back("toggleFullScreen");
    fullScreen = !fullScreen;
  }
  bool isZoomed() const override { return zoomed; }
  WindowFrame frame() const override { return currentFrame; }
  void raise() override { requests.push_back("raise"); }
  void activate() override { requests.push_back("activate"); }

  void setTitle(const std::u16string& title) override { currentTitle = title; }
  std::u16string title() const override { return currentTitle; }
  // Stores the frame first, so a listener that asks for frame() sees the new one. Both events go
  // out even if only the size, or nothing, changed.
  void setFrame(const WindowFrame& frame) override {
    requests.push_back("setFrame");
    currentFrame = frame;
    listeners.notify(&WindowEvents::moved);
    listeners.notify(&WindowEvents::resized);
  }
  WindowFrame minimumSize() const override { return minimum; }
  std::optional<WindowFrame> screenGeometry() const override { return screen; }
  std::vector<WindowFrame> screens() const override { return allScreens; }
  // Only sets the flag, so a second call leaves it true; a test clears zoomed itself.
  void zoom() override {
    requests.push_back("zoom");
    zoomed = true;
  }
  void setWindowOpacity(double value) override { opacity = value; }
  void setOpaque(bool value) override { opaque = value; }
  void setContentOpaque(bool value) override { contentOpaque = value; }
  void setBackground(std::optional<Color> color) override { background = color; }
  void setCoverShown(bool shown) override { coverShown = shown; }
  bool isDark() const override { return dark; }

  ListenerId addListener(WindowEvents events) override { return listeners.add(std::move(events)); }
  void removeListener(ListenerId id) override { listeners.remove(id); }
  void setShouldClose(std::function<bool()> handler) override { shouldClose = std::move(handler); }

  // The writer asks to close: true when the window closed.
  bool requestClose() {
    // Without a handler the close goes ahead. A handler returning false stops it before willClose
    // is sent.
    if (shouldClose && !shouldClose()) return false;
    listeners.notify(&WindowEvents::willClose);
    return true;
  }
  // Takes a pointer to a WindowEvents member, as in send(&WindowEvents::becameKey). No field
  // changes, so set fullScreen before sending enteredFullScreen if listeners read it.
  void send(std::function<void()> WindowEvents::*event) { listeners.notify(event); }

  bool fullScreen = false;
  bool zoomed = false;
  // Spans x 100 to 1100 and y 100 to 820, so it lies within the default screen and exceeds the 840
  // × 620 minimum.
  WindowFrame currentFrame{100, 100, 1000, 720, true};
  WindowFrame minimum{0, 0, 840, 620, true};
  // The constructor copies this into allScreens; later changes to one do not reach the other.
  std::optional<WindowFrame> screen = WindowFrame{0, 0, 1920, 1080, true};
  std::vector<WindowFrame> allScreens;
  std::u16string currentTitle;
  double opacity = 1;
  bool opaque = true;
  bool contentOpaque = true;
  std::optional<Color> background;
  bool coverShown = false;
  bool dark = false;
  std::function<bool()> shouldClose;
  std::vector<std::string> requests;
  WindowListeners listeners;
};

}  // namespace wrenloft::platform
