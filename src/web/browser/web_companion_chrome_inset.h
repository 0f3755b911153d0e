#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace wrenloft {

namespace platform {
class MainQueue;
}

// How far the browser pane reaches under the part of its window the title bar takes, handed to the
// pane as its top padding. On Linux the title bar is the window manager's, outside the content, so
// the measurement is 0; the reader keeps the rules a content-under-title-bar window would need:
// the first measurement (even 0) is always handed on, later changes of 0.5 point or less never are,
// and the hand-off happens on a later turn, never inside the layout that measured.
class WebCompanionChromeInset {
 public:
  explicit WebCompanionChromeInset(platform::MainQueue& queue);
  ~WebCompanionChromeInset();
  WebCompanionChromeInset(const WebCompanionChromeInset&) = delete;
  WebCompanionChromeInset& operator=(const WebCompanionChromeInset&) = delete;

  void setOnInsetChange(std::function<void(double inset)> handler) { onInsetChange_ = std::move(handler); }
  // `readerTop` is the pane's top edge and `freeTop` the top of what the title bar leaves free, both
  // in window coordinates growing upward; none without a window.
  void measure(std::optional<double> readerTop, std::optional<double> freeTop);
  double lastInset() const { return lastInset_; }

 private:
  platform::MainQueue& queue_;
  std::function<void(double)> onInsetChange_;
  double lastInset_ = -1;
  std::shared_ptr<WebCompanionChromeInset*> self_;
};

}  // namespace wrenloft
