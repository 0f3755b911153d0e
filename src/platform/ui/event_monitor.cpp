/*
 * Records the latest mouse, wheel or key press event that reached a widget, and lets scroll code
 * judge whether it was the writer's work in a given view. The filter on the application sees an
 * event before its receiver does, so currentEvent() already describes it while the receiver
 * handles it. Wheel events also go to the registered handlers.
 */
#include "platform/ui/event_monitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace wrenloft::platform {

EventMonitor& EventMonitor::shared() {
  static EventMonitor* monitor = [] {
    // Needs a running application, which becomes the monitor's parent.
    auto* created = new EventMonitor(qApp);
    qApp->installEventFilter(created);
    return created;
  }();
  return *monitor;
}

EventMonitor::EventMonitor(QObject* parent) : QObject(parent) {}

// Returns false on every path, so no event is withheld from its receiver.
bool EventMonitor::eventFilter(QObject* watched, QEvent* event) {
  // Window handles see the same events before their widgets do; widgets are enough.
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  std::optional<InputEventKind> kind;
  QPointF global;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      global = mouse->globalPosition();
      if (event->type() == QEvent::MouseMove) {
        // A move's button() is always none, so a drag is told by the buttons held down.
        kind = (mouse->buttons() & Qt::LeftButton) ? InputEventKind::leftMouseDragged : InputEventKind::other;
      } else if (mouse->button() == Qt::LeftButton) {
        kind = event->type() == QEvent::MouseButtonPress ? InputEventKind::leftMouseDown : InputEventKind::leftMouseUp;
      } else {
        kind = InputEventKind::other;
      }
      break;
    }
    case QEvent::Wheel:
      global = static_cast<QWheelEvent*>(event)->globalPosition();
      kind = InputEventKind::scrollWheel;
      // Handlers run before current_ is set below, so currentEvent() inside one still gives the
      // earlier record. A handler must not delete the receiver, which is used again afterwards.
      if (!wheelHandlers_.empty()) tellWheelHandlers(*widget, *static_cast<QWheelEvent*>(event));
      break;
    case QEvent::KeyPress:
      kind = InputEventKind::keyDown;
      break;
    default:
      return false;
  }
  current_ = InputEventRecord{*kind, widget->window(), global};
  return false;
}

std::uint64_t EventMonitor::addWheelHandler(WheelHandler handler) {
  // Ids only rise, so a stale id never removes a newer handler.
  const std::uint64_t id = nextWheelHandler_++;
  wheelHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void EventMonitor::removeWheelHandler(std::uint64_t id) {
  std::erase_if(wheelHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void EventMonitor::tellWheelHandlers(QWidget& receiver, const QWheelEvent& event) {
  // A copy: a handler may add or remove handlers.
  const std::vector<std::pair<std::uint64_t, WheelHandler>> handlers = wheelHandlers_;
  // A handler removed during this round is still called in it, as the copy keeps it.
  for (const auto& [id, handler] : handlers) handler(receiver, event);
}

bool isUserScrollingIn(const std::optional<InputEventRecord>& event, const QWidget* scrollView) {
  if (scrollView == nullptr || !event) return false;
  // The record's window turns null once that window is destroyed, and then matches no view.
  if (event->window.data() != scrollView->window()) return false;
  switch (event->kind) {
    case InputEventKind::leftMouseDown:
    case InputEventKind::leftMouseUp:
    case InputEventKind::leftMouseDragged:
    case InputEventKind::scrollWheel:
      return scrollView->rect().contains(scrollView->mapFromGlobal(event->globalPosition).toPoint());
    case InputEventKind::keyDown: {
      // Asks the view's own window for its focus widget, which it remembers even while inactive.
      const QWidget* focus = scrollView->window()->focusWidget();
      return focus != nullptr && (focus == scrollView || scrollView->isAncestorOf(focus));
    }
    case InputEventKind::other:
      return false;
  }
  return false;
}

}  // namespace wrenloft::platform
