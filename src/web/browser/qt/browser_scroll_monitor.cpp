/*
 * Turns wheel events seen by the application-wide event monitor into scroll amounts for the chrome
 * controller. Attaching to a page view registers one handler, which drops wheels outside that view
 * and passes the rest on in common units with a time in seconds.
 */
#include "web/browser/qt/browser_scroll_monitor.h"

#include <QWheelEvent>

#include "platform/ui/event_monitor.h"
#include "web/browser/web_browser_chrome_controller.h"

namespace wrenloft {
namespace {

// Lines a coarse wheel notch scrolls.
constexpr double kLinesPerNotch = 3;

}  // namespace

BrowserScrollMonitor::BrowserScrollMonitor(WebBrowserChromeController& controller, platform::EventMonitor& events)
    : controller_(controller), events_(events) {}

// Unregisters directly instead of calling detach, so destruction makes no call on the controller.
BrowserScrollMonitor::~BrowserScrollMonitor() {
  if (handler_ != 0) events_.removeWheelHandler(handler_);
}

void BrowserScrollMonitor::attach(QWidget* pageView) {
  if (pageView == pageView_.data() && handler_ != 0) return;
  // Dropping the old handler first keeps at most one registered.
  detach();
  pageView_ = pageView;
  if (pageView == nullptr) return;
  handler_ = events_.addWheelHandler([this](QWidget& receiver, const QWheelEvent& event) { handleWheel(receiver, event); });
}

void BrowserScrollMonitor::detach() {
  if (handler_ != 0) events_.removeWheelHandler(handler_);
  handler_ = 0;
  pageView_ = nullptr;
  controller_.showControls();
}

void BrowserScrollMonitor::handleWheel(QWidget& receiver, const QWheelEvent& event) {
  if (!controller_.isEnabled() || controller_.isEditingControls()) return;
  // The guarded pointer turns null when Qt destroys the view, so a late wheel is ignored.
  QWidget* view = pageView_.data();
  if (view == nullptr || view->window() != receiver.window()) return;
  if (view->parentWidget() == nullptr || !view->isVisible()) return;
  if (&receiver != view && !view->isAncestorOf(&receiver)) return;
  // A wheel the first receiver ignored goes on to its parents: only the first delivery, to the
  // deepest widget under the pointer, counts.
  if (receiver.childAt(event.position().toPoint()) != nullptr) return;
  if (!view->rect().contains(view->mapFromGlobal(event.globalPosition()).toPoint())) return;
  double dy = 0;
  double dx = 0;
  if (!event.pixelDelta().isNull()) {
    dy = event.pixelDelta().y();
    dx = event.pixelDelta().x();
  } else {
    // Qt reports 120 units for one standard notch: 120 gives 3 times the coarse factor, and 60
    // gives 1.5 times.
    const double factor = kLinesPerNotch * WebBrowserChromeController::kCoarseFactor / 120.0;
    dy = event.angleDelta().y() * factor;
    dx = event.angleDelta().x() * factor;
  }
  // Qt's timestamp is in milliseconds, so 2500 becomes 2.5.
  controller_.applyScroll(dy, dx, static_cast<double>(event.timestamp()) / 1000.0);
}

}  // namespace wrenloft
