#pragma once

#include <cstdint>

#include <QPointer>
#include <QWidget>

class QWheelEvent;

namespace wrenloft {

namespace platform {
class EventMonitor;
}

class WebBrowserChromeController;

// Feeds the chrome controller the wheels that land on the browser's page view, seen through the
// application's event monitor. It never takes an event: the page scrolls as usual. A wheel counts
// once, at the first widget inside the page view that receives it.
class BrowserScrollMonitor {
 public:
  BrowserScrollMonitor(WebBrowserChromeController& controller, platform::EventMonitor& events);
  ~BrowserScrollMonitor();
  BrowserScrollMonitor(const BrowserScrollMonitor&) = delete;
  BrowserScrollMonitor& operator=(const BrowserScrollMonitor&) = delete;

  // Watches `pageView` (none: watches nothing). The view already watched changes nothing;
  // another one shows the controls.
  void attach(QWidget* pageView);
  // Stops watching and shows the controls.
  void detach();
  bool isInstalled() const { return handler_ != 0; }
  QWidget* pageView() const { return pageView_; }

  // One delivery of a wheel to `receiver`: the checks, cheapest first, then the controller.
  void handleWheel(QWidget& receiver, const QWheelEvent& event);

 private:
  WebBrowserChromeController& controller_;
  platform::EventMonitor& events_;
  QPointer<QWidget> pageView_;
  std::uint64_t handler_ = 0;
};

}  // namespace wrenloft
